#include "effects/CEffectNop.h"

namespace tsumugi {

int CEffectNop::Start(CLayerRecord& record, int32_t, const int32_t*, int32_t) {
  StartRecord(record, kNumber, 99999);
  return 1;
}

int CEffectNop::IsMoving(CLayerRecord&, int32_t) { return 0; }

// The picture put is all it draws.
int CEffectNop::DrawsClipped(CLayerRecord&, int32_t) { return 1; }

}  // namespace tsumugi
