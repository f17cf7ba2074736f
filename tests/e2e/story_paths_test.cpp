// A story of the test's own played on the headless host through the real entry
// point: the control script's call three depths down and back, each depth's
// message drawn in the window, a sky brought in by a transition, a picture
// layer and its effect, music and a sound effect on the sound device, the
// system menu opened over the story with a back script painting behind it, the
// end of the game back at the title, a scene of the story replayed from the
// scene table, and the variables and read marks the system file keeps on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "e2e/DemoPlay.h"
#include "e2e/StoryPathsGame.h"
#include "support/AudioLevels.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int32_t kSceneSelect = 18;
constexpr int32_t kMenuCloseX = 650, kMenuCloseY = 255;  // "SystemMenu": item 8, close
constexpr SRect kSquare{0, 0, kSquareSize, kSquareSize};
constexpr SRect kRightSky{300, 0, 540, 380};  // beside the square, left of the menu
constexpr size_t kStepFrames = 4410;         // sound rendered every second frame (100 ms)
size_t AudioAt(int frame) { return size_t(frame / 2) * kStepFrames; }

bool Grey(uint32_t c) {
  const int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  return std::abs(r - g) <= 2 && std::abs(g - b) <= 2 && r > 16;
}

struct SSeenPage {
  std::string text;
  int frame = 0;
  int32_t depth = -1, script = -1, trace = -1;
  int textPixels = 0;
  SCapturedFrame shown;
  std::string picture0, picture5;
  int32_t effect5 = -1, music = -1;
};

int Frames(const SCapturedFrame& f, const SRect& r, uint32_t colour) { return CountColour(f, r, colour); }
int Area(const SRect& r) { return (r.right - r.left) * (r.bottom - r.top); }

TEST(StoryPaths, CallsLayersSoundMenuEndAndReplayOnRealFrames) {
  CEmptySource empty;
  CDemoPlay play(empty.Path());
  ASSERT_NO_FATAL_FAILURE(WriteStoryGame(play.folder));

  std::vector<int32_t> modes;
  std::vector<SSeenPage> pages;
  std::string lastPage;
  int waited = 0, titleFrames = 0, titleVisits = 0, menuFrames = 0, afterReplay = 0;
  bool menuDone = false, replayStarted = false;
  int replayStart = -1;
  SCapturedFrame midWipe, behindMenu;
  std::string menuLayer10;
  int32_t menuReturnMode = -1;
  SSeenPage returned;  // the page shown again after the menu closed
  int32_t titleTrace = -1, titleGames = -1, titleDepth = -1, storyStart = -1;
  std::vector<int32_t> varsAtTitle, varsAfterReplay;
  std::vector<int> readAtTitle, readAfterReplay;
  int32_t replayDepth = -1, replayScript = -1, replaySceneMode = -1;
  int wipeFrames = 0;

  auto storyVars = [](CGameCallBack& g) {
    std::vector<int32_t> v;
    for (int32_t n = 100; n < 200; ++n) v.push_back(g.GetVar(n));
    return v;
  };
  auto readMarks = [](CGameCallBack& g) {
    std::vector<int> r;
    for (int32_t s = 0; s < 5; ++s)
      for (int32_t m = 0; m < 8; ++m) r.push_back(g.IsMessageRead(m, s));
    return r;
  };

  play.Run(
      [&](CGameCallBack& g, int frame) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) {
          if (mode == kTitle) {
            ++titleVisits;
            titleFrames = 0;
          }
          if (mode == kMessage && storyStart < 0) storyStart = frame;
          modes.push_back(mode);
        }
        if (replayStarted && mode != kMessage && mode != kTitle) {
          if (++afterReplay == 1) readAfterReplay = readMarks(g);
          if (afterReplay == 10) play.Stop();
          return;
        }
        if (mode < kTitle) {
          // The logo: a click shortens it.
          if (frame % 4 == 3) play.Click(400, 300);
          return;
        }
        if (mode == kTitle) {
          ++titleFrames;
          if (titleVisits == 1 && titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          if (titleVisits == 2 && titleFrames == 10 && !replayStarted) {
            titleTrace = g.GetVar(kKeptTraceVar);
            titleGames = g.GetVar(kGamesVar);
            titleDepth = g.CallDepth();
            varsAtTitle = storyVars(g);
            readAtTitle = readMarks(g);
            // What the scene selection screen does for its first entry.
            g.GetSceneCompletion()->SetReplayChara(0);
            g.GetSceneCompletion()->SetReplayScene(0);
            g.SetSceneMode(1);
            replayStart = g.StartScene();
            replayStarted = true;
          }
          return;
        }
        if (mode == kMenu) {
          lastPage.clear();
          ++menuFrames;
          if (menuFrames == 30) {
            behindMenu = play.Shown();
            menuLayer10 = play.LayerPicture(10);
          }
          if (menuFrames == 32) play.Click(kMenuCloseX, kMenuCloseY);
          return;
        }
        if (play.Wiping() && pages.empty() && ++wipeFrames == 12) midWipe = play.Shown();

        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (page.empty()) return;
        const bool again = menuFrames > 0 && !menuDone;
        if (!again && (pages.empty() || pages.back().text != page)) {
          SSeenPage p;
          p.text = page;
          p.frame = frame;
          p.depth = g.CallDepth();
          p.script = g.DepthScript(p.depth);
          p.trace = g.GetVar(kTraceVar);
          pages.push_back(p);
        }
        if (waited == 0) play.Point(400, 300);
        SSeenPage& p = again ? returned : pages.back();
        if (waited == 2) {
          p.shown = play.Shown();
          p.textPixels = CountColour(p.shown, kTextArea, kWhite);
          p.picture0 = play.LayerPicture(0);
          p.picture5 = play.LayerPicture(5);
          p.effect5 = play.Layer(5).effect;
          p.music = g.CurrentMusic();
          if (again) {
            returned.text = page;
            menuReturnMode = mode;
            menuDone = true;
          }
        }
        if (replayStarted) {
          if (waited == 2) {
            replayDepth = g.CallDepth();
            replayScript = g.DepthScript(1);
            replaySceneMode = g.IsSceneMode();
          }
          if (waited == 4) {
            varsAfterReplay = storyVars(g);
            play.Click(400, 300);
          }
          return;
        }
        // The menu is opened on the grey page once the sound effect has sounded a while.
        if (page == "灰色の世界。" && menuFrames == 0) {
          if (waited == 16) play.Key('M');
          return;
        }
        if (waited == 3) play.Click(400, 300);
      },
      1200);

  // Title, the story with the menu over it, the title again, the replay's
  // message, then the scene selection the replay returns to.
  ASSERT_FALSE(modes.empty());
  const std::vector<int32_t> tail = {kTitle, kMessage, kMenu, kMessage, kTitle, kMessage, kSceneSelect};
  ASSERT_GE(modes.size(), tail.size()) << ::testing::PrintToString(modes);
  EXPECT_EQ(std::vector<int32_t>(modes.end() - tail.size(), modes.end()), tail) << ::testing::PrintToString(modes);

  // Every page of the story at its depth, the calls returning in order.
  const std::vector<SStoryPage>& expected = StoryPages();
  ASSERT_EQ(pages.size(), expected.size() + 1);
  const int32_t traces[] = {1, 12, 123, 1234, 12345, 12345, 12345, 12345};
  for (size_t i = 0; i < expected.size(); ++i) {
    const SSeenPage& p = pages[i];
    EXPECT_EQ(p.text, expected[i].text) << i;
    EXPECT_EQ(p.depth, expected[i].depth) << p.text;
    EXPECT_EQ(p.script, expected[i].script) << p.text;
    EXPECT_EQ(p.trace, traces[i]) << p.text;
    // The headless font draws each character as a solid box of about 20 x 20.
    int chars = 0;
    for (unsigned char c : p.text) chars += (c & 0xC0) != 0x80;
    EXPECT_GE(p.textPixels, chars * 300) << p.text;
    EXPECT_LE(p.textPixels, chars * 400) << p.text;
  }

  // The sky came in by a transition from the black captured screen and stays.
  ASSERT_GT(midWipe.width, 0);
  const int skyMid = Frames(midWipe, kSkyArea, kStorySky);
  EXPECT_GT(skyMid, Area(kSkyArea) / 10) << "part of the sky already shown halfway";
  EXPECT_LT(skyMid, Area(kSkyArea) * 9 / 10) << "part still the old screen halfway";
  EXPECT_EQ(Frames(pages[0].shown, kSkyArea, kStorySky), Area(kSkyArea));
  EXPECT_EQ(pages[0].picture0, "bg\\bgsky");
  // The square on layer 5, then the grey effect over it.
  EXPECT_EQ(Frames(pages[4].shown, kSquare, kStorySquare), 0);
  EXPECT_EQ(Frames(pages[5].shown, kSquare, kStorySquare), Area(kSquare));
  EXPECT_EQ(pages[5].picture5, "ch\\chsquare");
  EXPECT_EQ(pages[6].effect5, 129);
  EXPECT_EQ(Frames(pages[6].shown, kSquare, kStorySquare), 0) << "the grey coming in";

  // The back script's red layer behind the menu; the story again after the menu closed.
  EXPECT_EQ(menuLayer10, "bg\\bgback");
  EXPECT_GT(Frames(behindMenu, kRightSky, kBackRed), Area(kRightSky) * 9 / 10);
  EXPECT_EQ(returned.text, "灰色の世界。");
  EXPECT_EQ(menuReturnMode, kMessage);
  EXPECT_EQ(Frames(returned.shown, kRightSky, kBackRed), 0) << "the back script's layer gone with the menu";
  EXPECT_EQ(returned.picture0, "bg\\bgsky");
  EXPECT_EQ(returned.picture5, "ch\\chsquare");
  EXPECT_EQ(returned.effect5, 129);
  EXPECT_EQ(CountPixels(returned.shown, kSquare, Grey), Area(kSquare)) << "the square fully grey";

  // Music from the first page on, the sound effect on top of it on the grey page.
  const std::vector<int16_t>& audio = play.Audio();
  ASSERT_GE(audio.size() / 2, AudioAt(pages[6].frame) + 22050);
  ASSERT_GT(storyStart, 20);
  const double beforeMusic = RmsLevel(audio, kLeft, AudioAt(storyStart) - 11025, 11025);
  const double music = RmsLevel(audio, kLeft, AudioAt(pages[1].frame), 22050);
  const double withEffect = RmsLevel(audio, kLeft, AudioAt(pages[6].frame) + 4410, 11025);
  EXPECT_EQ(pages[1].music, 0) << "the first track of spt\\bgmlist.xtx";
  EXPECT_LT(beforeMusic, 50) << "the title has no music";
  EXPECT_GT(music, 600) << "the music";
  EXPECT_GT(withEffect, music * 2) << "the sound effect over the music";

  // The end of the game: back at the title (which clears the story variables)
  // with the control script's last steps done.
  EXPECT_EQ(titleTrace, kTraceAfterStory);
  EXPECT_EQ(titleGames, 1);
  EXPECT_EQ(titleDepth, 0);

  // The replay: the scene's message at depth 1 from the story script; nothing
  // of the story's variables changed, only the scene's own message newly read.
  EXPECT_EQ(replayStart, 1);
  EXPECT_EQ(pages.back().text, kReplayPage);
  EXPECT_GE(pages.back().textPixels, 7 * 300) << "the replayed page drawn in the window";
  EXPECT_EQ(replayDepth, 1);
  EXPECT_EQ(replayScript, kStoryScript);
  EXPECT_EQ(replaySceneMode, 1);
  EXPECT_EQ(varsAtTitle, std::vector<int32_t>(100, 0)) << "the title cleared them";
  EXPECT_EQ(varsAfterReplay, varsAtTitle);
  ASSERT_EQ(readAtTitle.size(), 40u);
  ASSERT_EQ(readAfterReplay.size(), 40u);
  for (int32_t s = 0; s < 5; ++s)
    for (int32_t m = 0; m < 8; ++m) {
      const bool story = std::any_of(expected.begin(), expected.end(),
                                     [&](const SStoryPage& e) { return e.script == s && e.message == m; });
      EXPECT_EQ(readAtTitle[size_t(s * 8 + m)], story ? 1 : 0) << s << " " << m;
      const bool replayed = s == kStoryScript && m == kReplayMessage;
      EXPECT_EQ(readAfterReplay[size_t(s * 8 + m)], story || replayed ? 1 : 0) << s << " " << m;
    }

  // On disk after the close: the persistent variable and the read marks.
  const std::string sys = play.folder.Read("sav/sysfile2.sav");
  ASSERT_EQ(sys.size(), size_t(CCommonSystemFile::kFileSize));
  const auto* bytes = reinterpret_cast<const uint8_t*>(sys.data());
  const auto& vars = CCommonSystemFile::kLayout[CCommonSystemFile::kSystemVar];
  EXPECT_EQ(ReadLE32(bytes + vars.offset + CCommonSystemFile::kHeaderSize + 4 * (kGamesVar - 200)), 1);
  EXPECT_EQ(ReadLE32(bytes + vars.offset + CCommonSystemFile::kHeaderSize + 4 * (kKeptTraceVar - 200)),
            uint32_t(kTraceAfterStory));
  const auto& marks = CCommonSystemFile::kLayout[CCommonSystemFile::kMesFlag];
  int read = 0;
  for (int i = CCommonSystemFile::kHeaderSize; i < marks.size; ++i) read += __builtin_popcount(bytes[marks.offset + i]);
  EXPECT_EQ(read, int(expected.size()) + 1) << "the story's pages and the replayed scene's";
}

}  // namespace
}  // namespace tsumugi
