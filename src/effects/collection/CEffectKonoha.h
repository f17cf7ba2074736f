// Effect 104: leaves (cells of the layer's own picture) circling a centre on
// spiral arms, their distance growing or shrinking and wrapping, their angle
// turning every frame and their cell chosen by the angle. Endless. Words: 0
// stored as 999999, 1 cell width (32), 2 cell height (32), 3 cell rows used
// (1), 4 cell columns (1), 5 leaves (100), 6 arms (3), 7 radius speed (7), 8
// turning speed in degrees (15), 9 start radius (0), 10 end radius (1000), 11
// frame delay (0), 12 centre x (screen width / 2), 13 centre y (screen height
// / 2), 14 and 15 stored. Only the leaves are drawn.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectKonoha : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 104;
  static constexpr int32_t kEndless = 999999;
  // More leaves than this are not drawn: each is worked out every frame.
  static constexpr int32_t kMaxLeaves = 65536;

  explicit CEffectKonoha(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

  // Per degree: cos and sin x 256, rounded.
  int32_t table[360][2] = {};
};

}  // namespace tsumugi
