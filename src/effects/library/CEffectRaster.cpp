/*
 * Bends what is already on the screen by moving each row sideways along a cosine wave. Print works
 * out all shifts in the owner's scratch, then moves the rows in place and fills the uncovered ends
 * with 0. It keeps nothing between frames: the wave follows from the record's frame alone.
 */
#include "effects/library/CEffectRaster.h"

#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/library/ScreenEffectSupport.h"

namespace tsumugi {

using namespace screenfx;

int CEffectRaster::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[5] = {{60}, {0}, {64}, {0}, {0}};
  int32_t* w = record.area;
  ApplyDefaults(w, count, params, kDefaults, 5);
  // Keeps the amplitude under half the screen: 399 at width 800.
  const int32_t most = ScreenW() / 2 - 1;
  w[1] = std::min(w[1], most);
  w[2] = std::min(w[2], most);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectRaster::End(CLayerRecord&, int32_t) { return 1; }

void CEffectRaster::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  const int32_t W = ScreenW(), H = ScreenH();
  if (W <= 0 || H <= 0 || !owner->scratch || owner->scratchSize < H) return;
  const int32_t A = GetCurveValue(record.frame, record.total, Times100(w[1]), Times100(w[2]), w[4], w[3]);
  // A is in hundredths of a pixel, so below 100 there is no whole pixel to shift.
  if (A < 100) return;
  const bool growing = w[1] < w[2];
  // Ten rows per frame. A growing wave counts the frames left and also reverses y, so in both
  // cases the wave travels up the screen.
  const double v = 10.0 * (growing ? int64_t{record.total} - record.frame : int64_t{record.frame});
  const double s = growing ? -1.0 : 1.0;
  const double amplitude = A / 100;
  int32_t* shift = owner->scratch;
  for (int32_t y = 0; y < H; ++y) {
    const double d = std::trunc(amplitude * std::cos(3 * 6.28318 / H * (v + s * y)) + 0.5);
    // Leaves at least one column of the row, so the copies below never get a negative length.
    shift[y] = static_cast<int32_t>(std::clamp(d, 1.0 - W, W - 2.0));
  }
  for (int32_t y = 0; y < H; ++y) {
    uint32_t* row = ScreenRow(y);
    const int32_t d = shift[y];
    if (d < 0) {
      // Source and target overlap in the same row: a left shift must copy forward and a right
      // shift backward, or pixels would be overwritten before they are read.
      std::copy(row - d, row + W, row);
      std::fill(row + W + d, row + W, 0u);
    } else if (d > 0) {
      std::copy_backward(row, row + W - d, row + W);
      std::fill(row, row + d, 0u);
    }
  }
}

}  // namespace tsumugi
