#include "effects/CEffectReleaf.h"

#include <algorithm>

#include "effects/PercentWeight.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

int CEffectReleaf::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  ForgetDrawn(layer);
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 100);
  w[3] = Param(count, params, 3, 0);
  w[4] = Param(count, params, 4, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectReleaf::End(CLayerRecord&, int32_t) { return 1; }

namespace {

int32_t ReleafWeight(const CLayerRecord& record) {
  const int32_t* w = record.area;
  return CurvedWeight(record.frame, record.total, w[3], w[2], w[4], w[1]);
}

}  // namespace

bool CEffectReleaf::FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) {
  if (CurveIsRandom(record.area[1])) return false;
  values->push_back(ReleafWeight(record));
  return true;
}

void CEffectReleaf::Print(CLayerRecord& record, int32_t layer) {
  NoteDrawn(record, layer);
  const int32_t weight = ReleafWeight(record);
  uint32_t* p = ScreenPixels.pixels;
  const int32_t width = ScreenPixels.width;
  const int32_t height = ScreenPixels.height;
  if (!p || width <= 0 || height <= 0) return;
  const int32_t embossWeight = weight * 64;
  const int32_t keepWeight = (256 - weight) * 64;
  // One channel at bit `shift` of pixel v against its neighbour n.
  const auto channel = [&](uint32_t v, uint32_t n, int shift) -> uint32_t {
    const int32_t pc = static_cast<int32_t>((v >> shift) & 0xFF);
    const int32_t nc = static_cast<int32_t>((n >> shift) & 0xFF);
    const int32_t emboss = ((pc - nc) >> 1) + 128;
    const int32_t mixed = ((emboss * 4 * embossWeight) >> 16) + ((pc * 4 * keepWeight) >> 16);
    return static_cast<uint32_t>(std::clamp(mixed, 0, 255)) << shift;
  };
  // The screen as one run of pixels in memory order, each against the next one
  // as it was before the pass; the last two pixels stay as they are.
  const size_t n = static_cast<size_t>(width) * height;
  for (size_t i = 0; i + 2 < n; ++i) {
    const uint32_t v = p[i];
    const uint32_t next = p[i + 1];
    p[i] = (v & 0xFF000000u) | channel(v, next, 16) | channel(v, next, 8) | channel(v, next, 0);
  }
  // The last pixel of every row repeats the one before it.
  if (width >= 2) {
    for (int32_t y = 0; y < height; ++y) {
      uint32_t* row = p + static_cast<size_t>(y) * width;
      row[width - 1] = row[width - 2];
    }
  }
}

}  // namespace tsumugi
