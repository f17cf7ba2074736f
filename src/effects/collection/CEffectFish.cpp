/*
 * Keeps a small school of sprites inside the layer record and moves and draws them from there.
 * Start fills the parameter words and scatters the fish, Calcu advances each by one frame, and
 * Print turns direction, index and counter into a sheet cell. The object itself holds no fish, so
 * layers do not disturb each other.
 */
#include "effects/collection/CEffectFish.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

namespace {

int64_t Random() { return SystemRandom().Next(); }

// At least lo, then at most hi (an area lower than a cell keeps hi).
int64_t Limit(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

int32_t Store(int64_t v) { return SaturateInt32(v); }

// A view of one fish's four words, not a copy: assigning through an accessor changes the record.
struct SFish {
  int32_t* words;
  int32_t& x() { return words[0]; }
  int32_t& y() { return words[1]; }
  int32_t& velocity() { return words[2]; }
  int32_t& counter() { return words[3]; }
};

SFish Fish(CLayerRecord& record, int32_t i) {
  return {record.area + CEffectFish::kFirstFish + CEffectFish::kFishWords * i};
}

// The count is limited at each use, so a negative word 1 means no fish and a large one cannot lead
// past the last slot.
int32_t FishCount(const CLayerRecord& record) { return std::clamp(record.area[1], 0, CEffectFish::kMaxFish); }

// A speed between the smallest and the largest, its sign from a second value.
int32_t Velocity(const int32_t* p, int64_t a, int64_t b) {
  // With speeds 1 to 3 the range is 3, so a = 7 gives 1 + 7 % 3 = 2, and b = 30 makes it -2.
  const int64_t range = std::max<int64_t>(int64_t{p[12]} - p[11] + 1, 1);
  const int64_t speed = p[11] + a % range;
  return Store(b % 100 < 50 ? -speed : speed);
}

}  // namespace

int CEffectFish::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* p = record.area;
  static constexpr int32_t kDefaults[16] = {kEndless, 1, 32, 32, 0, 0, 0, 0, 1, 1, 1, 1, 3, 100, 0, 0};
  for (int32_t k = 0; k < 16; ++k) p[k] = Param(count, params, k, kDefaults[k]);
  p[0] = kEndless;
  p[1] = std::min(p[1], kMaxFish);
  // The default table is constant, so the screen size has to be filled in separately.
  p[6] = Param(count, params, 6, ScreenPixels.width);
  p[7] = Param(count, params, 7, ScreenPixels.height);
  p[12] = std::max(p[12], p[11]);
  StartRecord(record, kNumber, kEndless);
  std::fill(record.area + kFirstFish, record.area + kFirstFish + kMaxFish * kFishWords, 0);
  for (int32_t i = 0; i < FishCount(record); ++i) {
    SFish f = Fish(record, i);
    // The offset leaves room for the cell: width 640 and cell 32 allow 0 to 607. An area no wider
    // than the cell gives 0.
    f.x() = Store(p[4] + Random() % std::max<int64_t>(1, int64_t{p[6]} - p[2]));
    f.y() = Store(p[5] + Random() % std::max<int64_t>(1, int64_t{p[7]} - p[3]));
    // Two separate statements fix the order of the draws, which C++ leaves open between the
    // arguments of one call.
    const int64_t a = Random();
    const int64_t b = Random();
    f.velocity() = Velocity(p, a, b);
    f.counter() = 0;
  }
  return 1;
}

int CEffectFish::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectFish::Calcu(CLayerRecord& record, int32_t) {
  if (record.frame > 10000) record.frame = 0;
  const int32_t* p = record.area;
  const int64_t left = p[4], right = int64_t{p[4]} + p[6];
  const int64_t cycle = std::max<int64_t>(1, int64_t{p[9]} * p[10]);
  for (int32_t i = 0; i < FishCount(record); ++i) {
    SFish f = Fish(record, i);
    if (p[13] > 0 && Random() % 10000 < p[13]) {
      const int64_t a = Random();
      const int64_t b = Random();
      f.counter() = 0;
      f.velocity() = Velocity(p, a, b);
      const int64_t y = int64_t{f.y()} + Random() % 5 - 2;
      f.y() = Store(Limit(y, p[5], int64_t{p[5]} + p[7] - p[3]));
    }
    int64_t x = int64_t{f.x()} + f.velocity();
    int64_t v = f.velocity();
    // The sign is set rather than flipped, so a fish already heading inward keeps its direction.
    // From x = 2 at speed -3 with left 0, it stops at 0 and leaves at 3.
    if (x < left) {
      x = left;
      v = v < 0 ? -v : v;
    }
    if (x + p[2] > right) {
      x = right - p[2];
      v = v > 0 ? -v : v;
    }
    f.x() = Store(x);
    f.velocity() = Store(v);
    f.counter() = static_cast<int32_t>((int64_t{f.counter()} + 1) % cycle);
  }
}

void CEffectFish::Print(CLayerRecord& record, int32_t layer) {
  CPicture* picture = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (!picture) return;
  const int32_t* p = record.area;
  const int64_t cellW = p[2], cellH = p[3];
  const int64_t perRow = std::max(p[10], 1);
  const int64_t cycle = std::max<int64_t>(1, int64_t{p[9]} * perRow);
  for (int32_t i = 0; i < FishCount(record); ++i) {
    SFish f = Fish(record, i);
    // Each kind takes two columns: fish 5 of 3 kinds is kind 2, so with 32 pixel cells it starts
    // at 128, or at 160 when swimming right.
    const int64_t column = (f.velocity() < 1 ? 0 : cellW) + (p[8] > 1 ? 2 * cellW * (i % p[8]) : 0);
    // The counter is kept non-negative for a record read back with odd words.
    const int64_t counter = f.counter() < 0 ? 0 : f.counter();
    const int64_t row = p[9] >= 2 ? cellH * ((counter % cycle) / perRow) : 0;
    if (column < INT32_MIN || column > INT32_MAX || row < INT32_MIN || row > INT32_MAX) continue;
    picture->Put(f.x(), f.y(), static_cast<int32_t>(column), static_cast<int32_t>(row), p[2], p[3], 1);
  }
}

}  // namespace tsumugi
