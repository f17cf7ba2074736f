// The demo's galleries played as a player would, on the headless host through
// the real entry point with the packed game (the CG voices come only from the
// pack): the story once through, then the extras menu, the CG gallery's
// character selection, grid and viewer (the variants' wipe, the panorama's
// scroll, the fireflies' frames, the voice on the sound device), and the scene
// gallery with a replayed scene that comes back to the scene grid, leaving the
// kept variables as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "modes/extras/CCommonPrintCG.h"
#include "modes/extras/CCommonSelectCG.h"
#include "modes/extras/CCommonSelectCGChara.h"
#include "modes/extras/CCommonSelectScene.h"
#include "modes/extras/CCommonSelectSceneChara.h"
#include "modes/story/CCommonBackLog.h"
#include "modes/system/CCommonSystemMenu.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "platform/CVoiceChannels.h"
#include "support/AudioLevels.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr int32_t kCGChara = 16, kCGGrid = 17, kSceneGrid = 18, kSceneChara = 20, kViewer = 23;
constexpr int32_t kGamesEnded = 200;  // sys.sps: kept in the system file
constexpr size_t kStepFrames = 4410;  // sound rendered every second frame (100 ms)

// "title": the extras button; "omake": the galleries' buttons.
constexpr int32_t kTitleExtrasY = 300 + 3 * 55 + 20;
constexpr int32_t kExtrasCGY = 200, kExtrasSceneY = 255;
// "selectcgchara" and "SelectSceneChara": the first character's cell.
constexpr int32_t kCGCharaX = 130 + 120, kCharaY = 210 + 90, kSceneCharaX = 280 + 120;
// A character's name on the plate of 240 x 180 whose middle is at x, kCharaY
// (tools/lib/DemoGallery.cpp: a line of 22 pixels 40 above the plate's foot),
// left of the plate's percentage.
SRect PlateName(int32_t x) { return {x - 60, kCharaY + 52, x + 45, kCharaY + 80}; }
// "SelectCG": cells of 133 x 100 from (85, 150), 166 x 140 apart, four a row.
int32_t CGCellX(int32_t cell) { return 85 + 166 * (cell % 4) + 66; }
int32_t CGCellY(int32_t cell) { return 150 + 140 * (cell / 4) + 50; }
// "SelectCG": the first cell's count of its pictures seen, "2/2" in digit
// cells of 14 x 18 from (73, 78) in the cell (the first digit's cell stays
// empty), on the dark ground of its digit strip (tools/lib/DemoGallery.cpp).
constexpr SRect kFirstCount{85 + 73 + 14, 150 + 78, 85 + 73 + 14 * 3 + 14, 150 + 78 + 18};
constexpr uint32_t kCountGround = 0x181C30, kCountInk = 0xFFFFFF;
// "SelectScene": three cells from (120, 220), 200 apart.
int32_t SceneCellX(int32_t cell) { return 120 + 200 * cell + 66; }
constexpr int32_t kSceneCellY = 270;
// The first cell's caption (a line of 16 pixels at (2, 2) in the cell) and the
// band it stands in; the thumbnails' light frame (tools/lib/DemoGallery.cpp).
constexpr SRect kSceneCaption{120, 220, 120 + 133, 220 + 22};
constexpr uint32_t kThumbFrame = 0xF0F0F0;
// "PrintStatus": the line of the party's levels, the fourth set of the status
// overlay, stands here over the message screen when it is shown.
constexpr SRect kStatusLineArea{440, 330, 700, 395};
bool StatusLineYellow(uint32_t c) { return (c >> 16 & 0xFF) >= 230 && (c >> 8 & 0xFF) >= 210 && (c & 0xFF) <= 160; }

bool Near(uint32_t a, uint32_t b, int tolerance = 40) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  }
  return true;
}

int DifferentPixels(const SCapturedFrame& a, const SCapturedFrame& b) {
  int n = 0;
  for (int32_t y = 0; y < std::min(a.height, b.height); y += 4)
    for (int32_t x = 0; x < std::min(a.width, b.width); x += 4) n += a.At(x, y) != b.At(x, y);
  return n;
}

size_t AudioAt(int frame) { return size_t(frame / 2) * kStepFrames; }

// The level of the left channel's sample-to-sample steps over the frames
// [from, to): high where a voice's upper harmonics sound, low under the
// music's plain tones.
double StepLevel(const std::vector<int16_t>& audio, int from, int to) {
  double sum = 0;
  size_t n = 0;
  for (size_t i = AudioAt(from); i < AudioAt(to) && 2 * i + 2 < audio.size(); ++i, ++n) {
    const double step = audio[2 * i + 2] - audio[2 * i];
    sum += step * step;
  }
  return n ? std::sqrt(sum / double(n)) : 0.0;
}

// The CG flags and film flags the system file holds.
std::vector<int> Flags(const CGameCallBack& g) {
  std::vector<int> flags;
  const CCommonSystemFile* file = g.SystemFileObject();
  for (int32_t cell = 0; cell < 5; ++cell) flags.push_back(file->CheckCGFlag(0, cell));
  for (int32_t cell = 0; cell < 2; ++cell) flags.push_back(file->CheckCGFlag(1, cell));
  for (int32_t film = 0; film < 3; ++film) flags.push_back(file->CheckFilmFlag(1, film));
  return flags;
}

TEST(DemoGallery, TheStoryUnlocksTheGalleriesAndAReplayedSceneComesBack) {
  CDemoPlay play("demo-packed");
  std::vector<int32_t> modes;
  int titleFrames = 0, pagesRead = 0, waited = 0, choiceFrames = 0, modeFrames = 0;
  bool storyDone = false, cgDone = false, replayStarted = false;
  std::string lastPage;
  std::vector<std::string> replayPages;
  int overlayPixels = 0;  // the status overlay's line on the replayed pages
  std::vector<int32_t> replayMenus;  // the system menu opened at the replay's choice: a replay menu?
  // What the screens showed.
  int32_t cgTotalPercent = -1, cgCharaPercent = -1, scenePercent = -1, sceneTotalPercent = -1;
  std::vector<int32_t> cgStates, sceneSeen;
  SCapturedFrame grid, morning, turned, panoramaStart, panoramaEnd, fireflyA, fireflyB, sceneGrid, sceneGridAgain;
  int32_t panoramaTiles = 0, panoramaWidth = 0, fireflyAnimation = 0, cgAfterWrap = -1, wipeSteps = 0;
  std::vector<int32_t> scrolls;
  int voiceStart = -1, viewerStart = -1, sceneVoiceStart = -1, hoverFrame = -1;
  int32_t gamesEndedBefore = -1, gamesEndedAfter = -1, chapterAfter = -1;
  std::vector<int> flagsBefore, flagsAfter;
  // The names under the pointer: the characters' plates and a scene's caption.
  double cgPlateName = 0, scenePlateName = 0, sceneCaptionPointed = 0;

  play.Run(
      [&](CGameCallBack& g, int frame) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) {
          modes.push_back(mode);
          modeFrames = 0;
        }
        ++modeFrames;
        const CMyDirectSoundBuffer* voice = g.GetVoiceChannels()->GetBuffer(0);
        const bool voicePlays = voice && voice->IsPlaying();
        if (play.AnswerNameEntry() || play.AnswerChart() || play.LeaveStatusScreens()) return;
        switch (mode) {
          case kTitle:
            if (pagesRead > 0) storyDone = true;
            if (!storyDone && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
            if (storyDone && modeFrames == 25) play.Click(kStartButtonX, kTitleExtrasY);
            return;
          case kExtras:
            if (modeFrames == 20) play.Click(kStartButtonX, cgDone ? kExtrasSceneY : kExtrasCGY);
            return;
          case kCGChara:
            // The pointer on her plate's top right corner, clear of her name.
            if (!cgDone && modeFrames == 10) play.Point(kCGCharaX + 100, kCharaY - 60);
            if (!cgDone && modeFrames == 14) cgPlateName = CaptionContrast(play.Shown(), PlateName(kCGCharaX));
            if (cgDone && modeFrames == 10) play.RightClick();
            if (cgDone || modeFrames != 15) return;
            cgTotalPercent = dynamic_cast<CCommonSelectCGChara*>(g.GetModeObject(kCGChara))->TotalPercent();
            play.Click(kCGCharaX, kCharaY);
            return;
          case kCGGrid: {
            if (cgDone && modeFrames == 10) play.RightClick();
            if (cgDone || modeFrames != 15) return;
            auto* screen = dynamic_cast<CCommonSelectCG*>(g.GetModeObject(kCGGrid));
            cgCharaPercent = screen->CharaPercent();
            for (int32_t cell = 0; cell < 4; ++cell) cgStates.push_back(screen->CellState(cell));
            grid = play.Shown();
            play.Click(CGCellX(0), CGCellY(0));
            return;
          }
          case kViewer: {
            auto* viewer = dynamic_cast<CCommonPrintCG*>(g.GetModeObject(kViewer));
            if (viewerStart < 0) viewerStart = frame;
            if (voicePlays && voiceStart < 0) voiceStart = frame;
            const int f = modeFrames;
            if (f == 5) morning = play.Shown();
            if (f == 30) play.Wheel(-1);  // the variant
            if (f > 31 && f < 52 && viewer->FadeCounter() < 20) ++wipeSteps;
            if (f == 55) turned = play.Shown();
            if (f == 60) play.Wheel(-1);  // the panorama
            if (f > 61 && f < 170) scrolls.push_back(viewer->ScrollX());
            if (f == 63) {
              panoramaStart = play.Shown();
              panoramaTiles = viewer->TilesAcross();
              panoramaWidth = viewer->CGWidth();
            }
            if (f == 168) panoramaEnd = play.Shown();
            if (f == 170) play.Wheel(-1);  // the fireflies
            if (f == 180) {
              fireflyA = play.Shown();
              fireflyAnimation = viewer->IsAnimation();
            }
            if (f == 184) fireflyB = play.Shown();
            if (f == 190) play.Wheel(-1);  // past the unseen night, back to the first
            if (f == 195) cgAfterWrap = g.GetCGList()->CurrentCG();
            if (f == 200) {
              cgDone = true;
              play.RightClick();
            }
            return;
          }
          case kSceneChara:
            if (modeFrames == 10) play.Point(kSceneCharaX + 100, kCharaY - 60);
            if (modeFrames == 14) scenePlateName = CaptionContrast(play.Shown(), PlateName(kSceneCharaX));
            if (modeFrames != 15) return;
            sceneTotalPercent = dynamic_cast<CCommonSelectSceneChara*>(g.GetModeObject(kSceneChara))->TotalPercent();
            play.Click(kSceneCharaX, kCharaY);
            return;
          case kSceneGrid: {
            auto* screen = dynamic_cast<CCommonSelectScene*>(g.GetModeObject(kSceneGrid));
            if (replayStarted) {
              // Back from the replay.
              if (modeFrames == 10) {
                sceneGridAgain = play.Shown();
                gamesEndedAfter = g.GetVar(kGamesEnded);
                chapterAfter = g.GetVar(100);
                flagsAfter = Flags(g);
                play.Stop();
              }
              return;
            }
            if (modeFrames == 10) {
              scenePercent = screen->CharaPercent();
              for (int32_t s = 0; s < 3; ++s) sceneSeen.push_back(screen->SceneSeen(s));
              sceneGrid = play.Shown();
              gamesEndedBefore = g.GetVar(kGamesEnded);
              flagsBefore = Flags(g);
              play.Point(SceneCellX(0), kSceneCellY);
              hoverFrame = frame;
            }
            if (hoverFrame >= 0 && voicePlays && sceneVoiceStart < 0) sceneVoiceStart = frame;
            if (modeFrames == 14) sceneCaptionPointed = CaptionContrast(play.Shown(), kSceneCaption);
            if (modeFrames == 45) {
              replayStarted = true;
              play.Click(SceneCellX(0), kSceneCellY);
            }
            return;
          }
          case kChoice:
            // In the replay the menu opens twice first: by its key, then by the
            // option button above the window.
            if (replayStarted && replayMenus.size() < 2) {
              if (++choiceFrames != 20) return;
              if (replayMenus.empty()) {
                play.Key('M');
              } else {
                play.Click(740, 407);  // "optionButton": メニュー
              }
              return;
            }
            if (++choiceFrames % 12 == 8) play.Click(300, 450);  // the first answer
            return;
          case kMenu: {
            if (modeFrames == 1) {
              auto* menu = dynamic_cast<CCommonSystemMenu*>(g.GetModeObject(kMenu));
              replayMenus.push_back(menu ? menu->IsReplayMenu() : -1);
              choiceFrames = 0;
            }
            if (modeFrames == 30) play.Click(650, 254);  // "SystemMenu": 閉じる
            return;
          }
          default:
            break;
        }
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (page.empty()) return;
        if (waited == 0) play.Point(400, 300);
        if (waited != 2) return;
        ++pagesRead;
        if (replayStarted && (replayPages.empty() || replayPages.back() != page)) {
          replayPages.push_back(page);
          overlayPixels += CountPixels(play.Shown(), kStatusLineArea, StatusLineYellow);
        }
        play.Click(400, 300);
      },
      3000);
  // The walk: the story (with its route chart after the choice and after the
  // evening, and the status and party screens near its end), then the CG
  // gallery there and back, then the scene gallery with a replay (which leaves
  // the route chart out) that returns to the scene grid.
  const std::vector<int32_t> expected = {
      1,        2,           kTitle,        kNameEntry, kMessage,     kChoice,  kMessage, kChart,     kMessage,
      kChart,   kMessage,    kStatusScreen, kMessage,   kPartyScreen, kMessage, kTitle,   kExtras,    kCGChara,
      kCGGrid,  kViewer,     kCGGrid,       kCGChara,   kExtras,      kSceneChara,        kSceneGrid, kMessage,
      kChoice,  kMenu,       kChoice,       kMenu,      kChoice,      kMessage, kSceneGrid};
  EXPECT_EQ(modes, expected);

  // The story left four of the five CGs of the first list and both skies of
  // the second seen (whose other two, the mini-games' pictures, are open from
  // the start); the grid shows the seen ones and the cover of the night.
  EXPECT_EQ(cgTotalPercent, 88);
  EXPECT_EQ(cgCharaPercent, 80);
  EXPECT_EQ(cgStates, (std::vector<int32_t>{CCommonSelectCG::kSeen, CCommonSelectCG::kSeen, CCommonSelectCG::kSeen,
                                            CCommonSelectCG::kCoverOnly}));
  ASSERT_GT(grid.width, 0);
  EXPECT_TRUE(Near(grid.At(CGCellX(3), CGCellY(3) - 8), Rgb(20, 20, 30), 12)) << "the cover's keyhole";
  EXPECT_FALSE(Near(grid.At(CGCellX(0), CGCellY(0) - 8), Rgb(20, 20, 30), 12));
  // The morning's count stands on its own ground: nothing of the thumbnail
  // shows between its strokes.
  EXPECT_GT(CountColour(grid, kFirstCount, kCountInk), 60) << "the strokes of 2/2";
  EXPECT_EQ(CountPixels(grid, kFirstCount, [](uint32_t c) { return c != kCountGround && c != kCountInk; }), 0)
      << "the thumbnail between the strokes";

  // The viewer: the morning, then its variant after the wipe (she turns to
  // the sun), the panorama scrolling from its origin to its far edge, the
  // fireflies' frames, and past the unseen night back to the first picture.
  ASSERT_GT(morning.width, 0);
  ASSERT_GT(turned.width, 0);
  EXPECT_TRUE(Near(morning.At(290, 520), Rgb(70, 90, 170))) << "her coat in the morning";
  EXPECT_TRUE(Near(turned.At(500, 520), Rgb(200, 90, 120))) << "her coat in the variant";
  EXPECT_FALSE(Near(turned.At(290, 520), Rgb(70, 90, 170)));
  EXPECT_GE(wipeSteps, 15) << "the variants are wiped over 20 frames";
  EXPECT_EQ(panoramaTiles, 2);
  EXPECT_EQ(panoramaWidth, 1600);
  ASSERT_FALSE(scrolls.empty());
  // The cell's arrow points right: the view goes from the origin to the far edge.
  EXPECT_EQ(scrolls.front(), 0);
  EXPECT_EQ(scrolls.back(), 800);
  EXPECT_TRUE(std::is_sorted(scrolls.begin(), scrolls.end()));
  EXPECT_TRUE(std::any_of(scrolls.begin(), scrolls.end(), [](int32_t x) { return x > 0 && x < 800; }));
  EXPECT_GT(DifferentPixels(panoramaStart, panoramaEnd), 1000);
  EXPECT_EQ(fireflyAnimation, 1);
  EXPECT_GT(DifferentPixels(fireflyA, fireflyB), 10) << "the fireflies moved";
  EXPECT_EQ(cgAfterWrap, 0);

  // Her voice from the pack, ten frames after the first picture, on the
  // sound device over the music.
  ASSERT_GE(voiceStart, 0);
  EXPECT_NEAR(voiceStart - viewerStart, 10, 1);
  const std::vector<int16_t>& audio = play.Audio();
  const double before = StepLevel(audio, voiceStart - 14, voiceStart - 4);
  const double during = StepLevel(audio, voiceStart - 2, voiceStart + 8);
  EXPECT_GT(during, 3 * before) << before << " " << during;

  // The scene gallery: two of the three scenes seen, the first one's sample
  // voice after sixteen frames of hover, and its replay: the story's pages to
  // the evening, then the scene grid again, its story variables cleared and
  // the kept variable and every flag as they were.
  EXPECT_EQ(sceneTotalPercent, 66);
  EXPECT_EQ(scenePercent, 66);
  EXPECT_EQ(sceneSeen, (std::vector<int32_t>{1, 1, 0}));
  // The first scene's caption on its thumbnail's dark band, the frame clear of it.
  ASSERT_GT(sceneGrid.width, 0);
  EXPECT_GT(CountPixels(sceneGrid, kSceneCaption, [](uint32_t c) { return (c & 0xE0E0E0) == 0xE0E0E0 && (c & 0xFFFFFF) != kThumbFrame; }), 20)
      << "the caption";
  EXPECT_EQ(CountColour(sceneGrid, kSceneCaption, kThumbFrame), 0) << "the thumbnail's frame under the caption";
  ASSERT_GE(sceneVoiceStart, 0);
  EXPECT_NEAR(sceneVoiceStart - hoverFrame, 17, 1);
  // Under the pointer the names read clearly: the characters' on their
  // plates, the scene's caption on its band.
  EXPECT_GE(cgPlateName, tools::demo::kReadableContrast) << "the CG gallery's ひかり";
  EXPECT_GE(scenePlateName, tools::demo::kReadableContrast) << "the scene gallery's ひかり";
  EXPECT_GE(sceneCaptionPointed, tools::demo::kReadableContrast) << "the first scene's caption";
  const std::vector<std::string> replayed = {"#名さん、紬デモへようこそ。",
                                             "ここはスクリプトが最初に見せる、朝の空です。",
                                             "ひかり\n「おはよう、#名さん。今日はいい天気だね」",
                                             "近くの小川から、水の音が聞こえてくる。",
                                             "ひかり\n「でしょう？　散歩に行こうよ」",
                                             "いつの間にか、夕方になっていた。"};
  EXPECT_EQ(replayPages, replayed);
  EXPECT_EQ(overlayPixels, 0) << "a replay shows no overlay of the status screen";
  // At its choice, by key and by button, the menu is the replay menu (no save
  // or load inside the replay), as it is at its pages.
  EXPECT_EQ(replayMenus, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(gamesEndedBefore, 1);
  EXPECT_EQ(gamesEndedAfter, 1);
  EXPECT_EQ(chapterAfter, 0);
  EXPECT_EQ(flagsAfter, flagsBefore);
  EXPECT_EQ(flagsBefore, (std::vector<int>{1, 1, 1, 1, 0, 1, 1, 1, 1, 0}));
  ASSERT_GT(sceneGridAgain.width, 0);
  EXPECT_LT(DifferentPixels(sceneGrid, sceneGridAgain), 200) << "the same grid after the replay";
}

// The click-wait cursor ("messageCursor"), whose bobbing depends on how long
// the page has waited.
constexpr SRect kWaitCursor{740, 556, 764, 580};

// What a replayed scene showed at its page.
struct SReplayed {
  std::string page;
  uint64_t frame = 0;         // the page waiting for the reader, but for its bobbing click-wait cursor
  int32_t layer5Active = -1;  // the character layer
  int32_t layer5Effect = -1;
  int32_t date = -1, year = -1;
  bool brookPlaying = true;
  int32_t backlogLines = -1;  // what the backlog holds
};

// How a scene is reached and replayed from the title, the way a player does
// it: the extras, the scene gallery, the first character, the scene's cell, as
// many times as asked. With leaveStoryAt, a story is played first to that
// page and left for the title through the system menu. Every choice, in the
// story and in the replay, takes the answer of row answerY; the detour's
// screens are passed the shortest way.
struct SReplayPlan {
  int32_t cell;
  int32_t answerY;
  const char* leaveStoryAt;  // none: no story first
  int replays;
  const char* stopAt;        // the last replay's page to end on; none: its first
};

// The pages the last replay showed, to its stop page.
std::vector<SReplayed> ReplayScene(CDemoPlay& play, const SReplayPlan& plan) {
  constexpr int32_t kMenuTitleX = 650, kMenuTitleY = 285;      // "SystemMenu": item 8
  constexpr int32_t kYesX = 236 + 100, kYesY = 160 + 110;     // its dialog's "はい"
  std::vector<SReplayed> seen;
  bool storyLeft = !plan.leaveStoryAt;
  int replaysStarted = 0;
  int32_t lastMode = -1;
  int modeFrames = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (mode != lastMode) modeFrames = 0;
        lastMode = mode;
        ++modeFrames;
        if (play.AnswerNameEntry() || play.PassDetourScreens()) return;
        switch (mode) {
          case kTitle:
            if (modeFrames == 25) play.Click(kStartButtonX, storyLeft ? kTitleExtrasY : kStartButtonY);
            return;
          case kExtras:
            if (modeFrames == 20) play.Click(kStartButtonX, kExtrasSceneY);
            return;
          case kSceneChara:
            if (modeFrames == 15) play.Click(kSceneCharaX, kCharaY);
            return;
          case kSceneGrid:
            if (modeFrames == 10) play.Point(SceneCellX(plan.cell), kSceneCellY);
            if (modeFrames == 20 && replaysStarted < plan.replays) {
              ++replaysStarted;
              seen.clear();
              play.Click(SceneCellX(plan.cell), kSceneCellY);
            }
            return;
          case kChoice:
            if (modeFrames == 8) play.Click(300, plan.answerY);  // "SelectMessage": the answer's row
            return;
          case kMenu:
            if (modeFrames == 30) play.Click(kMenuTitleX, kMenuTitleY);
            if (modeFrames == 60) {
              storyLeft = true;
              play.Click(kYesX, kYesY);
            }
            return;
          default:
            break;
        }
        const std::string& page = play.UpdateWaitingPage();
        if (page.empty()) return;
        if (play.Waited() == 0) play.Point(400, 300);
        if (play.Waited() != 4) return;
        if (replaysStarted == plan.replays) {
          SReplayed p;
          p.page = page;
          p.frame = ShownChecksum(play.Shown(), kWaitCursor);
          p.layer5Active = play.Layer(5).active;
          p.layer5Effect = play.Layer(5).effect;
          p.date = g.GetVar(kDateVar);
          p.year = g.GetVar(kYearVar);
          p.brookPlaying = play.SoundPlaying(2);
          const auto* backlog = dynamic_cast<const CCommonBackLog*>(g.GetModeObject(kBackLog));
          p.backlogLines = backlog ? backlog->StoredCount() : -1;
          seen.push_back(p);
          if (!plan.stopAt || page == plan.stopAt) {
            play.Stop();
            return;
          }
        }
        if (replaysStarted == 0 && plan.leaveStoryAt && page == plan.leaveStoryAt) {
          play.Key('M');  // the system menu, then back to the title
          return;
        }
        play.Click(400, 300);
      },
      plan.stopAt ? 5000 : 2000);
  return seen;
}

// The third scene ("寒い朝", the chilly morning) replayed (the second answer
// reaches it in the story): what the last replay showed at its page.
SReplayed ReplayChillyMorning(CDemoPlay& play, bool storyFirst, int replays) {
  const std::vector<SReplayed> seen =
      ReplayScene(play, {2, 492, storyFirst ? "ひかり\n「風が冷たいね。急いで戻ろう」" : nullptr, replays, nullptr});
  return seen.empty() ? SReplayed{} : seen.back();
}

// A replayed scene shows only what the scene itself sets: replayed after the
// story was left on the chilly morning, it shows what the same replay shows
// in a fresh run with the same system file (no sprite, no colour effect, no
// brook, the same date), there after a first replay of it (the backlog holds
// the one replay's lines).
TEST(DemoGallery, AReplayedSceneShowsWhatItShowsInAFreshRun) {
  CDemoPlay afterStory;
  const SReplayed replayed = ReplayChillyMorning(afterStory, true, 1);
  CDemoPlay fresh;
  fresh.folder.Write("sav/sysfile2.sav", afterStory.folder.Read("sav/sysfile2.sav"));
  const SReplayed alone = ReplayChillyMorning(fresh, false, 2);

  EXPECT_EQ(alone.page, "ひかり\n「風が冷たいね。急いで戻ろう」");
  EXPECT_EQ(alone.layer5Active, 0);
  EXPECT_FALSE(alone.brookPlaying);
  EXPECT_EQ(alone.year, 2025);
  EXPECT_EQ(alone.date, 401);
  EXPECT_EQ(replayed.page, alone.page);
  EXPECT_EQ(replayed.layer5Active, alone.layer5Active) << "her sprite from the story";
  EXPECT_EQ(replayed.layer5Effect, alone.layer5Effect) << "the sepia tint from the story";
  EXPECT_EQ(replayed.brookPlaying, alone.brookPlaying);
  EXPECT_EQ(replayed.date, alone.date);
  EXPECT_EQ(replayed.year, alone.year);
  EXPECT_EQ(replayed.frame, alone.frame) << "the same page, pixel for pixel";
  EXPECT_GT(alone.backlogLines, 0);
  EXPECT_EQ(replayed.backlogLines, alone.backlogLines) << "the backlog of one replay";
}

// The first scene replayed through the detour (the third answer): the replay
// sets the morning's day, the detour's day passes, and the evening it goes on
// into stands on that next day, as in the story; the replay ends there.
TEST(DemoGallery, AReplayedMorningKeepsTheDetoursNextDayIntoTheEvening) {
  constexpr const char* kEvening = "いつの間にか、夕方になっていた。";
  CDemoPlay play;
  const std::vector<SReplayed> pages = ReplayScene(play, {0, 538, "#名さん、紬デモへようこそ。", 1, kEvening});
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pages.front().page, "#名さん、紬デモへようこそ。");
  EXPECT_EQ(pages.front().date, 401);
  EXPECT_EQ(pages.front().year, 2025);
  const auto passed = std::find_if(pages.begin(), pages.end(),
                                   [](const SReplayed& p) { return p.page == "そうして、一日が過ぎた。"; });
  ASSERT_NE(passed, pages.end());
  EXPECT_EQ(passed->date, 402);
  EXPECT_EQ(pages.back().page, kEvening);
  EXPECT_EQ(pages.back().date, 402) << "the evening of the detour's next day";
  EXPECT_EQ(pages.back().year, 2025);
}

}  // namespace
}  // namespace tsumugi
