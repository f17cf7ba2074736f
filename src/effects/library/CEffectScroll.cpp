/*
 * Draws the layer's picture in a tiling whose origin is speed times frame, reduced modulo the
 * screen size, so no position is kept between frames. Calcu takes a looping record's frame back by
 * its total, and End either restarts that frame at 0 or clears the effect number.
 */
#include "effects/library/CEffectScroll.h"

#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

int CEffectScroll::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[4] = {{20}, {32}, {0}, {0}};
  ApplyDefaults(record.area, count, params, kDefaults, 4);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

void CEffectScroll::Calcu(CLayerRecord& record, int32_t) {
  if (record.area[3] != 0 && record.frame >= record.total) {
    record.frame = SaturateInt32(int64_t{record.frame} - record.total);
  }
}

int CEffectScroll::End(CLayerRecord& record, int32_t) {
  if (record.area[3] != 0) record.frame = 0;
  else record.effect = 0;
  return 1;
}

void CEffectScroll::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  const int64_t W = ScreenW(), H = ScreenH();
  if (!p || W <= 0 || H <= 0) return;
  const int64_t n = record.total <= 0 ? 1 : record.frame;
  int64_t ox = (int64_t{record.area[1]} * n) % W, oy = (int64_t{record.area[2]} * n) % H;
  // The remainder keeps the sign of its dividend: on a 640 wide screen -32 becomes 608, so the
  // origin lies within the screen.
  if (ox < 0) ox += W;
  if (oy < 0) oy += H;
  PutTiled(*p, static_cast<int32_t>(ox), static_cast<int32_t>(oy));
}

}  // namespace tsumugi
