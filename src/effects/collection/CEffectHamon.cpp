/*
 * The work is split by how often it changes. Start limits the parameters and rebuilds the
 * per-pixel field of directions and distances only when its cache key or the screen size differs.
 * Print computes one displacement per distance for the current curved frame, then joins both
 * tables at each pixel to find where to sample. Field and wave table are shared by all layers
 * using this object, and Print draws nothing until a field of the current screen size exists.
 */
#include "effects/collection/CEffectHamon.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/SavedScreen.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// A picture the ripple can sample: 32-bit pixels of at least 1 x 1.
bool Sampleable(const CPicture* p) {
  // The capacity test asks for 4 bytes per pixel, which lets SampleAt check only the coordinates.
  return p && p->HasPixels() && !p->indexed && p->width >= 1 && p->height >= 1 &&
         p->pixelCapacity >= int64_t{p->width} * p->height * 4;
}

// Sample of a picture at (x, y), black outside it.
inline uint32_t SampleAt(const CPicture& p, int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
  return p.Pixels32()[y * p.width + x];
}

inline int32_t RoundToInt16(double v) {
  // Displacements live in 16 bits; larger waves saturate instead of wrapping.
  return static_cast<int32_t>(std::clamp(v, -32768.0, 32767.0));
}

}  // namespace

CEffectHamon::CEffectHamon(CAllEffect* owner) : CCommonEffect(owner) {
  const double w = ScreenPixels.width, h = ScreenPixels.height;
  // One entry per whole pixel of distance up to the screen diagonal: 640 x 480 gives 801. The
  // limit of 65535 keeps each index within 16 bits.
  const int64_t count = static_cast<int64_t>(std::sqrt(w * w + h * h) + 1);
  wave_.assign(static_cast<size_t>(std::clamp<int64_t>(count, 1, 65535)), 0);
}

int CEffectHamon::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

int CEffectHamon::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  int32_t* w = record.area;
  // All words are read before any is stored, so params may point into record.area itself.
  int32_t p[kWords];
  const int32_t defaults[17] = {20, 0, W / 2, H / 2, 20, 30, 10, 8, 100, 100, 0, 0, 100, 0, 0, 0, 0};
  for (int32_t k = 0; k < kWords; ++k) p[k] = Param(count, params, k, k < 17 ? defaults[k] : 0);
  p[5] = std::max(p[5], 1);
  p[6] = std::max(p[6], 1);
  p[8] = std::clamp(p[8], 0, 100);
  p[9] = std::max(p[9], 1);
  p[10] = std::clamp(p[10], 0, std::max(H - 1, 0));
  std::copy(p, p + kWords, w);
  StartRecord(record, kNumber, p[0]);
  if (!fieldValid_ || keyX_ != p[2] || keyY_ != p[3] || keyP10_ != p[10] || fieldW_ != W || fieldH_ != H) {
    BuildField(p[2], p[3]);
    keyX_ = p[2];
    keyY_ = p[3];
    keyP10_ = p[10];
    fieldValid_ = 1;
  }
  return 1;
}

void CEffectHamon::Restore(CLayerRecord& record, int32_t layer) {
  RestartFromRecord(record, kWords, layer);
}

void CEffectHamon::BuildField(int32_t cx, int32_t cy) {
  const int32_t W = std::max(ScreenPixels.width, 0), H = std::max(ScreenPixels.height, 0);
  const size_t n = static_cast<size_t>(W) * H;
  unit_.resize(n);
  index_.resize(n);
  fieldW_ = W;
  fieldH_ = H;
  const double last = static_cast<double>(wave_.size() - 1);
  for (int32_t y = 0; y < H; ++y) {
    const double dy = static_cast<double>(int64_t{y} - cy);
    for (int32_t x = 0; x < W; ++x) {
      const double dx = static_cast<double>(int64_t{x} - cx);
      // The floor of 1 avoids a division by zero at the centre, whose vector becomes 0. An offset
      // of (3, 4) has distance 5 and gives the vector (154, 205) and index 5.
      const double dist = std::sqrt(std::max(1.0, dx * dx + dy * dy));
      const int32_t ux = static_cast<int32_t>(std::trunc(dx * 256 / dist + 0.5));
      const int32_t uy = static_cast<int32_t>(std::trunc(dy * 256 / dist + 0.5));
      const size_t at = static_cast<size_t>(y) * W + x;
      // The low half is masked so that the sign bits of a negative x do not spill into y; Print
      // sign-extends each half again.
      unit_[at] = static_cast<int32_t>((static_cast<uint32_t>(uy) << 16) | (static_cast<uint32_t>(ux) & 0xFFFFu));
      index_[at] = static_cast<uint16_t>(std::min(std::trunc(dist + 0.5), last));
    }
  }
  ++fieldBuilds_;
}

void CEffectHamon::BuildWaveTable(const int32_t* w, int64_t u) {
  // With the default words and u = 5 the amplitude is 20 - 5 = 15 and the front stands at 50.
  // Distance 40 lies i = 10 behind it, where strength is (110 - 10) * 15 / 100 = 15; the phase is
  // (40 - 40) % 30 = 0, so the entry is 15 * 256 = 3840.
  const double amp = std::max(0.0, w[4] - w[8] * 0.01 * static_cast<double>(u));
  const int64_t front = int64_t{w[6]} * u;
  const int64_t reach = int64_t{w[12]} + 10;
  const int64_t wavelength = w[5];
  const int64_t phaseShift = int64_t{w[7]} * u;
  for (size_t d = 0; d < wave_.size(); ++d) {
    const int64_t i = front - static_cast<int64_t>(d);
    if (i < 0 || i >= reach) {
      wave_[d] = 0;
      continue;
    }
    // i < 10 on the rising edge; beyond it reach > 10, so w[12] > 0.
    const double strength = i < 10 ? static_cast<double>(i) * amp / 10 : static_cast<double>(reach - i) * amp / w[12];
    const double phase = static_cast<double>((static_cast<int64_t>(d) - phaseShift) % wavelength) * 6.28318 /
                         static_cast<double>(wavelength);
    const double pixels = std::trunc(std::cos(phase) * strength + 0.5);
    wave_[d] = static_cast<int16_t>(RoundToInt16(pixels * 256));
  }
}

void CEffectHamon::Print(CLayerRecord& record, int32_t layer) {
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  if (!fieldValid_ || W < 32 || H < 32 || W != fieldW_ || H != fieldH_ || !ScreenPixels.pixels) return;
  const int32_t* w = record.area;
  const int32_t total = std::max(record.total, 1);
  const int64_t u = GetCurveValue(std::min(record.frame, total), w[0], 0, w[0], w[14], w[13]);
  BuildWaveTable(w, u);

  const int32_t self = std::clamp(layer, 0, CAllEffect::kLayerCount - 1);
  CPicture* first = nullptr;
  if (w[15] != 0) {
    first = SavedScreenPicture;
  } else if (record.picture != -1) {
    first = owner->GetLayerPicture(self);
  }
  int32_t otherLayer = self;
  CPicture* second = first;
  if (w[1] != -1) {
    otherLayer = std::clamp(w[1], 0, CAllEffect::kLayerCount - 1);
    second = w[16] != 0 ? SavedScreenPicture : owner->GetLayerPicture(otherLayer);
  }
  if (!Sampleable(first) || !Sampleable(second)) return;
  // Each picture is sampled relative to its layer's current position, even when the saved screen
  // takes its place.
  const int64_t fx = owner->records[self].currentDest.x, fy = owner->records[self].currentDest.y;
  const int64_t sx = owner->records[otherLayer].currentDest.x, sy = owner->records[otherLayer].currentDest.y;

  int64_t w1 = 256, w2 = 0;
  // Weights go through whole percent: with a span of 20 and e = 5 they are 75 and 25 percent, or
  // 192 and 64. Past the span the clamps leave only the second picture.
  if (u >= w[11]) {
    const int64_t span = std::max<int64_t>(1, int64_t{total} - w[11]);
    const int64_t e = u - w[11];
    w1 = std::clamp<int64_t>(((span - e) * 100 / span) * 256 / 100, 0, 256);
    w2 = std::clamp<int64_t>((e * 100 / span) * 256 / 100, 0, 256);
  }

  uint32_t* screen = ScreenPixels.pixels;
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      const size_t at = static_cast<size_t>(y) * W + x;
      const int32_t t = wave_[index_[at]];
      const int32_t ux = static_cast<int16_t>(unit_[at] & 0xFFFF), uy = static_cast<int16_t>(unit_[at] >> 16);
      // Vector and wave are both scaled by 256, hence the shift by 16: 256 * 3840 >> 16 = 15
      // pixels.
      const int64_t px = int64_t{x} + ((ux * t) >> 16), py = int64_t{y} + ((uy * t) >> 16);
      const uint32_t a = SampleAt(*first, px - fx, py - fy);
      const uint32_t b = SampleAt(*second, px - sx, py - sy);
      uint32_t out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const int64_t c = ((int64_t{(a >> shift) & 0xFF} * w1 + int64_t{(b >> shift) & 0xFF} * w2) >> 8);
        out |= static_cast<uint32_t>(std::min<int64_t>(c, 255)) << shift;
      }
      screen[at] = out;
    }
  }
}

}  // namespace tsumugi
