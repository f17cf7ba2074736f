// The one progress curve of the effects: every pattern, easing, reversal and
// random scaling, the clamps of frame, total and period, and the rounding.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/SystemRandom.h"
#include "effects/CCommonEffect.h"

namespace tsumugi {
namespace {

struct SCurveCase {
  int32_t frame, total, from, to, period, type;
  int32_t expected;
};

TEST(CurveValue, EveryTypeGivesTheTabledValues) {
  const SCurveCase cases[] = {
      // linear, and reversed by an odd hundreds digit
      {10, 20, 0, 100, 0, 0, 50},
      {10, 20, 0, 100, 0, 100, 50},
      {5, 20, 0, 100, 0, 0, 25},
      {5, 20, 0, 100, 0, 100, 75},
      {0, 20, 0, 100, 0, 0, 0},
      {20, 20, 0, 100, 0, 0, 100},
      {20, 20, 0, 100, 0, 100, 0},
      // patterns 11-14 and the linear easings 15-29, 45-59, 90-99
      {5, 20, 0, 100, 0, 11, 25},
      {5, 20, 0, 100, 0, 14, 25},
      {5, 20, 0, 100, 0, 15, 25},
      {5, 20, 0, 100, 0, 45, 25},
      {5, 20, 0, 100, 0, 90, 25},
      // squared, square root, cosine (3.14159 for pi)
      {5, 20, 0, 100, 0, 30, 6},
      {5, 20, 0, 100, 0, 60, 50},
      {7, 20, 0, 100, 0, 75, 27},
      {10, 20, 0, 100, 0, 75, 50},
      {5, 20, 0, 100, 0, 130, 94},
      // pattern 1: delay of one period
      {5, 20, 0, 100, 10, 1, 0},
      {10, 20, 0, 100, 10, 1, 0},
      {15, 20, 0, 100, 10, 1, 50},
      {20, 20, 0, 100, 10, 1, 100},
      // pattern 2: rise and hold; with squared and square-root easing
      {5, 20, 0, 100, 10, 2, 50},
      {15, 20, 0, 100, 10, 2, 100},
      {5, 20, 0, 100, 10, 32, 25},
      {5, 20, 0, 100, 10, 62, 71},
      // pattern 3: rise and fall
      {5, 20, 0, 100, 10, 3, 50},
      {10, 20, 0, 100, 10, 3, 100},
      {15, 20, 0, 100, 10, 3, 50},
      {20, 20, 0, 100, 10, 3, 0},
      // pattern 4: trapezoid
      {2, 20, 0, 100, 5, 4, 40},
      {10, 20, 0, 100, 5, 4, 100},
      {15, 20, 0, 100, 5, 4, 100},
      {18, 20, 0, 100, 5, 4, 40},
      {20, 20, 0, 100, 5, 4, 0},
      // pattern 5: triangle wave of period 2P
      {0, 20, 0, 100, 4, 5, 0},
      {2, 20, 0, 100, 4, 5, 50},
      {4, 20, 0, 100, 4, 5, 100},
      {6, 20, 0, 100, 4, 5, 50},
      {8, 20, 0, 100, 4, 5, 0},
      {2, 20, 0, 100, 4, 105, 50},
      {0, 20, 0, 100, 4, 105, 100},
      // pattern 6: inverted triangle
      {0, 20, 0, 100, 4, 6, 100},
      {2, 20, 0, 100, 4, 6, 50},
      {4, 20, 0, 100, 4, 6, 0},
      {6, 20, 0, 100, 4, 6, 50},
      {8, 20, 0, 100, 4, 6, 100},
      // pattern 7: rising saw; 8: falling saw
      {1, 20, 0, 100, 4, 7, 25},
      {3, 20, 0, 100, 4, 7, 75},
      {4, 20, 0, 100, 4, 7, 0},
      {6, 20, 0, 100, 4, 7, 50},
      {0, 20, 0, 100, 4, 8, 100},
      {1, 20, 0, 100, 4, 8, 75},
      {3, 20, 0, 100, 4, 8, 25},
      {4, 20, 0, 100, 4, 8, 100},
      // pattern 9: two waves then a peak (P 2, total 20: H = 6)
      {1, 20, 0, 100, 2, 9, 50},
      {2, 20, 0, 100, 2, 9, 100},
      {8, 20, 0, 100, 2, 9, 0},
      {11, 20, 0, 100, 2, 9, 50},
      {14, 20, 0, 100, 2, 9, 100},
      {17, 20, 0, 100, 2, 9, 50},
      {20, 20, 0, 100, 2, 9, 0},
      // pattern 10: two saws then a ramp
      {2, 30, 0, 100, 5, 10, 40},
      {5, 30, 0, 100, 5, 10, 0},
      {10, 30, 0, 100, 5, 10, 0},
      {20, 30, 0, 100, 5, 10, 50},
      {30, 30, 0, 100, 5, 10, 100},
      // negative types: linear shape; -100 runs backwards
      {5, 20, 0, 100, 4, -5, 25},
      {5, 20, 0, 100, 4, -100, 75},
      // rounding: + 0.5 then truncation toward zero
      {33, 100, 0, -10, 0, 0, -2},
      {1, 3, 0, 100, 0, 0, 33},
      {2, 3, 0, 100, 0, 0, 67},
      // clamps: frame to 0..total, total and period to at least 1
      {-5, 20, 0, 100, 0, 0, 0},
      {25, 20, 0, 100, 0, 0, 100},
      {0, 0, 0, 100, 0, 0, 0},
      {1, 0, 0, 100, 0, 0, 100},
      {1, 20, 0, 100, -3, 7, 0},
      {1, 20, 0, 100, -3, 5, 100},
      // results beyond int32 saturate; huge periods do not overflow
      {20, 20, INT32_MIN, INT32_MAX, 0, 0, INT32_MAX},
      {0, 20, INT32_MIN, INT32_MAX, 0, 0, INT32_MIN + 1},
      {10, 20, 0, 100, INT32_MAX, 9, 0},
      {10, 20, 0, 100, INT32_MAX, 10, 0},
  };
  for (const SCurveCase& c : cases) {
    EXPECT_EQ(GetCurveValue(c.frame, c.total, c.from, c.to, c.period, c.type), c.expected)
        << "frame " << c.frame << " total " << c.total << " from " << c.from << " to " << c.to << " period "
        << c.period << " type " << c.type;
  }
}

TEST(CurveValue, RandomTypesScaleByOneDrawEach) {
  const uint32_t saved = SystemRandom().State();
  // From seed 1 the first draw is 41: a factor of 0.0041.
  SystemRandom().Seed(1);
  EXPECT_EQ(GetCurveValue(10, 20, 0, 100000, 0, 200), 205);
  const uint32_t afterOne = SystemRandom().State();
  SystemRandom().Seed(1);
  EXPECT_EQ(GetCurveValue(10, 20, 0, 100000, 0, 300), 99795);  // reversed as well
  EXPECT_EQ(SystemRandom().State(), afterOne);
  SystemRandom().Seed(1);
  GetCurveValue(10, 20, 0, 100000, 0, -200);  // negative: random, not reversed
  EXPECT_EQ(SystemRandom().State(), afterOne);
  SystemRandom().Seed(1);
  GetCurveValue(10, 20, 0, 100000, 0, 199);
  EXPECT_EQ(SystemRandom().State(), 1u);  // below 200 draws nothing
  SystemRandom().Seed(saved);
}

}  // namespace
}  // namespace tsumugi
