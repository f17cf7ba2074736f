/*
 * Bends a picture row by row to suggest wind over a receding field. Start stores the parameters
 * and calls Restore, which derives the perspective and scatters the gusts; Calcu then moves the
 * gusts in depth. Print adds the steady wave and the gusts into a table with one entry per picture
 * row, and hands the rounded shifts to the picture. Perspective and gusts are members of the
 * effect object, so a Start or Restore on one layer replaces them for all.
 */
#include "effects/collection/CEffectGrassPlane.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/SystemRandom.h"
#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// Gusts taken by the logic and the drawing: the first p7, at most the slots there are.
int32_t GustCount(const int32_t* p) { return std::clamp(p[7], 0, CEffectGrassPlane::kGusts); }

}  // namespace

int CEffectGrassPlane::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  const int32_t h = std::max(ScreenPixels.height, 1);
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  p[1] = std::clamp(Param(count, params, 1, h / 2), 0, h - 1);
  // The depth is cut to what remains below the top row: with 480 rows and a top row of 400, a
  // depth of 240 becomes 80.
  p[2] = std::min(std::clamp(Param(count, params, 2, h / 2), 1, h), h - p[1]);
  // The near distance stays below the largest value so the far one can lie above it.
  p[4] = std::min(Param(count, params, 4, 100), INT32_MAX - 1);
  p[3] = Param(count, params, 3, 500);
  if (p[3] <= p[4]) p[3] = p[4] + 1;
  p[5] = Param(count, params, 5, 0);
  p[6] = Param(count, params, 6, 100);
  p[7] = Param(count, params, 7, 5);
  p[8] = Param(count, params, 8, 100);
  p[9] = Param(count, params, 9, 50);
  p[10] = Param(count, params, 10, 20);
  p[11] = Param(count, params, 11, -1);
  StartRecord(record, kNumber, p[0]);
  Restore(record, layer);
  return 1;
}

int CEffectGrassPlane::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectGrassPlane::NewGust(const int32_t* p, int32_t i) {
  CSystemRandom& random = SystemRandom();
  delay[i] = random.Next() % 50;
  const int64_t scale = int64_t{p[8]} * p[6] / 100;
  // Strength varies between 50 and 149 percent of the scaled parameter: a scale of 100 and a draw
  // of 30 give 80.
  strength[i] = SaturateInt32((random.Next() % 100 + 50) * scale / 100);
  // At least 1, since a gust without speed would never reach the far end and be renewed.
  speed[i] = std::max<int32_t>(1, SaturateInt32(int64_t{p[9]} * (random.Next() % 60 + 70) / 100));
  position[i] = p[5] != 0 ? p[3] : p[4];
  halfWidth[i] = std::max<int32_t>(1, SaturateInt32(int64_t{p[10]} * (random.Next() % 40 + 80) / 100));
}

void CEffectGrassPlane::Restore(CLayerRecord& record, int32_t) {
  const int32_t* p = record.area;
  const int64_t depth = std::max<int64_t>(int64_t{p[3]} - p[4], 1);
  // Chosen so that row 0 lies at the far distance and row p[2] at the near one. Far 500, near 100
  // and 240 rows give k = 300, so row 0 is at 100 * 300 / 60 = 500.
  k = static_cast<double>(p[3]) / static_cast<double>(depth) * p[2];
  nearDistance = p[4];
  farDistance = p[3];
  rows = p[2];
  for (int32_t i = 0; i < kGusts; ++i) {
    NewGust(p, i);
    // NewGust supplies strength, speed and width; its delay and edge position are then
    // overwritten, so the wind is already spread over the field in the first frame.
    delay[i] = 0;
    const int64_t spread = SystemRandom().Next() % depth;
    position[i] = SaturateInt32(p[5] != 0 ? int64_t{p[3]} - spread : int64_t{p[4]} + spread);
  }
}

void CEffectGrassPlane::Calcu(CLayerRecord& record, int32_t) {
  const int32_t* p = record.area;
  for (int32_t i = 0; i < GustCount(p); ++i) {
    if (delay[i] > 0) {
      --delay[i];
      continue;
    }
    if (p[5] != 0) {
      position[i] = SaturateInt32(int64_t{position[i]} - speed[i]);
      // A gust past its end is reborn at the starting edge with a new delay, during which it
      // neither moves nor bends rows.
      if (position[i] < p[4]) NewGust(p, i);
    } else {
      position[i] = SaturateInt32(int64_t{position[i]} + speed[i]);
      if (position[i] > p[3]) NewGust(p, i);
    }
  }
}

double CEffectGrassPlane::Distance(int32_t row) const { return nearDistance * k / std::max(0.1, k - rows + row); }

// The inverse of Distance: with k = 300, near 100 and 240 rows, distance 500 gives row 0 and
// distance 100 gives row 240.
double CEffectGrassPlane::RowAt(double distance) const {
  const double d = std::max(0.1, distance);
  return rows - (d - nearDistance) * k / d;
}

void CEffectGrassPlane::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* p = record.area;
  const int32_t H = ScreenPixels.height;
  if (!owner || !ScreenPixels.pixels || H <= 0 || owner->scratchSize < H) return;
  if (table_.size() < static_cast<size_t>(H)) {
    try {
      table_.assign(static_cast<size_t>(H), 0.0);
    } catch (const std::bad_alloc&) {
      table_.clear();
      return;
    }
  }
  CPicture* picture =
      owner->GetLayerPicture(p[11] == -1 ? layer : std::clamp(p[11], 0, CAllEffect::kLayerCount - 1));
  if (!layerfx::IsDrawable(picture, layerfx::EPictureKind::k32)) return;

  // 31.4159 is ten times pi, so the wave runs through five full turns in H frames.
  double phase = static_cast<double>(record.frame) / H * 31.4159;
  if (p[5] == 1) phase = -phase;
  for (int32_t i = 0; i < H; ++i) {
    const double d = Distance(i);
    // Plain assignment clears last frame's values, so this loop must finish before the gusts add
    // to the table.
    table_[i] = std::trunc(std::cos(d * 0.08 + phase) * (nearDistance / d) * p[6] + 0.5);
  }
  const int32_t fieldRows = std::clamp(static_cast<int32_t>(rows), 0, H);
  for (int32_t g = 0; g < GustCount(p); ++g) {
    if (delay[g] != 0) continue;
    const double lo = std::max(1.0, static_cast<double>(position[g]) - halfWidth[g]);
    double hi = static_cast<double>(position[g]) + halfWidth[g];
    if (lo >= hi) hi = lo + 0.1;
    // Greater distance means a higher row on the picture, so hi gives the first row and lo the
    // last. A gust from 180 to 220 covers rows 76 to 106 with the values above.
    const int32_t first = std::max(0, layerfx::TruncToInt32(RowAt(hi)));
    const int32_t last = std::min(fieldRows - 1, layerfx::TruncToInt32(RowAt(lo)));
    for (int32_t i = first; i <= last; ++i) {
      const double d = Distance(i);
      // The bump rises smoothly from 0 at the edges to twice the strength in the middle: strength
      // 80 at distance 200 with near 100 adds 2 * 80 * 0.5 = 80.
      table_[i] += (1 - std::cos((d - lo) / (hi - lo) * 3.14159 * 2)) * strength[g] * (nearDistance / d);
    }
  }

  // Only the picture rows on the screen are drawn; rows past the table's end do not move.
  const int64_t y = record.currentDest.y;
  // With y = -50, height 600 and H = 480, picture rows 50 to 529 are drawn. That is never more
  // than H rows, so the shifts fit the scratch buffer checked above.
  const int64_t top = std::max<int64_t>(0, -y);
  const int64_t bottom = std::min<int64_t>(picture->height, int64_t{H} - y);
  if (top >= bottom) return;
  int32_t* shift = owner->scratch;
  for (int64_t j = 0; j < bottom - top; ++j) {
    const int64_t row = top + j;
    shift[j] = row < H ? layerfx::TruncToInt32(table_[row] + 0.5) : 0;
  }
  picture->RasterPut(record.currentDest.x, static_cast<int32_t>(y + top), 0, static_cast<int32_t>(top),
                     picture->width, static_cast<int32_t>(bottom - top), 0, shift);
}

}  // namespace tsumugi
