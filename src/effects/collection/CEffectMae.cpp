/*
 * A do-nothing effect whose two overrides ignore their arguments and return constants.
 */
#include "effects/collection/CEffectMae.h"

namespace tsumugi {

int CEffectMae::Start(CLayerRecord&, int32_t, const int32_t*, int32_t) { return 1; }
int CEffectMae::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

}  // namespace tsumugi
