// Reading an interface part's settings from a setup list that the part does not
// own: each reader keeps the given default when there is no list or no key.
#pragma once

#include <cstdint>
#include <string>

namespace tsumugi {

class CNameList;

// The key's value read as a decimal number (0 without digits), else def.
int32_t ReadSetupInt(const CNameList* list, const std::string& key, int32_t def);
// The key's value text (inside the list, valid while it lives), else def.
const char* ReadSetupText(const CNameList* list, const std::string& key, const char* def);

}  // namespace tsumugi
