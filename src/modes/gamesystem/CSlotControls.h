// The slots of the status and party screens: each slot (a value set or a party
// plate) stands at a position slot of the screen's layout and may be shown or
// hidden in the in-game overlay. A slot with a control variable keeps both in
// it (its magnitude the position slot 1 ... count, its sign shown (+) or
// hidden (-); 0 means the slot's own number, shown) and gets an on/off check
// button and an up/down pair that moves it to another position slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CCommonCheckButton;
class CCommonGeneral;
class CGameCallBack;
class CInputStatus;
class CNameList;
class CPicture;
class CSavedScreenRects;
class CUpDownPager;

class CSlotControls {
 public:
  // Offsets of a slot's buttons from its position.
  struct SOffsets {
    int32_t checkX = 100, checkY = 0;
    int32_t upX = 150, upY = 0;
    int32_t downX = 150, downY = 50;
  };
  // The shared pictures of one slot's buttons: check states 0 and 1, up, down.
  struct SPictures {
    int32_t check0 = 0, check1 = 0, up = 0, down = 0;
  };

  CSlotControls() = default;
  ~CSlotControls();
  CSlotControls(const CSlotControls&) = delete;
  CSlotControls& operator=(const CSlotControls&) = delete;

  // count slots without variables or buttons.
  void Reset(int32_t count);
  // Slot i's control variable (-1 none); a slot with one gets the check button
  // of setup name checkName and the pager of setups upName and downName, their
  // buttons on the given shared pictures. The pager takes no keys or wheel.
  void SetControl(int32_t i, int32_t var, const CNameList* list, CPicture* back, const char* checkName,
                  const char* upName, const char* downName, const SPictures& pictures);
  void Release();

  int32_t Count() const { return static_cast<int32_t>(slots_.size()); }
  int32_t Var(int32_t i) const { return Valid(i) ? slots_[static_cast<size_t>(i)].var : -1; }
  int32_t Order(int32_t i) const { return Valid(i) ? slots_[static_cast<size_t>(i)].order : 0; }
  void SetOrder(int32_t i, int32_t value) {
    if (Valid(i)) slots_[static_cast<size_t>(i)].order = value;
  }
  CCommonCheckButton* Check(int32_t i) const { return Valid(i) ? slots_[static_cast<size_t>(i)].check : nullptr; }
  CUpDownPager* Pager(int32_t i) const { return Valid(i) ? slots_[static_cast<size_t>(i)].pager : nullptr; }
  // The slot's position slot from 0: |order| - 1 (0 for an order of 0), held
  // to the slots there are, whatever the script stored.
  int32_t Position(int32_t i) const;

  // Order i = i + 1, or the control variable's value when that is not 0.
  void ReadOrder(CGameCallBack* game);
  // Each control variable := its slot's order.
  void WriteOrder(CGameCallBack* game) const;
  // Slot i's buttons at (x, y) + the offsets: the check button in state 1 for a
  // positive order (only that state enabled), the pager on page |order| - 1.
  void PlaceButtons(int32_t i, int32_t x, int32_t y, const SOffsets& offsets);
  // Every button's sheet loaded again.
  void ReloadPictures();

  // The check buttons' step: the first decided one flips its slot's sign;
  // true then. The mode plays the sounds the buttons carry.
  bool CalcuChecks(CCommonGeneral* mode, CInputStatus* input);
  // The pagers' step: the first decided one moves its slot to the new
  // position slot, which the slot holding it takes in exchange (each keeps its
  // sign); true when one was decided.
  bool CalcuPagers(CCommonGeneral* mode, CInputStatus* input);
  // Each check button's current state and each pager.
  void Print();
  // Keeps in keep the screen under every button of every slot, both states of
  // the check buttons and both arrows of the pagers.
  void KeepUnder(CSavedScreenRects* keep) const;

 private:
  struct SSlot {
    int32_t var = -1;
    int32_t order = 0;
    CCommonCheckButton* check = nullptr;  // owned
    CUpDownPager* pager = nullptr;        // owned
  };
  bool Valid(int32_t i) const { return i >= 0 && i < Count(); }
  // Calls f with every button of every slot: both states of the check button,
  // then both arrows of the pager.
  template <typename F>
  void ForEachButton(F f) const;

  std::vector<SSlot> slots_;
};

}  // namespace tsumugi
