/*
 * Answers key lookups in a text list where the name right after a key is its value. LoadSetupFile
 * creates the list when needed and makes it searchable; GetInt and GetString both go through Find,
 * whose null result makes them return 0 and leave the caller's default alone.
 */
#include "data/CSetupList.h"

#include <new>

#include "base/Text.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

enum class EInit2Probe { kNotProbed, kAbsent, kPresent };
EInit2Probe g_init2 = EInit2Probe::kNotProbed;

}  // namespace

bool SetupFolderInit2Present() {
  if (g_init2 == EInit2Probe::kNotProbed) {
    g_init2 = GamePathExists("init2") ? EInit2Probe::kPresent : EInit2Probe::kAbsent;
  }
  return g_init2 == EInit2Probe::kPresent;
}

void ResetSetupListProbe() { g_init2 = EInit2Probe::kNotProbed; }

CSetupList::CSetupList() = default;

CSetupList::~CSetupList() { FreeList(); }

void CSetupList::Release() { FreeList(); }

void CSetupList::FreeList() {
  list_ = nullptr;
  owned_.reset();
}

int CSetupList::LoadSetupFile(const char* listName) {
  if (!owned_) {
    owned_.reset(new (std::nothrow) CNameList(kSlots));
    if (!owned_) return 0;
  }
  int result = owned_->LoadSetupFile(listName);
  // Set whatever the load returned, so lookups after a failed load search the list as it then
  // stands.
  list_ = owned_.get();
  return result;
}

const char* CSetupList::Find(const char* key) const {
  if (!list_) return nullptr;
  int i = list_->SearchName(key);
  // A key found at index 4 has its value at index 5.
  return i < 0 ? nullptr : list_->GetName(i + 1);
}

int CSetupList::GetInt(int* value, const char* key) const {
  const char* text = Find(key);
  if (!text || !value) return 0;
  *value = SetupTextToInt(text);
  return 1;
}

int CSetupList::GetString(const char** text, const char* key) const {
  const char* found = Find(key);
  if (!found || !text) return 0;
  *text = found;
  return 1;
}

}  // namespace tsumugi
