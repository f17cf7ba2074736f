// Mode 13, "systemmenu": the in-game menu over a still picture of the story
// (optionally inverted, greyed, multiplied or tinted). Its items save, load,
// open the configuration, hide the message window, start skip or auto, open
// the backlog, close the menu or go back to the title through a yes/no dialog;
// items from the tenth on open any mode or run a quick save or quick load.
// Opened from a scene replay it becomes the replay menu. Setup list "SystemMenu".
#pragma once

#include <cstdint>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonButtonGroup;
class CMenuButtonGrid;
class CMenuButtonSetup;

class CCommonSystemMenu : public CCommonGeneral {
 public:
  // The fixed items, in their order.
  enum EItem {
    kItemSave,
    kItemLoad,
    kItemConfig,
    kItemHideWindow,
    kItemSkip,
    kItemBacklog,
    kItemAuto,
    kItemClose,
    kItemTitle,
    kFixedItemCount
  };
  // The opening tables hold this many items; "optionNumber" is held to it.
  static constexpr int32_t kMaxItems = 20;

  explicit CCommonSystemMenu(CGameCallBack* game);
  ~CCommonSystemMenu() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void ReturnResult() override;
  void BeforeInit() override;
  int PrintAll() override;
  void End() override;

  // Set by whoever opens the menu from the message mode during a scene replay;
  // taken (and cleared) by the next Init.
  void SetSceneModeRequest(int32_t on) { sceneModeRequest_ = on; }
  int32_t SceneModeRequest() const { return sceneModeRequest_; }
  int32_t IsReplayMenu() const { return sceneMode_; }

  // The items as the game's shortcut table reads them once the modes exist.
  int32_t OptionNumber() const { return optionNumber_; }
  int32_t ItemMode(int32_t item) const;     // 0 outside the extra items
  int32_t ItemCommand(int32_t item) const;  // 0 outside the extra items
  // The item's first accelerator key, -1 without a button or key.
  int32_t ItemKey(int32_t item) const;
  // The item's click sound (a system-sound number + 1, 0 for none).
  int32_t ItemSound(int32_t item) const;

  CMenuButtonGrid* Grid() const { return grid_; }
  CCommonButtonGroup* Dialog() const { return dialog_; }
  int32_t DialogOpen() const { return dialogOpen_; }
  int32_t OpeningDone() const { return openingDone_; }
  int32_t OpeningProgress() const { return totalProgress_; }
  int32_t ItemDelay(int32_t i) const { return delay_[i < 0 || i >= kMaxItems ? 0 : i]; }
  int32_t ItemSpeed(int32_t i) const { return speed_[i < 0 || i >= kMaxItems ? 0 : i]; }
  int32_t ClosingFlag() const { return closing_; }

 private:
  int LeaveTo(int32_t mode);
  int Close();
  int OpenDialog();
  // One step of the opening; true when it ended on a click that the items
  // take in the same frame.
  bool StepOpening();
  // A left click in this frame on an item that the last frame showed whole.
  bool ClickOnItemShownWhole() const;
  void FilterBackScreen();
  // The dialog's picture is there and every dialog button lies inside it.
  bool DialogHoldsButtons() const;

  CMenuButtonGrid* grid_ = nullptr;        // owned
  CMenuButtonSetup* setup_ = nullptr;      // owned
  CCommonButtonGroup* dialog_ = nullptr;   // owned, none without "warningPrintFlag"
  int32_t dialogOpen_ = 0;
  // The setup's "mustAllPrintFlag": the dialog is put over the back screen at
  // every frame (and such frames are drawn whole) instead of being kept in
  // the screen picture.
  int32_t dialogOverScreen_ = 1;
  int32_t warningPrintFlag_ = 1;
  int32_t dialogX_ = 236;
  int32_t dialogY_ = 160;
  int32_t nega_ = 0;
  int32_t grey_ = 0;
  int32_t multi_ = 0;
  int32_t addSub_ = 0;
  int32_t colour_[3] = {0, 0, 0};
  int32_t multiPercent_[3] = {100, 100, 100};
  int32_t backScreenType_ = 2;
  const char* backScreenFileName_ = "bg_sysmenu";
  int32_t outClickReturnFlag_ = 0;
  int32_t dialogSizeX_ = 340;
  int32_t dialogSizeY_ = 145;
  int32_t delay_[kMaxItems] = {};
  int32_t progress_[kMaxItems] = {};
  int32_t speed_[kMaxItems] = {};
  int32_t totalProgress_ = 0;
  int32_t progressStep_ = 10000;
  int32_t openingDone_ = 0;
  int32_t optionNumber_ = 9;
  int32_t basePrintX_ = 536;
  int32_t basePrintY_ = 10;
  int32_t baseSizeX_ = 205;
  int32_t baseSizeY_ = 300;
  const char* fileNameDialog_ = "ta_dialog3";
  const char* filenameMenuBase_ = "ta_menulistbase";
  int32_t setDefaultShortCutFlag_ = 1;
  int32_t menuPrintType_ = 1;
  int32_t menuPrintTime_ = 20;
  int32_t screenToGetPutFlag_ = 0;
  int32_t getWithMessageFlag_ = 1;
  const char* sceneBackFileName_ = nullptr;
  const char* sceneEndFileName_ = nullptr;
  int32_t sceneMode_ = 0;
  int32_t sceneModeRequest_ = 0;
  int32_t closing_ = 0;
  int32_t warningMenuPrintFlag_ = 1;
  std::vector<int32_t> itemModes_;
  std::vector<int32_t> itemCommands_;
  int32_t exitWarningSound_ = -1;
};

}  // namespace tsumugi
