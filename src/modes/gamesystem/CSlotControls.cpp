/*
 * Keeps a signed order for each slot and ties it to a check button and an up/down pager. ReadOrder
 * takes the orders from the script variables, PlaceButtons carries them to the buttons, the two
 * Calcu steps change them and WriteOrder stores them. The steps touch only the orders of the
 * slots, so PlaceButtons must run again before an exchanged slot's pager shows its new page.
 */
#include "modes/gamesystem/CSlotControls.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/CCommonGeneral.h"
#include "graphics/CSavedScreenRects.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/ScriptVars.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

// Widened to 64 bits first, because the magnitude of INT_MIN does not fit in 32.
int64_t Magnitude(int32_t order) { return std::llabs(int64_t{order}); }
// The magnitude of INT_MIN is held at INT_MAX, so every order keeps its sign.
int32_t Signed(bool negative, int64_t magnitude) {
  magnitude = std::min<int64_t>(magnitude, INT32_MAX);
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

CSlotControls::~CSlotControls() { Release(); }

void CSlotControls::Release() {
  for (SSlot& s : slots_) {
    delete s.check;
    s.check = nullptr;
    if (s.pager) s.pager->Release();
    delete s.pager;
    s.pager = nullptr;
  }
  slots_.clear();
}

void CSlotControls::Reset(int32_t count) {
  Release();
  slots_.resize(static_cast<size_t>(std::max(count, 0)));
}

// Meant for a slot fresh from Reset, which frees the earlier buttons; here the pointers are simply
// overwritten.
void CSlotControls::SetControl(int32_t i, int32_t var, const CNameList* list, CPicture* back, const char* checkName,
                               const char* upName, const char* downName, const SPictures& pictures) {
  if (!Valid(i)) return;
  SSlot& s = slots_[static_cast<size_t>(i)];
  s.var = var;
  if (var < 0) return;
  s.check = new CCommonCheckButton(list, back, checkName);
  if (CCommonButton* b = s.check->Button(0)) b->picture = GetCommonPicture(pictures.check0);
  if (CCommonButton* b = s.check->Button(1)) b->picture = GetCommonPicture(pictures.check1);
  s.pager = new CUpDownPager;
  // When the pair cannot be created the slot goes on with its check button alone, so users of the
  // pager must test it for null.
  if (!s.pager->Create(upName, downName, list, back)) {
    delete s.pager;
    s.pager = nullptr;
    return;
  }
  s.pager->UpButton()->picture = GetCommonPicture(pictures.up);
  s.pager->DownButton()->picture = GetCommonPicture(pictures.down);
  s.pager->ClearKeys();
}

// With 4 slots, orders 3 and -3 both give 2, and a stray 9 is held to 3. The inner max keeps the
// clamp's range valid when there are no slots.
int32_t CSlotControls::Position(int32_t i) const {
  const int64_t m = Magnitude(Order(i));
  const int64_t slot = m == 0 ? 0 : m - 1;
  return static_cast<int32_t>(std::clamp<int64_t>(slot, 0, std::max(Count() - 1, 0)));
}

void CSlotControls::ReadOrder(CGameCallBack* game) {
  for (int32_t i = 0; i < Count(); ++i) {
    SSlot& s = slots_[static_cast<size_t>(i)];
    const int32_t value = ReadScriptVar(game, s.var);
    // A stored 0 cannot carry a sign, so it falls back to the slot's own number: slot index 2 gets
    // order 3, shown.
    s.order = s.var >= 0 && value != 0 ? value : i + 1;
  }
}

void CSlotControls::WriteOrder(CGameCallBack* game) const {
  for (const SSlot& s : slots_) WriteScriptVar(game, s.var, s.order);
}

void CSlotControls::PlaceButtons(int32_t i, int32_t x, int32_t y, const SOffsets& offsets) {
  if (!Valid(i)) return;
  SSlot& s = slots_[static_cast<size_t>(i)];
  if (s.check) {
    s.check->SetPrintPos(x + offsets.checkX, y + offsets.checkY);
    s.check->SetState(s.order > 0 ? 1 : 0);
    s.check->Init();
  }
  if (s.pager) {
    if (CCommonButton* up = s.pager->UpButton()) {
      up->printX = x + offsets.upX;
      up->printY = y + offsets.upY;
    }
    if (CCommonButton* down = s.pager->DownButton()) {
      down->printX = x + offsets.downX;
      down->printY = y + offsets.downY;
    }
    s.pager->pageCount = Count();
    // The same mapping as Position: order -3 among 4 slots puts the pager on page 2.
    s.pager->page = static_cast<int32_t>(std::clamp<int64_t>(Magnitude(s.order) - 1, 0, std::max(Count() - 1, 0)));
    s.pager->locked = 0;
    s.pager->Init();
  }
}

template <typename F>
void CSlotControls::ForEachButton(F f) const {
  for (const SSlot& s : slots_) {
    if (s.check) {
      f(s.check->Button(0));
      f(s.check->Button(1));
    }
    if (s.pager) {
      f(s.pager->UpButton());
      f(s.pager->DownButton());
    }
  }
}

void CSlotControls::ReloadPictures() {
  ForEachButton([](CCommonButton* b) { ReloadButtonSheet(b); });
}

bool CSlotControls::CalcuChecks(CCommonGeneral* mode, CInputStatus* input) {
  for (SSlot& s : slots_) {
    if (!s.check) continue;
    if (mode->DecodeButtonResult(s.check->Calcu(input)) < 0) continue;
    // Asking for a negative result exactly when the order is positive flips it: 3 becomes -3 and
    // -3 becomes 3, while the position stays.
    s.order = Signed(s.order > 0, Magnitude(s.order));
    // At most one decision is taken per call; the check buttons after this one are not stepped
    // until the next call.
    return true;
  }
  return false;
}

bool CSlotControls::CalcuPagers(CCommonGeneral* mode, CInputStatus* input) {
  for (SSlot& s : slots_) {
    if (!s.pager) continue;
    const int32_t page = mode->DecodeButtonResult(s.pager->Calcu(input));
    if (page < 0) continue;
    const int64_t wanted = int64_t{page} + 1;
    // A page outside the slots changes no order, yet still counts as decided.
    if (wanted >= 1 && wanted <= Count()) {
      // Exchanges positions so that two slots do not end up on the same one. With this slot at 2
      // and another at -3, choosing page 2 wants position 3: the other becomes -2 and this one 3.
      // If no other slot holds the wanted position, nothing moves.
      for (SSlot& other : slots_) {
        if (&other == &s || Magnitude(other.order) != wanted) continue;
        const int64_t mine = Magnitude(s.order);
        other.order = Signed(other.order < 0, mine);
        s.order = Signed(s.order < 0, wanted);
        break;
      }
    }
    return true;
  }
  return false;
}

void CSlotControls::Print() {
  for (SSlot& s : slots_) {
    if (s.check) {
      if (CCommonButton* b = s.check->CurrentButton()) b->Print();
    }
    if (s.pager) s.pager->Print();
  }
}

void CSlotControls::KeepUnder(CSavedScreenRects* keep) const {
  if (!keep) return;
  ForEachButton([keep](const CCommonButton* b) {
    if (b) keep->Save(b->printX, b->printY, b->sizeX, b->sizeY);
  });
}

}  // namespace tsumugi
