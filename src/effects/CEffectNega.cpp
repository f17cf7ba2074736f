#include "effects/CEffectNega.h"

#include <algorithm>

#include "effects/FilterParams.h"
#include "graphics/ScreenPixels.h"
#include "graphics/filters/FilterRect.h"

namespace tsumugi {

int CEffectNega::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  ForgetDrawn(layer);
  int32_t* w = record.area;
  StoreWeightCurve(w, count, params);
  for (int32_t k = 5; k < 16; ++k) w[k] = Param(count, params, k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectNega::End(CLayerRecord&, int32_t) { return 1; }

namespace {

// k / 256 is the contrast around mid grey at the record's frame: 254 the
// picture, 0 flat grey, -254 the negative.
int32_t NegaContrast(const CLayerRecord& record) {
  const int32_t* w = record.area;
  const int32_t from = SaturateInt32(254 - int64_t{w[4]} * 508 / 100);
  const int32_t to = SaturateInt32(254 - int64_t{w[3]} * 508 / 100);
  return std::clamp(GetCurveValue(record.frame, record.total, from, to, w[2], w[1]), -254, 254);
}

}  // namespace

bool CEffectNega::FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) {
  if (CurveIsRandom(record.area[1])) return false;
  values->push_back(NegaContrast(record));
  return true;
}

void CEffectNega::Print(CLayerRecord& record, int32_t layer) {
  NoteDrawn(record, layer);
  const int32_t k = NegaContrast(record);
  if (!ScreenPixels.pixels) return;
  const int32_t scale = k * 64;
  const auto channel = [scale](uint32_t v) -> uint32_t {
    const int32_t c = ((static_cast<int32_t>(v) - 128) * 4 * scale) >> 16;
    return static_cast<uint32_t>(std::clamp(c + 128, 0, 255));
  };
  const auto run = [&channel](uint32_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      const uint32_t v = p[i];
      p[i] = (v & 0xFF000000u) | channel((v >> 16) & 0xFF) << 16 | channel((v >> 8) & 0xFF) << 8 | channel(v & 0xFF);
    }
  };
  // The clip window's part of the screen (all of it but while a frame draws
  // the layer again over a few rectangles).
  const SDirtyRect c = ClipWindowRect();
  ApplyFilterRect(c.x, c.y, c.w, c.h, [&] { ForWholeScreen(run); }, run);
}

}  // namespace tsumugi
