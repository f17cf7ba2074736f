// The demo game saved and loaded back as a player does it, on the headless
// host through the real entry point: the story played to the brook, saved with
// the quick-save key and through the system menu's save screen, played on
// into the evening, loaded back through the load screen, played on to the
// other answer and quick-loaded. Each time the variables, the layers with
// their effects, the page, the music and the looping brook are as at the save,
// and the script goes on from there. The slot files on disk hold their chunks
// and fields where the slot layout puts them. A quick slot that cannot be read
// is left as it is, and the save and load screens mark a slot that cannot be
// read as one that cannot be loaded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/GameStatusLayout.h"
#include "e2e/DemoPlay.h"
#include "lib/DemoScreens.h"
#include "lib/SaveSlotDump.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace gs = game_status;

// The demo's screens (demo/game/init): system menu items, save and load cells.
constexpr int32_t kMenuSaveX = 650, kMenuSaveY = 45, kMenuLoadY = 75;   // "SystemMenu": items 1 and 2
constexpr int32_t kCell1X = 285 + 116, kCell1Y = 70 + 75;              // "save", "load": cell 1 is slot 1
constexpr int32_t kBackX = 700, kBackY = 574;                          // their back button
constexpr int32_t kAnswerX = 300, kAnswer1Y = 450, kAnswer2Y = 492;    // "SelectMessage": rows 0 and 1
// What tells the player a save or a load is done: the notices of a quick save
// and a quick load ("notice", 200 x 40 at (250, 386), above the message
// window between the name window and the date) and the mark of the slot
// saved last ("dataFile": 88 x 22 at (140, 92) in the cell), each on a tag
// with an opaque border (tools/lib/DemoScreens.cpp).
constexpr SRect kNotice{250, 386, 450, 426};
constexpr SRect kCell1Mark{285 + 140, 70 + 92, 285 + 140 + 88, 70 + 92 + 22};
constexpr uint32_t kSavedBorder = 0x44CC88, kLoadedBorder = 0x4477EE;

int32_t Word(const std::string& file, size_t offset) {
  return offset + 4 <= file.size() ? ReadLE32(reinterpret_cast<const uint8_t*>(file.data()) + offset) : -999;
}
std::string Name(const std::string& file, size_t offset) {
  std::string name = file.substr(offset + 16, 16);
  return name.substr(0, name.find_first_of(std::string(" \0", 2)));
}
int FieldOffset(const char* name) {
  for (const tools::SStatusFieldName& f : tools::StatusFieldNames())
    if (std::string(f.name) == name) return f.offset;
  return -1;
}

TEST(DemoSaveLoad, SavedAndQuickSavedStoryComesBackWithItsLayersSoundsAndScript) {
  CDemoPlay play;
  enum EStage { kToBrook, kQuickSaved, kInMenuToSave, kToEvening, kInMenuToLoad, kLoaded, kQuickLoading, kDone };
  int stage = kToBrook;
  int titleFrames = 0, inMode = 0, waited = 0;
  int32_t lastMode = -1;
  std::string lastPage;
  SStoryState atSave, atEvening, afterLoad, atOtherAnswer, afterQuickLoad;
  bool quickSlotWritten = false, slotWritten = false, choiceAfterLoad = false;
  // The notice's border seen at most in the 30 frames after each quick key,
  // and the slot's mark before and after the save.
  int quickSaveFrame = -1000, quickLoadFrame = -1000, savedNotice = 0, loadedNotice = 0;
  int noticeBefore = -1, markBefore = -1, markAfter = -1;

  play.Run(
      [&](CGameCallBack& g, int frame) {
        const int32_t mode = g.CurrentModeNumber();
        if (frame - quickSaveFrame < 30) savedNotice = std::max(savedNotice, CountColour(play.Shown(), kNotice, kSavedBorder));
        if (frame - quickLoadFrame < 30)
          loadedNotice = std::max(loadedNotice, CountColour(play.Shown(), kNotice, kLoadedBorder));
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        if (mode != lastMode) inMode = 0;
        lastMode = mode;
        ++inMode;
        // Frames the same page has waited for the reader.
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        switch (mode) {
          case kTitle:
            if (++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
            return;
          case kMenu:
            // The menu opens over about 20 frames.
            if (inMode == 30) play.Click(kMenuSaveX, stage == kInMenuToSave ? kMenuSaveY : kMenuLoadY);
            return;
          case kSave:
            if (inMode == 14) markBefore = CountColour(play.Shown(), kCell1Mark, kSavedBorder);
            if (inMode == 15) play.Click(kCell1X, kCell1Y);
            if (inMode == 40) {
              markAfter = CountColour(play.Shown(), kCell1Mark, kSavedBorder);
              slotWritten = play.folder.Exists("sav/data1.sav");
              play.Click(kBackX, kBackY);
              stage = kToEvening;
            }
            return;
          case kLoad:
            if (inMode == 15) {
              play.Click(kCell1X, kCell1Y);
              stage = kLoaded;
            }
            return;
          case kChoice:
            if (inMode == 8) {
              if (stage == kLoaded) choiceAfterLoad = true;
              // The first answer on the way to the evening, the second after the load.
              play.Click(kAnswerX, stage == kLoaded ? kAnswer2Y : kAnswer1Y);
            }
            return;
          default:
            break;
        }
        if (page.empty()) return;
        if (waited == 0) play.Point(400, 300);
        // The quick save's page waits on a few frames before the menu is opened.
        if (waited != (stage == kQuickSaved ? 6 : 2)) return;
        const bool brook = page == "近くの小川から、水の音が聞こえてくる。";
        switch (stage) {
          case kToBrook:
            if (brook) {
              atSave = play.Story();
              noticeBefore = CountColour(play.Shown(), kNotice, kSavedBorder);
              play.Key('Q');  // quick save into slot 0
              quickSaveFrame = frame;
              stage = kQuickSaved;
              return;
            }
            break;
          case kQuickSaved:
            quickSlotWritten = play.folder.Exists("sav/data0.sav");
            play.Key('M');  // the system menu, then its save screen
            stage = kInMenuToSave;
            return;
          case kToEvening:
            if (page == "いつの間にか、夕方になっていた。") {
              atEvening = play.Story();
              play.Key('M');  // the system menu, then its load screen
              stage = kInMenuToLoad;
              return;
            }
            break;
          case kLoaded:
            if (brook && !choiceAfterLoad) {
              afterLoad = play.Story();
              break;  // on to the choice, from where the save left the script
            }
            if (choiceAfterLoad && !brook) {
              atOtherAnswer = play.Story();
              play.Key('W');  // quick load of slot 0
              quickLoadFrame = frame;
              stage = kQuickLoading;
              return;
            }
            break;
          case kQuickLoading:
            if (brook) {
              afterQuickLoad = play.Story();
              stage = kDone;
              play.Stop();
            }
            return;
          default:
            return;
        }
        play.Click(400, 300);
      },
      2500);
  ASSERT_EQ(stage, kDone);

  // The state at the brook: morning sky, her sepia-tinted layer, the first
  // music, the brook looping on channel 2.
  SStoryState brook;
  brook.page = "近くの小川から、水の音が聞こえてくる。";
  brook.chapter = 1, brook.kindness = 0, brook.answer = 0;
  brook.picture0 = "bg\\bg01", brook.picture5 = "ta\\ta01";
  brook.effect0 = atSave.effect0, brook.effect5 = 127, brook.active5 = 1;
  brook.music = 0, brook.brookLoop = 1, brook.brookNumber = 2, brook.brookPlaying = true;
  EXPECT_EQ(atSave, brook);
  // The evening differs in everything a load must put back.
  EXPECT_EQ(atEvening.chapter, 2);
  EXPECT_EQ(atEvening.kindness, 10);
  EXPECT_EQ(atEvening.answer, 1);
  EXPECT_EQ(atEvening.picture0, "bg\\bg02");
  EXPECT_EQ(atEvening.effect0, 126);
  EXPECT_EQ(atEvening.active5, 0);
  EXPECT_EQ(atEvening.music, 1);
  EXPECT_FALSE(atEvening.brookPlaying);
  // Loaded through the load screen and through the quick-load key: as saved.
  EXPECT_EQ(afterLoad, brook);
  EXPECT_TRUE(choiceAfterLoad) << "the script goes on to the choice after the loaded page";
  EXPECT_EQ(atOtherAnswer.page, "ひかり\n「じゃあ、上着を取ってこよう」");
  EXPECT_EQ(atOtherAnswer.answer, 2);
  EXPECT_EQ(afterQuickLoad, brook);
  // Each save says so: the quick save and the quick load by their notices, the
  // save screen by the mark on the slot it wrote.
  EXPECT_EQ(noticeBefore, 0);
  EXPECT_GT(savedNotice, 400) << "セーブしました";
  EXPECT_GT(loadedNotice, 400) << "ロードしました";
  EXPECT_EQ(markBefore, 0);
  EXPECT_GT(markAfter, 150) << "the slot saved last";

  // The slot files: the quick slot 0 and slot 1, saved at the same page.
  ASSERT_TRUE(quickSlotWritten);
  ASSERT_TRUE(slotWritten);
  for (const char* slot : {"sav/data0.sav", "sav/data1.sav"}) {
    SCOPED_TRACE(slot);
    const std::string file = play.folder.Read(slot);
    // The eight chunks every slot has, with the default thumbnail, fill the
    // first 126,400 bytes; the companion table, the route chart's extension
    // (its open bits and route bytes) and the replacement strings (the one
    // extension chunk every game keeps) follow.
    const struct {
      const char* name;
      int32_t id, size, offset;
    } chunks[] = {{"SAVEDATA", 0, 32, 0},         {"INFO", 1, 64, 32},
                  {"GAMESTATUS", 2, gs::kSize, 96}, {"MINICG", 3, 52848, 7184},
                  {"GAMEVAR", 4, 8928, 60032},    {"EFFECT", 5, 32800, 68960},
                  {"EFFECTFILENAME", 6, 8224, 101760}, {"MESSAGE", 7, 16416, 109984},
                  {"OMAKECLASS", 8, 12832, 126400}, {"EXT1", 100, 32 + 1136, 139232},
                  {"EXT2", 101, 6432, 140400}};
    ASSERT_EQ(file.size(), 126400u + 12832u + 1168u + 6432u);
    for (const auto& c : chunks) {
      EXPECT_EQ(Name(file, c.offset), c.name);
      EXPECT_EQ(Word(file, c.offset), c.size) << c.name;
      EXPECT_EQ(Word(file, c.offset + 4), c.id) << c.name;
    }
    EXPECT_EQ(Word(file, 32 + 32), 11) << "INFO: chunk count";
    // The game status fields where the layout and the dump tool name them.
    const size_t status = 96;
    EXPECT_EQ(FieldOffset("savedMode"), gs::kSavedMode);
    EXPECT_EQ(FieldOffset("scriptDepth"), gs::kScriptDepth);
    EXPECT_EQ(FieldOffset("scriptNumberDepth1"), gs::kScriptNumberDepth1);
    EXPECT_EQ(FieldOffset("musicNumber"), gs::kMusicNumber);
    EXPECT_EQ(FieldOffset("soundEffectRecords"), gs::kSoundEffectRecords);
    EXPECT_EQ(Word(file, status + gs::kSavedMode), kMessage);
    EXPECT_EQ(Word(file, status + gs::kScriptDepth), 1);
    EXPECT_EQ(Word(file, status + gs::kScriptNumberDepth1), 1) << "\"start\" in spt\\project.xtx";
    EXPECT_EQ(Word(file, status + gs::kMusicNumber), 0);
    EXPECT_EQ(Word(file, status + gs::kMessageTextCount), 1);
    const size_t channel2 = status + gs::kSoundEffectRecords + 2 * gs::kChannelRecordSize;
    EXPECT_EQ(Word(file, channel2 + 4 * CSoundChannelSet::kLoopWord), 1);
    EXPECT_EQ(Word(file, channel2 + 4 * CSoundChannelSet::kNumberWord), 2);
    // The story variables, the character layer's effect and picture name, the page.
    EXPECT_EQ(Word(file, 60032 + 32 + 4 * 100), 1) << "chapter";
    EXPECT_EQ(Word(file, 68960 + 32 + 1024 * 5 + 8), 127) << "layer 5's effect";
    EXPECT_EQ(file.substr(101760 + 32 + 256 * 5, 8), std::string("ta\\ta01\0", 8));
    // The dump tool reads the whole slot without a complaint.
    FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(tools::DumpSaveSlot(play.folder.Path() + "/" + slot, sink, sink), 0);
    std::fclose(sink);
  }
}

// The game date travels with the story: saved at the brook on 04/01, played on
// through the detour to 04/02, quick-loaded, the message screen shows the
// saved date again and the next quick save writes it.
TEST(DemoSaveLoad, ALoadBringsBackTheGameDateItsSlotHolds) {
  constexpr SRect kMessageDate{500, 400, 668, 416};  // "PrintMessage": the game date
  constexpr size_t kGameVar = 60032 + 32;            // the slot's variables
  auto dateArea = [&](const SCapturedFrame& f) {
    std::vector<uint32_t> pixels;
    for (int32_t y = kMessageDate.top; y < kMessageDate.bottom; ++y)
      for (int32_t x = kMessageDate.left; x < kMessageDate.right; ++x) pixels.push_back(f.At(x, y) & 0xFFFFFF);
    return pixels;
  };
  CDemoPlay play;
  enum EStage { kToBrook, kQuickSaved, kToNextDay, kQuickLoaded, kSavedAgain, kDone } stage = kToBrook;
  int titleFrames = 0, inMode = 0;
  int32_t lastMode = -1;
  std::vector<uint32_t> savedArea, nextDayArea, loadedArea;
  int32_t savedDate = -1, nextDayDate = -1, loadedDate = -1, loadedYear = -1;
  int32_t slotDate = -1, slotDateAgain = -1;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry() || play.PassDetourScreens()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode != lastMode) inMode = 0;
        lastMode = mode;
        ++inMode;
        if (mode == kTitle) {
          if (++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          return;
        }
        if (mode == kChoice) {
          if (inMode == 8) play.Click(300, 538);  // the third answer: the detour
          return;
        }
        const std::string& page = play.UpdateWaitingPage();
        if (page.empty()) return;
        if (play.Waited() == 0) play.Point(400, 300);
        // A quick save's page waits on a few frames, so that its file is written.
        if (play.Waited() != (stage == kQuickSaved || stage == kSavedAgain ? 6 : 2)) return;
        const bool brook = page == "近くの小川から、水の音が聞こえてくる。";
        switch (stage) {
          case kToBrook:
            if (!brook) break;
            savedDate = g.GetVar(kDateVar);
            savedArea = dateArea(play.Shown());
            play.Key('Q');
            stage = kQuickSaved;
            return;
          case kQuickSaved:
            slotDate = Word(play.folder.Read("sav/data0.sav"), kGameVar + 4 * kDateVar);
            stage = kToNextDay;
            break;
          case kToNextDay:
            if (page != "そうして、一日が過ぎた。") break;
            nextDayDate = g.GetVar(kDateVar);
            nextDayArea = dateArea(play.Shown());
            play.Key('W');
            stage = kQuickLoaded;
            return;
          case kQuickLoaded:
            if (!brook) return;
            loadedDate = g.GetVar(kDateVar);
            loadedYear = g.GetVar(kYearVar);
            loadedArea = dateArea(play.Shown());
            play.Key('Q');
            stage = kSavedAgain;
            return;
          case kSavedAgain:
            slotDateAgain = Word(play.folder.Read("sav/data0.sav"), kGameVar + 4 * kDateVar);
            stage = kDone;
            play.Stop();
            return;
          default:
            return;
        }
        play.Click(400, 300);
      },
      3000);
  ASSERT_EQ(stage, kDone);
  EXPECT_EQ(savedDate, 401);
  EXPECT_EQ(slotDate, 401);
  EXPECT_EQ(nextDayDate, 402);
  EXPECT_TRUE(nextDayArea != savedArea) << "the next day reads differently";
  EXPECT_EQ(loadedDate, 401);
  EXPECT_EQ(loadedYear, 2025);
  EXPECT_TRUE(loadedArea == savedArea) << "the loaded page shows the saved date";
  EXPECT_EQ(slotDateAgain, 401) << "the next save writes the loaded date";
}

// The load screen's first cell shows the quick slot ("quickLoadSelectOk" in
// the demo's "load"): a click on it loads the quick save like any other slot.
TEST(DemoSaveLoad, QuickSlotLoadsFromTheLoadScreen) {
  constexpr int32_t kQuickCellX = 40 + 116, kQuickCellY = 70 + 75;  // "load": cell 0, the quick slot
  CDemoPlay play;
  enum EStage { kToFirstPage, kQuickSaved, kOnward, kInMenu, kInLoad, kLoaded } stage = kToFirstPage;
  int inMode = 0, waited = 0;
  int32_t lastMode = -1, modeAfterClick = -1;
  std::string lastPage, savedPage, secondPage, loadedPage;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        const int32_t mode = g.CurrentModeNumber();
        if (mode != lastMode) inMode = 0;
        lastMode = mode;
        ++inMode;
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (mode == kTitle) {
          if (inMode == 25) play.Click(kStartButtonX, kStartButtonY);
          return;
        }
        if (mode == kMenu) {
          if (inMode == 30) play.Click(650, 75);  // "SystemMenu": item 2, the load screen
          return;
        }
        if (mode == kLoad) {
          if (inMode == 15) {
            play.Click(kQuickCellX, kQuickCellY);
            stage = kInLoad;
          }
          if (inMode == 60) play.Stop();  // the click did nothing
          return;
        }
        // The quick save's page waits on a few frames before it is clicked on.
        if (page.empty() || waited != (stage == kQuickSaved ? 8 : 3)) return;
        switch (stage) {
          case kToFirstPage:
            savedPage = page;
            play.Key('Q');
            stage = kQuickSaved;
            return;
          case kQuickSaved:
            play.Click(400, 300);
            stage = kOnward;
            return;
          case kOnward:
            secondPage = page;
            play.Key('M');
            stage = kInMenu;
            return;
          case kInLoad:
            loadedPage = page;
            modeAfterClick = mode;
            stage = kLoaded;
            play.Stop();
            return;
          default:
            return;
        }
      },
      1500);
  ASSERT_TRUE(play.folder.Exists("sav/data0.sav"));
  EXPECT_EQ(stage, kLoaded);
  EXPECT_NE(secondPage, savedPage);
  EXPECT_EQ(modeAfterClick, kMessage);
  EXPECT_EQ(loadedPage, savedPage);
}

// A FIFO in the quick slot's place: the quick-save key leaves it as it is and
// says so in the box every unreadable file of the player's gets, and the story
// goes on.
TEST(DemoSaveLoad, AQuickSaveLeavesAQuickSlotThatCannotBeRead) {
  CDemoPlay play;
  const std::string quick = play.folder.Path() + "/sav/data0.sav";
  std::filesystem::create_directories(play.folder.Path() + "/sav");
  ASSERT_EQ(mkfifo(quick.c_str(), 0644), 0);
  int waited = 0, pagesAfter = 0;
  bool pressed = false;
  std::string lastPage;
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        if (g.CurrentModeNumber() == kTitle) {
          if (play.FramesInMode() == 25) play.Click(kStartButtonX, kStartButtonY);
          return;
        }
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        if (!page.empty() && page != lastPage && pressed) ++pagesAfter;
        lastPage = page;
        if (page.empty()) return;
        if (!pressed) {
          if (waited != 3) return;
          play.Key('Q');
          pressed = true;
        } else if (waited == 8) {
          if (pagesAfter < 2) {
            play.Click(400, 300);
          } else {
            play.Stop();
          }
        }
      },
      1500);
  EXPECT_TRUE(pressed);
  EXPECT_GE(pagesAfter, 2) << "the story went on";
  struct stat st {};
  ASSERT_EQ(lstat(quick.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_FALSE(play.folder.Exists("sav/data0.sav.tmp"));
  const auto& boxes = play.folder.host.messageBoxes.Shown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Cp932ToUtf8Lossy(boxes[0].text),
            "sav\\data0.savを読み込めませんでした(通常のファイルではありません)\nこのファイルには書き込まず、そのまま残します");
}

// A FIFO and a folder where slots 2 and 3 keep their files: on the load
// screen (from the title's "つづきから") and on the save screen (from the
// story's system menu) both cells carry the demo's bad mark, a dark plate with
// a red border over the thumbnail's place ("dataFile": "slot_bad" at (8, 8)
// in the cell, tools/lib/DemoScreens.cpp); the empty slot 4 beside them does
// not.
TEST(DemoSaveLoad, SlotsThatCannotBeReadCarryTheBadMarkOnBothScreens) {
  constexpr uint32_t kBadBorder = 0xDC4646;
  auto markArea = [](int slot) {
    const int32_t x = 40 + slot % 3 * 245 + 8, y = 70 + slot / 3 * 160 + 8;
    return SRect{x, y, x + tools::kDemoBadMarkW, y + tools::kDemoBadMarkH};
  };
  const struct {
    const char* what;
    int slot;
    bool marked;
  } cells[] = {{"a FIFO", 2, true}, {"a folder", 3, true}, {"nothing", 4, false}};
  CDemoPlay play;
  std::filesystem::create_directories(play.folder.Path() + "/sav/data3.sav/inside");
  ASSERT_EQ(mkfifo((play.folder.Path() + "/sav/data2.sav").c_str(), 0644), 0);
  enum EStage { kToLoad, kBackToTitle, kToStory, kInMenu, kDone } stage = kToLoad;
  std::vector<int> onLoad, onSave;
  auto measure = [&](std::vector<int>* counts) {
    for (const auto& c : cells) counts->push_back(CountColour(play.Shown(), markArea(c.slot), kBadBorder));
  };
  play.Run(
      [&](CGameCallBack& g, int) {
        if (play.AnswerNameEntry()) return;
        const int32_t mode = g.CurrentModeNumber();
        const int in = play.FramesInMode();
        switch (mode) {
          case kTitle:
            if (in == 25) play.Click(400, stage == kToLoad ? 375 : kStartButtonY);  // "つづきから", "はじめから"
            if (in == 25 && stage == kBackToTitle) stage = kToStory;
            return;
          case kLoad:
            if (in == 2) play.Point(400, 560);  // off every cell, so that none shows the cursor
            if (in == 15) {
              measure(&onLoad);
              play.Click(kBackX, kBackY);
              stage = kBackToTitle;
            }
            return;
          case kMenu:
            if (in == 30) play.Click(kMenuSaveX, kMenuSaveY);
            return;
          case kSave:
            if (in == 2) play.Point(400, 560);
            if (in == 15) {
              measure(&onSave);
              stage = kDone;
              play.Stop();
            }
            return;
          default:
            break;
        }
        if (stage == kToStory && !play.UpdateWaitingPage().empty() && play.Waited() == 3) {
          play.Key('M');
          stage = kInMenu;
        }
      },
      1500);
  ASSERT_EQ(stage, kDone);
  ASSERT_EQ(onLoad.size(), std::size(cells));
  ASSERT_EQ(onSave.size(), std::size(cells));
  for (size_t i = 0; i < std::size(cells); ++i) {
    SCOPED_TRACE(cells[i].what);
    // Its border, 3 pixels wide all round, and its sign: some 1,800 pixels.
    if (cells[i].marked) {
      EXPECT_GT(onLoad[i], 1500) << "the load screen";
      EXPECT_GT(onSave[i], 1500) << "the save screen";
    } else {
      EXPECT_EQ(onLoad[i], 0) << "the load screen";
      EXPECT_EQ(onSave[i], 0) << "the save screen";
    }
  }
  // Both are left as they are.
  struct stat st {};
  ASSERT_EQ(lstat((play.folder.Path() + "/sav/data2.sav").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::exists(play.folder.Path() + "/sav/data3.sav/inside"));
}

}  // namespace
}  // namespace tsumugi
