// Effect 106: the masked picture torn by moving bands of noise. Words: 0 frames (20), 1 bands (2, at most 16),
// 2 band strength (32), 3 wave rows (2), 4 band height (40), 5 height randomness % (50), 6 band life (50), 7
// band speed in rows per frame (0), 8 row jitter (0), 9 opacity % at the end (100), 10 at the start (word 9), 11
// opacity curve type (0), 12 opacity period (0); from word 16 eight words per band: frames left, row, height,
// strength %.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectNoise : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 106;

  explicit CEffectNoise(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
