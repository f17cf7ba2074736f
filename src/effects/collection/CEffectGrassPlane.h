// Effect 93: a field of grass seen in perspective, drawn row by row. A gentle
// wave runs over it and up to twenty gusts travel through it in depth, each
// bending a band of rows; far rows move less than near ones. The gusts are
// shared by every layer running the effect and are placed anew after a load.
// Parameters: 0 frames (20), 1 top row of the field (screen height / 2), 2 depth
// in picture rows (screen height / 2), 3 far distance (500), 4 near distance
// (100), 5 gust direction: 0 near to far, else far to near, 1 also runs the
// wave backwards (0), 6 strength percent (100), 7 gusts (5), 8 gust strength
// (100), 9 gust speed (50), 10 gust half-width (20), 11 source layer, -1 own.
#pragma once

#include <vector>

#include "effects/CCommonEffect.h"

namespace tsumugi {

class CEffectGrassPlane : public CCommonEffect {
 public:
  static constexpr int32_t kNumber = 93;
  static constexpr int32_t kGusts = 20;

  explicit CEffectGrassPlane(CAllEffect* owner) : CCommonEffect(owner) {}
  int Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) override;
  void Calcu(CLayerRecord& record, int32_t layer) override;
  void Print(CLayerRecord& record, int32_t layer) override;
  int IsPicturePrint(CLayerRecord& record, int32_t layer) override;
  void Restore(CLayerRecord& record, int32_t layer) override;

  // The gust slots: frames still waited, distance per frame, distance, strength, half-width.
  int32_t delay[kGusts] = {};
  int32_t speed[kGusts] = {};
  int32_t position[kGusts] = {};
  int32_t strength[kGusts] = {};
  int32_t halfWidth[kGusts] = {};
  // The perspective: distance of row i is near * k / max(0.1, k - rows + i).
  double k = 1;
  double nearDistance = 100;
  double farDistance = 500;
  double rows = 1;

 private:
  // A fresh gust in slot i at the start edge of its travel.
  void NewGust(const int32_t* p, int32_t i);
  double Distance(int32_t row) const;
  double RowAt(double distance) const;
  // The row shifts before rounding, one per screen row; made on first use.
  std::vector<double> table_;
};

}  // namespace tsumugi
