/*
 * Builds, steps and draws a party status screen from a setup list, either with the older plates,
 * which have just a back button, or with the current ones, whose choices are kept in script
 * variables. Init reads the variables, RefreshPlates turns them into plate values, slot positions
 * and element switches, and DrawPlates hands these to the plate object as parallel arrays. Calcu
 * writes a click back to the variables and then places the controls again. The slot order and
 * element values must be read before RefreshPlates, and RefreshPlates must run before DrawPlates.
 */
#include "modes/gamesystem/CCommonPrintParty.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/CPartyPlates.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CAnimeControl.h"
#include "ui/CAnimePart.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "modes/gamesystem/SetupKeys.h"

namespace tsumugi {
namespace {

// The other state of an on/off variable, 1 - value, held to the int32 range (a
// script may have left any value there).
int32_t Toggled(int32_t value) { return static_cast<int32_t>(std::min<int64_t>(1 - int64_t{value}, INT32_MAX)); }

// A check button on two shared pictures.
CCommonCheckButton* MakeCheck(const CNameList* list, CPicture* back, const std::string& name, int32_t first) {
  // The caller owns the button; End deletes it. State 0 takes shared picture first and state 1
  // takes first + 1, so one check uses up two picture numbers.
  auto* button = new CCommonCheckButton(list, back, name.c_str());
  for (int32_t s = 0; s < 2; ++s) {
    if (CCommonButton* b = button->Button(s)) b->picture = GetCommonPicture(first + s);
  }
  return button;
}

void ReloadCheck(CCommonCheckButton* button) {
  if (!button) return;
  ReloadButtonSheet(button->Button(0));
  ReloadButtonSheet(button->Button(1));
}

void SetCheck(CCommonCheckButton* button, int32_t state) {
  if (!button) return;
  button->SetState(state);
  button->Init();
}

void PrintCheck(CCommonCheckButton* button) {
  if (CCommonButton* b = button ? button->CurrentButton() : nullptr) b->Print();
}

// A decided check button; the mode plays the sounds it carries.
bool Decided(CCommonGeneral* mode, CCommonCheckButton* button, CInputStatus* input) {
  // A null button counts as undecided, so StepButtons can walk over elements and fields that have
  // no control variable.
  return button && mode->DecodeButtonResult(button->Calcu(input)) >= 0;
}

}  // namespace

CCommonPrintParty::CCommonPrintParty(CGameCallBack* game) : CSlotScreen(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "PrintParty", 1024);
  // Both kinds of plate are given the printer, so it is fetched before either is made.
  if (game_) printer_ = game_->GetMessagePrinter();
  ReadBackScriptSetup();
  ReadScreenSetup();
  oldVersion_ = SetupIntOr(this, "oldVersion", 0);
  CPicture* back = backScriptFlag_ ? nullptr : screenPicture_;
  // Just one of oldPlates_ and plates_ is made, and the later methods choose their path by testing
  // oldPlates_.
  if (oldVersion_) {
    oldPlates_ = std::make_unique<CPartyPlates>();
    oldPlates_->Load(setupList_, printer_);
    oldPlates_->ResolveVars(game_);
  } else {
    BuildCurrent(back);
  }
  ReadBaseSetup();
}

void CCommonPrintParty::BuildCurrent(CPicture* back) {
  const int32_t slotCount = std::clamp(SetupIntOr(this, "setNumber", 0), 0, kMaxSlots);
  plates_ = std::make_unique<CPrintPlayerStatus>(printer_);
  plates_->BeginVarNames();
  // The call that reports no more names can still deliver one, so the name is handled before the
  // loop condition is tested again.
  for (bool more = true; more;) {
    const char* name = nullptr;
    more = plates_->NextVarName(&name);
    if (name) plates_->SetVarNumber(ScriptVarNumber(game_, name));
  }

  // Shared pictures in the order the buttons are made, from 1.
  int32_t picture = 1;
  // One entry per text, one for all the faces together, then one per number and per bar: 3 texts,
  // 2 numbers and 1 bar give 7.
  const int32_t elementCount =
      plates_->TextNumber() + 1 + plates_->SuujiNumber() + plates_->BarNumber();
  elements_.resize(static_cast<size_t>(elementCount));
  switches_.assign(elements_.size(), 1);
  for (int32_t k = 0; k < elementCount; ++k) {
    SElement& e = elements_[static_cast<size_t>(k)];
    const char* name = SetupTextOr(this, SetupKey("paramOffVarName%d", k + 1).c_str(), nullptr);
    e.var = name ? ScriptVarNumber(game_, name) : -1;
    // An element without a variable gets no button and takes no picture numbers. If only elements
    // 1 and 3 have variables, they take pictures 1-2 and 3-4, and the first controlled slot starts
    // at 5. Changing the order of these loops would shift the pictures of every later button.
    if (e.var < 0) continue;
    e.button = MakeCheck(setupList_, back, SetupKey("paramOff%dButton", k + 1), picture);
    picture += 2;
  }
  slots_.Reset(slotCount);
  for (int32_t i = 0; i < slotCount; ++i) {
    const char* name = SetupTextOr(this, SetupKey("controlVarName%d", i + 1).c_str(), nullptr);
    const int32_t var = name ? ScriptVarNumber(game_, name) : -1;
    if (var < 0) continue;
    const CSlotControls::SPictures pictures{picture, picture + 1, picture + 2, picture + 3};
    picture += 4;
    // The slot controls stand on the plates, which the screen's picture does
    // not hold: the screen keeps what lies under them itself (see Print).
    slots_.SetControl(i, var, setupList_, nullptr, SetupKey("onOff%dButton", i + 1).c_str(),
                      SetupKey("up%d", i + 1).c_str(), SetupKey("down%d", i + 1).c_str(), pictures);
  }
  layoutCount_ = std::clamp(SetupIntOr(this, "setPlaceSetNumber", 1), 1, kMaxLayouts);
  // One row per layout, one column per slot: with 4 slots, the third slot of the second layout is
  // entry 1 * 4 + 2 = 6. PlaceSlots indexes it the same way.
  slotLayout_.resize(static_cast<size_t>(layoutCount_) * static_cast<size_t>(slotCount));
  for (int32_t k = 0; k < layoutCount_; ++k)
    for (int32_t j = 0; j < slotCount; ++j) {
      CPrintPlayerStatus::SPoint& p = slotLayout_[static_cast<size_t>(k * slotCount + j)];
      // Without setup keys each layout is a column of its own: the third slot of the second layout
      // falls back to (100, 200).
      p.x = SetupIntOr(this, SetupKey("set%d_%dPrintX", k + 1, j + 1).c_str(), 100 * k);
      p.y = SetupIntOr(this, SetupKey("set%d_%dPrintY", k + 1, j + 1).c_str(), 100 * j);
    }
  ReadLayoutVar("setPlaceSelectVarName");
  // The radio buttons continue the picture count after the slot controls, and the number returned
  // is where the extra fields' checks start.
  picture = ReadLayoutRadio(back, picture);
  ReadOffsets();
  etcDeltaY_ = SetupIntOr(this, "etcPrintDeltaY", 0);
  const int32_t etcCount = plates_->EtcNumber();
  etc_.resize(static_cast<size_t>(etcCount));
  for (int32_t e = 0; e < etcCount; ++e) {
    SEtc& x = etc_[static_cast<size_t>(e)];
    const char* name = SetupTextOr(this, SetupKey("etc%dControlVarName", e + 1).c_str(), nullptr);
    x.var = name ? ScriptVarNumber(game_, name) : -1;
    if (x.var < 0) continue;
    x.button = MakeCheck(setupList_, back, SetupKey("etc%dOnOffButton", e + 1), picture);
    picture += 2;
  }
  etcLayout_.resize(static_cast<size_t>(layoutCount_) * static_cast<size_t>(etcCount));
  for (int32_t k = 0; k < layoutCount_; ++k)
    for (int32_t e = 0; e < etcCount; ++e) {
      CPrintPlayerStatus::SPoint& p = etcLayout_[static_cast<size_t>(k * etcCount + e)];
      p.x = SetupIntOr(this, SetupKey("set%d_etc%dPrintX", k + 1, e + 1).c_str(), 50 + 100 * k);
      p.y = SetupIntOr(this, SetupKey("set%d_etc%dPrintY", k + 1, e + 1).c_str(), 50 + 100 * e);
    }
  // DrawPlates passes these as bare pointers, so each needs one entry per slot or per extra field
  // before the first draw.
  slotPositions_.resize(static_cast<size_t>(slotCount));
  showValues_.resize(static_cast<size_t>(slotCount));
  etcSwitches_.resize(static_cast<size_t>(etcCount));
  etcPositions_.resize(static_cast<size_t>(etcCount));
}

CCommonPrintParty::~CCommonPrintParty() {
  CCommonPrintParty::End();
  ReleaseBase();
}

// The elements and extra fields hold plain pointers, so their buttons are deleted before the
// vectors are cleared. The empty vectors leave nothing to delete twice when the destructor runs
// this again after an earlier call.
void CCommonPrintParty::End() {
  oldPlates_.reset();
  plates_.reset();
  for (SElement& e : elements_) delete e.button;
  elements_.clear();
  for (SEtc& x : etc_) delete x.button;
  etc_.clear();
  ReleaseControls();
  switches_.clear();
  slotPositions_.clear();
  slotLayout_.clear();
  etcLayout_.clear();
  etcSwitches_.clear();
  etcPositions_.clear();
  showValues_.clear();
}

// An index outside the extra fields gives the zero point. The table has a row per layout, so
// picking another layout moves the fields as well as the slots.
CPrintPlayerStatus::SPoint CCommonPrintParty::EtcPosition(int32_t e) const {
  const int32_t count = static_cast<int32_t>(etc_.size());
  if (e < 0 || e >= count) return {};
  return etcLayout_[static_cast<size_t>(GetPlaceSet() * count + e)];
}

// The values stay cached in elements_: Print refreshes the plates without calling this, so on the
// screen itself they change through Init, a click in StepButtons or a free print.
void CCommonPrintParty::ReadParamOff() {
  for (SElement& e : elements_) e.value = ReadScriptVar(game_, e.var);
}

// Slot i is drawn at the place its position in the order points to, not at place i. If slot 0
// stands at position 2, it takes the third point of the current layout.
void CCommonPrintParty::PlaceSlots() {
  const int32_t count = SlotCount();
  const int32_t layout = GetPlaceSet();
  for (int32_t i = 0; i < count; ++i)
    slotPositions_[static_cast<size_t>(i)] = slotLayout_[static_cast<size_t>(layout * count + slots_.Position(i))];
}

// Walks the plates' variables in the same way as the name walk in BuildCurrent. A number of -1 has
// no variable behind it, and its value is left alone.
void CCommonPrintParty::RefreshPlates() {
  if (!plates_) return;
  plates_->BeginVarNames();
  for (bool more = true; more;) {
    int32_t number = -1;
    more = plates_->NextVarNumber(&number);
    if (number != -1) plates_->SetValue(ReadScriptVar(game_, number));
  }
  PlaceSlots();
  // The variable says "off", so the sense is reversed: 0 or less shows the element, 1 or more
  // hides it.
  for (size_t k = 0; k < elements_.size(); ++k) switches_[k] = elements_[k].value < 1 ? 1 : 0;
}

void CCommonPrintParty::PrintPlates(bool all, CSavedScreenRects* keepUnder) {
  AdvanceFaces();
  DrawPlates(all, keepUnder);
}

// With the display switch at 0 the face counters stand still, so the faces give PlatesLook no
// reason for another whole frame.
void CCommonPrintParty::AdvanceFaces() {
  if (!plates_ || plates_->DisplaySwitch() == 0) return;
  for (int32_t k = 0; k < plates_->CharaNumber(); ++k) {
    if (CAnimePart* face = plates_->Face(k)) face->Advance();
  }
}

uint64_t CCommonPrintParty::PlatesLook() const {
  uint64_t look = ScriptVarsDigest(game_);
  for (int32_t k = 0; plates_ && k < plates_->CharaNumber(); ++k) {
    const CAnimePart* face = plates_->Face(k);
    if (!face) continue;
    const SAnimeFrame f = AnimeFrameAt(face->type, face->pattern, face->speed, face->counter);
    // The shifts bind before the XORs: the current frame starts at bit 0, the next at bit 16 and
    // the blend percent at bit 32. Multiplying after each face makes the result depend on which
    // face shows which frame.
    look = (look ^ static_cast<uint32_t>(f.current) ^ uint64_t{static_cast<uint32_t>(f.next)} << 16 ^
            uint64_t{static_cast<uint32_t>(f.percent)} << 32) *
           1099511628211ull;
  }
  return look;
}

void CCommonPrintParty::DrawPlates(bool all, CSavedScreenRects* keepUnder) {
  if (!plates_) return;
  for (size_t e = 0; e < etc_.size(); ++e) {
    // An extra field without a control variable counts as switched on.
    etcSwitches_[e] = etc_[e].var < 0 || ReadScriptVar(game_, etc_[e].var) == 0 ? 1 : 0;
    etcPositions_[e] = EtcPosition(static_cast<int32_t>(e));
  }
  for (int32_t i = 0; i < SlotCount(); ++i) showValues_[static_cast<size_t>(i)] = slots_.Order(i);
  plates_->Print(SlotCount(), all, switches_.data(), showValues_.data(), slotPositions_.data(),
                 etcSwitches_.data(), etcPositions_.data(), keepUnder);
}

// Places the slots again first, because a click may have changed the order or the layout since the
// last refresh, and the buttons must follow their plates.
void CCommonPrintParty::PlaceCheckButtons() {
  PlaceSlots();
  for (int32_t i = 0; i < SlotCount(); ++i) {
    const CPrintPlayerStatus::SPoint p = slotPositions_[static_cast<size_t>(i)];
    slots_.PlaceButtons(i, p.x, p.y, offsets_);
  }
}

void CCommonPrintParty::SetParamButtons() {
  for (SElement& e : elements_) SetCheck(e.button, e.value < 1 ? 1 : 0);
}

void CCommonPrintParty::PlaceEtcButtons() {
  for (int32_t e = 0; e < static_cast<int32_t>(etc_.size()); ++e) {
    SEtc& x = etc_[static_cast<size_t>(e)];
    if (!x.button) continue;
    const CPrintPlayerStatus::SPoint p = EtcPosition(e);
    x.button->SetPrintPos(p.x + kEtcButtonDeltaX, p.y + etcDeltaY_);
    SetCheck(x.button, ReadScriptVar(game_, x.var) < 1 ? 1 : 0);
  }
}

void CCommonPrintParty::PlaceAll() {
  PlaceCheckButtons();
  SelectLayoutRadio();
  SetParamButtons();
  PlaceEtcButtons();
}

int CCommonPrintParty::Init() {
  LoadBackground();
  ReadOrder();
  if (oldPlates_) {
    oldPlates_->Refresh(game_);
  } else {
    ReadOrder();
    ReadParamOff();
    // Needs the order and the element values read just above; PlaceAll then sets the buttons from
    // the same state.
    RefreshPlates();
    slots_.ReloadPictures();
    for (SElement& e : elements_) ReloadCheck(e.button);
    for (SEtc& x : etc_) ReloadCheck(x.button);
    PlaceAll();
  }
  ReloadBackAndRadio();
  return 0;
}

bool CCommonPrintParty::StepButtons() {
  // At most one button acts per call: the slot controls are asked first, then the layout, the
  // elements and the extra fields.
  if (StepSlots() || StepLayoutRadio()) return true;
  for (size_t k = 0; k < elements_.size(); ++k) {
    if (!Decided(this, elements_[k].button, input_)) continue;
    // The toggle is 1 - value, so an odd value still alternates: 5 (hidden) becomes -4 (shown),
    // and -4 becomes 5 again.
    elements_[k].value = Toggled(elements_[k].value);
    for (const SElement& e : elements_) WriteScriptVar(game_, e.var, e.value);
    return true;
  }
  for (SEtc& x : etc_) {
    if (!Decided(this, x.button, input_)) continue;
    WriteScriptVar(game_, x.var, Toggled(ReadScriptVar(game_, x.var)));
    WriteOrder();
    return true;
  }
  return false;
}

int CCommonPrintParty::Calcu() {
  if (const int back = BackStep(); back != kStay) return back;
  // The older plates have no controls besides the back button.
  if (oldPlates_) return -1;
  // One click can move several controls, as when two slots change places or the layout changes, so
  // all of them are placed again.
  if (StepButtons()) PlaceAll();
  return -1;
}

int CCommonPrintParty::Print() {
  // The plates are drawn again, over a whole frame, only when what they show
  // changed: a script variable (values, order, switches, layout) or a face's
  // frame. The controls on the backdrop put back what lies under them
  // themselves; under the slot controls, on the plates, the frames between
  // put back what the last whole frame kept.
  if (oldPlates_) {
    const bool whole = DrawsWholeFor(ScriptVarsDigest(game_));
    PrintBackground();
    if (whole) oldPlates_->Print(100);
    if (backButton_) backButton_->Print();
    return -1;
  }
  ReadOrder();
  RefreshPlates();
  // The faces step before the digest is taken, so that it describes the frames about to be drawn.
  AdvanceFaces();
  const bool whole = DrawsWholeFor(PlatesLook());
  PrintBackground();
  if (whole) {
    DrawPlates(true);
    // Kept after the plates are drawn and before the controls are. Any later and the buttons
    // themselves would be in the kept pixels and come back on the frames between.
    underSlotControls_.Clear();
    slots_.KeepUnder(&underSlotControls_);
  } else {
    underSlotControls_.PutBack();
  }
  PrintControls();
  for (SElement& e : elements_) PrintCheck(e.button);
  for (SEtc& x : etc_) PrintCheck(x.button);
  return -1;
}

int CCommonPrintParty::PrintAll() { return Print(); }

int CCommonPrintParty::PrintFree(int32_t) {
  if (oldPlates_) return -1;
  // The script may have changed any of these variables since the last frame, so everything is read
  // again before the plates are refreshed.
  ReadParamOff();
  ReadOrder();
  RefreshPlates();
  // What lies under each thing the plates draw is kept, so the next frame of
  // that screen puts it back and draws by its changes.
  PrintPlates(false, UnderFreePrint());
  return -1;
}

}  // namespace tsumugi
