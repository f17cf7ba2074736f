// Effect 82: a sky seen from below. The layer's picture is repeated endlessly
// as a plane in perspective across the top rows of the screen, at its own scale
// at the top row and compressed toward a horizon at the band's bottom, and
// scrolled once for every frame in which the counter moved; a tint may grow
// toward the horizon. The scroll is shared by every layer running the effect.
// Parameters: 0 frames (9999), 1 band rows (200), 2 and 3 scroll x and y per
// step in 1/100 texture pixel (0, 50), 4 eye height (200), 5 near distance at
// the top row (100), 6 far distance at the horizon (500), 7 texture scale
// percent (100), 8 through the mask (0), 9 tint on (0), 10-12 red, green and
// blue tint at the horizon, positive adds, negative takes away (0, word 10,
// word 11), 13 first row of the tint ramp (0).
#pragma once

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectCloud : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 82;

  explicit CEffectCloud(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

  // Scroll position in 1/100 texture pixel, inside one texture width and height.
  int32_t scrollX = 0;
  int32_t scrollY = 0;
};

}  // namespace tsumugi
