// The game's effect operations: the holder made with the screen, the layer
// passes and the finishing pass, and mode transitions drawn as screen wipes
// through the manager's wipe step, as the headless window shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "app/CStartUp.h"
#include "core/CCommonGeneral.h"
#include "core/CGame.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "support/FrameCapture.h"
#include "support/TempGameFolder.h"
#include "unit/effects/EffectGameFixture.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using testing::LastShownFrame;

// Notes each wipe step the game asks for and then lets CGame draw it, so a test can check both the
// sequence of steps and the pixels on the screen.
class CWipeGame : public CGame {
 public:
  using CGame::CGame;
  void PrintFadeWipe(int32_t frame, int32_t total, int32_t kind) override {
    // Stored as kind, frame, total, which is not the order of the parameters; the expected lists
    // below use the stored order.
    wipes.push_back({kind, frame, total});
    CGame::PrintFadeWipe(frame, total, kind);
  }
  std::vector<std::array<int32_t, 3>> wipes;
};

// A screen that fills the screen with one colour and wipes in and out.
class CColourMode : public CCommonGeneral {
 public:
  CColourMode(CGameCallBack* game, int32_t number, uint32_t colour) : CCommonGeneral(game), colour_(colour) {
    modeNumber_ = number;
  }
  // A type of 0 means no wipe, and type 1 runs wipe kind 0, so the type is not the kind passed to
  // PrintFadeWipe. Setting only the first exit colour channel makes the exit colour red, 0xFF0000
  // on the screen.
  void SetWipes(int32_t enterType, int32_t enterTime, int32_t exitType, int32_t exitTime) {
    enterFadeType_ = enterType;
    enterTime_ = enterTime;
    exitFadeType_ = exitType;
    exitTime_ = exitTime;
    exitColour_[0] = 255;
    fillExitScreenFlag_ = 1;
  }
  int Init() override { return 0; }
  // -1 keeps the mode running; a positive leaveFor asks for the change to that mode.
  int Calcu() override { return leaveFor > 0 ? ExitToMode(leaveFor) : -1; }
  int Print() override {
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + size_t(ScreenPixels.width) * ScreenPixels.height, colour_);
    return 0;
  }
  int32_t leaveFor = -1;

 private:
  uint32_t colour_;
};

class GameEffects : public testing::CEffectGameFixture<CWipeGame> {
 protected:
  // The setting asks for 40 script layers, more than the manager has, so the holder's count shows
  // the limit of 32.
  void SetUp() override { OpenGame("layerExpand\r\n40\r\n"); }
};

TEST_F(GameEffects, CreationMakesTheHolderWithTheFadePictures) {
  CAllEffectHolder* holder = game_->GetEffectHolder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->scriptLayerCount, 32);  // "layerExpand" 40
  ASSERT_NE(holder->manager, nullptr);
  EXPECT_EQ(holder->manager->screenWidth, ScreenPixels.width);
  for (int which : {0, 1}) {
    CPicture* fade = game_->GetFadePicture(which);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->width, ScreenPixels.width);
    EXPECT_EQ(fade->height, ScreenPixels.height);
  }
  // The final step drops the holder and the fade pictures, so the pointers fetched above must not
  // be used after it.
  game_->GeneralFinal();
  EXPECT_EQ(game_->GetEffectHolder(), nullptr);
  EXPECT_EQ(game_->GetFadePicture(0), nullptr);
}

// Layer 5 has only a move and layer 6 only a running fade, so the two kinds of finishing are seen
// apart.
TEST_F(GameEffects, FinishAllEffectsEndsMovesAndRunningEffects) {
  CAllEffect& m = Manager();
  CLayerRecord& r = m.records[5];
  r.active = 1;
  r.picture = 5;
  r.startDest = {0, 0, 10, 10};
  r.endDest = {100, 50, 10, 10};
  r.total = 30;
  const int32_t fade[] = {30, 0, 0, 0};
  ASSERT_EQ(m.StartEffect(6, 11, 4, fade), 1);
  FullRedraw.request = 0;
  game_->FinishAllEffects();
  EXPECT_EQ(r.frame, 30);
  EXPECT_EQ(r.currentDest.x, 100);
  EXPECT_EQ(r.currentDest.y, 50);
  // The start is set to the end as well, so working out the position again cannot move the layer
  // back.
  EXPECT_EQ(r.startDest.x, 100);
  EXPECT_EQ(r.startDest.y, 50);
  EXPECT_EQ(m.records[6].effect, 54);
  EXPECT_EQ(FullRedraw.request, 1);
}

TEST_F(GameEffects, FullPassTurnsTheFullRedrawOnForChangingLayers) {
  CAllEffect& m = Manager();
  m.records[3].active = 1;  // effect 0 with equal rectangles: still
  DirtyRectList.fullRedraw = 0;
  game_->PrintEffect(0);
  EXPECT_EQ(DirtyRectList.fullRedraw, 0);
  const int32_t light[] = {20};
  // Light changes the picture from frame to frame, so starting it is enough to turn the full
  // redraw on, unlike the still layer 3.
  m.StartEffect(4, 20, 1, light);
  game_->PrintEffect(0);
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);
}

TEST_F(GameEffects, LayerRangesIgnoreShownFlagsAndEndFinishedEffectsAtTheTop) {
  CAllEffect& m = Manager();
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + size_t(ScreenPixels.width) * ScreenPixels.height, 0x010203u);
  const int32_t fill[] = {20, 9, 8, 7};
  ASSERT_EQ(m.StartEffect(12, 54, 4, fill), 1);
  m.shown[12] = 0;
  const int32_t flash[] = {2};
  ASSERT_EQ(m.StartEffect(13, 17, 1, flash), 1);
  // Set to the total of 2 by hand: the flash is over, but no Advance has run to end it.
  m.records[13].frame = 2;
  m.shown[13] = 0;
  game_->PrintLayerRange(-5, 12);  // no clearing, hidden layer drawn, layer 13 untouched
  EXPECT_EQ(ScreenPixels.pixels[0], 0x090807u);
  EXPECT_EQ(m.records[13].effect, 17);
  // 99 is held to the last layer. Only a range that gets there ends finished effects, so the call
  // up to layer 12 left the flash at 17.
  game_->PrintLayerRange(13, 99);  // reaching layer 31: the flash's frames are over
  EXPECT_EQ(m.records[13].effect, 54);
}

TEST_F(GameEffects, ModeTransitionsRunThroughTheWipeStep) {
  auto* from = new CColourMode(game_, 5, 0x0000C0);
  auto* to = new CColourMode(game_, 6, 0x00C000);
  from->SetWipes(0, 0, 1, 4);  // out with wipe kind 0 over 4 frames
  to->SetWipes(1, 3, 0, 0);    // in with wipe kind 0 over 3 frames
  // The modes are handed to the game here and the test never deletes them.
  game_->SetModeObject(5, from);
  game_->SetModeObject(6, to);
  game_->SetCurrentMode(5);
  game_->Frame(50);
  EXPECT_EQ(Shown(0x0000C0), Area());
  // Set only after a full frame of the first mode, so the exit starts from a settled screen.
  from->leaveFor = 6;
  std::vector<int64_t> red, blue;
  for (int i = 0; i < 5; ++i) {
    game_->Frame(50);
    red.push_back(Shown(0xFF0000));
    blue.push_back(Shown(0x0000C0));
  }
  ASSERT_EQ(game_->CurrentModeNumber(), 6);
  using W = std::array<int32_t, 3>;
  // The first of the five frames still shows the plain scene and makes no wipe step. The other
  // four do: an exit time of 4 runs as frames 1 to 3 of 3, with the last step drawn twice.
  EXPECT_EQ(game_->wipes, (std::vector<W>{{0, 1, 3}, {0, 2, 3}, {0, 3, 3}, {0, 3, 3}}));
  // The screen goes from the scene to the exit colour step by step.
  EXPECT_EQ(blue[0], Area());
  for (int i : {1, 2}) {
    // Midway neither colour fills the screen, which shows a real mixture and not a jump.
    EXPECT_LT(red[i], Area()) << i;
    EXPECT_LT(blue[i], Area()) << i;
  }
  EXPECT_EQ(red[3], Area());
  EXPECT_EQ(red[4], Area());
  // The next screen wipes in from the exit colour.
  game_->wipes.clear();
  std::vector<int64_t> green, fromRed;
  for (int i = 0; i < 4; ++i) {
    game_->Frame(50);
    green.push_back(Shown(0x00C000));
    fromRed.push_back(Shown(0xFF0000));
  }
  // An enter time of 3 gives three steps, and the last is not repeated; the fourth frame is the
  // plain new screen.
  EXPECT_EQ(game_->wipes, (std::vector<W>{{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}));
  for (int i : {0, 1}) {
    EXPECT_LT(green[i], Area()) << i;
    EXPECT_LT(fromRed[i], Area()) << i;
  }
  EXPECT_EQ(green[2], Area());
  EXPECT_EQ(green[3], Area());
}

}  // namespace
}  // namespace tsumugi
