/*
 * Defines the bundle's destructor, which leaves mouse and keys alone.
 */
#include "ui/CInputStatus.h"

namespace tsumugi {

CInputStatus::~CInputStatus() = default;

}  // namespace tsumugi
