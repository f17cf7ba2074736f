// The game's text box: made at creation right after the mouse record and the
// key table, released at teardown with the scene tables.
#include "core/CGameCallBack.h"
#include "text/CTextInput.h"
#include "text/TextSettings.h"

namespace tsumugi {

void CGameCallBack::CreateTextInput() {
  ReleaseTextInput();
  // On the window, the message printer and the window-size record.
  gameTextInput_ = new CTextInput(window_, messagePrinter_, windowSizeInfo_);
  gameTextInput_->doubleByte = TextSettings.DoubleByte() ? 1 : 0;
  // The input-method switches: "imeAutoOpenFlag" (1 in double-byte text, else 0) and
  // "imeAutoCloseFlag" (the open flag's value).
  gameTextInput_->openImeOnOpen = config_.imeAutoOpenFlag;
  gameTextInput_->closeImeOnClose = config_.imeAutoCloseFlag;
}

void CGameCallBack::ReleaseTextInput() {
  if (!gameTextInput_) return;
  if (textInput_ == gameTextInput_) textInput_ = nullptr;
  gameTextInput_->Release();
  delete gameTextInput_;
  gameTextInput_ = nullptr;
}

}  // namespace tsumugi
