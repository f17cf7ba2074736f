// Every colour, translucency and motion effect kept wholly in its layer's
// record: a record saved and put back draws the same frame again, and wild
// parameters, counts and positions run through start, frames and end cleanly.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/CLayerRecord.h"
#include "graphics/FullRedraw.h"
#include "unit/effects/library_test_support.h"

namespace tsumugi {
namespace {

using testing::CLibraryFixture;
using testing::Rgb;

struct SEffectCase {
  int32_t number;
  std::vector<int32_t> params;
};

// Each effect with parameters that use its options.
const std::vector<SEffectCase>& Cases() {
  static const std::vector<SEffectCase> cases = {
      {124, {20}},
      {127, {20}},
      {131, {20, -60, 80}},
      {90, {20, 0, 255, 0, 2, 3}},
      {130, {20, 0, 0, 150, 220, 300, 100, 100, 100, 30, 0, 200}},
      {112, {20, 2, 12, 30}},
      {120, {20, 80, -60, 40, 0, 0, 0, 1, 0, 0, 3, 5, 8, 1}},
      {8, {20, 60}},
      {9, {20, 30, 100, 0, 0, 1, 2, 2, 20, 14, 0, 0, 32, 24, 1, 40, -30, 10}},
      {99, {20, 30, -40, 50}},
      {40, {20, 13}},
      {121, {20, 13, 100, 0, 0, 0, 1}},
      {123, {20, 13, 3}},
      {110, {20}},
      {72, {20, 3}},
      {109, {0, 6, 5, 5, 1, 1, 30}},
      {113, {20, 10, 20, 30}},
      {52, {20}},
      {18, {20, 0, 1}},
      {100, {20, 4, 2, 25, 25, 0, 10}},
      {132, {20, 3, 2, 4}},
      {107, {20, 6, 3, 150, 0, 0, 70}},
      {106, {20, 4, 40, 2, 5, 50, 30, 1, 150}},
      {48, {20, 4, 3, 1, 0, 0, 1}},
      {61, {20, 1, 1, 1, 8, 0, 0, 0, 0, 6, 3, 80, 40, 1, 6, 0, 0, 0, 0, 1, 6, 0, 0, 70, 80, 100, 100, 1, 5, 0, 0,
            30, -20, 10, 0, 0, 0}},
  };
  return cases;
}

class LibraryRecords : public CLibraryFixture {
 protected:
  // A patterned scene, a masked picture on layer 5, a screen-sized masked
  // picture on layer 13 (second picture, mask or threshold) and a base layer.
  void Scene() {
    manager_->ResetAll();
    Paint(0, 0, 0, 32, 24, [](int32_t x, int32_t y) { return Rgb(x * 7, y * 9, x + y); });
    Paint(5, 6, 4, 20, 16, [](int32_t x, int32_t y) { return Rgb(255 - x * 9, y * 13, 90 + x * 3); },
          [](int32_t x, int32_t y) { return (x * 13 + y * 7) & 0xFF; });
    Paint(13, 0, 0, 32, 24, [](int32_t x, int32_t y) { return Rgb(x * 8, 200 - y * 5, (x * y) & 0xFF); },
          [](int32_t x, int32_t y) { return (x * 31 + y * 17) & 0xFF; });
    Paint(2, 0, 0, 32, 24, [](int32_t x, int32_t y) { return Rgb(y * 10, x * 5, 40); });
    Record(5).endDest = {2, 1, 20, 16};  // a move has somewhere to go
  }
  std::vector<uint32_t> Frame(uint32_t seed) {
    Seed(seed);
    DrawFrame();
    return screen_.Visible();
  }
};

TEST_F(LibraryRecords, EveryEffectDrawsTheSameFrameFromItsSavedRecord) {
  // Effects whose drawing at this point equals the plain picture.
  const std::set<int32_t> plain = {52, 109};
  for (const SEffectCase& c : Cases()) {
    Scene();
    Seed(7);
    ASSERT_EQ(Start(5, c.number, c.params), 1) << c.number;
    for (int i = 0; i < 7; ++i) {
      DrawFrame();
      manager_->Advance(1);
    }
    std::vector<uint8_t> saved(CAllEffect::kLayerCount * CLayerRecord::kByteSize);
    for (int32_t n = 0; n < CAllEffect::kLayerCount; ++n)
      WriteLayerRecord(Record(n), saved.data() + n * CLayerRecord::kByteSize);
    const CLayerRecord kept = Record(5);
    const std::vector<uint32_t> before = Frame(99);

    manager_->ResetAll();
    screen_.Fill(0);
    for (int32_t n = 0; n < CAllEffect::kLayerCount; ++n)
      ReadLayerRecord(saved.data() + n * CLayerRecord::kByteSize, &Record(n));
    EXPECT_EQ(std::memcmp(&kept, &Record(5), sizeof kept), 0) << c.number;
    manager_->RestoreAll();
    EXPECT_TRUE(Frame(99) == before) << c.number << " draws another frame after the load";

    if (!plain.count(c.number)) {
      ReadLayerRecord(saved.data() + 5 * CLayerRecord::kByteSize, &Record(5));
      Record(5).effect = 0;
      EXPECT_FALSE(Frame(99) == before) << c.number << " draws nothing of its own";
    }
  }
}

TEST_F(LibraryRecords, EachEffectEndsOrKeepsRunningAtItsTotal) {
  // The effect left on the layer (with its picture) and whether the end asks
  // for a full redraw; one-shot effects hand the layer to effect 0. The shake
  // here loops: it starts over from frame 0.
  struct SEnd {
    int32_t number, after, active, redraw;
  } ends[] = {
      {124, 124, 1, 0}, {127, 127, 1, 0}, {131, 131, 1, 0}, {90, 90, 1, 0},   {130, 130, 1, 0},
      {112, 112, 1, 0}, {120, 120, 1, 1}, {8, 8, 1, 1},     {9, 9, 1, 1},     {99, 99, 1, 1},
      {40, 40, 1, 1},   {121, 121, 1, 0}, {123, 123, 1, 1}, {110, 110, 1, 0}, {72, 72, 1, 0},
      {109, 109, 1, 0}, {113, 113, 1, 0}, {52, 0, 1, 1},    {18, 18, 1, 1},    {100, 0, 1, 1},
      {132, 132, 1, 0}, {107, 107, 1, 0}, {106, 106, 1, 0}, {48, 0, 0, 1},    {61, 61, 1, 0},
  };
  ASSERT_EQ(std::size(ends), Cases().size());
  for (const SEnd& e : ends) {
    const SEffectCase* c = nullptr;
    for (const SEffectCase& k : Cases())
      if (k.number == e.number) c = &k;
    ASSERT_NE(c, nullptr) << e.number;
    Scene();
    ASSERT_EQ(Start(5, e.number, c->params), 1) << e.number;
    FullRedraw.request = 0;
    manager_->Advance(INT32_MAX);
    EXPECT_EQ(Record(5).frame, e.number == 18 ? 0 : Record(5).total) << e.number;
    EXPECT_EQ(Record(5).effect, e.after) << e.number;
    EXPECT_EQ(Record(5).active, e.active) << e.number;
    EXPECT_EQ(FullRedraw.request, e.redraw) << e.number;
  }
}

TEST_F(LibraryRecords, WildParametersRunCleanlyFromStartToEnd) {
  std::vector<std::vector<int32_t>> lists = {
      {},
      std::vector<int32_t>(40, INT32_MIN),
      std::vector<int32_t>(40, INT32_MAX),
      std::vector<int32_t>(40, 0),
      std::vector<int32_t>(40, -1),
      {INT32_MAX, 16, INT32_MAX, INT32_MAX, INT32_MAX, 100, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
      {3, 13, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX, 1, INT32_MIN, INT32_MAX, 1, INT32_MIN, INT32_MAX},
  };
  std::vector<int32_t> alternating(40);
  for (int32_t k = 0; k < 40; ++k) alternating[k] = k % 2 ? INT32_MIN : INT32_MAX;
  lists.push_back(alternating);
  // Every length of a mixed list: no effect reads past what it was given.
  const std::vector<int32_t> mixed = {2, 13, -1, INT32_MAX, 0, 1, 100, INT32_MIN, 5, 40, -7, 3, 250, 12,
                                      9, 1, 0, 200, -200, 31, 4, 4, 9999, 13, 60, 60, -60, 1, 2, 3,
                                      7, 255, -255, 8, 16, 32, 64, 1, 0, -1};
  for (size_t n = 0; n <= mixed.size(); ++n) lists.emplace_back(mixed.begin(), mixed.begin() + n);

  const auto run = [&](int32_t number, const std::vector<int32_t>& params, int32_t layer, bool wildPlace) {
    Scene();
    RunThroughToEnd(number, params, layer, wildPlace);
  };
  for (const SEffectCase& c : Cases()) {
    for (const std::vector<int32_t>& params : lists) {
      run(c.number, params, 5, false);
      if (HasFailure()) return;
    }
    for (int32_t layer : {2, 14, 20, 31}) run(c.number, lists[1], layer, false);
    for (size_t k = 1; k < 8; ++k) run(c.number, lists[k], 5, true);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace tsumugi
