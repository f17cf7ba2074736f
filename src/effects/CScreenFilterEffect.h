// The base of the effects that filter the whole screen buffer in place as the
// manager reaches their layer (after the layers below and the layer's own
// picture): what they draw is fixed by their values at the frame, the
// picture put first and the screen under them. A layer whose values and
// picture stand still, over a screen that stands still under it, draws what
// it drew before.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"
#include "effects/library/CLayerDrawMemo.h"

namespace tsumugi {

class CScreenFilterEffect : public CCommonEffect {
 public:
  explicit CScreenFilterEffect(CAllEffect* owner) : CCommonEffect(owner) {}
  int DrawsAsBefore(CLayerRecord& record, int32_t layer) override;

 protected:
  // The values that fix the filter at the record's frame, appended to
  // values; false when the filter can change at any frame (a curve that draws
  // a random factor: it is then not asked, so that no random number is drawn).
  virtual bool FilterValues(const CLayerRecord& record, std::vector<int64_t>* values) = 0;
  // Called by Print before it filters.
  void NoteDrawn(const CLayerRecord& record, int32_t layer);
  // Called by Start: what the layer drew before says nothing of the new run.
  void ForgetDrawn(int32_t layer) { drawn_.Forget(layer); }

 private:
  bool Key(const CLayerRecord& record, int32_t layer, std::vector<int64_t>* key);
  CLayerDrawMemo drawn_;
};

}  // namespace tsumugi
