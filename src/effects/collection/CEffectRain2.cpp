#include "effects/collection/CEffectRain2.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

int64_t Random() { return SystemRandom().Next(); }

// Plane values beyond this many 1/100 pixels per frame cross the screen many
// times in one frame anyway; keeping them below it keeps the plane-to-plane
// percent and every later step inside 64 bits.
constexpr int64_t kPlaneLimit = int64_t{1} << 40;

int64_t Percent(int64_t v, int32_t percent) {
  const __int128 scaled = static_cast<__int128>(v) * percent / 100;
  return static_cast<int64_t>(std::clamp<__int128>(scaled, -kPlaneLimit, kPlaneLimit));
}

bool ValidLayer(int32_t layer) { return layer >= 0 && layer < CAllEffect::kLayerCount; }

// Lower bound first, then the upper one, so a band given upside down by the
// script still yields one value.
int64_t Band(int64_t v, int64_t low, int64_t high) {
  if (v < low) v = low;
  if (v > high) v = high;
  return v;
}

// The next velocity of a plane whose jitter is above 0: on average once in
// `chance` frames it moves by up to the jitter either way.
void Wander(int64_t& velocity, int64_t jitter, int64_t chance) {
  if (jitter <= 0 || Random() % chance != 0) return;
  const int64_t a = Random(), b = Random();
  velocity += b % 100 < 50 ? -(a % jitter) : a % jitter;
}

// An offset scrolled by its velocity and brought back into the tile period.
// The remainder after the whole-periods step keeps an offset that a huge
// velocity moved far away inside one period as well.
int64_t Scroll(int64_t offset, int64_t velocity, int64_t side) {
  const int64_t period = 100 * side;
  offset += velocity;
  if (offset <= -period) {
    offset += 1000 * side;
    if (offset <= -period) offset %= period;
  }
  if (offset >= period) offset %= period;
  return offset;
}

// First and last tile index along one axis for a plane at offset o of tiles
// of size t on a screen side of n.
void TileRange(int64_t o, int64_t t, int64_t n, int64_t* first, int64_t* last) {
  *first = o > 0 ? -1 : 0;
  *last = o + t < n ? (n - o - 1) / t : 0;
}

}  // namespace

void CEffectRain2::Begin(CLayerRecord& record, int32_t layer) {
  int32_t* p = record.area;
  p[3] = std::clamp(p[3], 1, kMaxPlanes);
  p[7] = std::max(p[7], 1);
  StartRecord(record, kNumber, p[0]);
  if (!ValidLayer(layer)) return;
  SPlane* planes = planes_[layer];
  planes[0] = {0, 0, int64_t{p[1]} * 100, int64_t{p[2]} * 100, int64_t{p[4]} * 100, int64_t{p[5]} * 100};
  // Each further plane is slower by the percent: velocities and jitters alike.
  for (int32_t k = 1; k < p[3]; ++k) {
    const SPlane& q = planes[k - 1];
    planes[k] = {0, 0, Percent(q.velocityX, p[6]), Percent(q.velocityY, p[6]), Percent(q.jitterX, p[6]),
                 Percent(q.jitterY, p[6])};
  }
  placeAtRandom_[layer] = 1;
}

int CEffectRain2::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  p[1] = Param(count, params, 1, 5);
  p[2] = Param(count, params, 2, 30);
  p[3] = Param(count, params, 3, 2);
  p[4] = Param(count, params, 4, 3);
  p[5] = Param(count, params, 5, 0);
  p[6] = Param(count, params, 6, 50);
  p[7] = Param(count, params, 7, 100);
  Begin(record, layer);
  return 1;
}

int CEffectRain2::End(CLayerRecord&, int32_t) { return 1; }

void CEffectRain2::Calcu(CLayerRecord& record, int32_t layer) {
  if (!ValidLayer(layer)) return;
  const CPicture* picture = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!picture) return;
  const int64_t w = picture->width, h = picture->height;
  const int32_t* p = record.area;
  const int32_t count = std::clamp(p[3], 1, kMaxPlanes);
  const int64_t chance = std::max(p[7], 1);
  SPlane* planes = planes_[layer];
  if (placeAtRandom_[layer]) {
    for (int32_t k = 0; k < count; ++k) {
      planes[k].offsetX = Random() % w;
      planes[k].offsetY = Random() % h;
    }
    placeAtRandom_[layer] = 0;
  }
  // One band for every plane: the base velocity give or take the base jitter.
  for (int32_t k = 0; k < count; ++k) {
    Wander(planes[k].velocityX, planes[k].jitterX, chance);
    if (planes[k].jitterX > 0)
      planes[k].velocityX =
          Band(planes[k].velocityX, (int64_t{p[1]} - p[4]) * 100, (int64_t{p[1]} + p[4]) * 100);
  }
  for (int32_t k = 0; k < count; ++k) {
    Wander(planes[k].velocityY, planes[k].jitterY, chance);
    if (planes[k].jitterY > 0) {
      planes[k].velocityY =
          Band(planes[k].velocityY, (int64_t{p[2]} - p[5]) * 100, (int64_t{p[2]} + p[5]) * 100);
      // The rain never stops or rises.
      planes[k].velocityY = std::max<int64_t>(planes[k].velocityY, 100);
    }
  }
  const int64_t X = std::min<int64_t>(std::max(ScreenPixels.width, 1), w);
  const int64_t Y = std::min<int64_t>(std::max(ScreenPixels.height, 1), h);
  for (int32_t k = 0; k < count; ++k) {
    planes[k].offsetX = Scroll(planes[k].offsetX, planes[k].velocityX, X);
    planes[k].offsetY = Scroll(planes[k].offsetY, planes[k].velocityY, Y);
  }
}

void CEffectRain2::Print(CLayerRecord& record, int32_t layer) {
  if (!ValidLayer(layer)) return;
  CPicture* picture = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!picture) return;
  const int64_t w = picture->width, h = picture->height;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  const int32_t count = std::clamp(record.area[3], 1, kMaxPlanes);
  // The last plane first: plane 0, the fastest, ends on top.
  for (int32_t k = count - 1; k >= 0; --k) {
    const SPlane& plane = planes_[layer][k];
    const int64_t ox = plane.offsetX / 100, oy = plane.offsetY / 100;
    int64_t firstRow, lastRow, firstColumn, lastColumn;
    TileRange(oy, h, H, &firstRow, &lastRow);
    TileRange(ox, w, W, &firstColumn, &lastColumn);
    for (int64_t i = firstRow; i <= lastRow; ++i) {
      for (int64_t j = firstColumn; j <= lastColumn; ++j) {
        picture->Put(SaturateInt32(ox + w * j), SaturateInt32(oy + h * i), 0, 0, static_cast<int32_t>(w),
                     static_cast<int32_t>(h), 1);
      }
    }
  }
}

int CEffectRain2::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectRain2::Restore(CLayerRecord& record, int32_t layer) { Begin(record, layer); }

}  // namespace tsumugi
