// Switching between the window and full screen: the picture each state shows,
// the setting the system file keeps across a restart, a refused full screen,
// and a full screen lost to the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "app/WindowMessages.h"
#include "base/ByteOrder.h"
#include "base/FixedTexts.h"
#include "data/CCommonSystemFile.h"
#include "graphics/ScreenPixels.h"
#include "support/FrameCapture.h"
#include "unit/app/GameOnWindow.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CFrameProbe;
using testing::CGameOnWindow;
using testing::CTempGameFolder;
using testing::LastShownFrame;
using testing::PictureBounds;

constexpr uint32_t kBody = 0x00406080;
constexpr uint32_t kTopLeft = 0x00FF0000;
constexpr uint32_t kBottomRight = 0x0000FF00;
constexpr uint32_t kOuter = 0x000A141E;  // outerFillColorR/G/B 10, 20, 30

const char kWideWindow[] = "realWindowSizeX1 1280\r\nrealWindowSizeY1 720\r\n";
const char kOuterColour[] = "outerFillColorR 10\r\nouterFillColorG 20\r\nouterFillColorB 30\r\n";

// A 1280 x 720 window at (100, 50) over the 800 x 600 game screen.
std::unique_ptr<CGameOnWindow> MakeGame(int32_t keepAspect, bool refuseFullScreen = false) {
  auto game = std::make_unique<CGameOnWindow>(kWideWindow, kOuterColour, [&](CStartUp& s) {
    s.WindowSize()->Fill(800, 600, 1280, 720, keepAspect);
    s.SystemFile()->SetInt(CCommonSystemFile::kWindowXOffset, 100);
    s.SystemFile()->SetInt(CCommonSystemFile::kWindowYOffset, 50);
  });
  game->headless->refuseFullScreen = refuseFullScreen;
  return game;
}

// The game screen in one colour with a marker in two opposite corners, so a
// shifted, mirrored or cut picture shows.
void PaintScreen() {
  uint32_t* p = ScreenPixels.pixels;
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  std::fill(p, p + size_t(w) * size_t(h), kBody);
  p[0] = kTopLeft;
  p[size_t(h - 1) * size_t(w) + size_t(w - 1)] = kBottomRight;
}

// The boxes a screen switch showed (the start may show others, such as a
// missing system file).
std::vector<SRecordedMessageBox> SwitchBoxes(const CHeadlessHost& host) {
  std::vector<SRecordedMessageBox> boxes;
  for (const auto& box : host.messageBoxes.Shown()) {
    if (box.text == FixedText(EFixedText::kFullScreenFailed) || box.text == FixedText(EFixedText::kWindowScreenFailed))
      boxes.push_back(box);
  }
  return boxes;
}

int32_t Setting(CGameOnWindow& g) { return g.startUp->SystemFile()->GetInt(CCommonSystemFile::kFullScreenOffset); }

TEST(ScreenMode, EachStateShowsThePictureInTheFitRectangle) {
  struct {
    int32_t keepAspect;
    SRect fit;
  } cases[] = {
      {1, {160, 0, 1120, 720}},  // 960 x 720, centred
      {0, {240, 60, 1040, 660}},  // unscaled, centred
  };
  for (const auto& c : cases) {
    auto g = MakeGame(c.keepAspect);
    // Window, F12 to full screen, Alt+Return back to the window.
    for (int step = 0; step < 3; ++step) {
      if (step == 1) g->Send(WM_KEYDOWN, VK_F12);
      if (step == 2) g->Send(WM_SYSKEYDOWN, VK_RETURN);
      const bool full = step == 1;
      SCOPED_TRACE(::testing::Message() << "keep aspect " << c.keepAspect << ", step " << step);
      EXPECT_EQ(g->headless->fullScreen, full);
      EXPECT_EQ(Setting(*g), full ? 1 : 0);
      EXPECT_EQ(g->headless->x, full ? 0 : 100);
      EXPECT_EQ(g->headless->y, full ? 0 : 50);
      EXPECT_EQ(g->headless->clientWidth, 1280);
      EXPECT_EQ(g->headless->clientHeight, 720);

      PaintScreen();
      g->gameObject->Frame(50);
      const SCapturedFrame* frame = LastShownFrame(g->folder.host);
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->border, kOuter);
      const SRect bounds = PictureBounds(*frame);
      EXPECT_EQ(bounds.left, c.fit.left);
      EXPECT_EQ(bounds.top, c.fit.top);
      EXPECT_EQ(bounds.right, c.fit.right);
      EXPECT_EQ(bounds.bottom, c.fit.bottom);
      EXPECT_EQ(frame->At(0, 0), kOuter);
      EXPECT_EQ(frame->At(c.fit.left, c.fit.top), kTopLeft);
      EXPECT_EQ(frame->At(c.fit.right - 1, c.fit.bottom - 1), kBottomRight);
      EXPECT_EQ(frame->At(640, 360), kBody);
    }
    EXPECT_TRUE(SwitchBoxes(g->folder.host).empty());
  }
}

TEST(ScreenMode, SwitchPausesTheWheelForTwoFrames) {
  auto g = MakeGame(1);
  const uintptr_t wheelAway = uintptr_t{WHEEL_DELTA} << 16;
  // Already windowed: nothing happens, and the wheel is not paused.
  EXPECT_EQ(g->gameObject->ChangeToWindow(0), 0);
  g->Send(WM_MOUSEWHEEL, wheelAway);
  g->gameObject->Frame(50);
  EXPECT_EQ(g->gameObject->GetWheelValue(), 1);

  EXPECT_EQ(g->gameObject->ChangeToFullScreen(0), 1);
  EXPECT_EQ(g->gameObject->ChangeToFullScreen(0), 1);  // already full screen
  for (int frame = 1; frame <= 3; ++frame) {
    g->Send(WM_MOUSEWHEEL, wheelAway);
    g->gameObject->Frame(50);
    EXPECT_EQ(g->gameObject->GetWheelValue(), frame == 3 ? 1 : 0) << frame;
  }
}

TEST(ScreenMode, TheChoiceSurvivesARestart) {
  CTempGameFolder f;
  f.Write("init/mainControl.xtx", "");
  f.Write("init/game.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
  auto savedSetting = [&] {
    const std::string file = f.Read("sav/sysfile2.sav");
    return file.size() == 142272u ? int32_t(ReadLE32(reinterpret_cast<const uint8_t*>(file.data()) + 64 + 84)) : -1;
  };
  auto pressF12 = [&] {
    SWindowEvent key;
    key.type = EWindowEvent::kKeyDown;
    key.key = VK_F12;
    f.host.windows.Window()->PushEvent(key);
  };

  // Each run: what the window was at the first frame, then F12, then a close.
  for (int run = 0; run < 3; ++run) {
    bool fullAtStart = false, fullAfterKey = false;
    {
      CFrameProbe probe(
          [&](CGameCallBack& game, int frame) {
            if (frame == 1) {
              fullAtStart = game.GetWindowHandle()->IsFullScreen();
              if (run < 2) pressF12();
            }
            if (frame == 2) fullAfterKey = game.GetWindowHandle()->IsFullScreen();
          },
          2);
      ASSERT_EQ(RunGame(nullptr), 0);
    }
    SCOPED_TRACE(run);
    EXPECT_EQ(fullAtStart, run == 1);
    EXPECT_EQ(fullAfterKey, run == 0);
    EXPECT_EQ(savedSetting(), run == 0 ? 1 : 0);
  }
  EXPECT_TRUE(SwitchBoxes(f.host).empty());
}

TEST(ScreenMode, RefusedFullScreenLeavesAWindowAndOneBox) {
  auto g = MakeGame(1, /*refuseFullScreen=*/true);
  g->Send(WM_KEYDOWN, VK_F12);
  const auto boxes = SwitchBoxes(g->folder.host);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, FixedText(EFixedText::kFullScreenFailed));
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].icon, EMessageBoxIcon::kWarning);
  // The framed window where it was, the setting back to windowed.
  EXPECT_FALSE(g->headless->fullScreen);
  EXPECT_EQ(g->headless->x, 100);
  EXPECT_EQ(g->headless->y, 50);
  EXPECT_EQ(Setting(*g), 0);
  // It still shows the game.
  PaintScreen();
  g->gameObject->Frame(50);
  const SCapturedFrame* frame = LastShownFrame(g->folder.host);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->At(160, 0), kTopLeft);
  EXPECT_EQ(frame->At(1119, 719), kBottomRight);
  // Moving the window is recorded again, as for any window.
  g->Send(WM_MOVE, 0, (70 << 16) | 300);
  EXPECT_EQ(g->startUp->SystemFile()->GetInt(CCommonSystemFile::kWindowXOffset), 300);
  EXPECT_EQ(SwitchBoxes(g->folder.host).size(), 1u);
}

TEST(ScreenMode, OnlyALostFullScreenGoesBackToTheWindow) {
  auto g = MakeGame(1);
  g->Send(WM_KEYDOWN, VK_F12);
  ASSERT_TRUE(g->headless->fullScreen);
  // The host's desktop full screen keeps the display mode: never lost.
  for (int i = 0; i < 20; ++i) g->gameObject->CheckFullScreenLost();
  EXPECT_EQ(Setting(*g), 1);
  EXPECT_TRUE(g->headless->fullScreen);

  // The host drops full screen: five frames later the game is windowed.
  g->headless->fullScreen = false;
  for (int i = 0; i < 5; ++i) g->gameObject->CheckFullScreenLost();
  EXPECT_EQ(Setting(*g), 1);
  g->gameObject->CheckFullScreenLost();
  EXPECT_EQ(Setting(*g), 0);
  EXPECT_EQ(g->headless->x, 100);
  EXPECT_EQ(g->headless->y, 50);
  EXPECT_TRUE(SwitchBoxes(g->folder.host).empty());
}

TEST(ScreenMode, MaximisingTheWindowSwitchesToFullScreen) {
  auto g = MakeGame(1);
  g->Send(WM_SIZE, 0);  // an ordinary resize changes nothing
  EXPECT_FALSE(g->headless->fullScreen);
  g->Send(WM_SIZE, SIZE_MAXIMIZED);
  EXPECT_TRUE(g->headless->fullScreen);
  EXPECT_EQ(Setting(*g), 1);
}

}  // namespace
}  // namespace tsumugi

