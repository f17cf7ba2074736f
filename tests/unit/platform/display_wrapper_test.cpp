#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "host/headless/HeadlessWindowSystem.h"
#include "platform/CMyDirectDraw.h"
#include "platform/CScreenConverter.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

constexpr uint32_t kRed = 0x00FF0000;

class DisplayWrapper : public ::testing::Test {
 protected:
  void SetUp() override { ResetDisplaySettings(); }
  void TearDown() override { ResetDisplaySettings(); }

  // A headless window at (x, y) with the given client size, and a wrapper with
  // a back surface of w x h whose window clip is the desktop 1920 x 1080.
  void Make(int32_t clientW, int32_t clientH, int32_t w, int32_t h, int32_t x = 0, int32_t y = 0) {
    SWindowSettings settings;
    settings.x = x;
    settings.y = y;
    settings.clientWidth = clientW;
    settings.clientHeight = clientH;
    window = std::make_unique<CHeadlessWindow>(settings);
    display = std::make_unique<CMyDirectDraw>(window.get(), nullptr, w, h, 32, 0, 0);
    display->SetWindowClipOrigin(0, 0);
    display->SetWindowClipEnd(1920, 1080);
  }
  // Fills the back surface with pixel(x, y) = x + 1 + 16 * y.
  void FillPattern() {
    ASSERT_EQ(display->Lock(), 1);
    uint8_t* p = display->GetSurfacePointer();
    int32_t pitch = display->GetSurfacePitch();
    for (int32_t y = 0; y < display->Height(); ++y) {
      for (int32_t x = 0; x < display->Width(); ++x) {
        uint32_t v = uint32_t(x + 1 + 16 * y);
        std::memcpy(p + y * pitch + x * 4, &v, 4);
      }
    }
    ASSERT_EQ(display->Unlock(), 1);
  }
  // Row y of the last captured frame.
  std::vector<uint32_t> ShownRow(int32_t y) const {
    const SCapturedFrame* f = window->LastFrame();
    if (!f) return {};
    return std::vector<uint32_t>(f->pixels.begin() + y * f->width, f->pixels.begin() + (y + 1) * f->width);
  }

  std::unique_ptr<CHeadlessWindow> window;
  std::unique_ptr<CMyDirectDraw> display;
};

TEST_F(DisplayWrapper, WithoutTheDisplayPathNothingIsMadeOrShown) {
  SetNotUseDirectDraw(1);
  SetOuterFillColor(255, 0, 0);
  Make(8, 2, 8, 2);
  EXPECT_EQ(display->IsReady(), 1);
  EXPECT_EQ(display->Lock(), 0);
  EXPECT_EQ(display->GetSurfacePointer(), nullptr);
  EXPECT_EQ(display->GetSurfacePitch(), 0);
  EXPECT_EQ(display->Unlock(), 0);
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(display->RestoreSurfacesAlways(1), 1);
  EXPECT_EQ(display->RestoreSurfaces(1), 0);
  EXPECT_EQ(display->PresentStretch(0, 0, 8, 2, 0, 0, 8, 2, 1), 0);
  EXPECT_EQ(display->Present(), 0);
  EXPECT_EQ(display->UpdateWindowMetrics(), 1);
  EXPECT_EQ(display->SetFullScreen(), 1);
  EXPECT_EQ(display->Release(), 0);
  EXPECT_EQ(window->PresentCount(), 0u);

  // The window copy shows the frame unscaled at the top-left corner, border around it.
  const uint32_t frame[] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(display->PresentWindowCopy(frame, 3, 2, 3), 1);
  EXPECT_EQ(ShownRow(0), (std::vector<uint32_t>{1, 2, 3, kRed, kRed, kRed, kRed, kRed}));
  EXPECT_EQ(ShownRow(1), (std::vector<uint32_t>{4, 5, 6, kRed, kRed, kRed, kRed, kRed}));
}

TEST_F(DisplayWrapper, TheDirect2DSwitchChangesNothing) {
  SetUseDirect2D(1);
  Make(4, 4, 4, 4);
  EXPECT_EQ(display->IsReady(), 1);
  EXPECT_EQ(display->Lock(), 1);
  EXPECT_EQ(display->GetSurfacePitch(), 16);
}

TEST_F(DisplayWrapper, TheBackSurfaceIsThirtyTwoBitStandardOrder) {
  Make(4, 4, 4, 4);
  EXPECT_EQ(display->Is565(), 1);  // 1 unless the surface is 5-5-5
  EXPECT_EQ(display->IsStandardOrder24(), 1);
  EXPECT_EQ(display->IsStandardOrder32(), 1);
  // Locking hands out the surface and its pitch until the unlock.
  EXPECT_EQ(display->GetSurfacePointer(), nullptr);
  ASSERT_EQ(display->Lock(), 1);
  EXPECT_NE(display->GetSurfacePointer(), nullptr);
  EXPECT_EQ(display->GetSurfacePitch(), 16);
  EXPECT_EQ(display->Unlock(), 1);
  EXPECT_EQ(display->GetSurfacePointer(), nullptr);
  EXPECT_EQ(display->GetSurfacePitch(), 0);
  EXPECT_EQ(display->Unlock(), 0);  // not locked
  // After the release nothing is left to lock or show.
  display->Release();
  EXPECT_EQ(display->Lock(), 0);
  EXPECT_EQ(display->PresentStretch(0, 0, 4, 4, 0, 0, 4, 4, 0), 0);
}

TEST_F(DisplayWrapper, ClearsTheBackSurfaceToTheBorderColour) {
  SetOuterFillColor(0x1FF, 0x100, 0);  // used by their low 8 bits: (255, 0, 0)
  EXPECT_EQ(OuterFillColor(), kRed);
  Make(4, 2, 4, 2);
  ASSERT_EQ(display->Lock(), 1);
  const uint8_t* p = display->GetSurfacePointer();
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(std::vector<uint8_t>(p + 4 * i, p + 4 * i + 4), (std::vector<uint8_t>{0, 0, 255, 0})) << i;
  }
  display->Unlock();
  // Black clears to zero bytes.
  SetOuterFillColor(0, 0, 0);
  display->ClearBackSurface();
  ASSERT_EQ(display->Lock(), 1);
  p = display->GetSurfacePointer();
  EXPECT_EQ(std::vector<uint8_t>(p, p + 32), std::vector<uint8_t>(32, 0));
}

TEST_F(DisplayWrapper, ProportionalClipAgainstTheWindowClip) {
  SetOuterFillColor(255, 0, 0);
  const uint32_t R = kRed;
  struct SCase {
    int32_t clipLeft, clipRight;
    int32_t dstX, dstW, srcX, srcW;
    int result;
    std::vector<uint32_t> row;  // row 0 of the client area, 8 wide
    const char* why;
  } cases[] = {
      {0, 1920, 0, 8, 0, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8}, "unscaled"},
      {0, 1920, 0, 8, 0, 4, 1, {1, 1, 2, 2, 3, 3, 4, 4}, "stretched twice"},
      {4, 1920, 0, 8, 0, 8, 1, {R, R, R, R, 5, 6, 7, 8}, "half over the clip's left edge: right half of the source"},
      {2, 1920, 0, 8, 0, 4, 1, {R, R, 2, 2, 3, 3, 4, 4}, "the source cut by the destination's share"},
      {0, 6, 0, 8, 0, 8, 1, {1, 2, 3, 4, 5, 6, R, R}, "cut on the right"},
      {8, 1920, -8, 8, 0, 8, 0, {}, "entirely left of the clip"},
      {4, 1920, 0, 0, 0, 8, 0, {}, "no destination width, over the clip's edge"},
      {4, 1920, 0, -8, 0, 8, 0, {}, "a negative destination width, over the clip's edge"},
      {0, 1920, 0, 8, 4, -4, 0, {}, "a negative source width"},
  };
  for (const SCase& c : cases) {
    Make(8, 1, 8, 1);
    FillPattern();
    display->SetWindowClipOrigin(c.clipLeft, 0);
    display->SetWindowClipEnd(c.clipRight, 1080);
    EXPECT_EQ(display->PresentStretch(c.dstX, 0, c.dstW, 1, c.srcX, 0, c.srcW, 1, 1), c.result) << c.why;
    EXPECT_EQ(window->PresentCount(), c.result ? 1u : 0u) << c.why;
    EXPECT_EQ(ShownRow(0), c.row) << c.why;
  }
  // Heights take the same clip: a zero destination height shows nothing.
  Make(8, 1, 8, 1);
  display->SetWindowClipOrigin(0, 1);
  EXPECT_EQ(display->PresentStretch(0, 0, 8, 0, 0, 0, 8, 1, 1), 0);
  EXPECT_EQ(window->PresentCount(), 0u);
}

TEST_F(DisplayWrapper, TheWindowOffsetUnlessTheOriginFlagIsSet) {
  SetOuterFillColor(255, 0, 0);
  const uint32_t R = kRed;
  // The window hangs 4 pixels over the desktop's left edge: that part lies
  // outside the window clip.
  Make(8, 1, 8, 1, -4, 0);
  FillPattern();
  EXPECT_EQ(display->PresentStretch(0, 0, 8, 1, 0, 0, 8, 1, 0), 1);
  EXPECT_EQ(ShownRow(0), (std::vector<uint32_t>{R, R, R, R, 5, 6, 7, 8}));
  // The position is read again when the window moves.
  window->SetFramePosition(0, 0);
  display->UpdateWindowMetrics();
  display->PresentStretch(0, 0, 8, 1, 0, 0, 8, 1, 0);
  EXPECT_EQ(ShownRow(0), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // With the origin flag the destination is the desktop's top-left corner
  // whatever the metrics say.
  window->SetFramePosition(-4, 0);
  display->UpdateWindowMetrics();
  display->SetOriginFlag(1);
  display->PresentStretch(0, 0, 8, 1, 0, 0, 8, 1, 0);
  EXPECT_EQ(ShownRow(0), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DisplayWrapper, ASourcePastTheBackSurfaceIsCutToIt) {
  SetOuterFillColor(255, 0, 0);
  const uint32_t R = kRed;
  Make(8, 1, 4, 1);
  FillPattern();
  // Source -2..6 of a 4-wide surface, unscaled: only 0..4 exists.
  EXPECT_EQ(display->PresentStretch(0, 0, 8, 1, -2, 0, 8, 1, 0), 1);
  EXPECT_EQ(ShownRow(0), (std::vector<uint32_t>{R, R, 1, 2, 3, 4, R, R}));
  // Entirely past it: nothing to show, the blit's result is still 1.
  EXPECT_EQ(display->PresentStretch(0, 0, 8, 1, 10, 0, 8, 1, 0), 1);
  EXPECT_EQ(window->PresentCount(), 1u);
}

TEST_F(DisplayWrapper, TheGamePictureLandsOnTheFitRectangle) {
  // Game 800 x 600 in a 1280 x 720 window keeping the aspect ratio: the back
  // surface has the window's size with the game converted at the centring
  // margins (240, 60); the frame presents source (107, 60, 1066, 600) into the
  // whole client area, and the picture fills the fit rectangle 960 x 720 at 160.
  SetOuterFillColor(0, 0, 255);
  Make(1280, 720, 1280, 720);
  std::vector<uint32_t> game(800 * 600);
  for (int32_t y = 0; y < 600; ++y) {
    for (int32_t x = 0; x < 800; ++x) game[size_t(y * 800 + x)] = uint32_t(x << 12 | y);
  }
  CScreenConverter converter;
  converter.SetTarget(1280, 720, 240, 60);
  ASSERT_EQ(display->Lock(), 1);
  converter.surface = display->GetSurfacePointer();
  converter.surfacePitch = display->GetSurfacePitch();
  converter.screen = game.data();
  converter.screenPitch = 800 * 4;
  converter.screenWidth = 800;
  converter.screenHeight = 600;
  ASSERT_EQ(converter.Convert(32, 0, 0, 800, 600), 1);
  ASSERT_EQ(display->Unlock(), 1);
  ASSERT_EQ(display->PresentStretch(0, 0, 1280, 720, 107, 60, 1066, 600, 1), 1);
  const SCapturedFrame& f = *window->LastFrame();
  EXPECT_TRUE(f.waitVBlank);
  EXPECT_EQ(f.At(159, 360), 0x000000FFu);
  EXPECT_EQ(f.At(160, 0), game[0]);
  EXPECT_EQ(f.At(1119, 719), game[599 * 800 + 799]);
  EXPECT_EQ(f.At(1120, 360), 0x000000FFu);
}

TEST_F(DisplayWrapper, ALostWindowPictureAsksForOneFullRedraw) {
  Make(4, 4, 4, 4);
  EXPECT_EQ(display->RestoreSurfacesAlways(1), 0);
  window->LoseContent();
  EXPECT_EQ(display->RestoreSurfaces(0), 0);  // deactivation restores nothing
  EXPECT_EQ(display->Present(), 0);           // the plain present refuses a lost picture
  EXPECT_EQ(display->RestoreSurfacesAlways(1), 1);
  EXPECT_EQ(display->RestoreSurfacesAlways(1), 0);
  EXPECT_EQ(display->Present(), 1);
  // A stretching presentation restores the picture itself.
  window->LoseContent();
  EXPECT_EQ(display->PresentStretch(0, 0, 4, 4, 0, 0, 4, 4, 0), 1);
  EXPECT_EQ(display->RestoreSurfacesAlways(1), 0);
}

TEST_F(DisplayWrapper, SizesAndWindowsItCannotServeLeaveItNotReady) {
  struct SCase {
    bool window;
    int32_t w, h;
  } cases[] = {{false, 8, 8}, {true, 0, 8}, {true, 8, -1}, {true, CMyDirectDraw::kMaxSide + 1, 1}};
  for (const SCase& c : cases) {
    SWindowSettings settings;
    CHeadlessWindow w(settings);
    CMyDirectDraw d(c.window ? &w : nullptr, nullptr, c.w, c.h, 32);
    EXPECT_EQ(d.IsReady(), 0) << c.w << "x" << c.h;
    EXPECT_EQ(d.Lock(), 0);
    EXPECT_EQ(d.PresentStretch(0, 0, 8, 8, 0, 0, 8, 8, 0), 0);
    EXPECT_EQ(d.RestoreSurfacesAlways(1), 0);
  }
}

TEST_F(DisplayWrapper, LeadingZerosAndTheErrorLog) {
  Make(4, 4, 4, 4);
  struct SCase {
    uint32_t mask;
    int zeros;
  } cases[] = {{0, 32}, {1, 31}, {0x80000000u, 0}, {0x0000FF00u, 16}, {0x7FFFFFFFu, 1}};
  for (const SCase& c : cases) EXPECT_EQ(display->CountLeadingZeros(c.mask), c.zeros) << std::hex << c.mask;

  testing::CTempGameFolder folder;
  display->WriteErrorLog("first");
  display->WriteErrorLog("second");
  EXPECT_EQ(folder.Read("dxerrorlog.txt"), "first\r\nsecond\r\n");
}

}  // namespace
}  // namespace tsumugi
