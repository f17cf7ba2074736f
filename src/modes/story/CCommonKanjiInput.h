// Mode 46, the kanji entry: the player composes a short text with the mouse on
// the on-screen keyboard, converting kana to kanji, and the decided text
// becomes a replacement string or one of the player's names. The script names
// the target with the mode's user command (index, kind: 0 user replacement
// string, 1 system replacement string, 2 family name, 3 given name) before it
// switches here. Setup list "kanjiInput".
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CMessagePrinter;
class CSoftKeyboard;
class ITextInput;

class CCommonKanjiInput : public CCommonGeneral {
 public:
  static constexpr int32_t kKinds = 4;

  explicit CCommonKanjiInput(CGameCallBack* game);
  // The keyboard's converter on `host` instead of the host's text input (tests).
  CCommonKanjiInput(CGameCallBack* game, ITextInput* host);
  ~CCommonKanjiInput() override;

  void UserCommand(int32_t argc, const int32_t* argv) override;
  int Calcu() override;
  int Print() override;
  int Init() override;
  void ReturnResult() override;
  void End() override;

  CSoftKeyboard* Keyboard() const { return keyboard_; }
  int32_t TargetIndex() const { return targetIndex_; }
  int32_t TargetKind() const { return targetKind_; }

 private:
  void Construct(ITextInput* host, bool useHost);
  void Store(const char* text);
  void PrintText(int32_t* x, int32_t y, const char* text, int32_t length, int32_t size, const int32_t* colour,
                 const int32_t* box);

  CMessagePrinter* printer_ = nullptr;  // the game's
  CSoftKeyboard* keyboard_ = nullptr;   // owned
  int32_t targetIndex_ = 0;
  int32_t targetKind_ = 0;
  int32_t fontSize_ = 24;
  int32_t textX_ = 300, textY_ = 50;
  int32_t committedColour_[3] = {255, 255, 255};
  int32_t convertingColour_[3] = {255, 255, 255};
  int32_t inputColour_[3] = {255, 255, 255};
  int32_t convertingBox_[4] = {0, 0, 255, 50};
  int32_t inputBox_[4] = {0, 0, 255, 50};
  int32_t debugPrint_ = 0;
  int32_t debugFontSize_ = 16;
  int32_t debugX_ = 300, debugY_ = 500;
  int32_t debugNextY_ = 20;
  int32_t kindLimits_[kKinds][3] = {};  // committed, converting, input; 0 keeps the keyboard's
};

}  // namespace tsumugi
