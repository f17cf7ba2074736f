/*
 * Resolves variable names to their numbers by scanning a borrowed name list in order; Find is
 * Search plus the error report.
 */
#include "script/CVarNameList.h"

#include <cstring>

#include "base/ErrorReport.h"
#include "data/CNameList.h"

namespace tsumugi {

void CVarNameList::Init(const CNameList* list) {
  // A null list is accepted: the count becomes 0 and Search returns -1.
  list_ = list;
  count_ = list ? list->Count() : 0;
}

int32_t CVarNameList::Search(const char* name) const {
  if (!name || !list_) return -1;
  for (int32_t i = 0; i < count_; ++i) {
    const char* token = list_->GetName(i);
    if (token && token[0] != '\0' && std::strcmp(token, name) == 0) return i;
  }
  return -1;
}

int32_t CVarNameList::Find(const char* name) const {
  const int32_t n = Search(name);
  if (n < 0) ReportError(name ? name : "", "var not found");
  return n;
}

}  // namespace tsumugi
