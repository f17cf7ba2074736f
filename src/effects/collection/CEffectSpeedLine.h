// Effect 85: horizontal speed lines of one colour race across a rectangle of
// the screen over the layer's picture. Each line is a solid run that fades out
// over 64 pixels at its right end; a line that leaves the rectangle comes back
// at its far side with new random values. The 100 lines live in the shared
// object, the parameters in the layer record.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectSpeedLine : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 85;
  static constexpr int32_t kParamCount = 12;
  static constexpr int32_t kLineCount = 100;

  struct SLine {
    int32_t x = 0;      // left end, screen column
    int32_t y = 0;      // top row
    int32_t speed = 0;  // columns per frame
    int32_t length = 0;
    int32_t thick = 0;  // 1: three rows, 0: the middle row only
  };

  explicit CEffectSpeedLine(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // Gives line i new values: spread over the area (initial) or just outside it.
  void SpawnLine(const CLayerRecord& record, int32_t index, bool initial);

  const std::vector<SLine>& Lines() const { return lines_; }

 private:
  void MakeLineTable();
  std::vector<SLine> lines_;
};

}  // namespace tsumugi
