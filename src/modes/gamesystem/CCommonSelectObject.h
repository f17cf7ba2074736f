// Mode 41, "selectobject" (setup list "SelectObject"): the story shows a set of
// objects as picture buttons and the player clicks one. The set is the one of
// the type the variable "objectTypeVarName" holds (1 .. "selectObjectMax",
// anything else counts as 1), laid out by its own list "selectobjecttype%d".
// Script variables decide which objects show and may be chosen; small add
// items attach to objects by their variables and are clicked in their object's
// place. Hovering can report the object into a variable, restart the back
// script and load pictures into tagged story layers. A choice writes the
// object (from 1) and its attached add item and lets the script go on; the
// in-game buttons, the backlog and the shortcut keys leave without a result.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "modes/gamesystem/CAutoPictureLayers.h"
#include "modes/gamesystem/CGameSystemScreen.h"

namespace tsumugi {

class CCommonButtonGroup;
class CPicture;
class CSelectObjectType;

class CCommonSelectObject : public CGameSystemScreen {
 public:
  static constexpr int32_t kModeNumber = 41;

  explicit CCommonSelectObject(CGameCallBack* game);
  ~CCommonSelectObject() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  // With an argument: the object type variable := the first one.
  void UserCommand(int32_t argc, const int32_t* argv) override;
  void ReturnResult() override;
  void ExitDone() override;
  void End() override;
  virtual void SpareOperationA();
  virtual void SpareOperationB();

  // What a test or a tool looks at.
  int32_t Type() const { return builtType_; }
  const CSelectObjectType* Set() const { return set_; }
  int32_t Hovered() const { return hovered_; }
  int32_t Attached(int32_t object) const;
  bool Choosable(int32_t object) const;
  CCommonButtonGroup* Objects() const { return objects_.get(); }
  CCommonButtonGroup* Adds() const { return adds_.get(); }
  int32_t KeyCursor() const { return currentItem_; }

 private:
  // The set of type t, read and its variables resolved on first use.
  CSelectObjectType* SetOf(int32_t t);
  // The first object (choosable ones only unless "autoPicCannotOk") whose
  // button holds (x, y); -1 for none.
  int32_t HitObject(int32_t x, int32_t y) const;
  // At least n pictures in the pool, grown 64 at a time.
  static void GrowPool(std::vector<std::unique_ptr<CPicture>>* pool, int32_t n);

  int32_t selectObjectMax_ = 256;
  int32_t typeVar_ = -1;
  int32_t onButtonVar_ = -1;
  int32_t resultVar_ = -1;
  int32_t resultAddVar_ = -1;
  int32_t backLogOk_ = 0;
  int32_t addPrintX_ = 0;
  int32_t addPrintY_ = 0;
  int32_t restartOnHover_ = 0;
  const char* backgroundName_ = nullptr;
  CAutoPictureLayers autoPictures_;

  std::map<int32_t, std::unique_ptr<CSelectObjectType>> sets_;
  CSelectObjectType* set_ = nullptr;  // the set of the built groups
  int32_t builtType_ = -1;
  std::unique_ptr<CCommonButtonGroup> objects_;
  std::unique_ptr<CCommonButtonGroup> adds_;
  std::vector<std::unique_ptr<CPicture>> objectPool_;
  std::vector<std::unique_ptr<CPicture>> addPool_;
  std::vector<uint8_t> choosable_;
  std::vector<int32_t> attached_;  // per object, its add item from 1, 0 none
  int32_t hovered_ = -1;
  int32_t chosen_ = -1;
  int32_t choiceMade_ = 0;
  int32_t inputCountdown_ = 0;
  int32_t left_ = 0;  // an object was chosen: no more input until the next entry
};

}  // namespace tsumugi
