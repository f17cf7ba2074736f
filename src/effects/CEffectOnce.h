// Effect 75: lets the manager put the layer picture on the first frame drawn
// after a start and during a window of frames, and not otherwise. Words: 0
// frames (20), 1 first shown frame (0), 2 number of shown frames (1); up to 16.
// A table of one flag per layer says whether the layer has drawn since it was
// (re)started; a restore starts the effect over.
#pragma once

#include <memory>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectOnce : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 75;

  explicit CEffectOnce(CAllEffect* owner);

  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

 private:
  int32_t& Flag(int32_t layer);
  std::unique_ptr<int32_t[]> drawn_;
};

}  // namespace tsumugi
