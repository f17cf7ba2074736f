// A setup list: the key/value text list that holds an owner's tunables
// ("mainControl", "game" and one per screen or interface part), read from
// "init\name.xtx" or, when the game ships them scrambled, "init2\name.fxf".
// Readers set a built-in default first and keep it when the key is absent.
#pragma once

#include <memory>

#include "data/CNameList.h"

namespace tsumugi {

class CSetupList {
 public:
  static constexpr int kSlots = 128;

  CSetupList();
  virtual ~CSetupList();
  // Frees the owned list; the object may load again afterwards. Texts handed
  // out by GetString become invalid.
  virtual void Release();

  CSetupList(const CSetupList&) = delete;
  CSetupList& operator=(const CSetupList&) = delete;

  // Loads the setup list into the owned list (made on the first call; a second
  // call appends to it) and returns the load's result.
  int LoadSetupFile(const char* listName);
  // 1 and *value set to the value read as a decimal number (0 without digits);
  // 0 with *value untouched when no list is loaded or the key is absent.
  int GetInt(int* value, const char* key) const;
  // 1 and *text pointing at the value inside the list (valid while the list
  // lives; never to be freed or written); 0 with *text untouched otherwise.
  int GetString(const char** text, const char* key) const;

 private:
  const char* Find(const char* key) const;
  void FreeList();

  CNameList* list_ = nullptr;  // the list searched
  std::unique_ptr<CNameList> owned_;
};

// Whether an entry named "init2" (file or folder) is in the working folder.
// Probed once per process, at the first setup-list load; it never changes after.
bool SetupFolderInit2Present();
// Forgets the probe, so the next setup-list load looks again (for tests).
void ResetSetupListProbe();

}  // namespace tsumugi
