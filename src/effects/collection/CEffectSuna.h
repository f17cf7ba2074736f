// Effect 29: a rectangle of the screen filled with flickering grey noise in
// 2 x 2 pixel blocks, opaque or blended by an opacity curve; half of the noise
// changes every frame. The noise table and its phase belong to the shared
// object, so every layer running the effect shows one noise field.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSuna : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 29;

  // Sizes the noise table for the current screen: one entry per 8 x 2 strip.
  explicit CEffectSuna(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  std::vector<int32_t> noise;
  int32_t phase = 0;

 private:
  void Limit(CLayerRecord& record) const;
  void Fill();

  int32_t width_ = 0;   // screen size the table was made for
  int32_t height_ = 0;
};

}  // namespace tsumugi
