#include "effects/library/CEffectMovieWarp.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

CEffectMovieWarp::CEffectMovieWarp(CAllEffect* owner) : CCommonEffect(owner) {
  for (int k = -359; k <= 359; ++k) {
    const double angle = static_cast<double>(k) / 360 * 6.28318;
    cos_[k + 359] = std::cos(angle);
    sin_[k + 359] = std::sin(angle);
  }
}

int CEffectMovieWarp::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const int32_t sw = owner ? owner->screenWidth : 0, sh = owner ? owner->screenHeight : 0;
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, sw / 2);
  p(2, sh / 2);
  p(3, 180);
  for (int k = 4; k <= 6; ++k) p(k, 0);
  p(7, 100);
  p(8, w[7]);
  p(9, 0);
  p(10, 0);
  p(11, 100);
  p(12, w[11]);
  for (int k = 13; k <= 15; ++k) p(k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectMovieWarp::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectMovieWarp::Print(CLayerRecord& record, int32_t layer) {
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32Masked);
  if (!pic || !ScreenPixels.pixels) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int64_t progress = GetCurveValue(f, t, 0, 10000, w[6], w[5]);
  SWarp warp;
  warp.picture = pic;
  warp.opacity = std::clamp(GetCurveValue(f, t, w[8], w[7], w[10], w[9]), 0, 100);
  warp.scale = std::max(
      GetCurveValue(f, t, SaturateInt32(int64_t{w[12]} * 10), SaturateInt32(int64_t{w[11]} * 10), w[14], w[13]), 1);
  warp.twist = (10000 - progress) * w[3] / 10000;
  warp.unit = std::max<int64_t>(std::min(pic->width, pic->height) / 2, 1) * 10;
  warp.centreX = w[1];
  warp.centreY = w[2];
  warp.originX = int64_t{record.currentDest.x} + w[1];
  warp.originY = int64_t{record.currentDest.y} + w[2];
  Draw(warp);
}

void CEffectMovieWarp::Draw(const SWarp& warp) {
  const CPicture* pic = warp.picture;
  if (!pic || !pic->mask || pic->indexed || !ScreenPixels.pixels) return;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height, pixels = W * H;
  // The twist angle depends only on the whole tenths of the scaled distance:
  // one table entry per tenth when the screen needs few of them.
  const double ratio = 1000.0 / std::max(warp.scale, 1);
  const double far = std::sqrt(static_cast<double>(std::max(std::abs(warp.centreX), std::abs(W - 1 - warp.centreX))) *
                                   static_cast<double>(std::max(std::abs(warp.centreX), std::abs(W - 1 - warp.centreX))) +
                               static_cast<double>(std::max(std::abs(warp.centreY), std::abs(H - 1 - warp.centreY))) *
                                   static_cast<double>(std::max(std::abs(warp.centreY), std::abs(H - 1 - warp.centreY))));
  const double most = far * ratio * 10 + 2;
  turns_.clear();
  if (most < kMaxTurnTable) {
    turns_.resize(static_cast<size_t>(most) + 1);
    for (size_t t = 0; t < turns_.size(); ++t) turns_[t] = static_cast<int16_t>(Turn(static_cast<int64_t>(t), warp));
  }
  // Every pixel depends only on its own position, so bands of rows can be drawn at once.
  const int64_t hardware = std::max<int64_t>(std::thread::hardware_concurrency(), 1);
  const int64_t bands = std::min<int64_t>({hardware, 8, pixels / 65536 + 1, H});
  if (bands <= 1) {
    DrawRows(warp, 0, H);
    return;
  }
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(bands - 1));
  for (int64_t i = 1; i < bands; ++i)
    workers.emplace_back([this, &warp, i, bands, H] { DrawRows(warp, H * i / bands, H * (i + 1) / bands); });
  DrawRows(warp, 0, H / bands);
  for (std::thread& worker : workers) worker.join();
}

int64_t CEffectMovieWarp::Turn(int64_t tenths, const SWarp& warp) {
  // (tenths x twist / unit) mod 360, truncating; in 128 bits when the product
  // does not fit 64.
  const int64_t unit = std::max<int64_t>(warp.unit, 1);
  int64_t product = 0;
  if (!__builtin_mul_overflow(tenths, warp.twist, &product)) return product / unit % 360;
  return static_cast<int64_t>((static_cast<__int128>(tenths) * warp.twist / unit) % 360);
}

void CEffectMovieWarp::DrawRows(const SWarp& warp, int64_t y0, int64_t y1) const {
  const CPicture* pic = warp.picture;
  const int64_t W = ScreenPixels.width, pw = pic->width, ph = pic->height;
  const uint32_t* src = pic->Pixels32();
  const uint8_t* mask = pic->mask;
  const double ratio = 1000.0 / std::max(warp.scale, 1);
  const int32_t opacity = warp.opacity;
  const int16_t* turns = turns_.empty() ? nullptr : turns_.data();
  const int64_t turnCount = static_cast<int64_t>(turns_.size());
  // Square tiles keep the picture pixels one tile reads close together.
  constexpr int64_t kTile = 32;
  for (int64_t ty = y0; ty < y1; ty += kTile)
  for (int64_t tx = 0; tx < W; tx += kTile)
  for (int64_t y = ty; y < std::min(ty + kTile, y1); ++y) {
    uint32_t* row = ScreenPixels.pixels + y * W;
    const double fdy = static_cast<double>(y - warp.centreY);
    for (int64_t x = tx; x < std::min(tx + kTile, W); ++x) {
      const double fdx = static_cast<double>(x - warp.centreX);
      const double dist = std::sqrt(fdx * fdx + fdy * fdy);
      const double L = dist * ratio;
      const int64_t tenths = static_cast<int64_t>(L * 10);
      const int64_t turn = tenths < turnCount ? turns[tenths] : Turn(tenths, warp);
      const double c = cos_[turn + 359], s = sin_[turn + 359];
      // cos and sin of turn + atan2(dy, dx), through the direction (dx, dy) / dist.
      double cosA = c, sinA = s;
      if (dist > 0) {
        const double inv = 1 / dist;
        const double ux = fdx * inv, uy = fdy * inv;
        cosA = c * ux - s * uy;
        sinA = s * ux + c * uy;
      }
      // L stays below 2^43 (distance below 2^33, ratio at most 1000), so the
      // casts below truncate toward zero without leaving int64.
      const double r = std::max(static_cast<double>(static_cast<int64_t>(L)), 1.0);
      const int64_t px = warp.originX + static_cast<int64_t>(cosA * r + 0.5);
      const int64_t py = warp.originY + static_cast<int64_t>(sinA * r + 0.5);
      if (px < 0 || py < 0 || px >= pw || py >= ph) continue;
      const int64_t at = py * pw + px;
      int32_t a = mask[at];
      if (a == 0) continue;
      if (opacity != 100) a = opacity * a / 100;
      if (a == 255) {
        row[x] = src[at];
        continue;
      }
      row[x] = PerChannel(src[at], row[x], [a](int32_t pc, int32_t dc) { return (pc * a + dc * (256 - a)) / 256; });
    }
  }
}

}  // namespace tsumugi
