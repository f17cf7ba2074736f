#include "effects/library/CEffectShake.h"

#include "effects/library/LayerEffectSupport.h"

namespace tsumugi {

using namespace layerfx;

int CEffectShake::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  w[0] = Param(count, params, 0, 20);
  w[1] = Param(count, params, 1, 0);
  w[2] = Param(count, params, 2, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectShake::End(CLayerRecord& record, int32_t) {
  if (record.area[2] != 0) {
    record.frame = 0;
    return 1;
  }
  record.effect = 0;
  if (record.picture == -1) record.active = 0;
  return 1;
}

void CEffectShake::Calcu(CLayerRecord& record, int32_t) {
  // Only a positive total wraps: taking away nothing or a negative total
  // would leave the frame where it is or run it away.
  if (record.area[2] == 0 && record.total > 0 && record.frame >= record.total) record.frame -= record.total;
}

void CEffectShake::Print(CLayerRecord& record, int32_t) {
  if (record.frame >= record.total) return;
  static constexpr int32_t kOffsets[4] = {-16, -12, 16, 12};
  const int32_t d = kOffsets[(int64_t{record.total} - record.frame) % 4];
  // A positive offset moves the picture left (or up).
  if (record.area[1] == 0) {
    ShiftScreen(-d, 0);
  } else {
    ShiftScreen(0, -d);
  }
}

}  // namespace tsumugi
