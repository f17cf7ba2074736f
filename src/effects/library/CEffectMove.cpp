/*
 * Times a layer's move; IsMoving answers 1 until the frames are used up.
 */
#include "effects/library/CEffectMove.h"

namespace tsumugi {

int CEffectMove::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  record.area[0] = Param(count, params, 0, 20);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

// Puts source and destination on their end values, so a move ended early still arrives.
int CEffectMove::End(CLayerRecord& record, int32_t) {
  record.effect = 0;
  record.currentSource = record.endSource;
  record.currentDest = record.endDest;
  return 1;
}

int CEffectMove::IsMoving(CLayerRecord& record, int32_t) { return record.frame < record.total ? 1 : 0; }

}  // namespace tsumugi
