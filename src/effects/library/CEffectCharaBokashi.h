// Effect 125: a mask-weighted box blur of a character that softens its outline, laid over the screen by its blurred
// mask.
#pragma once

#include <vector>

#include "effects/library/CSelfDrawnEffect.h"

namespace tsumugi {

class CEffectCharaBokashi : public CSelfDrawnEffect {
 public:
  static constexpr int32_t kNumber = 125;

  explicit CEffectCharaBokashi(CAllEffect* owner) : CSelfDrawnEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;

 private:
  std::vector<uint32_t> sums_;
};

}  // namespace tsumugi
