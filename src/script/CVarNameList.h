// The variable-name index: token i of the variable-name list "spt\var2.fxf" is
// the name of variable i. The game finds the numbers of the variables its
// settings name through it.
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;

class CVarNameList {
 public:
  // Keeps the list (not owned) and the number of tokens it holds now; later
  // tokens are not searched.
  void Init(const CNameList* list);
  // The first variable number below the kept count whose token is not empty and
  // equals name exactly (letter case counts). Otherwise a message box with the
  // name as its text and the caption "var not found", and -1.
  int32_t Find(const char* name) const;
  // The same search without the message box, for names a game may leave out.
  int32_t Search(const char* name) const;

  const CNameList* List() const { return list_; }
  int32_t Count() const { return count_; }

 private:
  const CNameList* list_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace tsumugi
