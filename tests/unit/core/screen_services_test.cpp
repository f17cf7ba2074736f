/*
 * Exercises a whole headless game's screen-facing services: cached system pictures, screen
 * restoring, mouse placement, script value resets and presenting. Each test gets a fresh fixture,
 * whose SetUp opens a game with one small system picture on disk. The tests then call the game
 * directly and check the results in the global ScreenPixels buffer, the headless window or the
 * game's own objects. ScreenPixels must have been set up by the opened game before a test fills or
 * reads it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CGame.h"
#include "graphics/CLayerSaveBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "platform/CWindowSizeInfo.h"
#include "support/HeadlessGame.h"
#include "support/SolidPicture.h"
#include "text/CCommonMessageWindow.h"
#include "text/CMessageCursor.h"
#include "ui/CGameMouse.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// The using-declarations under public let the test bodies reach these two inherited members
// directly.
class CScreenGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::commandState_;
  using CGameCallBack::windowSizeInfo_;
};

class ScreenServices : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.Open("", "a\r\n", [](testing::CTempGameFolder& f) { testing::WriteSolidSystemPicture(f, "frame", 4, 2, 0x00123456u); });
  }
  // Row-major lookup without a bounds check, so callers must keep x and y inside the screen. The
  // result is a reference, which lets tests paint through it as well as read.
  uint32_t& Pixel(int32_t x, int32_t y) { return ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x]; }
  testing::CHeadlessGame<CScreenGame> rig;
};

TEST_F(ScreenServices, SystemPicturesComeFromTheGamesCache) {
  CScreenGame& game = *rig.game_;
  ASSERT_NE(TheSystemPictureCache, nullptr);
  CPicture* frame = game.GetSystemPicture("frame", 0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->loaded, 1);
  EXPECT_EQ(frame->width, 4);
  // A different second argument still yields the same pointer, so the name alone finds this entry.
  EXPECT_EQ(game.GetSystemPicture("frame", 1), frame);
  // A missing picture is still a picture (it draws nothing).
  CPicture* missing = game.GetSystemPicture("nothing_here", 0);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->loaded, 0);
  game.ReleaseSystemPictureCache();
  EXPECT_EQ(TheSystemPictureCache, nullptr);
  EXPECT_EQ(game.GetSystemPicture("frame", 0), nullptr);
  // Releasing again with the cache already gone must be harmless; the test passes by getting
  // through this call.
  game.ReleaseSystemPictureCache();
}

TEST_F(ScreenServices, RestoreScreenCapturesTheScreenWithoutFloatingLayers) {
  CScreenGame& game = *rig.game_;
  ASSERT_NE(ScreenPixels.pixels, nullptr);
  const int32_t w = ScreenPixels.width;
  const int32_t h = ScreenPixels.height;
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + static_cast<size_t>(w) * h, 0x00102030u);
  // A floating part saved what lay under it and drew itself over it.
  CLayerSaveBuffer* buffer = game.GetLayerSaveBuffer();
  ASSERT_NE(buffer, nullptr);
  constexpr int32_t kSlot = 63;
  ASSERT_EQ(buffer->Alloc(kSlot, 4, 4), 1);
  // Save has to come before the red square is painted, otherwise the buffer would hold red and
  // RestoreScreen could not bring the background back.
  ASSERT_EQ(buffer->Save(kSlot, 10, 10), 1);
  for (int32_t y = 10; y < 14; ++y)
    for (int32_t x = 10; x < 14; ++x) Pixel(x, y) = 0x00FF0000u;

  game.RestoreScreen();
  EXPECT_EQ(Pixel(11, 11), 0x00102030u);
  CPicture* fade = game.GetFadePicture(0);
  ASSERT_NE(fade, nullptr);
  ASSERT_EQ(fade->width, w);
  const uint32_t* p = fade->Pixels32();
  // Coarse steps sample the whole picture cheaply. They skip the 4x4 square at 10..13, which is
  // why (11, 11) is checked separately below.
  for (int32_t y = 0; y < h; y += 37)
    for (int32_t x = 0; x < w; x += 53) ASSERT_EQ(p[static_cast<size_t>(y) * w + x], Pixel(x, y)) << x << "," << y;
  EXPECT_EQ(p[static_cast<size_t>(11) * w + 11], 0x00102030u);
}

TEST_F(ScreenServices, MouseIsPutOverAGamePointThroughTheWindowScaling) {
  CScreenGame& game = *rig.game_;
  auto* window = static_cast<CHeadlessWindow*>(rig.window);
  CWindowSizeInfo* ws = game.windowSizeInfo_;
  ASSERT_NE(ws, nullptr);
  const CWindowSizeInfo saved = *ws;
  struct Case {
    int32_t fitW, fitH, marginX, marginY, gx, gy, wx, wy;
  };
  const int32_t gw = ws->gameWidth, gh = ws->gameHeight;
  // The window point is the game point times fit size over game size, plus the margin: 100 * 2 +
  // 40 = 240. At 3/2, 101 gives 151.5 and must round up to 152, because 151 would map back to 100
  // under integer division.
  for (const Case& c : {Case{gw, gh, 0, 0, 100, 50, 100, 50}, Case{gw * 2, gh * 2, 40, 10, 100, 50, 240, 110},
                        Case{gw * 3 / 2, gh * 3 / 2, 0, 0, 101, 51, 152, 77}}) {
    ws->fitWidth = c.fitW;
    ws->fitHeight = c.fitH;
    ws->fitMarginX = c.marginX;
    ws->fitMarginY = c.marginY;
    game.MoveMouseToGamePoint(c.gx, c.gy);
    EXPECT_EQ(window->mouseX, c.wx) << c.fitW;
    EXPECT_EQ(window->mouseY, c.wy) << c.fitW;
    EXPECT_EQ(game.GetMouseState()->x, c.gx);
    EXPECT_EQ(game.GetMouseState()->y, c.gy);
    // The window point maps back onto the game point.
    EXPECT_EQ((c.wx - c.marginX) * gw / c.fitW, c.gx);
  }
  *ws = saved;
}

TEST_F(ScreenServices, ScriptValuesOfTheWindowAndCursorsGoBackToZero) {
  CScreenGame& game = *rig.game_;
  auto& s = game.commandState_;
  // Starting from a nonzero value makes the later zero checks prove that the reset wrote each
  // field.
  s.windowDesign = s.mouseCursorValue = s.messageCursorValue = s.fontSizeType = 2;
  CCommonMessageWindow* window = game.GetMessageWindow();
  CMessageCursor* cursor = game.GetMessageCursor();
  CGameMouse* mouse = game.GetGameMouse();
  // The window and both cursors may be null here; their checks are then skipped, while the command
  // state is still tested.
  if (window) window->scriptDesign = window->fontSizeType = 2;
  if (cursor) cursor->currentScriptSet = 2;
  if (mouse) mouse->scriptValue = 2;
  game.ResetWindowScriptValues();
  EXPECT_EQ(s.windowDesign, 0);
  EXPECT_EQ(s.mouseCursorValue, 0);
  EXPECT_EQ(s.messageCursorValue, 0);
  EXPECT_EQ(s.fontSizeType, 0);
  if (window) {
    EXPECT_EQ(window->scriptDesign, 0);
    EXPECT_EQ(window->fontSizeType, 0);
  }
  if (cursor) {
    EXPECT_EQ(cursor->currentScriptSet, 0);
  }
  if (mouse) {
    EXPECT_EQ(mouse->scriptValue, 0);
  }
}

TEST_F(ScreenServices, PrintAndFlipPresentsTheScreenAtOnce) {
  rig.FitToDesktop();
  auto* window = static_cast<CHeadlessWindow*>(rig.window);
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height,
            0x00ABCDEFu);
  // Counted after FitToDesktop, so only presents made by PrintAndFlip enter the difference.
  const uint64_t before = window->PresentCount();
  rig.game_->PrintAndFlip();
  EXPECT_EQ(window->PresentCount(), before + 1);
  ASSERT_NE(window->LastFrame(), nullptr);
  // The mask drops the top byte, so only the 24 colour bits have to match.
  EXPECT_EQ(window->LastFrame()->At(5, 5) & 0x00FFFFFFu, 0x00ABCDEFu);
}

}  // namespace
}  // namespace tsumugi
