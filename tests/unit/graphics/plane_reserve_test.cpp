#include <gtest/gtest.h>

#include <cstring>

#include "graphics/CPicture.h"
#include "graphics/CPlaneReserve.h"
#include "graphics/CScreenBuffer.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

constexpr size_t kPlane = 3 * CPlaneReserve::kSliceBytes;  // a spare takes 4 slices (with its slack)

void StepUntilReady(int32_t ready) {
  for (int i = 0; i < 100 && CPlaneReserve::Ready() < ready; ++i) CPlaneReserve::Step();
}

TEST(PlaneReserve, SparesAreWrittenASliceAFrameAndTakenOnlyByScreenSizedBlocks) {
  CPlaneReserve::SetPlaneBytes(kPlane);
  for (int i = 0; i < 3; ++i) CPlaneReserve::Step();
  EXPECT_EQ(CPlaneReserve::Ready(), 0) << "three slices do not make a spare";
  EXPECT_EQ(CPlaneReserve::Take(kPlane), nullptr);
  CPlaneReserve::Step();
  ASSERT_EQ(CPlaneReserve::Ready(), 1);
  StepUntilReady(CPlaneReserve::kSpares);
  for (int i = 0; i < 10; ++i) CPlaneReserve::Step();
  EXPECT_EQ(CPlaneReserve::Ready(), CPlaneReserve::kSpares) << "no more spares than kSpares";

  // Half a plane or less, and more than a spare holds, make their own block.
  EXPECT_EQ(CPlaneReserve::Take(kPlane / 2), nullptr);
  EXPECT_EQ(CPlaneReserve::Take(kPlane + 8192), nullptr);
  EXPECT_EQ(CPlaneReserve::Ready(), CPlaneReserve::kSpares);
  std::unique_ptr<uint8_t[]> block = CPlaneReserve::Take(kPlane);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(CPlaneReserve::Ready(), CPlaneReserve::kSpares - 1);
  const std::vector<uint8_t> zero(kPlane, 0);
  EXPECT_EQ(std::memcmp(block.get(), zero.data(), kPlane), 0);

  // A new plane size drops the spares of the old one; none is kept without a size.
  CPlaneReserve::SetPlaneBytes(kPlane * 2);
  EXPECT_EQ(CPlaneReserve::Ready(), 0);
  CPlaneReserve::SetPlaneBytes(0);
  for (int i = 0; i < 10; ++i) CPlaneReserve::Step();
  EXPECT_EQ(CPlaneReserve::Ready(), 0);
}

TEST(PlaneReserve, AScreenSizedPictureTakesASpareAndStartsBlack) {
  SScreenPixels savedScreen = ScreenPixels;
  SClipWindow savedClip = ClipWindow;
  {
    CScreenBuffer screen;
    screen.Create(1024, 768, 0);
    StepUntilReady(1);
    ASSERT_EQ(CPlaneReserve::Ready(), 1);
    CPicture small(300, 200, 1, 0);
    EXPECT_EQ(CPlaneReserve::Ready(), 1) << "a small picture makes its own planes";
    CPicture picture(1024, 768, 1, 0);
    EXPECT_EQ(CPlaneReserve::Ready(), 0);
    ASSERT_NE(picture.Pixels32(), nullptr);
    for (int32_t i = 0; i < 1024 * 768; i += 997) ASSERT_EQ(picture.Pixels32()[i], 0u) << i;
    // With no spare ready, a screen-sized plane is made, written through, as well.
    CPicture another(1024, 768, 0, 0);
    ASSERT_NE(another.Pixels32(), nullptr);
    for (int32_t i = 0; i < 1024 * 768; i += 997) ASSERT_EQ(another.Pixels32()[i], 0u) << i;
    screen.Release();
    EXPECT_EQ(CPlaneReserve::Ready(), 0) << "the screen gone, no spare is kept";
  }
  ScreenPixels = savedScreen;
  ClipWindow = savedClip;
}

}  // namespace
}  // namespace tsumugi
