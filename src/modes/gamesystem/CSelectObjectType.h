// One object set of the object selection screen: the setup list
// "selectobjecttype%d" of its type, read the first time that type is shown and
// kept while the screen lives, since the screen's button groups read their
// members' set-ups ("object%d", "add%d") from it. It gives the number of
// objects and of add items (small items the script attaches to objects), the
// set's background and add-item offset, whether an object needs an add item
// to be chosen, and the variables the screen resolves for each object and add
// item.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tsumugi {

class CNameList;

class CSelectObjectType {
 public:
  // The most objects or add items of one set: the members a button group numbers.
  static constexpr int32_t kMostMembers = 128;

  CSelectObjectType();
  ~CSelectObjectType();
  CSelectObjectType(const CSelectObjectType&) = delete;
  CSelectObjectType& operator=(const CSelectObjectType&) = delete;

  // Reads "selectobjecttype<type>"; a missing list gives a set with no objects
  // and no add items. The variables stay -1 until the screen resolves them.
  void Init(int32_t type);
  void Release();

  // The key's text in the set's list, or null.
  const char* Text(const char* key) const;

  std::unique_ptr<CNameList> list;
  int32_t objectNumber = 0;
  int32_t addObjectNumber = 0;
  const char* backgroundName = nullptr;  // inside the list; null: the screen's own
  int32_t addPrintX = 0;
  int32_t addPrintY = 0;
  int32_t addOnlyFlag = 0;
  std::vector<int32_t> appearVar;    // per object, -1 none
  std::vector<int32_t> selectOkVar;  // per object, -1 none
  std::vector<int32_t> addVar;       // per add item, -1 none
  struct SOffset {
    int32_t x = 0, y = 0;
  };
  std::vector<SOffset> addOffset;  // per object, the extra offset of its add item
};

}  // namespace tsumugi
