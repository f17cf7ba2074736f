// Creates the effect object of one number for the manager's table.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAllEffect;
class CCommonEffect;

// A new effect with the manager as owner; null for a number with no effect class.
CCommonEffect* CreateEffect(int32_t number, CAllEffect* owner);

}  // namespace tsumugi
