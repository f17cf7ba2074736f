// What a layer effect drew last: the same drawing is recognised only once it
// has been drawn twice from the same values, and only while the pixels it
// read stand still.
#include <gtest/gtest.h>

#include <vector>

#include "effects/library/CLayerDrawMemo.h"

namespace tsumugi {
namespace {

TEST(LayerDrawMemo, KnowsTheSameDrawingOnlyWhileKeyAndPixelsStandStill) {
  std::vector<uint32_t> pixels(6 * 4, 7);
  std::vector<uint8_t> mask(6 * 4, 255);
  CLayerDrawMemo::SRead read{pixels.data(), mask.data(), 6, 1, 1, 3, 2};
  const std::vector<int64_t> key = {1, 2, 3}, other = {1, 2, 4};
  CLayerDrawMemo memo;
  EXPECT_FALSE(memo.Same(3, key, read));
  // Drawn once: a drawing that changes every frame is not copied.
  memo.Drawn(3, key, read);
  EXPECT_FALSE(memo.Same(3, key, read));
  memo.Drawn(3, key, read);
  EXPECT_TRUE(memo.Same(3, key, read));
  EXPECT_FALSE(memo.Same(3, other, read));
  EXPECT_FALSE(memo.Same(4, key, read));

  // A pixel or a mask value read changes; one outside what is read does not count.
  pixels[6 * 2 + 3] = 8;
  EXPECT_FALSE(memo.Same(3, key, read));
  pixels[6 * 2 + 3] = 7;
  mask[6 * 1 + 1] = 0;
  EXPECT_FALSE(memo.Same(3, key, read));
  mask[6 * 1 + 1] = 255;
  pixels[0] = 9;
  EXPECT_TRUE(memo.Same(3, key, read));

  // Drawn again over changed pixels: those are what it drew from now.
  pixels[6 * 1 + 2] = 1;
  memo.Drawn(3, key, read);
  EXPECT_TRUE(memo.Same(3, key, read));
  memo.Forget(3);
  EXPECT_FALSE(memo.Same(3, key, read));

  // A drawing that reads no pixels is known by its key from its first drawing.
  memo.Drawn(5, key, {});
  EXPECT_TRUE(memo.Same(5, key, {}));
  EXPECT_FALSE(memo.Same(5, other, {}));
}

}  // namespace
}  // namespace tsumugi
