/*
 * Holds the shape's shared pointer, null until something assigns it.
 */
#include "graphics/fills/CTransGradationBoxV.h"

namespace tsumugi {

CTransGradationBoxV* TheTransGradationBoxV = nullptr;

}  // namespace tsumugi
