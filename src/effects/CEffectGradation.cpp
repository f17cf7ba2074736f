/*
 * Adds a colour ramp to a band of screen rows. Start fixes the band and the start and end colours
 * in the record; GradientEnds derives the current top and bottom colours from it, both for Print
 * and for the values FilterValues reports. Print then interpolates one addend per row and writes
 * the pixels directly.
 */
#include "effects/CEffectGradation.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

uint32_t AddChannel(uint32_t v, int32_t add) { return static_cast<uint32_t>(std::clamp(int32_t(v) + add, 0, 255)); }

}  // namespace

int CEffectGradation::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  ForgetDrawn(layer);
  const int32_t height = ScreenPixels.height;
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  for (int32_t k = 1; k <= 3; ++k) w[k] = Param(count, params, k, 0);
  for (int32_t k = 4; k <= 6; ++k) w[k] = Param(count, params, k, 255);
  w[7] = Param(count, params, 7, 0);
  w[8] = Param(count, params, 8, 0);
  for (int32_t k = 9; k <= 14; ++k) w[k] = Param(count, params, k, 0);
  // The row count below depends on this clamped first row. On a 480-row screen, a first row of 500
  // becomes 479, and the default count of 480 then shrinks to 1.
  w[15] = std::clamp(Param(count, params, 15, 0), 0, std::max(height - 1, 0));
  w[16] = std::clamp(Param(count, params, 16, height), 0, std::max(height - w[15], 0));
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectGradation::End(CLayerRecord&, int32_t) { return 1; }

namespace {

// The top and bottom colours of the gradient at the record's frame.
void GradientEnds(const CLayerRecord& record, int64_t top[3], int64_t bottom[3]) {
  const int32_t* w = record.area;
  const int32_t f = record.frame;
  const int32_t t = record.total;
  for (int32_t c = 0; c < 3; ++c) top[c] = GetCurveValue(f, t, w[9 + c], w[1 + c], w[8], w[7]);
  for (int32_t c = 0; c < 3; ++c) bottom[c] = GetCurveValue(f, t, w[12 + c], w[4 + c], w[8], w[7]);
}

}  // namespace

bool CEffectGradation::FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) {
  // Leaves before GradientEnds, because evaluating a random curve would itself draw a random
  // number.
  if (CurveIsRandom(record.area[7])) return false;
  int64_t top[3], bottom[3];
  GradientEnds(record, top, bottom);
  values->insert(values->end(), {top[0], top[1], top[2], bottom[0], bottom[1], bottom[2], record.area[15],
                                 record.area[16]});
  return true;
}

void CEffectGradation::Print(CLayerRecord& record, int32_t layer) {
  NoteDrawn(record, layer);
  const int32_t* w = record.area;
  int64_t top[3];
  int64_t bottom[3];
  GradientEnds(record, top, bottom);

  uint32_t* pixels = ScreenPixels.pixels;
  const int32_t width = ScreenPixels.width;
  const int32_t height = ScreenPixels.height;
  if (!pixels || width <= 0 || height <= 0) return;
  // Rows as Start clamped them, held to the screen in case it changed since.
  const int32_t first = std::clamp(w[15], 0, height - 1);
  const int32_t rows = std::clamp(w[16], 0, height - first);
  // Pixels are handled in whole groups of four: a width of 642 gives 160 groups, and the last two
  // columns stay as they were.
  const int32_t groups = width / 4;
  for (int32_t j = 0; j < rows; ++j) {
    int32_t add[3];
    for (int32_t c = 0; c < 3; ++c) {
      // Dividing by rows stops one step short of the bottom colour: from 0 to 255 over 4 rows
      // gives 0, 63, 127, 191. The 64-bit product cannot overflow, and with rows 0 the loop never
      // divides. An addend of 255 either way already saturates any channel.
      add[c] = static_cast<int32_t>(std::clamp<int64_t>(top[c] + (bottom[c] - top[c]) * j / rows, -255, 255));
    }
    uint32_t* row = pixels + static_cast<size_t>(first + j) * width;
    for (int32_t x = 0; x < groups * 4; ++x) {
      const uint32_t v = row[x];
      row[x] = (v & 0xFF000000u) | AddChannel((v >> 16) & 0xFF, add[0]) << 16 |
               AddChannel((v >> 8) & 0xFF, add[1]) << 8 | AddChannel(v & 0xFF, add[2]);
    }
  }
}

}  // namespace tsumugi
