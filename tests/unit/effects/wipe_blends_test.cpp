// The cross-fade kinds: every screen pixel at a mid step, channel by channel.
#include <gtest/gtest.h>

#include "unit/effects/wipe_test_support.h"

namespace tsumugi {
namespace {

using namespace wipetest;

constexpr uint32_t kFromColour = 0x00C08040u;
constexpr uint32_t kToColour = 0x004080C0u;

TEST(WipeBlends, MidStepColours) {
  struct SCase {
    int32_t kind, pos, max;
    uint32_t expected;
  } cases[] = {
      // Overrap: 25 % gives (FROM x 192 + TO x 64) >> 8; the percent is truncated.
      {0, 2500, 10000, 0x00A08060u},
      {0, 2599, 10000, 0x00A08060u},
      {0, -5, 10000, kFromColour},
      {0, 20000, 10000, kToColour},
      // Add: FROM + TO x u / 256 (u = 128 at a quarter), saturated; at half time
      // the sides exchange and TO plus the whole of FROM shows.
      {40, 25, 100, 0x00E0C0A0u},
      {40, 50, 100, 0x00FFFFFFu},
      {40, 75, 100, 0x00A0C0E0u},
      // Multi: FROM into the product of both pictures and out of it into TO.
      {60, 25, 100, 0x00786038u},
      {60, 50, 100, 0x00304030u},
      {60, 75, 100, 0x00386078u},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " at " << c.pos << " of " << c.max);
    CWipeBench b(16, 8);
    b.from = PlainPicture(16, 8, kFromColour);
    b.to = PlainPicture(16, 8, kToColour);
    ASSERT_NE(b.Draw(c.kind, c.pos, c.max), 0);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 16; ++x) ASSERT_EQ(b.screen.At(x, y), c.expected) << x << "," << y;
  }
}

// Overrap reads each side from its own offset.
TEST(WipeBlends, OverrapReadsBothOffsets) {
  CWipeBench b(16, 8);
  b.from = PlainPicture(20, 10, kFromColour);
  b.to = CodedPicture(20, 10, kToTag);
  const int32_t toOffset[2] = {3, 2};
  ASSERT_NE(b.Draw(0, 10, 10, nullptr, toOffset), 0);
  EXPECT_EQ(b.screen.At(0, 0), To(3, 2));
  EXPECT_EQ(b.screen.At(15, 7), To(18, 9));
}

}  // namespace
}  // namespace tsumugi
