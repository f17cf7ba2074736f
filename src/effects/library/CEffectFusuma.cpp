/*
 * Opens the layer's picture like a pair of sliding doors, showing a second layer's picture in the
 * widening gap. Start limits the travel and Print copies up to five vertical strips that together
 * span the screen. Both pictures must be at least as large as the screen, since the strips use
 * screen coordinates as source coordinates.
 */
#include "effects/library/CEffectFusuma.h"

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

int CEffectFusuma::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[5] = {{20}, {160}, {13}, {0}, {0}};
  int32_t* w = record.area;
  ApplyDefaults(w, count, params, kDefaults, 5);
  // A door travels at most half the screen; a negative travel opens nothing.
  w[1] = Clamp32(w[1], 0, ScreenW() / 2);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectFusuma::End(CLayerRecord&, int32_t) { return 1; }
int CEffectFusuma::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectFusuma::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  const int32_t W = ScreenW(), H = ScreenH();
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!p || p->width < W || p->height < H) return;
  const int32_t D = Clamp32(w[1], 0, W / 2);
  const int32_t e = Clamp32(GetCurveValue(record.frame, record.total, 0, D, w[4], w[3]), 0, D);
  // Closed doors need no second picture, so this case comes before the checks on it.
  if (e == 0) {
    p->Put(0, 0, 0, 0, W, H, 0);
    return;
  }
  // The second layer is a layer number from the script: only layers 0..31 exist.
  if (w[2] < 0 || w[2] >= CAllEffect::kLayerCount) return;
  CPicture* q = owner->GetLayerPicture(w[2]);
  if (!layerfx::IsDrawable(q, layerfx::EPictureKind::kAny) || q->width < W || q->height < H) return;
  // With width 640, travel 160 and opening 40, the outer 160 columns on each side stay fixed, the
  // doors fill 160-279 and 360-479, and the gap is 280-359. Each door keeps its inner edge and
  // loses columns where it meets the fixed part.
  const int32_t f = W / 2 - D;
  p->Put(0, 0, 0, 0, f, H, 0);
  p->Put(f, 0, f + e, 0, D - e, H, 0);
  p->Put(W - f - (D - e), 0, W / 2, 0, D - e, H, 0);
  p->Put(W - f, 0, W - f, 0, f, H, 0);
  q->Put(f + D - e, 0, f + D - e, 0, 2 * e, H, 0);
}

}  // namespace tsumugi
