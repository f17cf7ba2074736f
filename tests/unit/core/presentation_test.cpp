// Presentation of the frame: only what changed since the window was last given
// the frame reaches it, a frame that changed nothing shows nothing new, and a
// window exposed, resized, switched or lost is shown whole again; what the
// window shows is always the frame as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/CCommonGeneral.h"
#include "core/CGame.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "support/HeadlessGame.h"

namespace tsumugi {
namespace {

constexpr uint32_t kSky = 0x00336699;

// A screen that fills the frame with one colour and draws the boxes asked for.
class CPictureMode : public CCommonGeneral {
 public:
  CPictureMode(CGameCallBack* game, int32_t number) : CCommonGeneral(game) { modeNumber_ = number; }
  int Init() override { return 0; }
  int Calcu() override { return -1; }
  int Print() override {
    const int32_t w = ScreenPixels.width;
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + size_t(w) * ScreenPixels.height, kSky);
    for (const SRect& r : boxes)
      for (int32_t y = r.top; y < r.bottom; ++y)
        std::fill(ScreenPixels.pixels + size_t(y) * w + r.left, ScreenPixels.pixels + size_t(y) * w + r.right,
                  0x00FFEE00u);
    return 0;
  }
  std::vector<SRect> boxes;
};

bool Same(const SRect& a, const SRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class Presentation : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.Open("", "a\r\n");
    run_.FitToDesktop();
    mode_ = new CPictureMode(run_.game_.get(), 5);
    run_.game_->SetModeObject(5, mode_);
    run_.game_->SetCurrentMode(5);
    window_ = run_.folder.host.windows.Window();
    // The first frames show everything.
    Frame();
    Frame();
  }
  void Frame() { run_.game_->Frame(50); }
  // The window shows the frame exactly as drawn.
  void ExpectShowsTheScreen() {
    const SCapturedFrame* shown = window_->LastFrame();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->width, ScreenPixels.width);
    ASSERT_EQ(shown->height, ScreenPixels.height);
    for (int32_t y = 0; y < shown->height; ++y)
      for (int32_t x = 0; x < shown->width; ++x)
        if (shown->At(x, y) != (ScreenPixels.pixels[size_t(y) * ScreenPixels.width + x] & 0xFFFFFF))
          return ADD_FAILURE() << "pixel " << x << ", " << y;
  }

  testing::CHeadlessGame<> run_;
  CPictureMode* mode_ = nullptr;
  CHeadlessWindow* window_ = nullptr;
};

TEST_F(Presentation, AFrameThatChangedNothingShowsNothingNew) {
  Frame();
  EXPECT_FALSE(window_->LastUpdateWhole());
  EXPECT_TRUE(window_->LastUpdate().empty());
  ExpectShowsTheScreen();

  // Two boxes far apart: each reaches the window as its own rectangle.
  mode_->boxes = {{10, 20, 13, 22}, {700, 500, 740, 560}};
  Frame();
  EXPECT_FALSE(window_->LastUpdateWhole());
  ASSERT_EQ(window_->LastUpdate().size(), 2u);
  EXPECT_TRUE(Same(window_->LastUpdate()[0], SRect{10, 20, 13, 22}));
  EXPECT_TRUE(Same(window_->LastUpdate()[1], SRect{700, 500, 740, 560}));
  ExpectShowsTheScreen();
  Frame();
  EXPECT_TRUE(window_->LastUpdate().empty());

  // One box goes again: only where it stood changes.
  mode_->boxes = {{700, 500, 740, 560}};
  Frame();
  ASSERT_EQ(window_->LastUpdate().size(), 1u);
  EXPECT_TRUE(Same(window_->LastUpdate()[0], SRect{10, 20, 13, 22}));
  ExpectShowsTheScreen();
}

TEST_F(Presentation, AWindowExposedResizedSwitchedOrLostIsShownWhole) {
  const struct {
    const char* what;
    void (*cause)(CHeadlessWindow*);
  } cases[] = {
      {"exposed", [](CHeadlessWindow* w) {
         SWindowEvent e;
         e.type = EWindowEvent::kPaint;
         w->PushEvent(e);
         w->PollEvent(&e);  // the message loop takes it
       }},
      {"resized", [](CHeadlessWindow* w) {
         SWindowEvent e;
         e.type = EWindowEvent::kResized;
         e.x = w->clientWidth;
         e.y = w->clientHeight;
         w->PushEvent(e);
         w->PollEvent(&e);
       }},
      {"given its size again", [](CHeadlessWindow* w) { w->SetClientSize(w->clientWidth, w->clientHeight); }},
      {"switched to full screen", [](CHeadlessWindow* w) { w->SetFullScreen(true); }},
      {"switched back", [](CHeadlessWindow* w) { w->SetFullScreen(false); }},
      {"lost", [](CHeadlessWindow* w) { w->LoseContent(); }},
  };
  for (const auto& c : cases) {
    Frame();
    ASSERT_TRUE(window_->LastUpdate().empty()) << c.what;
    c.cause(window_);
    Frame();
    EXPECT_TRUE(window_->LastUpdateWhole()) << c.what;
    ASSERT_EQ(window_->LastUpdate().size(), 1u) << c.what;
    EXPECT_TRUE(Same(window_->LastUpdate()[0], SRect{0, 0, window_->clientWidth, window_->clientHeight})) << c.what;
    ExpectShowsTheScreen();
  }
}

}  // namespace
}  // namespace tsumugi
