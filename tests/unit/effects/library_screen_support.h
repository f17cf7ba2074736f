// The fixture of the zoom, blur, scroll and distortion effects' tests: the
// library fixture with the shape fills, a patterned scene, and the two checks
// every effect of these families passes: a record saved and put back draws the
// same frame, and wild parameters run cleanly from start to end.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/CLayerRecord.h"
#include "graphics/CAllGeo.h"
#include "unit/effects/library_test_support.h"

namespace tsumugi::testing {

struct SScreenCase {
  // What a save and load does to the effect.
  enum EReload { kSameFrame, kRestarts, kReactivates };
  int32_t number;
  std::vector<int32_t> params;
  EReload reload = kSameFrame;
};

class CScreenEffectFixture : public CLibraryFixture {
 protected:
  explicit CScreenEffectFixture(int32_t width = 32, int32_t height = 24)
      : CLibraryFixture(width, height), spans_(static_cast<size_t>(height) * 32) {
    geo_ = std::make_unique<CAllGeo>(spans_.data());
  }
  ~CScreenEffectFixture() override { geo_.reset(); }

  // A patterned screen-sized base on layer 0, a masked character on layer 5
  // and a screen-sized masked picture on layer 13.
  void Scene() {
    manager_->ResetAll();
    const int32_t W = screen_.Width(), H = screen_.Height();
    Paint(0, 0, 0, W, H, [](int32_t x, int32_t y) { return Rgb(x * 7 & 0xFF, y * 9 & 0xFF, (x + y) & 0xFF); });
    Paint(5, 6, 4, 20, 16, [](int32_t x, int32_t y) { return Rgb(255 - x * 9, y * 13, 90 + x * 3); },
          [](int32_t x, int32_t y) { return (x * 13 + y * 7) & 0xFF; });
    Paint(13, 0, 0, W, H, [](int32_t x, int32_t y) { return Rgb(x * 8 & 0xFF, (200 - y * 5) & 0xFF, (x * y) & 0xFF); },
          [](int32_t x, int32_t y) { return (x * 31 + y * 17) & 0xFF; });
    Record(5).endDest = {2, 1, 20, 16};
  }

  std::vector<uint32_t> Frame(uint32_t seed) {
    Seed(seed);
    DrawFrame();
    return screen_.Visible();
  }

  // The layer runs each effect a few frames; its records are saved byte for
  // byte, every layer reset, the bytes put back and the effects restored.
  void CheckRecords(const std::vector<SScreenCase>& cases, int32_t layer) {
    for (const SScreenCase& c : cases) {
      Scene();
      Seed(7);
      ASSERT_EQ(Start(layer, c.number, c.params), 1) << c.number;
      const std::vector<uint32_t> first = Frame(99);
      for (int i = 0; i < 7; ++i) {
        manager_->Advance(1);
        DrawFrame();
      }
      manager_->Advance(1);
      std::vector<uint8_t> saved(CAllEffect::kLayerCount * CLayerRecord::kByteSize);
      for (int32_t n = 0; n < CAllEffect::kLayerCount; ++n)
        WriteLayerRecord(Record(n), saved.data() + n * CLayerRecord::kByteSize);
      const std::vector<uint32_t> before = Frame(99);

      manager_->ResetAll();
      screen_.Fill(0);
      for (int32_t n = 0; n < CAllEffect::kLayerCount; ++n)
        ReadLayerRecord(saved.data() + n * CLayerRecord::kByteSize, &Record(n));
      manager_->RestoreAll();
      switch (c.reload) {
        case SScreenCase::kSameFrame: EXPECT_EQ(Frame(99), before) << c.number; break;
        case SScreenCase::kRestarts: EXPECT_EQ(Frame(99), first) << c.number; break;
        case SScreenCase::kReactivates:
          EXPECT_EQ(Record(layer).frame, 0) << c.number;
          EXPECT_EQ(Record(layer).effect, c.number);
          break;
      }
    }
  }

  // Extreme parameter lists, every length of a mixed list and wild places run
  // through start, frames, an advance past the end, End and Restore.
  void CheckSweep(const std::vector<SScreenCase>& cases) {
    std::vector<std::vector<int32_t>> lists = {
        {},
        std::vector<int32_t>(40, INT32_MIN),
        std::vector<int32_t>(40, INT32_MAX),
        std::vector<int32_t>(40, 0),
        std::vector<int32_t>(40, -1),
        std::vector<int32_t>(40, 1000000000),
    };
    std::vector<int32_t> alternating(40);
    for (int32_t k = 0; k < 40; ++k) alternating[k] = k % 2 ? INT32_MIN : INT32_MAX;
    lists.push_back(alternating);
    const std::vector<int32_t> mixed = {3, 13, -1, INT32_MAX, 0, 1, 100, INT32_MIN, 5, 40, -7, 3, 250, 12,
                                        9, 1, 2, 200, -200, 31, 4, 4, 9999, 13, 60, 60, -60, 1, 2, 3,
                                        7, 255, -255, 8, 16, 32, 64, 1, 0, -1};
    for (size_t n = 0; n <= mixed.size(); ++n) lists.emplace_back(mixed.begin(), mixed.begin() + n);
    const auto run = [&](int32_t number, const std::vector<int32_t>& params, int32_t layer, bool wildPlace) {
      Scene();
      RunThroughToEnd(number, params, layer, wildPlace);
    };
    for (const SScreenCase& c : cases) {
      for (const std::vector<int32_t>& params : lists) {
        run(c.number, params, 5, false);
        if (::testing::Test::HasFailure()) return;
      }
      for (int32_t layer : {0, 14, 31}) run(c.number, lists[1], layer, false);
      for (size_t k = 1; k < 8; ++k) run(c.number, lists[k], 5, true);
      if (::testing::Test::HasFailure()) return;
    }
  }

  std::vector<uint8_t> spans_;
  std::unique_ptr<CAllGeo> geo_;
};

}  // namespace tsumugi::testing
