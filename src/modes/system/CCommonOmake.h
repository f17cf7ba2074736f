// Mode 15, "omake": the extras menu opened from the title. Its picture buttons
// lead to the CG gallery, the scene gallery, the music room and back to the
// title; further buttons open any mode or start the story at numbered entry
// points. An optional "all on" button unlocks every CG and every scene in the
// system file, after a yes/no warning when the warning dialog is configured.
// The buttons may slide or fade in as on the title. Setup list "omake".
#pragma once

#include <cstdint>

#include "modes/system/CMenuScreen.h"

namespace tsumugi {

class CCGList;
class CCommonButton;
class CCommonButtonGroup;
class CSceneCompletion;

class CCommonOmake : public CMenuScreen {
 public:
  static constexpr int32_t kModeNumber = 15;
  // The fixed items.
  enum EItem { kItemCG, kItemScene, kItemMusic, kItemBack };
  // allOnType bits.
  static constexpr int32_t kAllOnCG = 1;
  static constexpr int32_t kAllOnScenes = 2;

  explicit CCommonOmake(CGameCallBack* game);
  ~CCommonOmake() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void PrintForExitScreen() override;
  int PrintAll() override;
  void End() override;

  CCommonButton* AllOnButton() const { return allOnButton_; }
  CCommonButtonGroup* AllOnDialog() const { return allOnDialog_; }
  int32_t AllOnShown() const { return allOnShown_; }
  int32_t DialogOpen() const { return dialogOpen_; }

 private:
  // The dialog's frame: its buttons stepped and a choice acted on.
  void DialogStep();
  // Every CG and/or every scene marked seen, as allOnType asks.
  void UnlockAll();
  // The menu and the all-on button ready for input again.
  void ResetButtons();

  int32_t cgModeExistFlag_ = 1;
  int32_t sceneModeExistFlag_ = 1;
  int32_t bgmModeExistFlag_ = 1;
  int32_t autoCGCharaFlag_ = 0;
  int32_t autoSceneCharaFlag_ = 0;
  CCGList* cgList_ = nullptr;                  // the game's, not owned
  CSceneCompletion* sceneCompletion_ = nullptr;  // the game's, not owned
  int32_t allOnWarningPrintFlag_ = 0;
  int32_t allOnButtonUseFlag_ = 0;
  int32_t allOnShown_ = 0;
  int32_t allOnCheckVar_ = -1;
  int32_t allOnDialogSizeX_ = 340;
  int32_t allOnDialogSizeY_ = 145;
  int32_t allOnDialogX_ = 236;
  int32_t allOnDialogY_ = 160;
  int32_t dialogOpen_ = 0;
  int32_t allOnType_ = 0;
  CCommonButtonGroup* allOnDialog_ = nullptr;  // owned
  CCommonButton* allOnButton_ = nullptr;       // owned
  const char* fileNameAllOnDialog_ = "ta_warning";
};

}  // namespace tsumugi
