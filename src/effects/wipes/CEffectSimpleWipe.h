// Effect 59: a screen wipe on a layer. FROM is the layer's own picture (or the
// saved screen), TO another layer's picture (or the saved screen); the wipe's
// position runs along the progress curve over the effect's frames and a wipe
// kind draws the whole screen.
//
// Effect area: word 0 frames, 1 kind (negative stored as 0), 2 TO layer (13),
// 3 curve type (0), 4 curve period (0), 5 to-percent (100), 6 from-percent (0),
// 7 nonzero: TO is the saved screen (0), 8 nonzero: FROM is the saved screen (0).
#pragma once

#include <memory>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CWipeKindSet;

class CEffectSimpleWipe : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 59;
  // The length every step is drawn at: pos runs 0..10000 with the default percents.
  static constexpr int32_t kLength = 10000;

  explicit CEffectSimpleWipe(CAllEffect* owner);
  ~CEffectSimpleWipe() override;

  // At least two parameters (frames, kind); the ninth is the last read.
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  // A full redraw follows the last step; the record is left as it is.
  int End(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;

  CWipeKindSet* KindSet() const { return kindSet_.get(); }

 private:
  std::unique_ptr<CWipeKindSet> kindSet_;
};

}  // namespace tsumugi
