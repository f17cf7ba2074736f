// Mode 5 "load": a stored game is resumed. After the click-wait the screen
// leaves through the mode base's exit; when the exit is done the chosen slot is
// read whole, checked, put into the game, and the game re-enters the saved
// mode. A slot that fails the check is refused with the running game
// untouched. Also the quick load and the quick-slot check of the game core.
#pragma once

#include <string>
#include <vector>

#include "modes/system/CCommonLoadSave.h"

namespace tsumugi {

class CCommonLoad : public CCommonLoadSave {
 public:
  explicit CCommonLoad(CGameCallBack* game);
  ~CCommonLoad() override;

  void ReturnResult() override;
  int PrintAll() override;
  void End() override;
  int OnSlotDecided(int32_t cell) override;
  int OnDataSlotClicked(int32_t cell) override;
  int OnOtherSlotClicked(int32_t cell) override;

  // 1 when the quick slot was loaded and the game restarted; 0 when it holds
  // no save, its save may not be loaded or it failed the whole-file check (the
  // game is then untouched and no sound is stopped).
  virtual int QuickLoad();
  // 1 when the quick slot holds a save.
  virtual int IsQuickSlotSaved();
  // The game's name for the same question.
  int HasQuickLoadData() { return IsQuickSlotSaved(); }
  // 1 when the quick slot holds a save this game can load (read whole and
  // checked); nothing of the game changes.
  int CanQuickLoad();
  // When the quick slot's file is there, of a version this game loads, but
  // cannot be loaded (damaged, or not this game's): ReportRefusedSlot with its
  // reason, and 1. 0 (nothing said) otherwise.
  int ReportRefusedQuickSlot();
  // A slot that is there but cannot be loaded: the reason on the error lines
  // and the refusal box; the game goes on as it was.
  void ReportRefusedSlot(const std::string& problem);
  // 1 when the last load of this screen was refused (cleared by the next one).
  int LastLoadFailed() const { return lastLoadFailed_; }

 protected:
  void PlayRandomVoice(const std::vector<std::string>& names);

  int32_t loadSound_ = 1;
  int32_t cannotLoadSound_ = -1;
  std::vector<std::string> loadVoices_;
  std::vector<std::string> cannotLoadVoices_;
  int32_t lastLoadFailed_ = 0;
};

}  // namespace tsumugi
