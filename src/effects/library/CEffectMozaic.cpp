/*
 * Covers a screen region with blocks of one colour, each taken from a random pixel inside the
 * block itself. The offsets are drawn afresh on each Print, so the pattern flickers even over a
 * still scene.
 */
#include "effects/library/CEffectMozaic.h"

#include "base/SystemRandom.h"
#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi {

using namespace screenfx;

namespace {
constexpr int32_t kOffsets = 101;
}  // namespace

int CEffectMozaic::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = ParamAt(count, params, 0, 10000);
  w[1] = ParamAt(count, params, 1, 16);
  w[2] = ParamAt(count, params, 2, 16);
  // The region is taken only when all four of its words are given.
  const bool region = params != nullptr && count >= 7;
  w[3] = region ? params[3] : 0;
  w[4] = region ? params[4] : 0;
  w[5] = region ? params[5] : ScreenW();
  w[6] = region ? params[6] : ScreenH();
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectMozaic::End(CLayerRecord&, int32_t) { return 1; }

void CEffectMozaic::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  if (w[1] <= 1 && w[2] <= 1) return;
  const int64_t bw = std::max(w[1], 1), bh = std::max(w[2], 1);
  const int64_t x0 = std::max<int64_t>(w[3], 0), y0 = std::max<int64_t>(w[4], 0);
  const int64_t x1 = std::min<int64_t>(int64_t{w[3]} + w[5], ScreenW());
  const int64_t y1 = std::min<int64_t>(int64_t{w[4]} + w[6], ScreenH());
  if (x0 >= x1 || y0 >= y1) return;
  // Only whole blocks are drawn: a region 100 wide with blocks of 16 gets 6 columns, and the last
  // 4 pixels stay as they were.
  const int64_t cols = (x1 - x0) / bw, rows = (y1 - y0) / bh;
  int32_t ox[kOffsets], oy[kOffsets];
  for (int32_t i = 0; i < kOffsets; ++i) {
    const int32_t v = SystemRandom().Next() % 16384;
    // One draw serves both offsets, and the remainders keep them inside the block: 5000 splits
    // into 136 and 19, giving (8, 3) for 16 x 16.
    ox[i] = static_cast<int32_t>((v % 256) % bw);
    oy[i] = static_cast<int32_t>((v / 256) % bh);
  }
  int32_t next = 0;
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < cols; ++c) {
      const int64_t bx = x0 + c * bw, by = y0 + r * bh;
      const uint32_t colour = ScreenRow(by + oy[next])[bx + ox[next]];
      // Neighbouring blocks take successive offsets, starting over after 101.
      next = (next + 1) % kOffsets;
      for (int64_t y = by; y < by + bh; ++y) FillRow(y, bx, bx + bw, colour);
    }
  }
}

}  // namespace tsumugi
