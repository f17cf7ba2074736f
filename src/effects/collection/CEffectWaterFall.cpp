/*
 * Draws a scrolling, stretched texture in two passes. Print first writes a texture row and a
 * weight for each visible screen row into the owner's scratch table, then blends the texels
 * through the mask using those pairs. Calcu wraps the frame counter so that the scroll repeats
 * with the texture's height; it finds the picture through the same helper as Print, so both work
 * with the same texture.
 */
#include "effects/collection/CEffectWaterFall.h"

#include <algorithm>
#include <cmath>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

CPicture* Texture(CAllEffect* owner, const CLayerRecord& record, int32_t layer, layerfx::EPictureKind kind) {
  if (!owner) return nullptr;
  // -1 means the layer being drawn; other numbers are forced into the valid range, so -5 reads
  // layer 0. Callers must expect a null result.
  const int32_t n = record.area[4] == -1 ? layer : std::clamp(record.area[4], 0, CAllEffect::kLayerCount - 1);
  CPicture* picture = owner->GetLayerPicture(n);
  return layerfx::IsDrawable(picture, kind) ? picture : nullptr;
}

}  // namespace

int CEffectWaterFall::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static constexpr int32_t kDefaults[8] = {20, 0, 0, 24, -1, 100, 20, 2};
  for (int32_t k = 0; k < 8; ++k) record.area[k] = Param(count, params, k, kDefaults[k]);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectWaterFall::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectWaterFall::Calcu(CLayerRecord& record, int32_t layer) {
  const CPicture* texture = Texture(owner, record, layer, layerfx::EPictureKind::kAny);
  const int64_t speed = record.area[5];
  if (!texture || speed <= 0) return;
  const int64_t th = texture->height;
  const int64_t e = speed * record.frame / 100;
  // Sets the frame back to the one matching the remaining offset: speed 200, height 64 and frame
  // 40 give an offset of 80 rows, 16 after wrapping, hence frame 8.
  if (e >= th) record.frame = static_cast<int32_t>((e % th) * 100 / speed);
}

void CEffectWaterFall::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* p = record.area;
  uint32_t* screen = ScreenPixels.pixels;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  CPicture* texture = Texture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!screen || !texture || texture->indexed || p[1] >= W || p[2] >= H) return;
  const int64_t tw = texture->width, th = texture->height;
  const int64_t columns = std::min<int64_t>(tw, W - p[1]);
  const int64_t rows = std::min<int64_t>(p[3], H - p[2]);
  if (columns < 1 || rows < 1) return;
  // A rectangle reaching past the left or top edge is cut there, the texture with it.
  const int64_t c0 = std::max<int64_t>(0, -int64_t{p[1]});
  const int64_t k0 = std::max<int64_t>(0, -int64_t{p[2]});
  // The table needs two integers per visible row; if the shared scratch is too small, nothing is
  // drawn.
  if (c0 >= columns || k0 >= rows || owner->scratchSize < 2 * (rows - k0)) return;

  const double m = p[5] / 100.0, a = p[6] / 100.0, f = record.frame;
  int32_t* table = owner->scratch;
  for (int64_t k = k0; k < rows; ++k) {
    const double i = static_cast<double>(k);
    double o, fallen;
    if (a > 0) {
      // Here o is the speed after falling i rows and (o - m) / a the frames that took; times m it
      // gives the texture row. With m = 1, a = 0.2 and i = 20, the speed is 3, the time 10 frames
      // and the row 10.
      o = std::sqrt(2 * a * i + m * m);
      fallen = (o - m) / a * m;
    } else {
      // Without acceleration the water keeps its speed: a row a frame.
      o = std::fabs(m);
      fallen = i;
    }
    const int64_t v = layerfx::TruncToInt32(fallen - f * m + 0.5);
    // A negative row counts back from the texture's end: -5 in 64 rows becomes 59. An exact
    // multiple gives th itself, which the next line turns into 0.
    int64_t row = v < 0 ? th - (-v) % th : v;
    row %= th;
    // Faster water is thinner: speed 3 after a start at 1 gives a weight of 85 out of 256.
    const int32_t weight = o > 0 ? std::clamp(layerfx::TruncToInt32(m / o * 256 + 0.5), 0, 256) : 0;
    table[2 * (k - k0)] = static_cast<int32_t>(row);
    table[2 * (k - k0) + 1] = weight;
  }
  if (p[7] != 2 || !layerfx::IsDrawable(texture, layerfx::EPictureKind::k32Masked)) return;

  const uint32_t* texels = texture->Pixels32();
  const uint8_t* mask = texture->mask;
  for (int64_t k = k0; k < rows; ++k) {
    const int64_t tr = table[2 * (k - k0)];
    const int32_t u = table[2 * (k - k0) + 1];
    uint32_t* line = screen + (p[2] + k) * W;
    for (int64_t c = c0; c < columns; ++c) {
      const int32_t A = mask[tr * tw + c];
      if (A == 0) continue;
      int32_t sw, dw;
      if (A == 255) {
        sw = u;
        dw = 256 - u;
      } else {
        // A partial mask scales the row's weight: 85 with mask 128 gives 42 for the texture and
        // 213 for the screen.
        sw = (u * A) >> 8;
        dw = 255 - sw;
      }
      uint32_t& out = line[p[1] + c];
      out = layerfx::PerChannel(texels[tr * tw + c], out, [sw, dw](int32_t s, int32_t d) {
        return std::min(255, (s * sw + d * dw) >> 8);
      });
    }
  }
}

}  // namespace tsumugi
