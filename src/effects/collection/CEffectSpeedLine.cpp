/*
 * Runs a table of horizontal streaks across a rectangle of the screen. Start fits the rectangle to
 * the screen and scatters the lines, Calcu moves them and respawns those that have left, and Print
 * draws each as a solid run with a fading tail. The lines live in the effect object while their
 * settings live in the record, so records that run the effect move the same lines.
 */
#include "effects/collection/CEffectSpeedLine.h"

#include <algorithm>
#include <cstdlib>

#include "base/SystemRandom.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// The lines a record runs: the table holds 100.
int32_t LineCount(const CLayerRecord& record) {
  // Clamped at each use, so that no loop runs past the table whatever the record holds.
  return std::clamp(record.area[1], 0, CEffectSpeedLine::kLineCount);
}

int32_t Sat(int64_t v) { return SaturateInt32(v); }

// Solid run of n pixels from column x of row y, clipped to [left, right).
void SolidRun(uint32_t* row, int64_t x, int64_t n, int64_t left, int64_t right, uint32_t colour) {
  const int64_t from = std::max(x, left), to = std::min(x + n, right);
  for (int64_t c = from; c < to; ++c) row[c] = colour;
}

// 64 pixels from column x fading from weight 255 by 4 a pixel, clipped alike.
void FadeRun(uint32_t* row, int64_t x, int64_t left, int64_t right, uint32_t colour) {
  // Clipping moves only the ends of the loop. The weight still counts from x, so a run cut on the
  // left starts part way through its fade; it goes from 255 down to 3 at pixel 63.
  const int64_t from = std::max(x, left), to = std::min(x + 64, right);
  const uint32_t cr = colour >> 16 & 0xFF, cg = colour >> 8 & 0xFF, cb = colour & 0xFF;
  for (int64_t c = from; c < to; ++c) {
    const uint32_t a = static_cast<uint32_t>(std::max<int64_t>(0, 255 - 4 * (c - x)));
    const uint32_t s = row[c];
    const uint32_t r = (cr * a + (s >> 16 & 0xFF) * (255 - a)) >> 8;
    const uint32_t g = (cg * a + (s >> 8 & 0xFF) * (255 - a)) >> 8;
    const uint32_t b = (cb * a + (s & 0xFF) * (255 - a)) >> 8;
    row[c] = (s & 0xFF000000u) | r << 16 | g << 8 | b;
  }
}

}  // namespace

void CEffectSpeedLine::MakeLineTable() {
  // Allocates on the first call only; later calls leave the lines as they are.
  if (lines_.empty()) lines_.resize(kLineCount);
}

int CEffectSpeedLine::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  int32_t* p = record.area;
  const int32_t defaults[kParamCount] = {20, 10, 100, 3, 30, 255, 3, 3, 0, 0, w, h};
  for (int32_t k = 0; k < kParamCount; ++k) p[k] = Param(count, params, k, defaults[k]);
  // A line is never shorter than this, so the solid run of len - 80 pixels has at least one pixel.
  p[2] = std::max(p[2], 81);
  p[8] = std::clamp(p[8], 0, std::max(w - 1, 0));
  p[9] = std::clamp(p[9], 0, std::max(h - 1, 0));
  if (int64_t{p[8]} + p[10] > w) p[10] = w - p[8];
  if (int64_t{p[9]} + p[11] > h) p[11] = h - p[9];
  // A thick line takes three rows. With h 480 and p[9] 479 the height was cut to 1; it becomes 3
  // and the area moves up to start at row 477.
  if (p[11] < 3) {
    p[11] = 3;
    if (p[9] - 2 >= 0) p[9] -= 2;
  }
  StartRecord(record, kNumber, p[0]);
  MakeLineTable();
  for (int32_t i = 0; i < LineCount(record); ++i) SpawnLine(record, i, true);
  return 1;
}

void CEffectSpeedLine::SpawnLine(const CLayerRecord& record, int32_t index, bool initial) {
  if (index < 0 || index >= static_cast<int32_t>(lines_.size())) return;
  const int32_t* p = record.area;
  CSystemRandom& rnd = SystemRandom();
  SLine& line = lines_[index];
  // The range is two less than the height, which leaves room for the rows at offsets 1 and 2.
  line.y = Sat(int64_t{p[9]} + rnd.Next() % std::max<int64_t>(1, int64_t{p[11]} - 2));
  const int64_t r = rnd.Next();
  // A first spawn scatters lines over the area and one length to either side. Later ones enter
  // from the side they move away from: with p[8] 0 and p[2] 100, right-moving lines start at
  // -200..-100.
  if (initial) {
    line.x = Sat(int64_t{p[8]} - p[2] + r % std::max<int64_t>(1, 2 * int64_t{p[2]} + p[10]));
  } else if (p[4] >= 0) {
    line.x = Sat(int64_t{p[8]} + r % (int64_t{p[2]} + 1) - 2 * int64_t{p[2]});
  } else {
    line.x = Sat(int64_t{p[8]} + p[10] + r % (int64_t{p[2]} + 1));
  }
  // The speed varies by about a quarter either way: 30 gives s 7 and speeds 23..36. The minimum of
  // 1 keeps the modulus above zero.
  const int64_t s = std::max<int64_t>(std::llabs(int64_t{p[4]} / 4), 1);
  line.speed = Sat(int64_t{p[4]} + rnd.Next() % (2 * s) - s);
  line.length = Sat(int64_t{p[2]} + rnd.Next() % std::max<int64_t>(1, int64_t{p[2]} / 2));
  line.thick = rnd.Next() % 2;
}

void CEffectSpeedLine::Calcu(CLayerRecord& record, int32_t) {
  MakeLineTable();
  const int32_t* p = record.area;
  for (int32_t i = 0; i < LineCount(record); ++i) {
    SLine& line = lines_[i];
    line.x = Sat(int64_t{line.x} + line.speed);
    // Lines moving right are done once their left end passes the right edge; otherwise the limit
    // is 1.25 times p[2] left of the area, or -125 for p[8] 0 and p[2] 100.
    const bool out = p[4] > 0 ? line.x > int64_t{p[8]} + p[10] : line.x < int64_t{p[8]} - int64_t{p[2]} * 125 / 100;
    if (out) SpawnLine(record, i, false);
  }
}

void CEffectSpeedLine::Print(CLayerRecord& record, int32_t) {
  MakeLineTable();
  if (!ScreenPixels.pixels) return;
  const int32_t* p = record.area;
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  const uint32_t colour = (uint32_t(p[5]) & 0xFF) << 16 | (uint32_t(p[6]) & 0xFF) << 8 | (uint32_t(p[7]) & 0xFF);
  // The area's columns, kept on the screen whatever the record holds.
  const int64_t left = std::max<int64_t>(p[8], 0);
  const int64_t right = std::min<int64_t>(int64_t{p[8]} + p[10], w);
  for (int32_t i = 0; i < LineCount(record); ++i) {
    const SLine& line = lines_[i];
    const int64_t x = line.x, len = line.length;
    if (x >= int64_t{p[8]} + p[10] || x + len < p[8]) continue;
    // {row offset, solid length, fade start}: top, middle and bottom rows.
    const int64_t rows[3][3] = {{0, len - 80, x + len - 80}, {1, len - 64, x + len - 64}, {2, len - 64, x + len - 80}};
    for (int k = 0; k < 3; ++k) {
      // Thin lines draw only the middle row, so they sit one row below line.y.
      if (!line.thick && k != 1) continue;
      const int64_t y = int64_t{line.y} + rows[k][0];
      if (y < 0 || y >= h) continue;
      uint32_t* row = ScreenPixels.pixels + y * w;
      // For a length of 100, the middle row is solid for 36 pixels and fades over the last 64,
      // while the top row is solid for 20 and ends 16 pixels earlier.
      SolidRun(row, x, rows[k][1], left, right, colour);
      FadeRun(row, rows[k][2], left, right, colour);
    }
  }
}

void CEffectSpeedLine::Restore(CLayerRecord& record, int32_t) {
  MakeLineTable();
  // Uses the record's words as they stand, without the limits Start applies, and scatters new
  // lines instead of bringing back the old ones.
  for (int32_t i = 0; i < LineCount(record); ++i) SpawnLine(record, i, true);
}

}  // namespace tsumugi
