// Effect 51: a lens flare of up to 20 additive discs and rings strung along the
// line from the sun through an axis point and beyond; both points glide from
// their start to their end over the layer's total frames and each element
// blinks off for a frame now and then. The element table and the span buffer
// belong to the shared object.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectTaiyo : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 51;
  static constexpr int32_t kMaxElements = 20;

  explicit CEffectTaiyo(CAllEffect* owner);
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  int End(CLayerRecord& record, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // The frame counter held at the total (also the sand noise's logic step).
  static void ClampFrame(CLayerRecord& record);

  // Element slots.
  int32_t position[kMaxElements] = {};  // percent of the sun-to-axis vector
  int32_t radius[kMaxElements] = {};
  int32_t innerRadius[kMaxElements] = {};
  int32_t red[kMaxElements] = {};
  int32_t green[kMaxElements] = {};
  int32_t blue[kMaxElements] = {};
  int32_t blink[kMaxElements] = {};
  int32_t ring[kMaxElements] = {};

 private:
  struct SSpans {
    int32_t start1, length1, start2, length2;  // screen x and pixel count of each span
  };
  void Build(CLayerRecord& record);
  void Shape(int64_t cx, int64_t cy, int32_t i);

  std::vector<SSpans> spans_;  // one per screen row
};

}  // namespace tsumugi
