// Effect 122: the background zoom seen through a cut (a moving line or band) with a glowing edge.
#pragma once

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectClipZoomIn : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 122;

  explicit CEffectClipZoomIn(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;
};

}  // namespace tsumugi
