// The buttons of a paged menu built from a CMenuButtonSetup: one page per menu
// (0 the basic menu, 1 ... extModeNumber the extended ones), one page shown at a
// time. The owner picks the page, may hide or disable single buttons through
// the overrides, steps the grid once a frame and draws it plainly, in an
// opening movement (PrintMove) or while the buttons appear one after another
// (PrintAppear).
#pragma once

#include <cstdint>
#include <vector>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CCommonButton;
class CInputStatus;
class CMenuButtonSetup;
class CPicture;

class CMenuButtonGrid {
 public:
  // Builds every button of every page from the setup (which must outlive the
  // grid); each button gets backPicture (may be null) as the picture put back
  // under it.
  CMenuButtonGrid(const CMenuButtonSetup* setup, CPicture* backPicture);
  ~CMenuButtonGrid();
  CMenuButtonGrid(const CMenuButtonGrid&) = delete;
  CMenuButtonGrid& operator=(const CMenuButtonGrid&) = delete;

  void Release();
  // Unlocks and makes the current page's buttons exist and be enabled as the
  // setup and the overrides say, then resets them.
  void Init();
  ButtonResult Calcu(CInputStatus* input);
  void Print();
  // The opening movement of the current page (kinds 0-1 slide, 2-5 circle,
  // 6-11 stretch, 12-23 appear; odd kinds also fade in).
  void PrintMove(int32_t frame, int32_t total, int32_t kind, int32_t deltaX, int32_t deltaY);
  // The buttons of the current page appearing one after another (kinds 0-5).
  void PrintAppear(int32_t frame, int32_t total, int32_t appearKind);
  // Whether PrintAppear (frame, total, appearKind) draws the current page's
  // slot whole, moved and cut no more.
  bool AppearsWhole(int32_t frame, int32_t total, int32_t appearKind, int32_t slot) const;
  // The current page's existing slot whose rectangle holds the point; -1 for none.
  int32_t SlotAt(int32_t x, int32_t y) const;

  // The button of page and slot; null outside the grid.
  CCommonButton* Button(int32_t page, int32_t slot) const;
  // The override of every page's slot (the owner hides or disables a slot on all pages).
  void SetExistOverride(int32_t page, int32_t slot, int32_t on);
  void SetEnableOverride(int32_t page, int32_t slot, int32_t on);
  void SetAllOverrides(int32_t on);
  int32_t PageCount() const { return lastPage + 1; }

  const CMenuButtonSetup* setup = nullptr;  // not owned
  std::vector<CCommonButton*> buttons;      // owned, page-major
  int32_t basicCount = 0;
  int32_t extCount = 0;
  std::vector<int32_t> existOverrides;
  std::vector<int32_t> enableOverrides;
  int32_t buttonsPerPage = 0;
  int32_t locked = 0;
  int32_t pressedIndex = -1;
  int32_t lastPage = 0;
  int32_t currentPage = 0;
  int32_t enabled = 1;  // 0: the owner's screen does not step the grid

 private:
  // How much of slot's button PrintAppear shows at frame of total: -1 before
  // it starts, then 0-100.
  int32_t AppearShare(int32_t frame, int32_t total, int32_t slot) const;
};

}  // namespace tsumugi
