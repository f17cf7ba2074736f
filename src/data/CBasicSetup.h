// The base of objects configured from one setup list of their own (the message
// window and the like): the list is loaded once by the owner's constructor and
// freed by the destructor. Readers set their built-in default first and keep it
// when the key is absent.
#pragma once

#include <cstdint>
#include <memory>

#include "data/CNameList.h"

namespace tsumugi {

class CBasicSetup {
 public:
  CBasicSetup() = default;
  virtual ~CBasicSetup();
  CBasicSetup(const CBasicSetup&) = delete;
  CBasicSetup& operator=(const CBasicSetup&) = delete;

  // Frees what the derived object owns; the base owns only the list, which
  // stays until destruction.
  virtual void Release() {}

  // Makes the owned list and appends the setup list name to it; the load's
  // result. A list the game does not have is not read (0): the defaults stand.
  int LoadSetup(const char* name);
  // The key's value read as a decimal number (0 without digits) into *out, 1;
  // 0 with *out untouched when there is no list or no such key.
  int GetSetupInt(int32_t* out, const char* key) const;
  // The key's value text (inside the list) into *out, 1; 0 and *out untouched otherwise.
  int GetSetupString(const char** out, const char* key) const;

  std::unique_ptr<CNameList> setupList;  // owned, or none
};

// 1 when the game has the setup list name (scrambled or plain, loose or in the
// pack), so that a part whose every key has a default can do without it.
bool SetupListPresent(const char* name);

}  // namespace tsumugi
