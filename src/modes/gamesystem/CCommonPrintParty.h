// The party screen (mode 49, "printparty", setup list "PrintParty"): one
// status plate per party slot and a row of extra number fields. The player
// reorders the slots with up and down buttons, switches a slot or an extra
// field on or off for the in-game overlay, switches whole kinds of plate
// element (faces, each text, number and bar) off for the overlay and picks a
// layout with radio buttons; every choice lives in script variables. Over
// other modes (free print) it draws what is switched on. With "oldVersion"
// the older plate layout takes the place of all of this.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/CSavedScreenRects.h"
#include "modes/gamesystem/CPrintPlayerStatus.h"
#include "modes/gamesystem/CSlotScreen.h"

namespace tsumugi {

class CCommonCheckButton;
class CMessagePrinter;
class CPartyPlates;

class CCommonPrintParty : public CSlotScreen {
 public:
  static constexpr int32_t kModeNumber = 49;
  static constexpr int32_t kMaxSlots = 32;
  static constexpr int32_t kMaxLayouts = 32;
  static constexpr int32_t kEtcButtonDeltaX = 100;

  explicit CCommonPrintParty(CGameCallBack* game);
  ~CCommonPrintParty() override;

  int PrintFree(int32_t mode) override;
  int Calcu() override;
  int Print() override;
  int Init() override;
  int PrintAll() override;
  void End() override;

  // Each element value := its variable (0 without one).
  void ReadParamOff();
  // The plates' values through their walk, the slots placed, the element switches set.
  void RefreshPlates();
  void PlaceSlots();
  // The faces stepped on, then the plates drawn (DrawPlates).
  void PrintPlates(bool all, CSavedScreenRects* keepUnder = nullptr);
  void PlaceCheckButtons();
  void SetParamButtons();
  void PlaceEtcButtons();

  int32_t SlotCount() const { return slots_.Count(); }
  const CSlotControls& Slots() const { return slots_; }
  CPrintPlayerStatus* Plates() const { return plates_.get(); }
  CPartyPlates* OldPlates() const { return oldPlates_.get(); }
  int32_t ElementCount() const { return static_cast<int32_t>(elements_.size()); }
  int32_t ElementValue(int32_t k) const { return k >= 0 && k < ElementCount() ? elements_[static_cast<size_t>(k)].value : 0; }
  int32_t ElementSwitch(int32_t k) const { return k >= 0 && k < ElementCount() ? switches_[static_cast<size_t>(k)] : 0; }
  CCommonCheckButton* ElementButton(int32_t k) const {
    return k >= 0 && k < ElementCount() ? elements_[static_cast<size_t>(k)].button : nullptr;
  }
  CCommonCheckButton* EtcButton(int32_t e) const {
    return e >= 0 && e < static_cast<int32_t>(etc_.size()) ? etc_[static_cast<size_t>(e)].button : nullptr;
  }
  int32_t EtcSwitch(int32_t e) const {
    return e >= 0 && e < static_cast<int32_t>(etcSwitches_.size()) ? etcSwitches_[static_cast<size_t>(e)] : 0;
  }
  CPrintPlayerStatus::SPoint SlotPosition(int32_t i) const {
    return i >= 0 && i < SlotCount() ? slotPositions_[static_cast<size_t>(i)] : CPrintPlayerStatus::SPoint{};
  }
  CPrintPlayerStatus::SPoint EtcPosition(int32_t e) const;

 private:
  struct SElement {
    int32_t var = -1;
    int32_t value = 0;
    CCommonCheckButton* button = nullptr;  // owned
  };
  struct SEtc {
    int32_t var = -1;
    CCommonCheckButton* button = nullptr;  // owned
  };
  void BuildCurrent(CPicture* back);
  void AdvanceFaces();
  void DrawPlates(bool all, CSavedScreenRects* keepUnder = nullptr);
  // A digest of what the plates show: the script variables and the faces' frames.
  uint64_t PlatesLook() const;
  void PlaceAll();
  // The first decided button's action; true when one acted.
  bool StepButtons();

  std::unique_ptr<CPartyPlates> oldPlates_;
  int32_t oldVersion_ = 0;
  std::unique_ptr<CPrintPlayerStatus> plates_;
  // What lies under the slot controls, which stand on the plates, as the last
  // whole frame drew it.
  CSavedScreenRects underSlotControls_;
  std::vector<SElement> elements_;
  std::vector<int32_t> switches_;  // per element, handed to the plates (1 shown)
  std::vector<CPrintPlayerStatus::SPoint> slotPositions_;
  std::vector<CPrintPlayerStatus::SPoint> slotLayout_;  // layout count x slot count
  std::vector<SEtc> etc_;
  std::vector<CPrintPlayerStatus::SPoint> etcLayout_;  // layout count x extra field count
  std::vector<int32_t> etcSwitches_;
  std::vector<CPrintPlayerStatus::SPoint> etcPositions_;
  std::vector<int32_t> showValues_;  // per slot, for the plates
  CMessagePrinter* printer_ = nullptr;  // the game's
  int32_t etcDeltaY_ = 0;
};

}  // namespace tsumugi
