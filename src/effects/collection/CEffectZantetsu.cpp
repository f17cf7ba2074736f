/*
 * Draws the layer's picture twice with one shared table of cut columns, each draw having its own
 * offset along the cut. Print derives the offsets and the opacity from the frame, enlarges the
 * table to the picture's height, fills it and hands it to both row-wise draws. Start, Restore and
 * Calcu merely make sure the table covers the screen height.
 */
#include "effects/collection/CEffectZantetsu.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// trunc(v + 0.5) held well within int32.
int32_t RoundHalfUp(double v) { return static_cast<int32_t>(std::trunc(std::clamp(v + 0.5, -1e9, 1e9))); }

}  // namespace

void CEffectZantetsu::MakeCutTable(int32_t rows) {
  const size_t n = static_cast<size_t>(std::max({rows, ScreenPixels.height, 1}));
  // The table grows but does not shrink, so after a tall picture it can have more rows than the
  // current one needs.
  if (cut_.size() < n) cut_.resize(n, 0);
}

int CEffectZantetsu::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t defaults[kParamCount] = {
      20, 0, 100, ScreenPixels.width / 2, ScreenPixels.height / 2, 2, 1, 0, 0, 100, 0, 0, 0};
  for (int32_t k = 0; k < kParamCount; ++k) record.area[k] = Param(count, params, k, defaults[k]);
  StartRecord(record, kNumber, record.area[0]);
  MakeCutTable(0);
  return 1;
}

void CEffectZantetsu::Calcu(CLayerRecord&, int32_t) { MakeCutTable(0); }

int CEffectZantetsu::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectZantetsu::Restore(CLayerRecord& record, int32_t) {
  StartRecord(record, kNumber, record.area[0]);
  MakeCutTable(0);
}

void CEffectZantetsu::Print(CLayerRecord& record, int32_t layer) {
  MakeCutTable(0);
  const int32_t* p = record.area;
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  const int32_t theta = std::clamp(p[1], -90, 90);
  int32_t cx = std::max(p[3], 1);
  if (cx >= w - 1) cx = w - 2;
  int32_t cy = std::max(p[4], 1);
  if (cy >= h - 1) cy = h - 2;
  int32_t a1 = 0, a2 = 0;
  // Selects what moves: 1 the first draw, 2 the second, 3 both in opposite directions. With other
  // values both stay in place.
  switch (p[6]) {
    case 1: a1 = 1; break;
    case 2: a2 = 1; break;
    case 3: a1 = 1, a2 = -1; break;
    default: break;
  }
  const int32_t progress = GetCurveValue(record.frame, record.total, 0, 10000, p[8], p[7]);
  const int32_t opacity = GetCurveValue(record.frame, record.total, p[10], p[9], p[12], p[11]);
  // Progress runs on a scale of 10000, so 5000 with a distance of 100 gives 50 pixels.
  const double d = static_cast<double>(progress) * p[2] / 10000.0;
  const double t = theta / 360.0 * 6.28318;
  // This direction runs along the cut. At angle 0 the cut is vertical and a distance of 50 moves a
  // piece 50 rows down.
  const double sx = -d * std::sin(t), sy = d * std::cos(t);
  const int32_t dx1 = RoundHalfUp(sx * a1), dy1 = RoundHalfUp(sy * a1);
  const int32_t dx2 = RoundHalfUp(sx * a2), dy2 = RoundHalfUp(sy * a2);

  if (record.picture == -1) return;
  CPicture* picture = owner ? owner->GetLayerPicture(layer) : nullptr;
  if (!picture || !picture->loaded) return;
  // The table is read by picture row, so it covers a picture taller than the screen too.
  MakeCutTable(picture->height);
  // Read after the table has grown; it must not be resized again before both draws have used its
  // data.
  const int32_t rows = static_cast<int32_t>(cut_.size());
  const double slope = -std::sin(t) / std::cos(t);
  for (int32_t r = 0; r < rows; ++r) {
    // At a right angle the cosine is almost zero and the slope useless, so the table switches
    // between 0 and the full width at the centre row instead.
    if (theta == -90) {
      cut_[r] = r < cy ? 0 : w;
    } else if (theta == 90) {
      cut_[r] = r < cy ? w : 0;
    } else {
      // At 45 degrees the slope is about -1, so 10 rows above the centre the cut lies 10 columns
      // to its right.
      const int64_t column = int64_t{RoundHalfUp((r - cy) * slope)} + cx;
      cut_[r] = static_cast<int32_t>(std::clamp<int64_t>(column, 0, w));
    }
  }
  const int64_t x = record.currentDest.x, y = record.currentDest.y;
  picture->TransMaskPutRowsTo(SaturateInt32(x + dx1), SaturateInt32(y + dy1), 0, 0, picture->width, picture->height,
                              0, cut_.data(), opacity);
  picture->TransMaskPutRowsFrom(SaturateInt32(x + dx2), SaturateInt32(y + dy2), 0, 0, picture->width,
                                picture->height, 0, cut_.data(), opacity);
}

}  // namespace tsumugi
