// Window messages turned into the input of one frame: the key table, the mouse
// record through the fit rectangle, the wheel, skip mode and presentation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/Entry.h"
#include "app/WindowMessages.h"
#include "core/PlayerNames.h"
#include "data/CCommonSystemFile.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/ScreenPixels.h"
#include "platform/CMyKeyStatus.h"
#include "ui/CMouseState.h"
#include "unit/app/GameOnWindow.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using testing::CFrameProbe;
using testing::CGameOnWindow;
using testing::CTempGameFolder;

SWindowEvent Event(EWindowEvent type) {
  SWindowEvent e;
  e.type = type;
  return e;
}

TEST(WindowInput, EventsBecomeTheInputOfTheNextFrame) {
  CTempGameFolder f;
  f.Write("init/mainControl.xtx", "");
  f.Write("init/game.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
  const int32_t pressed[] = {'A', VK_RETURN, VK_SPACE, VK_NUMPAD8, VK_INSERT, VK_DELETE, VK_F4};
  // What each key leaves in the table: the key itself and the cell it reads as.
  const int32_t marked[] = {'A', VK_RETURN, VK_SPACE, VK_NUMPAD8, VK_UP, VK_INSERT, VK_PRIOR, VK_DELETE, VK_NEXT,
                            VK_F4, VK_DOWN /* the wheel towards the user */};
  bool checked[3] = {};
  CFrameProbe probe(
      [&](CGameCallBack& game, int frame) {
        CHeadlessWindow* w = f.host.windows.Window();
        const CMyKeyStatus& keys = *game.GetKeyStatus();
        const CMouseState& mouse = *game.GetMouseState();
        if (frame == 1) {
          for (int32_t vk : pressed) {
            SWindowEvent e = Event(EWindowEvent::kKeyDown);
            e.key = vk;
            w->PushEvent(e);
          }
          SWindowEvent move = Event(EWindowEvent::kMouseMove);
          move.x = 100;
          move.y = 50;
          w->PushEvent(move);
          w->mouseX = 100;
          w->mouseY = 50;
          SWindowEvent down = Event(EWindowEvent::kMouseDown);
          down.button = 0;
          w->PushEvent(down);
          SWindowEvent up = Event(EWindowEvent::kMouseUp);
          w->PushEvent(up);
          SWindowEvent wheel = Event(EWindowEvent::kMouseWheel);
          wheel.wheel = -1;
          w->PushEvent(wheel);
        } else if (frame == 2) {
          for (int32_t vk = 0; vk < CMyKeyStatus::kKeyCount; ++vk) {
            bool expected = std::find(std::begin(marked), std::end(marked), vk) != std::end(marked);
            EXPECT_EQ(keys.State(vk), expected ? 3 : 0) << vk;
          }
          EXPECT_EQ(mouse.x, 100);
          EXPECT_EQ(mouse.y, 50);
          // Released before the frame, the press still gives this frame its click.
          EXPECT_EQ(mouse.leftClicked, 1);
          EXPECT_EQ(mouse.leftDown, 1);
          // The wheel came after numpad 8's wheel step and wins.
          EXPECT_EQ(mouse.wheel, -1);
          EXPECT_EQ(game.GetWheelValue(), -1);
          checked[1] = true;
        } else if (frame == 3) {
          for (int32_t vk = 0; vk < CMyKeyStatus::kKeyCount; ++vk) EXPECT_EQ(keys.State(vk), 0) << vk;
          EXPECT_EQ(mouse.leftClicked, 0);
          EXPECT_EQ(mouse.leftDown, 0);
          EXPECT_EQ(mouse.previousLeft, 1);
          EXPECT_EQ(mouse.wheel, 0);
          checked[2] = true;
        }
      },
      3);
  ASSERT_EQ(RunGame(nullptr), 0);
  EXPECT_TRUE(checked[1] && checked[2]);
}

TEST(WindowInput, MouseMapsThroughTheFitRectangle) {
  struct {
    int32_t windowW, windowH, keepAspect;
    int32_t wx, wy, gx, gy;
  } cases[] = {
      {800, 600, 0, 10, 20, 10, 20},
      // Keep-aspect: the 960 x 720 fit rectangle starts at x 160.
      {1280, 720, 1, 160, 0, 0, 0},
      {1280, 720, 1, 1119, 719, 799, 599},
      {1280, 720, 1, 0, 360, -133, 300},
      // Without keep-aspect the game screen is centred unscaled at (400, 300).
      {1600, 1200, 0, 400, 300, 0, 0},
      {1600, 1200, 0, 200, 100, -200, -200},
  };
  for (auto& c : cases) {
    CGameOnWindow g("", "",
                    [&](CStartUp& s) { s.WindowSize()->Fill(800, 600, c.windowW, c.windowH, c.keepAspect); });
    g.Send(WM_MOUSEMOVE, kMouseRightHeld, MakePointParam(c.wx, c.wy));
    const CMouseState& m = *g.gameObject->GetMouseState();
    EXPECT_EQ(m.x, c.gx) << c.windowW << " " << c.wx;
    EXPECT_EQ(m.y, c.gy) << c.windowH << " " << c.wy;
    EXPECT_EQ(m.rightDown, 1);
    EXPECT_EQ(m.leftDown, 0);
  }
  // An unusable fit rectangle passes the window position through.
  CGameOnWindow g("", "", [&](CStartUp& s) {
    s.WindowSize()->Fill(800, 600, 800, 600, 0);
    s.WindowSize()->fitWidth = 0;
  });
  g.Send(WM_MOUSEMOVE, 0, MakePointParam(30, 40));
  EXPECT_EQ(g.gameObject->GetMouseState()->x, 30);
  EXPECT_EQ(g.gameObject->GetMouseState()->y, 40);
}

TEST(WindowInput, AMovedWindowReopensWhereItsFrameWas) {
  CTempGameFolder f;
  f.Write("init/mainControl.xtx", "");
  f.Write("init/game.xtx", "");
  f.Write("spt/project.xtx", "a\r\n");
  // The desktop's frame: 1-pixel borders, the caption making the top 20.
  f.host.windows.frame = SRect{1, 20, 1, 1};
  {
    CFrameProbe probe(
        [&](CGameCallBack&, int frame) {
          if (frame != 1) return;
          // The player drags the window's frame to (300, 200); the move tells
          // where its client area went.
          CHeadlessWindow* w = f.host.windows.Window();
          w->SetFramePosition(300, 200);
          SWindowEvent moved = Event(EWindowEvent::kMoved);
          w->GetClientPosition(&moved.x, &moved.y);
          EXPECT_EQ(moved.y, 220);
          w->PushEvent(moved);
        },
        3);
    ASSERT_EQ(RunGame(nullptr), 0);
  }
  for (int start = 0; start < 2; ++start) {
    int32_t x = -1, y = -1;
    CFrameProbe probe(
        [&](CGameCallBack&, int) {
          x = f.host.windows.Window()->x;
          y = f.host.windows.Window()->y;
        },
        1);
    ASSERT_EQ(RunGame(nullptr), 0);
    EXPECT_EQ(x, 300) << start;
    EXPECT_EQ(y, 200) << start;  // not a caption lower at every start
  }
}

TEST(WindowInput, SkipModeFromShiftAndCtrl) {
  {
    CGameOnWindow g("", "");
    CGame& game = *g.gameObject;
    game.SetCurrentModeNumber(10);
    g.Send(WM_KEYDOWN, VK_SHIFT);
    EXPECT_EQ(game.GetSkipMode(), 1);
    g.Send(WM_KEYUP, VK_SHIFT);
    g.Send(WM_KEYDOWN, VK_SHIFT);
    EXPECT_EQ(game.GetSkipMode(), 0);  // Shift toggles
    g.Send(WM_KEYDOWN, VK_SHIFT);
    g.Send(WM_KEYDOWN, VK_CONTROL);
    EXPECT_EQ(game.GetSkipMode(), 1);
    g.Send(WM_KEYUP, VK_CONTROL);
    EXPECT_EQ(game.GetSkipMode(), 0);  // releasing Ctrl ends skip, whoever began it
    EXPECT_EQ(game.GetKeyStatus()->State(VK_CONTROL), 2);  // bit 0 cleared on release
  }
  // (One game at a time: the screen buffer is the process's.)
  // "shiftSkipMessageOnly": Shift turns skip on only in the message mode.
  CGameOnWindow only("", "shiftSkipMessageOnly 1\r\n");
  only.gameObject->SetCurrentModeNumber(4);
  only.Send(WM_KEYDOWN, VK_SHIFT);
  EXPECT_EQ(only.gameObject->GetSkipMode(), 0);
  only.gameObject->SetCurrentModeNumber(10);
  only.Send(WM_KEYDOWN, VK_SHIFT);
  EXPECT_EQ(only.gameObject->GetSkipMode(), 1);
}

TEST(WindowInput, WheelIgnoredWhileTheCounterRuns) {
  CGameOnWindow g("", "");
  CGame& game = *g.gameObject;
  const uintptr_t away = uintptr_t{WHEEL_DELTA} << 16;
  game.SetWheelIgnoreCount(2);
  g.Send(WM_MOUSEWHEEL, away);
  game.Frame(50);
  EXPECT_EQ(game.GetWheelValue(), 0);
  EXPECT_EQ(game.GetMouseState()->wheel, 0);
  g.Send(WM_MOUSEWHEEL, away);
  game.Frame(50);
  EXPECT_EQ(game.GetWheelValue(), 0);
  g.Send(WM_MOUSEWHEEL, away);
  game.Frame(50);
  EXPECT_EQ(game.GetWheelValue(), 1);  // two frames later the wheel counts
  EXPECT_EQ(game.GetMouseState()->wheel, 1);
  game.Frame(50);
  EXPECT_EQ(game.GetWheelValue(), 0);  // one step lasts one frame
}

TEST(WindowInput, FramesPresentTheScreenInTheFitRectangle) {
  struct {
    const char* what;
    int32_t windowW, windowH, keepAspect;
    const char* game;
    SRect green;  // where the game screen shows; the border colour elsewhere
  } cases[] = {
      {"same size", 800, 600, 0, "", {0, 0, 800, 600}},
      {"keep-aspect", 1280, 720, 1, "", {160, 0, 1120, 720}},
      {"centred", 1280, 720, 0, "", {240, 60, 1040, 660}},
      {"window copy", 1280, 720, 1, "notUseDirectDraw 1\r\n", {0, 0, 800, 600}},
  };
  for (auto& c : cases) {
    CGameOnWindow g("", std::string("outerFillColorR 255\r\n") + c.game,
                    [&](CStartUp& s) { s.WindowSize()->Fill(800, 600, c.windowW, c.windowH, c.keepAspect); });
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + 800 * 600, 0x00FF00u);
    const uint64_t before = g.headless->PresentCount();
    g.gameObject->Frame(50);
    ASSERT_EQ(g.headless->PresentCount(), before + 1) << c.what;
    const SCapturedFrame& frame = *g.headless->LastFrame();
    ASSERT_EQ(frame.width, c.windowW);
    ASSERT_EQ(frame.height, c.windowH);
    const SRect& r = c.green;
    EXPECT_EQ(frame.At(r.left, r.top), 0x00FF00u) << c.what;
    EXPECT_EQ(frame.At(r.right - 1, r.bottom - 1), 0x00FF00u) << c.what;
    if (r.left > 0) {
      EXPECT_EQ(frame.At(r.left - 1, r.top), 0xFF0000u) << c.what;
    }
    if (r.right < c.windowW) {
      EXPECT_EQ(frame.At(r.right, r.bottom - 1), 0xFF0000u) << c.what;
    }
    if (r.bottom < c.windowH) {
      EXPECT_EQ(frame.At(r.left, r.bottom), 0xFF0000u) << c.what;
    }
  }
}

TEST(WindowInput, CloseRequestEndsFramesAndKeepsThePlayerNames) {
  CGameOnWindow g("", "", [](CStartUp& s) {
    std::memcpy(s.SystemFile()->SystemData() + CCommonSystemFile::kFamilyNameOffset, "Yamada", 7);
  });
  g.Send(WM_CLOSE);
  EXPECT_EQ(g.gameObject->IsClosing(), 1);
  EXPECT_FALSE(g.headless->visible);  // the default procedure destroyed the window
  EXPECT_STREQ(g.gameObject->GetFamilyNameBuffer(), "Yamada");
  EXPECT_STREQ(PlayerFamilyName, "Yamada");  // the names the game shows are kept too
  const uint64_t presents = g.headless->PresentCount();
  EXPECT_EQ(g.gameObject->Frame(50), 0);
  EXPECT_EQ(g.headless->PresentCount(), presents);
}

TEST(WindowInput, RepaintQueueFeedsTheDirtyList) {
  CGameOnWindow g("", "");
  // A paint request without an update region (what the host gives) repaints
  // the whole screen.
  DirtyRectList.Clear();
  DirtyRectList.fullRedraw = 0;
  g.Send(WM_PAINT);
  g.gameObject->FlushRepaintRects();
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);

  // The queue holds 100 rectangles; empty ones and the rest are dropped.
  DirtyRectList.Clear();
  DirtyRectList.fullRedraw = 0;
  g.gameObject->AddRepaintRect(5, 5, 5, 9);  // no width
  for (int i = 0; i < 101; ++i) g.gameObject->AddRepaintRect(i * 2, 0, i * 2 + 1, 1);
  g.gameObject->FlushRepaintRects();
  EXPECT_EQ(DirtyRectList.count, 100);
  EXPECT_EQ(DirtyRectList.rects[0].x, 0);
  EXPECT_EQ(DirtyRectList.rects[99].x, 198);
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);
  DirtyRectList.Clear();
  g.gameObject->FlushRepaintRects();  // the queue was emptied
  EXPECT_EQ(DirtyRectList.count, 0);
}

TEST(WindowInput, F4AndF5RunTheStoryOnAtFullSpeed) {
  struct {
    const char* what;
    const char* game;
    uint32_t key;
    int32_t mode, sceneMode;
    bool runs;
    int32_t stopAtUnread;
  } cases[] = {
      {"F4 in the story", "", VK_F4, 10, 0, true, 1},
      {"F5 in the story", "", VK_F5, 10, 0, true, 0},
      {"F4 on another screen", "", VK_F4, 11, 0, false, 0},
      {"F5 in a scene replay", "", VK_F5, 10, 1, false, 0},
      {"F4 switched off", "F4OK 0\r\n", VK_F4, 10, 0, false, 0},
      {"F5 switched off", "F5Ok 0\r\n", VK_F5, 10, 0, false, 0},
  };
  for (const auto& c : cases) {
    CGameOnWindow g("", c.game);
    CGame& game = *g.gameObject;
    game.SetCurrentModeNumber(c.mode);
    game.SetSceneMode(c.sceneMode);
    game.SetScriptRun(0);
    game.SkipFlags() = {};
    CAllEffect* effects = game.GetEffectHolder()->manager;
    effects->records[6].active = 1;
    g.Send(WM_KEYDOWN, c.key);
    EXPECT_EQ(game.ScriptRunFlag(), c.runs ? 1 : 0) << c.what;
    EXPECT_EQ(game.SkipFlags().fastForward, c.runs ? 1 : 0) << c.what;
    EXPECT_EQ(game.SkipFlags().stopAtUnread, c.stopAtUnread) << c.what;
    EXPECT_EQ(game.IsMessageRead(0, -1), c.runs ? 1 : 0) << c.what;  // the message on show
    // F5 clears every layer; F4 leaves them.
    EXPECT_EQ(effects->records[6].active, c.runs && c.key == VK_F5 ? 0 : 1) << c.what;
  }
}

}  // namespace
}  // namespace tsumugi
