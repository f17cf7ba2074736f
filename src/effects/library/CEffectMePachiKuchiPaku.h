// Effect 98: flaps eyes or a mouth from a strip of cells at random intervals, running without end (the frame
// stays 0). Words: 0 kept (20), 1, 2 cell width and height (32, 32), 3 cells (2), 4 source layer, -1 this layer
// (-1), 5 back and forth (0), 6 flags: bit 0 only while a voice plays, with the voice interval; bit 1 keyed (0),
// 7 frames per cell (1), 8 interval (40), 9 interval spread % (80), 10 voice interval (4), 11 voice interval
// spread % (80), 12 chance % of cutting the animation short at its last cell (0); 13 the counter and 14 the
// current interval are its running state.
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectMePachiKuchiPaku : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 98;

  explicit CEffectMePachiKuchiPaku(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

 private:
  // Counter 0 and a fresh interval from the program's random generator.
  static void NextInterval(CLayerRecord& record);
};

}  // namespace tsumugi
