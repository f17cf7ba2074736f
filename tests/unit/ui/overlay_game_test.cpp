// The game's floating parts and diagnostic displays inside whole frames: made
// at creation on the layer save buffer, drawn by the frame routine, and gone
// at teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CGame.h"
#include "graphics/CLayerSaveBuffer.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/PicturePacks.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "support/HeadlessGame.h"
#include "support/SolidPicture.h"
#include "text/CFpsPrint.h"
#include "ui/CFukaPrint.h"
#include "ui/CGameMouse.h"
#include "ui/CMouseState.h"
#include "ui/CNotice.h"

namespace tsumugi {
namespace {

constexpr uint32_t kCursor = 0x0000FF00u;

class OverlayGame : public ::testing::Test {
 protected:
  void Open(const std::string& game) {
    rig.Open(game, "a\r\n", [](testing::CTempGameFolder& f) {
      f.Write("init/gameMouse.xtx", "sizeX 8\nsizeY 8\nhotPointX 2\nhotPointY 2\n");
      testing::WriteSolidSystemPicture(f, "ta_mouse", 8, 8, kCursor);
      testing::WriteSolidSystemPicture(f, "nekofont", 16 * 14, 32, 0x00808080u);
    });
    window = static_cast<CHeadlessWindow*>(rig.window);
  }
  uint32_t Pixel(int32_t x, int32_t y) const {
    return ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x];
  }
  // The displays take their font from the game's picture cache; a game made
  // without one gets this one, and its displays are made again on it.
  void UseCache() {
    if (TheSystemPictureCache) return;
    cache = std::make_unique<CSystemPictureCache>();
    TheSystemPictureCache = cache.get();
    rig.game_->CreateFukaPrint();
    rig.game_->CreateFpsPrint();
  }
  void TearDown() override {
    rig.Close();
    if (cache && TheSystemPictureCache == cache.get()) TheSystemPictureCache = nullptr;
  }
  testing::CHeadlessGame<CGame> rig;
  CHeadlessWindow* window = nullptr;
  std::unique_ptr<CSystemPictureCache> cache;
};

TEST_F(OverlayGame, PartsAreMadeOnTheSaveBufferAndTheCursorFollowsThePointer) {
  Open("noticeFlag 1\nfukaPrintFlag 1\nfpsPrintFlag 1\n");
  UseCache();
  CGame& game = *rig.game_;
  ASSERT_NE(game.GetLayerSaveBuffer(), nullptr);
  EXPECT_EQ(TheLayerSaveBuffer, game.GetLayerSaveBuffer());
  ASSERT_NE(game.GetGameMouse(), nullptr);
  EXPECT_EQ(game.GetGameMouse()->firstSlot, 0);
  ASSERT_NE(game.GetNotice(), nullptr);
  EXPECT_EQ(game.GetNotice()->firstSlot, 32);
  ASSERT_NE(game.GetFukaPrint(), nullptr);
  ASSERT_NE(game.GetFpsPrint(), nullptr);

  window->mouseX = 100;
  window->mouseY = 50;
  game.Frame(50);
  EXPECT_EQ(Pixel(98, 48), kCursor);
  EXPECT_EQ(Pixel(105, 55), kCursor);
  const uint32_t under = Pixel(120, 48);
  window->mouseX = 120;
  game.Frame(50);
  EXPECT_EQ(Pixel(118, 48), kCursor);
  EXPECT_EQ(Pixel(98, 48), under);  // no copy at the old place
  // The load display in the bottom-left corner, the frame-rate display above it.
  EXPECT_EQ(Pixel(1, ScreenPixels.height - 16), 0x00808080u);
  EXPECT_EQ(Pixel(17, ScreenPixels.height - 32), 0x00808080u);

  // Outside the screen: no cursor, and its animation stands still.
  window->mouseX = -5;
  const int32_t counter = game.GetGameMouse()->animation.counter;
  game.Frame(50);
  EXPECT_EQ(Pixel(118, 48), under);
  EXPECT_EQ(game.GetGameMouse()->animation.counter, counter);

  rig.Close();
  EXPECT_EQ(TheLayerSaveBuffer, nullptr);
}

TEST_F(OverlayGame, SwitchedOffPartsAreNotMade) {
  Open("gameMouseCreateFlag 0\n");
  CGame& game = *rig.game_;
  EXPECT_NE(game.GetLayerSaveBuffer(), nullptr);
  EXPECT_EQ(game.GetGameMouse(), nullptr);
  EXPECT_EQ(game.GetNotice(), nullptr);
  EXPECT_EQ(game.GetFukaPrint(), nullptr);
  EXPECT_EQ(game.GetFpsPrint(), nullptr);
  // The frame draws no cursor, although its picture is there.
  window->mouseX = 100;
  window->mouseY = 50;
  game.Frame(50);
  EXPECT_NE(Pixel(98, 48), kCursor);
  EXPECT_NE(Pixel(105, 55), kCursor);
}

}  // namespace
}  // namespace tsumugi
