/*
 * Gives an object its own setup list and reads values from it by key. LoadSetup must succeed in
 * making the list before the getters find anything; until then they return 0.
 */
#include "data/CBasicSetup.h"

#include <new>
#include <string>

#include "base/Text.h"
#include "data/CSetupList.h"
#include "data/FileOpen.h"

namespace tsumugi {

CBasicSetup::~CBasicSetup() = default;

bool SetupListPresent(const char* name) {
  if (!name) return false;
  const std::string scrambled = std::string("init2\\") + name + ".fxf";
  const std::string plain = std::string("init\\") + name + ".xtx";
  UniqueFile a(OpenPackedFile(scrambled.c_str(), "rb"));
  if (a) return true;
  UniqueFile b(OpenPackedFile(plain.c_str(), "rb"));
  return b != nullptr;
}

int CBasicSetup::LoadSetup(const char* name) {
  if (!name || !SetupListPresent(name)) return 0;
  // The list is made once; a second load adds to the same one.
  if (!setupList) setupList.reset(new (std::nothrow) CNameList(CSetupList::kSlots));
  if (!setupList) return 0;
  return setupList->LoadSetupFile(name);
}

int CBasicSetup::GetSetupString(const char** out, const char* key) const {
  if (!setupList || !key || !out) return 0;
  const int slot = setupList->SearchName(key);
  if (slot < 0) return 0;
  // Keys and values lie in neighbouring slots: a key found in slot 4 has its value in slot 5.
  const char* value = setupList->GetName(slot + 1);
  if (!value) return 0;
  *out = value;
  return 1;
}

int CBasicSetup::GetSetupInt(int32_t* out, const char* key) const {
  const char* text = nullptr;
  if (!out || !GetSetupString(&text, key)) return 0;
  *out = SetupTextToInt(text);
  return 1;
}

}  // namespace tsumugi
