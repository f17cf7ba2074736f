// The common base of the save screen (mode 6) and the load screen (mode 5):
// the slots page by page in a grid, one slot object per visible cell, page
// controls (back button; back with a page pair; or one tab per page), the
// pointer's hit test, the click-wait after a choice, and hooks the two screens
// fill in. Slot numbers count from 0: cell i of page p shows p * n + i with
// n = blockNumberX * blockNumberY.
//
// Quick save, quick load and the quick-slot check use a hidden slot object of
// their own, so a visible cell never shows or acts on the quick slot by accident.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CAnimePart;
class CCommonButton;
class CCommonButtonGroup;
class CCommonDataFile;
class CDataFileLayout;
class CPagePrint;
class CPicture;
class CTextInput;

class CCommonLoadSave : public CCommonGeneral {
 public:
  CCommonLoadSave(CGameCallBack* game, const char* setupName);
  ~CCommonLoadSave() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void End() override;

  virtual int OnWarningDialog();
  virtual int OnCommentDialog();
  // Sets the recorded size of extension chunk `chunk` of every slot object.
  virtual void SetExtValueAll(int32_t chunk, int32_t size);
  virtual int OnSlotDecided(int32_t cell) = 0;
  virtual int OnDataSlotClicked(int32_t cell) = 0;
  virtual int OnOtherSlotClicked(int32_t cell) = 0;
  virtual void PrintCommentBox();

  // Page 0 .. page count - 1 (clamped), full redraw, and Init again.
  void SetPage(int32_t page);
  int IsSlotLoadable(int32_t cell) const;
  void ResetSlotAnimations();

  // Read by tests and the game core.
  int32_t CurrentPage() const { return currentPage_; }
  int32_t PageCount() const { return pageCount_; }
  int32_t CellCount() const { return static_cast<int32_t>(slots_.size()); }
  int32_t SlotOfCell(int32_t cell) const { return currentPage_ * CellCount() + cell; }
  CCommonDataFile* Cell(int32_t i) const { return i >= 0 && i < CellCount() ? slots_[static_cast<size_t>(i)] : nullptr; }
  CCommonDataFile* QuickSlotObject() const { return quickSlot_; }
  int32_t HoveredIndex() const { return hovered_; }
  int32_t ChosenIndex() const { return chosen_; }
  int32_t DecidedFlag() const { return decided_; }
  int32_t DialogState() const { return dialogState_; }
  int32_t PageMode() const { return pageMode_; }
  int32_t QuickSlot() const { return saveQuickSlot_; }

 protected:
  // The page controls' step with the frame's input (or none); see Calcu.
  // Returns: >= 0 a mode to leave to, -1 nothing, -2 page changed, -3 pressed.
  int StepPageControls(bool withInput, bool pressTest);
  void PrintPageControls(bool plain);
  void ResetPageControlsBase();
  void ReloadControlPictures();
  int32_t LastSavedSlot() const;
  void SetLastSavedSlot(int32_t value);
  bool IsLoadScreen() const { return modeNumber_ == 5; }

  char defaultBgName_[32] = {};
  const char* bgName_ = nullptr;
  const char* warningDialogName_ = nullptr;
  const char* commentDialogName_ = nullptr;
  int32_t dialogState_ = 0;
  int32_t chosen_ = -1;
  int32_t decided_ = 0;
  int32_t decisionCounter_ = 0;
  int32_t clickTime_ = 8;
  int32_t dialogX_ = 236, dialogY_ = 160, dialogSizeX_ = 340, dialogSizeY_ = 145;
  int32_t dialogX2_ = 236, dialogY2_ = 160, dialogSizeX2_ = 340, dialogSizeY2_ = 145;
  CCommonButtonGroup* warningButtons_ = nullptr;  // owned
  CCommonButtonGroup* commentButtons_ = nullptr;  // owned
  int32_t warningPrintFlag_ = 0;
  int32_t commentInputFlag_ = 0;
  int32_t pageCount_ = 10;
  int32_t currentPage_ = 0;
  int32_t blockNumberX_ = 4, blockNumberY_ = 3;
  int32_t nextX_ = 166, nextY_ = 124;
  int32_t printX_ = 85, printY_ = 113;
  std::vector<CCommonDataFile*> slots_;  // owned
  CCommonDataFile* quickSlot_ = nullptr; // owned, never drawn
  int32_t dataPrintCustomFlag_ = 0;
  int32_t hovered_ = -1;
  int32_t previousHovered_ = -1;
  int32_t pointed_ = -1;
  int32_t loadPending_ = 0;
  int32_t warningUpDownBackPrintFlag_ = 1;
  int32_t quickLoadEnable_ = 0, quickSaveEnable_ = 0;
  int32_t quickLoadSelectOk_ = 0, quickSaveSelectOk_ = 0;
  int32_t loadQuickSlot_ = 0, saveQuickSlot_ = 0;
  CDataFileLayout* layout_ = nullptr;    // the game's
  int32_t pageMode_ = 0;
  std::vector<CCommonButton*> tabs_;     // owned, pageMode 2
  CPicture* commentDialogPicture_ = nullptr;  // owned
  CTextInput* textInput_ = nullptr;
  int32_t thumbnailWidth_ = 132, thumbnailHeight_ = 100;
  CAnimePart* lastSaveMarker_ = nullptr; // the layout's, when "lastSelectFlag"
  int32_t lastSelectFlag_ = 0;
  CPicture* slotBackground_ = nullptr;
  CPagePrint* pagePrint_ = nullptr;     // owned
};

}  // namespace tsumugi
