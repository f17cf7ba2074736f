// The demo's extras screens played as a player would, on the headless host
// through the real entry point from a first start: every screen behind the
// extras menu is entered from the menu and left again (hints, picture book,
// achievements, results, movie, voice library, glossary, music room), what each
// shows is checked on the frames the window showed, the music room plays its
// tone and the spectrum's bar rises in the band that holds the tone, the movie
// plays to its end, and what the screens write reaches the save folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "data/CResultData.h"
#include "e2e/DemoPlay.h"
#include "lib/DemoExtrasScreens.h"
#include "modes/extras/CCommonListenBGM.h"
#include "modes/extras/CCommonListenVoice.h"
#include "modes/extras/CCommonPrintMovie.h"
#include "modes/extras/CCommonPrintTerm.h"
#include "modes/extras/CCommonSelectZukan.h"
#include "platform/CMoviePlayer.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr int32_t kMusicRoom = 8, kZukan = 24, kMovie = 27, kResults = 33, kHints = 36, kHintPage = 39;
constexpr int32_t kAchievements = 42, kGlossary = 43, kVoices = 44;
// "title": the extras button. "omake": 200 x 40 buttons 55 apart, the extras
// screens' in a column on the left, the galleries' and the music room's in the middle.
constexpr int32_t kTitleExtrasY = 300 + 3 * 55 + 20;
constexpr int32_t kLeftX = 160, kCentreX = 400;
int32_t RowY(int32_t row) { return 180 + 55 * row + 20; }
constexpr int32_t kExtrasBackY = 520;
// At 1024 points the interleaved left and right values put the tone of
// 2756.25 Hz at bin 32 (f x 1024 / 88200).
constexpr int32_t kToneBin = 32;

bool Near(uint32_t a, uint32_t b, int tolerance = 24) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  }
  return true;
}

// The mean of the three channels over the rectangle.
int MeanLight(const SCapturedFrame& f, const SRect& r) {
  int64_t sum = 0, n = 0;
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x, ++n) {
      const uint32_t c = f.At(x, y);
      sum += (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
    }
  return n ? static_cast<int>(sum / (3 * n)) : 0;
}

// The voice library's and the glossary's fixed rows: row i a box of 300 x 40
// at (100 + 30 i, 200 + 50 i), the text along its top.
SRect RowBox(int32_t i) { return {100 + 30 * i, 200 + 50 * i, 400 + 30 * i, 240 + 50 * i}; }

// Each row of the page has its band on the backdrop: under the row's text the
// band is darker than the gap below the row (but the row under the pointer,
// which the highlight fills).
bool RowHasBand(const SCapturedFrame& f, int32_t i) {
  const SRect box = RowBox(i);
  const int inside = MeanLight(f, {box.left + 40, box.top + 22, box.right - 10, box.top + 34});
  const int gap = MeanLight(f, {box.left + 40, box.bottom + 2, box.right - 10, box.bottom + 8});
  return inside * 10 <= gap * 7;
}
bool RowsHaveBands(const SCapturedFrame& f, int rows, int32_t pointed = -1) {
  for (int32_t i = 0; i < rows; ++i) {
    if (i != pointed && !RowHasBand(f, i)) return false;
  }
  return true;
}

// One screen of the tour: the menu button that opens it and its steps, called
// with the frames spent in the screen so far; true once it has left.
struct SVisit {
  int32_t mode;
  int32_t x, y;
  std::function<bool(CGameCallBack&, int)> step;
};

// Plays the tour from the title: into the extras menu, each screen opened from
// its menu button and played by its step until it has come back, then back to
// the title, where the run ends. The number of screens it finished; the modes
// the game went through in *modes.
size_t PlayTour(CDemoPlay& play, const std::vector<SVisit>& tour, std::vector<int32_t>* modes) {
  size_t next = 0;
  int titleFrames = 0, extrasFrames = 0, screenFrames = 0;
  bool inScreen = false;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes->empty() || modes->back() != mode) modes->push_back(mode);
        if (mode == kTitle) {
          if (next < tour.size() && ++titleFrames == 25) play.Click(kStartButtonX, kTitleExtrasY);
          if (next >= tour.size()) play.Stop();
          return;
        }
        if (inScreen) {
          ++screenFrames;
          if (tour[next].step(g, screenFrames) && mode == kExtras) {
            inScreen = false;
            ++next;
            extrasFrames = 0;
          }
          return;
        }
        if (mode != kExtras) return;
        ++extrasFrames;
        if (extrasFrames != 20) return;
        if (next < tour.size()) {
          play.Click(tour[next].x, tour[next].y);
          inScreen = true;
          screenFrames = 0;
        } else {
          play.Click(kCentreX, kExtrasBackY);
        }
      },
      4000);
  return next;
}

TEST(DemoExtras, EveryScreenOpensFromTheExtrasMenuShowsItsDataAndComesBack) {
  CDemoPlay play;
  std::vector<std::string> failures;
  int checks = 0;
  auto check = [&](bool ok, const std::string& what) {
    ++checks;
    if (!ok) failures.push_back(what);
  };
  auto at = [&](int32_t x, int32_t y) { return play.Shown().At(x, y) & 0xFFFFFF; };

  // What the screens saw, for the checks after the run.
  int movieFrames = 0, movieOnFrames = 0, codec = -9;
  bool movieFinished = false;
  int32_t toneBand = -1, toneLevel = -1, farLevel = -1;
  bool toneBar = false, farBar = true;
  int32_t listenMode = -1, listenNumber = -1;

  std::vector<SVisit> tour = {
      {kHints, kLeftX, RowY(2),
       [&, pageSeen = false, leaving = 0](CGameCallBack& g, int f) mutable {
         const int32_t mode = g.CurrentModeNumber();
         // The caption both screens print at (100, 100) stands on the rule
         // under the heading, as its subtitle.
         auto captioned = [&] {
           return Near(at(150, 121), Rgb(200, 230, 190), 8) &&
                  CountColour(play.Shown(), SRect{100, 98, 300, 120}, 0xFFFFFF) > 500;
         };
         if (mode == kHints && !pageSeen && f == 15) {
           check(captioned(), "the selection's caption under its heading");
           check(Near(at(400, 264), Rgb(70, 130, 90), 60), "the first hint group's button shows");
           check(!Near(at(400, 334), Rgb(150, 100, 60), 40), "the second group waits for the story's end");
           play.Click(400, 264);
         }
         if (mode == kHintPage && ++leaving == 20) {
           check(Near(at(80, 300), Rgb(60, 110, 80)), "the first hint's picture");
           check(Near(at(430, 300), Rgb(70, 70, 80)), "a locked hint shows the placeholder");
           check(captioned(), "the page's caption under its heading");
           pageSeen = true;
           play.RightClick();  // back to the selection
         }
         if (mode == kHints && pageSeen && ++leaving == 40) play.RightClick();
         return pageSeen && mode == kExtras;
       }},
      {kZukan, kLeftX, RowY(3),
       [&](CGameCallBack& g, int f) {
         if (f == 15) {
           check(Near(at(140, 180), tools::DemoZukanCellColour(0)), "entry 1 seen");
           check(!Near(at(330, 180), tools::DemoZukanCellColour(1)), "entry 2 not seen yet");
           check(Near(at(520, 180), tools::DemoZukanCellColour(2)), "entry 3 seen");
           play.Click(210, 230);
         }
         if (f == 25) {
           check(g.GetVar(tools::kDemoZukanNumberVar) == 1, "the chosen entry's number");
           check(Near(at(40, 40), Rgb(90, 150, 230)), "the back script shows the entry");
           play.Click(210, 230);
         }
         if (f == 35) {
           check(g.GetVar(tools::kDemoZukanNumberVar) == 0, "closed again");
           play.RightClick();
         }
         return f > 35 && g.CurrentModeNumber() != kZukan;
       }},
      {kAchievements, kLeftX, RowY(4),
       [&](CGameCallBack& g, int f) {
         if (f == 15) {
           check(Near(at(170, 200), Rgb(80, 80, 90)), "the first achievement not reached yet");
           check(Near(at(170, 290), Rgb(200, 160, 40)), "the second reached (values 1 and 2 at 100)");
           check(Near(at(170, 380), Rgb(80, 80, 90)), "the third at 40");
           play.RightClick();
         }
         return f > 15 && g.CurrentModeNumber() != kAchievements;
       }},
      {kResults, kLeftX, RowY(5),
       [&](CGameCallBack& g, int f) {
         if (f == 15) {
           check(Near(at(200, 300), Rgb(150, 110, 50)), "the new result's dialog");
           play.Click(400, 380);
         }
         if (f == 30) {
           check(g.GetResultData() && g.GetResultData()->Get(2) == 2, "the dialog's OK marks result 2 announced");
           check(Near(at(80, 300), tools::DemoResultPlateColour(0)), "result 1's plate");
           check(Near(at(310, 300), tools::DemoResultPlateColour(1)), "result 2's plate");
           check(!Near(at(540, 300), tools::DemoResultPlateColour(2)), "result 3 not obtained");
           play.RightClick();
         }
         return f > 30 && g.CurrentModeNumber() != kResults;
       }},
      {kMovie, kLeftX, RowY(0),
       [&, entered = false](CGameCallBack& g, int) mutable {
         if (g.CurrentModeNumber() != kMovie) return entered;
         entered = true;
         ++movieFrames;
         if (auto* m = dynamic_cast<CCommonPrintMovie*>(g.GetModeObject(kMovie))) codec = m->CodecState();
         if (g.MovieOn()) ++movieOnFrames;
         if (CMoviePlayer* player = g.GetMoviePlayer(); player && player->IsFinished()) movieFinished = true;
         return false;
       }},
      {kVoices, kLeftX, RowY(1),
       [&](CGameCallBack& g, int f) {
         auto* voices = dynamic_cast<CCommonListenVoice*>(g.GetModeObject(kVoices));
         if (f == 15 && voices) {
           const auto& e = voices->Entries(0);
           check(e.size() == 3 && !e[0].unlocked && e[1].unlocked && !e[2].unlocked,
                 "only the voice heard nowhere but always open is unlocked on a first start");
           // The pointer stands where the menu's "ボイス" was, over row 1.
           check(RowsHaveBands(play.Shown(), tools::kDemoVoicesPerPage, 1), "a band under each row");
           check(!RowHasBand(play.Shown(), static_cast<int32_t>(e.size())), "no band past the last voice");
           play.Click(280, 270);
         }
         if (f == 20) {
           check(voices && voices->Hover() == 1, "the open entry under the pointer");
           play.RightClick();
         }
         return f > 20 && g.CurrentModeNumber() != kVoices;
       }},
      {kGlossary, kLeftX, RowY(6),
       [&, nameRow = -1](CGameCallBack& g, int f) mutable {
         auto* glossary = dynamic_cast<CCommonPrintTerm*>(g.GetModeObject(kGlossary));
         CCommonSystemFile* file = g.SystemFileObject();
         if (f == 15 && glossary) {
           int32_t row = -1;
           for (size_t i = 0; i < glossary->Shown().size(); ++i) {
             if (glossary->Shown()[i].number == 1) row = static_cast<int32_t>(i);
             if (glossary->Shown()[i].number == 0) nameRow = static_cast<int32_t>(i);
           }
           check(glossary->Shown().size() == 4 && row >= 0 && nameRow >= 0, "every term on the first tab");
           check(file && file->CheckTermFlag2(1) == 0, "the morning sky known, not read");
           check(RowsHaveBands(play.Shown(), tools::kDemoTermsPerPage), "a band under each row");
           // The new mark ("newMarkPrintDelta" 220, -2) sits on its row's line of text.
           const SRect box = RowBox(std::max(row, 0));
           const int marked = CountPixels(play.Shown(), {box.left + 220, box.top - 2, box.left + 260, box.top + 18},
                                          [](uint32_t c) {
                                            return Near(c, Rgb(230, 60, 60), 30) || Near(c, Rgb(140, 40, 40), 30);
                                          });
           check(marked > 450, "the new mark on its row's line");
           play.Click(100 + 30 * row + 100, 200 + 50 * row + 20);
         }
         // A description stands beside the first rows, clear of the next:
         // row 1 reaches 30 pixels into its column.
         auto beside = [&] {
           return CountColour(play.Shown(), SRect{400, 200, 780, 250}, 0xFFFFFF) > 1000 &&
                  CountColour(play.Shown(), SRect{400, 250, 430, 290}, 0xFFFFFF) == 0;
         };
         if (f == 20) {
           check(glossary && glossary->Selected() == 1 && glossary->Description() &&
                     glossary->Description()->Count() == 2,
                 "its description");
           check(file && file->CheckTermFlag2(1) == 1, "marked read");
           check(beside(), "the description beside the list");
           // The longest description: the system's name.
           play.Click(100 + 30 * nameRow + 100, 200 + 50 * nameRow + 20);
         }
         if (f == 25) {
           check(glossary && glossary->Selected() == 0 && beside(), "the longest description beside the list");
           play.RightClick();
         }
         return f > 25 && g.CurrentModeNumber() != kGlossary;
       }},
      {kMusicRoom, kCentreX, RowY(2),
       [&](CGameCallBack& g, int f) {
         auto* room = dynamic_cast<CCommonListenBGM*>(g.GetModeObject(kMusicRoom));
         if (!room) return true;
         if (f == 15) {
           check(room->TrackCount() == 3 && room->Track(0).unlocked && !room->Track(1).unlocked &&
                     room->Track(2).unlocked,
                 "three tracks, the evening's locked until the story plays it");
           play.Click(60 + 150, 200 + 2 * 34 + 15);
         }
         // The track number and the length on their panel, with its words
         // ("ListenBGM": digits at x 150, 210 and 270, y 139; bgbgm: the
         // words after them); while paused the room leaves them out and the
         // back script puts its word over the panel.
         auto seconds = [&] {
           return CountPixels(play.Shown(), {270, 139, 302, 161}, [](uint32_t c) { return Near(c, 0xFFFFFF, 8); });
         };
         if (f == 52) {
           const int word = CountPixels(play.Shown(), {160, 128, 260, 172}, [](uint32_t c) { return Near(c, 0xFFFFFF, 40); });
           check(g.GetVar(g.ListenBgmModeVar()) == 2 && seconds() == 0 && word > 100, "paused: the panel says so");
           play.RightClick();
         }
         if (f == 40) {
           const int word = CountPixels(play.Shown(), {244, 128, 262, 172}, [](uint32_t c) { return Near(c, 0xFFFFFF, 40); });
           check(seconds() > 20 && word > 15, "the length shown with its words");
           for (int32_t b = 0; b < room->BandCount(); ++b) {
             int32_t first = 0, count = 0;
             CCommonListenBGM::BandBins(room->StartBins(), b, room->Points(), &first, &count);
             if (kToneBin >= first && kToneBin < first + count) toneBand = b;
           }
           if (toneBand >= 0) {
             toneLevel = room->Levels()[toneBand];
             farLevel = room->Levels()[0];
             // The bars of "ListenBGM": 16 wide, 20 apart from x 430, rising from y 470.
             toneBar = Near(at(430 + 20 * toneBand + 8, 470 - 30), Rgb(128, 255, 192), 40);
             farBar = Near(at(430 + 8, 470 - 30), Rgb(128, 255, 192), 40);
           }
           listenMode = g.GetVar(g.ListenBgmModeVar());
           listenNumber = g.GetVar(g.ListenBgmNumberVar());
           play.Click(271, 428);  // "休止"
         }
         return f > 52 && g.CurrentModeNumber() != kMusicRoom;
       }},
  };

  std::vector<int32_t> modes;
  const size_t next = PlayTour(play, tour, &modes);

  std::string visited;
  for (int32_t m : modes) visited += std::to_string(m) + " ";
  EXPECT_EQ(next, tour.size()) << "the tour stopped at screen " << (next < tour.size() ? tour[next].mode : 0)
                               << "; modes " << visited;
  for (const std::string& f : failures) ADD_FAILURE() << f;
  EXPECT_EQ(checks, 35) << "every screen's checks ran";
  for (const SVisit& v : tour) {
    EXPECT_NE(std::find(modes.begin(), modes.end(), v.mode), modes.end()) << "mode " << v.mode << " was entered";
  }
  EXPECT_NE(std::find(modes.begin(), modes.end(), kHintPage), modes.end());
  // The movie: played whole (4 s at 50 ms a frame), then lastWait frames, then back.
  EXPECT_TRUE(movieFinished) << "the movie played to its end; codec " << codec << " frames " << movieFrames;
  EXPECT_GE(movieOnFrames, 70);
  EXPECT_LE(movieFrames, movieOnFrames + 20);
  // The music room: the tone's band stands out and its bar rose on the screen.
  ASSERT_GE(toneBand, 0);
  EXPECT_GT(toneLevel, 30);
  EXPECT_LT(farLevel, 10);
  EXPECT_TRUE(toneBar);
  EXPECT_FALSE(farBar);
  EXPECT_EQ(listenMode, 1);
  EXPECT_EQ(listenNumber, 3);
  // What the screens wrote: the result table and the glossary's read mark.
  const std::string results = play.folder.Read("sav/result.sav");
  ASSERT_EQ(results.size(), 4096u);
  EXPECT_EQ(ReadLE32(reinterpret_cast<const uint8_t*>(results.data()) + 4 * 2), 2);
  CCommonSystemFile saved("sysfile2");
  const std::string system = play.folder.Read("sav/sysfile2.sav");
  ASSERT_EQ(system.size(), static_cast<size_t>(CCommonSystemFile::kFileSize));
  const auto& term = CCommonSystemFile::kLayout[CCommonSystemFile::kTerm];
  const int32_t mark = ReadLE32(reinterpret_cast<const uint8_t*>(system.data()) + term.offset +
                                CCommonSystemFile::kHeaderSize + 4 * 1);
  EXPECT_EQ(mark & 3, 3) << "term 1 known and read, kept in the system file";
}

// The words the player reads under the pointer on the extras screens: a seen
// entry of the picture book, an open voice, a term (pointed at, then chosen
// with the pointer still on it) and an obtained result's plate. Each reads
// clearly on what lies under it. The game's own pointer (24 x 24 from its hot
// point) stands clear of the words measured.
TEST(DemoExtras, TheWordsUnderThePointerReadClearly) {
  CDemoPlay play;
  std::vector<std::pair<std::string, double>> contrasts;
  auto measure = [&](const char* what, const SRect& words) {
    contrasts.emplace_back(what, CaptionContrast(play.Shown(), words));
  };
  const std::vector<SVisit> tour = {
      {kZukan, kLeftX, RowY(3),
       [&](CGameCallBack& g, int f) {
         // "selectzukan": entry 1's cell of 160 x 120 at (130, 170), its name in the middle.
         if (f == 12) play.Point(270, 275);
         if (f == 16) {
           measure("the picture book's 朝の空", {150, 212, 270, 248});
           play.RightClick();
         }
         return f > 16 && g.CurrentModeNumber() != kZukan;
       }},
      {kVoices, kLeftX, RowY(1),
       [&](CGameCallBack& g, int f) {
         const SRect row = RowBox(1);  // the open voice, its words along the row's top
         if (f == 12) play.Point(row.right - 30, row.top + 25);
         if (f == 16) {
           measure("the voice library's open voice", {row.left, row.top, row.left + 160, row.top + 20});
           play.RightClick();
         }
         return f > 16 && g.CurrentModeNumber() != kVoices;
       }},
      {kGlossary, kLeftX, RowY(6),
       [&, row = SRect{}](CGameCallBack& g, int f) mutable {
         auto* glossary = dynamic_cast<CCommonPrintTerm*>(g.GetModeObject(kGlossary));
         if (f == 10 && glossary) {
           for (size_t i = 0; i < glossary->Shown().size(); ++i)
             if (glossary->Shown()[i].number == 1) row = RowBox(static_cast<int32_t>(i));  // 朝の空, known
           play.Point(row.left + 250, row.top + 25);
         }
         const SRect name{row.left, row.top, row.left + 100, row.top + 20};
         if (f == 14) {
           measure("the glossary's 朝の空 pointed at", name);
           play.Click(row.left + 250, row.top + 25);
         }
         if (f == 18) {
           measure("the glossary's 朝の空 chosen", name);
           play.RightClick();
         }
         return f > 18 && g.CurrentModeNumber() != kGlossary;
       }},
      {kResults, kLeftX, RowY(5),
       [&](CGameCallBack& g, int f) {
         if (f == 15) play.Click(400, 380);  // the new result's dialog: OK
         // "printResult": the first plate, 200 x 240 at (70, 150), its two lines in the middle.
         if (f == 20) play.Point(255, 370);
         if (f == 24) {
           measure("the first result's plate", {80, 236, 260, 302});
           play.RightClick();
         }
         return f > 24 && g.CurrentModeNumber() != kResults;
       }},
  };
  std::vector<int32_t> modes;
  ASSERT_EQ(PlayTour(play, tour, &modes), tour.size());
  ASSERT_EQ(contrasts.size(), 5u);
  for (const auto& [what, contrast] : contrasts) EXPECT_GE(contrast, tools::demo::kReadableContrast) << what;
}

}  // namespace
}  // namespace tsumugi
