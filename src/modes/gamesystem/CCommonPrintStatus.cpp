/*
 * Shows sets of graphs over script variables, lets the player reorder, switch and lay them out,
 * and draws the switched-on ones over other modes. The constructor loads the sets and a table of
 * positions by layout and slot; Init then reads order and values and restarts the growing-in
 * effect. Print draws the graphs at a percentage that its own frame counter drives, and Calcu
 * takes no slot or layout clicks until that counter reaches the effect time. SetPosition serves
 * both graphs and buttons, so they stay together.
 */
#include "modes/gamesystem/CCommonPrintStatus.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/gamesystem/CStatusGraph.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "modes/gamesystem/SetupKeys.h"

namespace tsumugi {
CCommonPrintStatus::CCommonPrintStatus(CGameCallBack* game) : CSlotScreen(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "PrintStatus", 1024);
  ReadBackScriptSetup();
  ReadScreenSetup();
  const int32_t count = std::clamp(SetupIntOr(this, "setNumber", 1), 0, kMaxSets);
  ReadOffsets();

  for (int32_t i = 0; i < count; ++i) {
    auto set = std::make_unique<CStatusGraph>();
    set->Load(setupList_, SetupKey("set%d", i + 1).c_str());
    for (CStatusGraph::SGraph& g : set->graphs) g.var = ScriptVarNumber(game_, g.varName);
    sets_.push_back(std::move(set));
  }
  homeX_.resize(static_cast<size_t>(count));
  homeY_.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // The home position is the fallback for every layout: a layout that gives no position of its
    // own for a slot takes the one read here.
    homeX_[static_cast<size_t>(i)] = SetupIntOr(this, SetupKey("setPlaceX%d", i + 1).c_str(), 100 * i);
    homeY_[static_cast<size_t>(i)] = SetupIntOr(this, SetupKey("setPlaceY%d", i + 1).c_str(), 0);
  }
  layoutCount_ = std::clamp(SetupIntOr(this, "setPlaceSetNumber", 1), 1, kMaxLayouts);
  layoutX_.resize(static_cast<size_t>(layoutCount_) * static_cast<size_t>(count));
  layoutY_.resize(layoutX_.size());
  for (int32_t k = 0; k < layoutCount_; ++k) {
    for (int32_t j = 0; j < count; ++j) {
      // One row per layout, one column per slot: with 3 sets, the third slot of the second layout
      // is entry 1 * 3 + 2 = 5.
      const size_t at = static_cast<size_t>(k) * static_cast<size_t>(count) + static_cast<size_t>(j);
      layoutX_[at] = SetupIntOr(this, SetupKey("setPlaceSetX%d_%d", k + 1, j + 1).c_str(), homeX_[static_cast<size_t>(j)]);
      layoutY_[at] = SetupIntOr(this, SetupKey("setPlaceSetY%d_%d", k + 1, j + 1).c_str(), homeY_[static_cast<size_t>(j)]);
    }
  }

  CPicture* back = backScriptFlag_ ? nullptr : screenPicture_;
  slots_.Reset(count);
  for (int32_t i = 0; i < count; ++i) {
    const char* name = SetupTextOr(this, SetupKey("controlVarName%d", i + 1).c_str(), nullptr);
    const int32_t var = name ? ScriptVarNumber(game_, name) : -1;
    // Each set reserves four picture numbers, even without a control variable: the first takes
    // 3-6, the second 7-10. The radio buttons follow at 4 * count + 3, which is 11 for two sets.
    const CSlotControls::SPictures pictures{4 * i + 3, 4 * i + 4, 4 * i + 5, 4 * i + 6};
    slots_.SetControl(i, var, setupList_, back, SetupKey("onOff%dButton", i + 1).c_str(),
                      SetupKey("up%d", i + 1).c_str(), SetupKey("down%d", i + 1).c_str(), pictures);
  }

  ReadLayoutRadio(back, 4 * count + 3);
  ReadLayoutVar("setPlaceSelectvarName");
  effectTime_ = SetupIntOr(this, "effectTime", 0);

  ReadBaseSetup();
}

CCommonPrintStatus::~CCommonPrintStatus() {
  CCommonPrintStatus::End();
  ReleaseBase();
}

// Clearing the sets brings SetCount to 0, so the loops over sets do nothing afterwards and
// SetPosition gives (0, 0).
void CCommonPrintStatus::End() {
  ReleaseControls();
  sets_.clear();
  homeX_.clear();
  homeY_.clear();
  layoutX_.clear();
  layoutY_.clear();
}

CStatusGraph* CCommonPrintStatus::Set(int32_t i) const {
  return i >= 0 && i < SetCount() ? sets_[static_cast<size_t>(i)].get() : nullptr;
}

// Called by Init and PrintFree; Print draws from the values stored here.
void CCommonPrintStatus::ReadValues() {
  for (auto& set : sets_) {
    for (CStatusGraph::SGraph& g : set->graphs) g.value = ReadScriptVar(game_, g.var);
  }
}

// The column comes from the slot the set now occupies, not from its own index, so moving a set
// changes where it is drawn without touching the table.
void CCommonPrintStatus::SetPosition(int32_t i, int32_t* x, int32_t* y) const {
  *x = *y = 0;
  if (i < 0 || i >= SetCount()) return;
  const size_t at = static_cast<size_t>(GetPlaceSet()) * static_cast<size_t>(SetCount()) +
                    static_cast<size_t>(slots_.Position(i));
  *x = layoutX_[at];
  *y = layoutY_[at];
}

void CCommonPrintStatus::PrintGraphs(int32_t percent, bool all) {
  for (int32_t i = 0; i < SetCount(); ++i) {
    // An order value of 0 or less marks a set as switched off.
    if (!all && slots_.Order(i) <= 0) continue;
    CStatusGraph* set = sets_[static_cast<size_t>(i)].get();
    SetPosition(i, &set->originX, &set->originY);
    set->Print(percent);
  }
}

void CCommonPrintStatus::PlaceCheckButtons() {
  for (int32_t i = 0; i < SetCount(); ++i) {
    int32_t x = 0, y = 0;
    SetPosition(i, &x, &y);
    slots_.PlaceButtons(i, x, y, offsets_);
  }
}

// The check buttons and the pagers stand together: one placing serves both.
void CCommonPrintStatus::PlaceUpDownButtons() { PlaceCheckButtons(); }

void CCommonPrintStatus::PlaceButtons() {
  PlaceCheckButtons();
  SelectLayoutRadio();
}

int CCommonPrintStatus::Init() {
  LoadBackground();
  // Starts the growth again each time the screen is entered.
  effectCounter_ = 0;
  ReadOrder();
  ReadValues();
  ReloadBackAndRadio();
  slots_.ReloadPictures();
  // Comes after ReadOrder, since the positions depend on the order and the layout.
  PlaceButtons();
  return 0;
}

int CCommonPrintStatus::Calcu() {
  if (const int back = BackStep(); back != kStay) return back;
  // The back button works during the growth, but the other controls wait. With an effect time of 0
  // there is no wait.
  if (effectCounter_ < effectTime_) return -1;
  if (StepSlots() || StepLayoutRadio()) PlaceButtons();
  return -1;
}

int CCommonPrintStatus::Print() {
  // The graphs stand still once they have grown in: they are drawn again, over
  // a whole frame, only while they grow or when a script variable changed.
  // The controls put back what lies under them themselves.
  const int32_t percent =
      effectTime_ <= 0 ? 100 : static_cast<int32_t>(int64_t{effectCounter_} * 100 / effectTime_);
  // The percent is at most 100 and so fits the top byte. Mixed in there, it changes the digest as
  // the graphs grow, even when no script variable has changed.
  const bool whole = DrawsWholeFor(ScriptVarsDigest(game_) ^ static_cast<uint64_t>(percent) << 56);
  PrintBackground();
  if (whole) PrintGraphs(percent, true);
  PrintControls();
  // Counted after drawing, so the growth starts at 0 and ends with a frame at 100: an effect time
  // of 4 gives 0, 25, 50, 75 and 100 percent.
  if (effectCounter_ < effectTime_) ++effectCounter_;
  return -1;
}

int CCommonPrintStatus::PrintAll() { return Print(); }

// Over another screen only the sets shown are drawn, each over what lay under
// it kept first.
int CCommonPrintStatus::PrintFree(int32_t) {
  ReadOrder();
  ReadValues();
  // A pass of its own before any drawing: if two sets overlap, keeping and drawing them in turn
  // would put part of the first graph into what is kept for the second.
  for (int32_t i = 0; i < SetCount(); ++i) {
    if (slots_.Order(i) <= 0) continue;
    CStatusGraph* set = sets_[static_cast<size_t>(i)].get();
    SetPosition(i, &set->originX, &set->originY);
    int32_t x = 0, y = 0, w = 0, h = 0;
    // Measured at 100 percent because that is how PrintGraphs draws the sets below.
    if (set->Area(100, &x, &y, &w, &h)) KeepUnderFreePrint(x, y, w, h);
  }
  PrintGraphs(100, false);
  return -1;
}

}  // namespace tsumugi
