// The status screen (mode 38, "printstatus", setup list "PrintStatus"): value
// sets of graphs over script variables, each in a slot of the chosen layout.
// The player moves a set to another slot with its up and down buttons,
// switches it on or off for the in-game overlay with its check button and
// picks the layout with a row of radio buttons; every choice goes back into
// script variables. Over other modes (free print) it draws the sets that are
// switched on, without background or buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modes/gamesystem/CSlotScreen.h"

namespace tsumugi {

class CStatusGraph;

class CCommonPrintStatus : public CSlotScreen {
 public:
  static constexpr int32_t kModeNumber = 38;
  static constexpr int32_t kMaxSets = 48;  // four shared pictures each
  static constexpr int32_t kMaxLayouts = 64;

  explicit CCommonPrintStatus(CGameCallBack* game);
  ~CCommonPrintStatus() override;

  int PrintFree(int32_t mode) override;
  int Calcu() override;
  int Print() override;
  int Init() override;
  int PrintAll() override;
  void End() override;

  // Every graph value from its variable.
  void ReadValues();
  // Set i's position in the current layout.
  void SetPosition(int32_t i, int32_t* x, int32_t* y) const;
  // Each set at its position, at percent; with all the switched-off sets too.
  void PrintGraphs(int32_t percent, bool all);
  void PlaceCheckButtons();
  void PlaceUpDownButtons();

  int32_t SetCount() const { return static_cast<int32_t>(sets_.size()); }
  CStatusGraph* Set(int32_t i) const;
  const CSlotControls& Slots() const { return slots_; }
  int32_t EffectCounter() const { return effectCounter_; }

 private:
  void PlaceButtons();

  std::vector<std::unique_ptr<CStatusGraph>> sets_;
  std::vector<int32_t> homeX_, homeY_;
  std::vector<int32_t> layoutX_, layoutY_;  // layout count x set count
  int32_t effectTime_ = 0;
  int32_t effectCounter_ = 0;
};

}  // namespace tsumugi
