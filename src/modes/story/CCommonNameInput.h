// Mode 29, the name entry: a dialog picture with the game's text box in it
// asks for the hero's family and given names in turn (or one of them) and
// hands the accepted names to the game, which keeps them in the system file
// and in the player name buffers the message markup inserts. Then the script
// goes on. Setup list "nameInput".
#pragma once

#include <cstdint>
#include <string>

#include "core/CCommonGeneral.h"
#include "graphics/CSavedScreenRects.h"

namespace tsumugi {

class CCommonButton;
class CMessagePrinter;
class CTextInput;

class CCommonNameInput : public CCommonGeneral {
 public:
  static constexpr int32_t kNameBufferSize = 256;

  explicit CCommonNameInput(CGameCallBack* game);
  ~CCommonNameInput() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void ReturnResult() override;
  void End() override;

  // The box's slot of a field (0 family, 1 given) made current, placed in the
  // dialog and filled with the field's buffer.
  void SetupField(int32_t field);
  // The field's dialog picture loaded into the mode's second picture.
  void LoadFieldDialog(int32_t field);
  // OK and cancel enabled as the text and the step allow.
  void UpdateButtons();

  // The field being edited (from the field order), -1 when none is asked.
  int32_t CurrentField() const;
  const char* NameBuffer(int32_t field) const { return names_[field & 1]; }
  int32_t Step() const { return step_; }
  int32_t FieldCount() const { return fieldCount_; }
  int32_t FieldOrder(int32_t i) const { return order_[i & 1]; }
  int32_t Accepted() const { return accepted_; }
  int32_t Done() const { return done_; }
  int32_t FrameCount() const { return frameCount_; }
  CCommonButton* OkButton() const { return ok_; }
  CCommonButton* CancelButton() const { return cancel_; }
  CTextInput* TextBox() const { return box_; }

 private:
  // The default name of a field for an accepted empty text.
  const char* EmptyNameDefault(int32_t field) const;
  // The entry goes to step `step`: the text box emptied, then the step's
  // field set up in it and its dialog loaded.
  void GoToStep(int32_t step);
  void InitButtons();
  int32_t Leave();
  // The dialog, the names, the text box and the buttons.
  void PrintDialog();

  CMessagePrinter* printer_ = nullptr;  // the game's
  CTextInput* box_ = nullptr;           // the game's
  CCommonButton* ok_ = nullptr;         // owned
  CCommonButton* cancel_ = nullptr;     // owned
  int32_t step_ = 0;
  int32_t fieldCount_ = 0;
  int32_t order_[2] = {0, 1};
  int32_t askFlag_[2] = {1, 1};
  int32_t maxChars_[2] = {4, 4};
  int32_t fixFlag_[2] = {0, 0};
  const char* fixData_[2] = {};
  int32_t dontPrint_[2] = {0, 1};
  int32_t fieldX_[2] = {}, fieldY_[2] = {};
  int32_t align_[2] = {};
  int32_t fixColour_[2][3] = {{255, 255, 255}, {255, 255, 255}};
  const char* dialogName_[2] = {};
  int32_t reverse_ = 0;
  int32_t useDefaultName_ = 0;
  int32_t fontSize_[2] = {24, 24};
  int32_t fontSpacing_[2] = {1, 1};
  int32_t dialogX_ = 300, dialogY_ = 250, dialogW_ = 200, dialogH_ = 100;
  int32_t returnOk_ = 1;
  int32_t nullNameOk_ = 0;
  int32_t statusVar_ = -1;
  int32_t timeVar_ = -1;
  int32_t frameCount_ = 0;
  int32_t accepted_ = 0;
  int32_t done_ = 0;
  char* names_[2] = {};  // owned, kNameBufferSize each
  int32_t okShownEnabled_ = 1;
  int32_t buttonDrawn_[2] = {0, 0};  // ok, cancel: its picture was loaded on entry
  int32_t cancelShownEnabled_ = 1;
  // What the dialog showed when last drawn whole, the area drawn again on the
  // frames between (left, top, right, bottom) and what lies under it.
  std::string shownLook_;
  struct SArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
  } redrawn_;
  CSavedScreenRects under_;
};

}  // namespace tsumugi
