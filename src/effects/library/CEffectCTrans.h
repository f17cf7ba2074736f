// Effect 9: curved translucency with an optional moving clip rectangle and colour add. Words: 0 frames
// (20), 1 to % (50), 2 from % (100), 3 curve type (0), 4 period (0), 5 clip on (0), 6-9 clip x, y, w, h at the
// end (the whole screen), 10-13 at the start (words 6-9), 14 colour add on (0), 15-17 red, green, blue add at the
// end (0, word 15, word 16), 18-20 at the start (words 15-17), 21 colour curve type (0), 22 colour period (0).
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectCTrans : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 9;

  explicit CEffectCTrans(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
