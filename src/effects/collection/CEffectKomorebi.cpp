/*
 * Lights up the screen pixels where two layers' picture masks overlap. Start only fills the
 * record's words, and Print derives everything else from them and the owner's layer records on
 * each call, so the object keeps no state of its own between frames. Print works out the colour
 * amounts, places both pictures through Place, intersects the two rectangles and then changes the
 * screen buffer in place. Because it reads what is already there, calling it twice in a frame
 * would apply the light twice.
 */
#include "effects/collection/CEffectKomorebi.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

namespace {

// A picture's opaque rectangle placed with its origin at (x, y), clipped to the
// picture and the screen: the screen rectangle and the screen point of the
// picture's origin.
struct SPlaced {
  int32_t x, y, w, h;
  int64_t originX, originY;
};

// Returns false, leaving out untouched, when nothing of the opaque rectangle remains to be drawn.
bool Place(const CPicture& picture, int32_t x, int32_t y, SPlaced* out) {
  int32_t srcX = picture.opaqueLeft, srcY = picture.opaqueTop;
  int32_t w = picture.opaqueRight - picture.opaqueLeft, h = picture.opaqueBottom - picture.opaqueTop;
  int32_t dx = SaturateInt32(int64_t{x} + srcX), dy = SaturateInt32(int64_t{y} + srcY);
  if (w <= 0 || h <= 0) return false;
  if (!picture.Clip(&dx, &dy, &srcX, &srcY, &w, &h)) return false;
  // Keep the rectangle inside the buffer itself as well as the clip window.
  int64_t l = std::max<int64_t>(dx, 0), t = std::max<int64_t>(dy, 0);
  int64_t r = std::min<int64_t>(int64_t{dx} + w, ScreenPixels.width);
  int64_t b = std::min<int64_t>(int64_t{dy} + h, ScreenPixels.height);
  if (r <= l || b <= t) return false;
  // The origin is taken from the clipped pair but before l and t are used, so it may lie off the
  // screen. With x = -30 and opaqueLeft = 10, dx is -20 and srcX is 10, giving -30; screen column
  // 0 then reads mask column 30.
  out->originX = int64_t{dx} - srcX;
  out->originY = int64_t{dy} - srcY;
  // Holding the rectangle inside the full picture keeps every later mask index, screen point minus
  // origin, within 0..width-1 and 0..height-1.
  l = std::max<int64_t>(l, out->originX);
  t = std::max<int64_t>(t, out->originY);
  r = std::min<int64_t>(r, out->originX + picture.width);
  b = std::min<int64_t>(b, out->originY + picture.height);
  if (r <= l || b <= t) return false;
  out->x = static_cast<int32_t>(l);
  out->y = static_cast<int32_t>(t);
  out->w = static_cast<int32_t>(r - l);
  out->h = static_cast<int32_t>(b - t);
  return true;
}

}  // namespace

int CEffectKomorebi::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* p = record.area;
  p[0] = Param(count, params, 0, 20);
  p[1] = std::clamp(Param(count, params, 1, 0), 0, CAllEffect::kLayerCount - 1);
  p[2] = Param(count, params, 2, 128);
  // Each default reads a word stored just above, so the order of these lines matters. If only word
  // 2 is given, as 200, all six colour words become 200 and the light keeps one grey level.
  p[3] = Param(count, params, 3, p[2]);
  p[4] = Param(count, params, 4, p[3]);
  p[5] = Param(count, params, 5, p[2]);
  p[6] = Param(count, params, 6, p[3]);
  p[7] = Param(count, params, 7, p[4]);
  p[8] = std::clamp(Param(count, params, 8, -1), -1, CAllEffect::kLayerCount - 1);
  p[9] = Param(count, params, 9, 0);
  p[10] = Param(count, params, 10, 0);
  for (int32_t k = 11; k < 16; ++k) p[k] = Param(count, params, k, 0);
  StartRecord(record, kNumber, p[0]);
  return 1;
}

void CEffectKomorebi::Print(CLayerRecord& record, int32_t layer) {
  uint32_t* screen = ScreenPixels.pixels;
  if (!screen || !owner) return;
  if (layer < 0) layer = 0;
  if (layer >= CAllEffect::kLayerCount) return;
  const int32_t* p = record.area;
  const int32_t total = std::max(record.total, 1);
  // A frame count past the end is held at total, so the light stays at its end colour.
  const int32_t f = std::clamp(record.frame, 0, total);
  const int64_t amount[3] = {GetCurveValue(f, total, p[5], p[2], p[10], p[9]),
                             GetCurveValue(f, total, p[6], p[3], p[10], p[9]),
                             GetCurveValue(f, total, p[7], p[4], p[10], p[9])};
  int64_t add[3], take[3];
  for (int c = 0; c < 3; ++c) {
    // The sign is split off so that the shift by 8 below works on non-negative values and rounds
    // additions and subtractions alike: 3 at weight 128 gives 1 either way, while shifting -384
    // directly would give -2.
    add[c] = amount[c] > 0 ? amount[c] : 0;
    take[c] = amount[c] < 0 ? -amount[c] : 0;
  }

  // Words read back from a save are kept in range here as well.
  const int32_t receiver = std::clamp(p[1], 0, CAllEffect::kLayerCount - 1);
  // The placing layer lends only its position; the light pattern's mask still comes from the
  // effect's own layer.
  const int32_t placer = p[8] < 0 || p[8] >= CAllEffect::kLayerCount ? layer : p[8];
  const CPicture* a = owner->GetLayerPicture(layer);
  const CPicture* b = owner->GetLayerPicture(receiver);
  if (!IsDrawable(a, EPictureKind::k32Masked) || !IsDrawable(b, EPictureKind::k32Masked)) return;

  SPlaced pa, pb;
  const SLayerRect& da = owner->records[placer].currentDest;
  const SLayerRect& db = owner->records[receiver].currentDest;
  if (!Place(*a, da.x, da.y, &pa) || !Place(*b, db.x, db.y, &pb)) return;
  // Both rectangles already lie inside the screen and their own pictures, so their intersection
  // needs no further bounds checks in the loops.
  const int32_t left = std::max(pa.x, pb.x), top = std::max(pa.y, pb.y);
  const int32_t right = std::min(pa.x + pa.w, pb.x + pb.w), bottom = std::min(pa.y + pa.h, pb.y + pb.h);
  if (right <= left || bottom <= top) return;

  const int64_t sw = ScreenPixels.width;
  for (int32_t y = top; y < bottom; ++y) {
    const uint8_t* rowA = a->mask + (y - pa.originY) * a->width;
    const uint8_t* rowB = b->mask + (y - pb.originY) * b->width;
    uint32_t* out = screen + y * sw;
    for (int32_t x = left; x < right; ++x) {
      const int32_t ma = rowA[x - pa.originX], mb = rowB[x - pb.originX];
      if (ma == 0 || mb == 0) continue;
      int32_t weight;
      // A full mask leaves the other one unchanged instead of going through the product, since 128
      // * 255 >> 8 would lose a step and give 127. Two partial masks multiply: 128 and 128 give
      // 64.
      if (ma == 255 && mb == 255) {
        weight = 255;
      } else if (ma < 255 && mb < 255) {
        weight = (ma * mb) >> 8;
      } else {
        weight = ma < 255 ? ma : mb;
      }
      int64_t ad[3] = {add[0], add[1], add[2]}, tk[3] = {take[0], take[1], take[2]};
      // Full weight skips the scaling for the same reason: 128 would otherwise shrink to 127.
      if (weight < 255) {
        for (int c = 0; c < 3; ++c) {
          ad[c] = (ad[c] * weight) >> 8;
          tk[c] = (tk[c] * weight) >> 8;
        }
      }
      const uint32_t s = out[x];
      // The top byte is carried over; only the three colour bytes change.
      uint32_t v = s & 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        // Clamping each channel stops a carry into its neighbour: 200 + 128 is stored as 255.
        const int64_t ch = std::clamp<int64_t>(int64_t((s >> shift) & 0xFF) + ad[c] - tk[c], 0, 255);
        v |= static_cast<uint32_t>(ch) << shift;
      }
      out[x] = v;
    }
  }
}

}  // namespace tsumugi
