// Effect 59 in the running game: a screen that steps and draws the layers,
// a wipe started on a layer, and the frames the headless window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/CStartUp.h"
#include "core/CCommonGeneral.h"
#include "core/CGame.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "support/FrameCapture.h"
#include "support/TempGameFolder.h"
#include "unit/effects/EffectGameFixture.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using testing::LastShownFrame;

// A story-like screen: each frame advances the layers by one step and draws them.
class CLayerMode : public CCommonGeneral {
 public:
  CLayerMode(CGameCallBack* game, int32_t number) : CCommonGeneral(game) { modeNumber_ = number; }
  int Init() override { return 0; }
  int Calcu() override {
    game_->CalcuEffect();
    game_->AdvanceEffect(1);
    return -1;
  }
  int Print() override {
    game_->PrintEffect(0);
    game_->PrintEffect(1);
    return 0;
  }
};

class WipeGame : public testing::CEffectGameFixture<CGame> {
 protected:
  void SetUp() override { OpenGame(""); }
  // Layer n holds a screen-sized picture of one colour; active layers show it.
  void Paint(int32_t n, uint32_t colour, bool active) {
    CPicture* p = Manager().GetLayerPicture(n);
    p->Release();
    ASSERT_TRUE(p->Resize(ScreenPixels.width, ScreenPixels.height));
    std::fill_n(p->WritePixels32(), size_t(ScreenPixels.width) * ScreenPixels.height, colour);
    p->loaded = 1;
    CLayerRecord& r = Manager().records[n];
    r.active = active ? 1 : 0;
    r.picture = n;
  }
};

// A circle of the TO layer's picture grows over the layer's picture frame by
// frame until it covers the screen.
TEST_F(WipeGame, CircleWipeOnALayerAsShown) {
  if (!Manager().GetEffect(59)) GTEST_SKIP() << "effect 59 is not in the manager's table";
  constexpr uint32_t kBlue = 0x0000C0u, kGreen = 0x00C000u;
  game_->SetModeObject(5, new CLayerMode(game_, 5));
  game_->SetCurrentMode(5);
  Paint(0, kBlue, true);     // the layer the wipe runs on (a base layer: covers the screen)
  Paint(13, kGreen, false);  // the TO side, not shown by itself
  const int32_t params[] = {4, 6};
  ASSERT_EQ(Manager().StartEffect(0, 59, 2, params), 1);
  Manager().records[0].frame = -1;  // the first frame's step brings it to frame 0
  std::vector<int64_t> green;
  for (int i = 0; i < 6; ++i) {
    game_->Frame(50);
    green.push_back(Shown(kGreen));
    EXPECT_EQ(green.back() + Shown(kBlue), Area()) << "frame " << i;
  }
  EXPECT_EQ(green[0], 0);
  for (int i = 1; i < 4; ++i) EXPECT_GT(green[i], green[i - 1]) << i;
  EXPECT_LT(green[3], Area());
  EXPECT_EQ(green[4], Area());
  EXPECT_EQ(green[5], Area());  // the effect stays on its last step
}

}  // namespace
}  // namespace tsumugi
