/*
 * Holds a layer for its frame count while asking for no picture and reporting no movement to the
 * manager.
 */
#include "effects/CEffectBuffer.h"

namespace tsumugi {

int CEffectBuffer::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  StartRecord(record, kNumber, Param(count, params, 0, 20));
  return 1;
}

int CEffectBuffer::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }
int CEffectBuffer::IsMoving(CLayerRecord&, int32_t) { return 0; }

}  // namespace tsumugi
