/*
 * Looks up a key's value in a setup list and returns it as a number or text, or the caller's
 * default.
 */
#include "ui/SetupRead.h"

#include "base/Text.h"
#include "data/CNameList.h"

namespace tsumugi {
namespace {

const char* FindValue(const CNameList* list, const std::string& key) {
  if (!list) return nullptr;
  int i = list->SearchName(key.c_str());
  // The value is the entry right after its key: a key at 4 has its value at 5.
  return i < 0 ? nullptr : list->GetName(i + 1);
}

}  // namespace

int32_t ReadSetupInt(const CNameList* list, const std::string& key, int32_t def) {
  const char* value = FindValue(list, key);
  return value ? SetupTextToInt(value) : def;
}

const char* ReadSetupText(const CNameList* list, const std::string& key, const char* def) {
  const char* value = FindValue(list, key);
  return value ? value : def;
}

}  // namespace tsumugi
