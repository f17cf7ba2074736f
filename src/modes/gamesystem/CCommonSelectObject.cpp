/*
 * Shows a set of picture buttons picked by a script variable and hands the decided one back to the
 * script. Init reads the variables once per entry and fixes what shows, what may be chosen and
 * which add item sits on which object; Calcu and Print then work from that snapshot. Calcu records
 * a decision in chosen_ and choiceMade_ and leaves, and ReturnResult turns the two into the result
 * variables. Sets stay in memory per type once read, while the two button groups exist for one
 * type at a time and borrow their pictures from the pools.
 */
#include "modes/gamesystem/CCommonSelectObject.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/CSelectObjectType.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kBackLogMode = 7;
constexpr int32_t kPoolStep = 64;

// The object's or add item's variable from the set's list ("%d" from 1).
int32_t SetVar(CGameCallBack* game, const CSelectObjectType& set, const char* format, int32_t n) {
  // The list counts from 1 and the arrays from 0, so callers pass i + 1: array entry 0 belongs to
  // "objectAppearVarName1".
  char key[48];
  std::snprintf(key, sizeof key, format, n);
  return ScriptVarNumber(game, set.Text(key));
}

}  // namespace

// Variable names are turned into numbers here, once, so that Init, Calcu and Print only handle
// numbers. Where those methods test such a number, a negative one means that there is no variable.
CCommonSelectObject::CCommonSelectObject(CGameCallBack* game) : CGameSystemScreen(game) {
  modeNumber_ = kModeNumber;
  // The objects are drawn again each frame over what lay under them; the desk
  // is drawn over whole frames only.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "SelectObject", 256);
  ReadBackScriptSetup();
  ReadKeyMoveSetup();
  GetSetupInt(&selectObjectMax_, "selectObjectMax");
  typeVar_ = ScriptVarNumber(game_, SetupTextOr(this, "objectTypeVarName", nullptr));
  onButtonVar_ = ScriptVarNumber(game_, SetupTextOr(this, "onButtonVarName", nullptr));
  ReadMustAllPrintFlag();
  GetSetupInt(&backLogOk_, "backLogOk");
  if (backLogOk_ && game_) game_->SetBackLogModeFlag(kModeNumber, 1);
  GetSetupInt(&addPrintX_, "addPrintX");
  GetSetupInt(&addPrintY_, "addPrintY");
  resultVar_ = ScriptVarNumber(
      game_, SetupTextOr(this, "resultVarName", FixedText(EFixedText::kObjectResultVarName).c_str()));
  resultAddVar_ = ScriptVarNumber(
      game_, SetupTextOr(this, "resultAddVarName", FixedText(EFixedText::kObjectAddResultVarName).c_str()));
  GetSetupInt(&restartOnHover_, "onButtonChangeToRestartBackScript");
  backgroundName_ = SetupTextOr(this, "filenameBG", "idou_bg");
  autoPictures_.Read(this);
  ReadScreenTailSetup();
}

// End may have run before; its null tests and the emptied containers make a second pass do
// nothing.
CCommonSelectObject::~CCommonSelectObject() { CCommonSelectObject::End(); }

// The buttons hold plain pointers into the picture pools, so the groups go before the pools. set_
// points into sets_ and must not outlive it. With builtType_ at -1 a later Init builds the groups
// again.
void CCommonSelectObject::End() {
  for (auto* group : {&objects_, &adds_}) {
    if (*group) (*group)->Release();
    group->reset();
  }
  set_ = nullptr;
  builtType_ = -1;
  sets_.clear();
  objectPool_.clear();
  addPool_.clear();
}

void CCommonSelectObject::SpareOperationA() {}
void CCommonSelectObject::SpareOperationB() {}

// Only the variable changes. The groups on screen stay as they are until the next Init reads the
// type.
void CCommonSelectObject::UserCommand(int32_t argc, const int32_t* argv) {
  if (argc >= 1 && argv) WriteScriptVar(game_, typeVar_, argv[0]);
}

// An object out of range gives 0, the same as one without an add item, so ReturnResult needs no
// test of its own.
int32_t CCommonSelectObject::Attached(int32_t object) const {
  return object >= 0 && object < static_cast<int32_t>(attached_.size()) ? attached_[static_cast<size_t>(object)] : 0;
}

bool CCommonSelectObject::Choosable(int32_t object) const {
  return object >= 0 && object < static_cast<int32_t>(choosable_.size()) && choosable_[static_cast<size_t>(object)];
}

// Growing may move the vector's storage but not the pictures, so pointers already given to buttons
// stay valid.
void CCommonSelectObject::GrowPool(std::vector<std::unique_ptr<CPicture>>* pool, int32_t n) {
  if (static_cast<int32_t>(pool->size()) >= n) return;
  // Adds the larger of 64 and the shortfall: an empty pool asked for 10 gets 64, and a pool of 64
  // asked for 200 gets 136 more.
  const size_t size = pool->size() + static_cast<size_t>(std::max(kPoolStep, n - static_cast<int32_t>(pool->size())));
  while (pool->size() < size) pool->push_back(std::make_unique<CPicture>());
}

CSelectObjectType* CCommonSelectObject::SetOf(int32_t t) {
  // The lookup creates an empty entry for a new type, which the lines below fill. The set lives
  // behind a unique_ptr, so its address holds for set_ while further types are added.
  std::unique_ptr<CSelectObjectType>& entry = sets_[t];
  if (entry) return entry.get();
  entry = std::make_unique<CSelectObjectType>();
  CSelectObjectType& set = *entry;
  set.Init(t);
  for (int32_t i = 0; i < set.objectNumber; ++i) {
    set.appearVar[static_cast<size_t>(i)] = SetVar(game_, set, "objectAppearVarName%d", i + 1);
    set.selectOkVar[static_cast<size_t>(i)] = SetVar(game_, set, "objectSelectOkVarName%d", i + 1);
  }
  for (int32_t i = 0; i < set.addObjectNumber; ++i) {
    set.addVar[static_cast<size_t>(i)] = SetVar(game_, set, "addVarName%d", i + 1);
  }
  return entry.get();
}

int CCommonSelectObject::Init() {
  if (!game_) return 0;
  left_ = 0;
  // The set of the type the variable holds, its groups built for it.
  int32_t t = ReadScriptVar(game_, typeVar_);
  // Checked before SetOf, so no set is read for a bad number: with a limit of 256, both 0 and 257
  // become 1.
  if (t < 1 || t > selectObjectMax_) t = 1;
  CSelectObjectType* set = SetOf(t);
  // For an unchanged type the groups are kept and only the states below are read again. For
  // another type the old groups must go first, because the new buttons take the same pool
  // pictures.
  if (t != builtType_ || !objects_) {
    for (auto* group : {&objects_, &adds_}) {
      if (*group) (*group)->Release();
      group->reset();
    }
    GrowPool(&objectPool_, set->objectNumber);
    objects_ = std::make_unique<CCommonButtonGroup>(set->list.get(), set->objectNumber, nullptr, "object");
    for (int32_t i = 0; i < set->objectNumber; ++i) {
      if (CCommonButton* b = objects_->Button(i)) b->picture = objectPool_[static_cast<size_t>(i)].get();
    }
    // Without add items adds_ stays null, which is why later uses test it.
    if (set->addObjectNumber > 0) {
      GrowPool(&addPool_, set->addObjectNumber);
      adds_ = std::make_unique<CCommonButtonGroup>(set->list.get(), set->addObjectNumber, nullptr, "add");
      for (int32_t i = 0; i < set->addObjectNumber; ++i) {
        if (CCommonButton* b = adds_->Button(i)) b->picture = addPool_[static_cast<size_t>(i)].get();
      }
    }
    builtType_ = t;
  }
  set_ = set;
  const int32_t count = set->objectNumber;
  // The add items on their objects; a later one on the same object wins.
  attached_.assign(static_cast<size_t>(count), 0);
  for (int32_t i = 0; i < set->addObjectNumber; ++i) {
    CCommonButton* add = adds_ ? adds_->Button(i) : nullptr;
    if (!add) continue;
    // The variable names the object from 1: if it holds 3 for the second add item, attached_[2]
    // becomes 2 and the item moves to the third object. With 0 or a number above count the item is
    // hidden.
    const int32_t v = ReadScriptVar(game_, set->addVar[static_cast<size_t>(i)]);
    const CCommonButton* object = v >= 1 && v <= count ? objects_->Button(v - 1) : nullptr;
    if (!object) {
      add->exists = 0;
      continue;
    }
    attached_[static_cast<size_t>(v - 1)] = i + 1;
    // Indexed by object, not by add item: this shift depends on where the item lands and is added
    // to the screen's and the set's own shifts.
    const CSelectObjectType::SOffset& extra = set->addOffset[static_cast<size_t>(v - 1)];
    add->exists = 1;
    add->printX = object->printX + addPrintX_ + set->addPrintX + extra.x;
    add->printY = object->printY + addPrintY_ + set->addPrintY + extra.y;
    const int32_t appearVar = set->appearVar[static_cast<size_t>(v - 1)];
    add->SetEnabled(appearVar < 0 || ReadScriptVar(game_, appearVar) != 0 ? 1 : 0);
  }
  // The objects shown and choosable by their variables.
  choosable_.assign(static_cast<size_t>(count), 0);
  for (int32_t i = 0; i < count; ++i) {
    CCommonButton* b = objects_->Button(i);
    if (!b) continue;
    const int32_t appearVar = set->appearVar[static_cast<size_t>(i)];
    const int32_t okVar = set->selectOkVar[static_cast<size_t>(i)];
    // No variable counts as yes, both for showing and for choosing. A hidden object is not
    // choosable, whatever its second variable holds.
    const bool shown = appearVar < 0 || ReadScriptVar(game_, appearVar) != 0;
    bool choosable = shown && (okVar < 0 || ReadScriptVar(game_, okVar) != 0);
    // Relies on attached_ being complete, so the add items have to be placed before this loop.
    if (set->addOnlyFlag && attached_[static_cast<size_t>(i)] == 0) choosable = false;
    choosable_[static_cast<size_t>(i)] = choosable ? 1 : 0;
    b->exists = shown ? 1 : 0;
    b->SetEnabled(choosable ? 1 : 0);
  }
  // Input waits; the auto pictures start from none.
  inputCountdown_ = 3;
  hovered_ = -1;
  if (autoPictures_.on) {
    // These flags are taken back in ExitDone. Number 0 means no object, both for Load and in the
    // hover variable; objects count from 1.
    autoPictures_.SetFlags(game_, 1);
    autoPictures_.Forget();
    WriteScriptVar(game_, onButtonVar_, 0);
    autoPictures_.Load(game_, 0, false);
  } else {
    WriteScriptVar(game_, onButtonVar_, 0);
  }
  // The background of the set, else the screen's.
  if (!backScriptFlag_ && screenPicture_) {
    LoadNamedPicture(screenPicture_, "sys\\", set->backgroundName ? set->backgroundName : backgroundName_);
  }
  // The buttons' pictures and states.
  game_->InitGameButtons();
  for (CCommonButtonGroup* group : {objects_.get(), adds_.get()}) {
    if (!group) continue;
    for (int32_t i = 0; i < group->Count(); ++i) {
      CCommonButton* b = group->Button(i);
      // Hidden members get no sheet loaded. The positions, exists and enabled states set above are
      // in place before the group's Init runs.
      if (b && b->exists) ReloadButtonSheet(b);
    }
    group->Init();
  }
  chosen_ = -1;
  // The key cursor one before the first choosable object.
  int32_t first = 0;
  while (first < count && !choosable_[static_cast<size_t>(first)]) ++first;
  currentItem_ = count > 0 ? (first % count + count - 1) % count : 0;
  return 0;
}

// Where buttons overlap, the lowest number wins.
int32_t CCommonSelectObject::HitObject(int32_t x, int32_t y) const {
  if (!objects_) return -1;
  for (int32_t i = 0; i < objects_->Count(); ++i) {
    const CCommonButton* b = objects_->Button(i);
    if (!b || !b->exists || !(autoPictures_.cannotOk || Choosable(i))) continue;
    if (b->HitTest(x, y)) return i;
  }
  return -1;
}

int CCommonSelectObject::Calcu() {
  // After a choice the screen only waits for the script to move on.
  if (!game_ || left_ || !objects_) return -1;
  // The in-game buttons.
  const int32_t bar = StepGameButtons();
  // Any other answer ends the step, so one click cannot work an in-game button and choose an
  // object as well.
  if (bar != kBarIdle) return bar;
  // The objects, not in the first frames.
  ButtonResult r = kButtonNothing;
  if (inputCountdown_ > 0) {
    --inputCountdown_;
  } else {
    r = objects_->CalcuIfEnabled(input_);
  }
  // The hovered object.
  if ((autoPictures_.on || onButtonVar_ >= 0) && mouse_) {
    const int32_t hover = HitObject(mouse_->x, mouse_->y);
    // Only a change of the object pointed at restarts the script, and the variable is written
    // first so that the restarted script reads the new number. Moving off the objects is a change
    // too and writes 0.
    if (restartOnHover_ && hover != hovered_ && onButtonVar_ >= 0) {
      WriteScriptVar(game_, onButtonVar_, hover + 1);
      game_->RestartBackScript();
    }
    hovered_ = hover;
  }
  // An object decided.
  const int32_t item = DecodeButtonResult(r);
  if (item >= 0 && item < objects_->Count()) {
    chosen_ = item;
    // choiceMade_ allows ReturnResult to write, and left_ blocks further steps until Init clears
    // it.
    choiceMade_ = left_ = 1;
    return ExitToMode(-1);
  }
  // An add item decided chooses the object it sits on.
  if (inputCountdown_ > 0) {
    --inputCountdown_;
  } else if (adds_) {
    const int32_t add = DecodeButtonResult(adds_->CalcuIfEnabled(input_));
    if (add >= 0) {
      // attached_ is searched from item to object. Its numbers start at 1, so the item with index
      // 1 looks for a 2.
      for (int32_t i = 0; i < static_cast<int32_t>(attached_.size()); ++i) {
        if (attached_[static_cast<size_t>(i)] != add + 1) continue;
        chosen_ = i;
        choiceMade_ = left_ = 1;
        return ExitToMode(-1);
      }
    }
  }
  // The wheel turned up opens the backlog.
  if (backLogOk_ && mouse_ && mouse_->wheel > 0 && !game_->IsBackLogLocked()) return OpenSystem(kBackLogMode);
  // Shortcut keys.
  const int32_t mode = game_->CheckShortcutKeys(kModeNumber);
  if (mode != -1) {
    // Without this flag ReturnResult neither writes a result nor sets the script running.
    choiceMade_ = 0;
    return ExitToMode(mode);
  }
  return -1;
}

int CCommonSelectObject::Print() {
  // Written at each drawing, so the variable also follows the pointer when hovering does not
  // restart the back script.
  WriteScriptVar(game_, onButtonVar_, hovered_ + 1);
  // Pictures loaded for the object pointed at change the scene: a whole frame.
  if (autoPictures_.on && autoPictures_.Load(game_, hovered_ + 1, true)) DirtyRectList.fullRedraw = 1;
  // On a whole frame the copies under the buttons are taken after the under parts and before the
  // buttons. Taken later, they would contain the buttons themselves. On a standing frame only the
  // buttons are drawn.
  const bool standing = StandingFrame();
  if (!standing) {
    PrintUnderParts();
    KeepUnder(objects_.get());
    KeepUnder(adds_.get());
  }
  if (objects_) objects_->Print();
  if (adds_) adds_->Print();
  if (!standing) PrintOverParts();
  if (game_) game_->RequestOptionButton();
  return -1;
}

int CCommonSelectObject::PrintAll() {
  RequestFullRedraw();
  return Print();
}

void CCommonSelectObject::ExitDone() {
  if (autoPictures_.on) autoPictures_.SetFlags(game_, 0);
}

void CCommonSelectObject::ReturnResult() {
  if (!choiceMade_ || !game_) return;
  // Cleared first, so one choice is reported once. The script is set running last, when both
  // variables already hold the answer.
  choiceMade_ = 0;
  WriteScriptVar(game_, resultVar_, chosen_ + 1);
  WriteScriptVar(game_, resultAddVar_, Attached(chosen_));
  game_->SetScriptRun(1);
}

}  // namespace tsumugi
