// Mode 6 "save": the player stores the running game into a slot. A click on a
// slot runs an optional comment entry, an optional overwrite warning and a
// short click-wait with sound and voice, then the write. A write that fails
// keeps the old file and the last-saved slot, and says so. A slot whose file
// stands there but cannot be read is never written: a click on it, or a save
// that finds it so, tells the player the file is left as it is. Also the quick
// save that the game core triggers by key, button or menu command.
#pragma once

#include <string>
#include <vector>

#include "modes/system/CCommonLoadSave.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {

class CCommonSave : public CCommonLoadSave {
 public:
  explicit CCommonSave(CGameCallBack* game);
  ~CCommonSave() override;

  int PrintAll() override;
  void End() override;
  int OnWarningDialog() override;
  int OnCommentDialog() override;
  int OnSlotDecided(int32_t cell) override;
  int OnDataSlotClicked(int32_t cell) override;
  int OnOtherSlotClicked(int32_t cell) override;
  void PrintCommentBox() override;

  // Writes the quick slot through the hidden slot object: 1 written, 0 not
  // written (the old quick save, if any, stays; so does a file there that
  // cannot be read).
  virtual int QuickSave();
  // Writes the chosen cell's slot: 1 written, 0 not.
  virtual int SaveToChosenSlot();
  // Opens the comment entry; prefill >= 0 fills the box with the chosen slot's line.
  virtual void OpenCommentEntry(int32_t prefill);

  void ResetPageControls();
  // 1 when the last save of this screen failed (cleared by the next one).
  int LastSaveFailed() const { return lastSaveFailed_; }

 protected:
  void PlaySaveVoice();
  void PlayWarningVoice();
  void PlayVoiceFrom(const std::vector<std::string>& names, int32_t fixVar);
  void OpenWarning();
  void StartClickWait();
  // The comment dialog's content keys, read when the comment entry is on.
  void ReadCommentBoxSetup();
  // A strip of the system-picture cache named by a key; the fallback without the key.
  CPicture* SystemStrip(const char* key, CPicture* fallback);
  struct SDigits;
  // "textBox<name>PrintFlag" (0), "...PrintX", "...PrintY", "...FontSizeX",
  // "...FontSizeY" and the strip of stripKey, the others defaulting to base's.
  SDigits ReadDigits(const std::string& name, const char* stripKey, const SDigits& base);

  int32_t saveSound_ = 1;
  int32_t warningSound_ = -1;
  int32_t commentNullOk_ = 1;
  int32_t overwrite_ = 0;
  int32_t commentLineIndex_ = 0;
  int32_t textBoxPrintX_ = 0, textBoxPrintY_ = 0;
  int32_t yearVar_ = -1, dateVar_ = -1;
  CPicture* miniCG_ = nullptr;  // owned, with "miniCGPrintFlag"
  int32_t miniCGPrintFlag_ = 0, miniCGPrintX_ = 0, miniCGPrintY_ = 0;
  std::vector<std::string> saveVoices_;
  std::vector<std::string> warningVoices_;
  int32_t quickSetLastFlag_ = 0;
  int32_t saveVoiceFixVar_ = -1, warningVoiceFixVar_ = -1;
  int32_t lastSaveFailed_ = 0;
  std::unique_ptr<CTextInput> ownTextInput_;

  // The comment dialog's content, at positions inside the dialog. Strips and
  // pictures belong to the game's system-picture cache; the printers are owned.
  struct SDigits {
    int32_t flag = 0, x = 0, y = 0, sizeX = 8, sizeY = 8, nextX = 8;
    CPicture* strip = nullptr;
  };
  SDigits date_;  // the time now: year/month/day hour:minute
  CNumberPrint dateYear_, dateTwoDigits_;
  SDigits gameYear_;  // the variable "year"
  CNumberPrint gameYearPrint_;
  SDigits gameDate_;  // the variable "date": month * 100 + day
  CNumberPrint gameMonthPrint_, gameDayPrint_;
  int32_t addPicFlag_ = 0, addPicWithSpecial_ = 0, addPicX_ = 0, addPicY_ = 0;
  int32_t addPicSizeX_ = 16, addPicSizeY_ = 16, addPicMulti_ = 0, addPicPerRow_ = 1;
  CPicture* addPic_ = nullptr;
  SDigits special_;
  int32_t specialLimit_ = -1;
  CNumberPrint specialPrint_;
};

}  // namespace tsumugi
