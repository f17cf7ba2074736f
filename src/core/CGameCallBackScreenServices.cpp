// The game's screen services for the modes: the system-picture cache, the
// screen capture a following screen fades from, the pointer placed over a
// point of the game screen, an immediate compose-and-present, and the reset of
// the script values the message window and the two cursors keep.
#include <algorithm>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/CSystemPictureCache.h"
#include "host/Window.h"
#include "platform/CWindowSizeInfo.h"
#include "text/CCommonMessageWindow.h"
#include "text/CMessageCursor.h"
#include "ui/CGameMouse.h"
#include "ui/CMouseState.h"

namespace tsumugi {

void CGameCallBack::CreateSystemPictureCache() {
  if (systemPictureCache_) return;
  systemPictureCache_ = new CSystemPictureCache();
  TheSystemPictureCache = systemPictureCache_;
}

void CGameCallBack::ReleaseSystemPictureCache() {
  if (!systemPictureCache_) return;
  if (TheSystemPictureCache == systemPictureCache_) TheSystemPictureCache = nullptr;
  systemPictureCache_->Release();
  delete systemPictureCache_;
  systemPictureCache_ = nullptr;
}

// The game's own cache; a game made without one has no system pictures.
CPicture* CGameCallBack::GetSystemPicture(const char* name, int32_t) {
  return systemPictureCache_ ? systemPictureCache_->Get(name) : nullptr;
}

// The screen without its floating layers becomes fade picture 0.
void CGameCallBack::RestoreScreen() {
  RestoreLayerBuffers();
  if (fadePictures_[0]) fadePictures_[0]->GetScreen();
}

// The window point over game point (x, y): the inverse of the pointer mapping,
// rounded up so that the point maps back onto (x, y) when the window is not
// smaller than the game screen.
void CGameCallBack::MoveMouseToGamePoint(int32_t x, int32_t y) {
  int32_t wx = x;
  int32_t wy = y;
  const CWindowSizeInfo* ws = windowSizeInfo_;
  if (ws && ws->fitWidth > 0 && ws->fitHeight > 0 && ws->gameWidth > 0 && ws->gameHeight > 0) {
    wx = static_cast<int32_t>((int64_t{x} * ws->fitWidth + ws->gameWidth - 1) / ws->gameWidth) + ws->fitMarginX;
    wy = static_cast<int32_t>((int64_t{y} * ws->fitHeight + ws->gameHeight - 1) / ws->gameHeight) + ws->fitMarginY;
  }
  if (window_) window_->WarpMouse(wx, wy);
  if (mouseState_) {
    mouseState_->x = x;
    mouseState_->y = y;
  }
}

void CGameCallBack::PrintAndFlip() {
  ComposeScreen();
  PresentScreen();
}

void CGameCallBack::ResetWindowScriptValues() {
  commandState_.windowDesign = 0;
  commandState_.mouseCursorValue = 0;
  commandState_.fontSizeType = 0;
  commandState_.messageCursorValue = 0;
  if (messageWindow_) {
    messageWindow_->scriptDesign = 0;
    messageWindow_->fontSizeType = std::max(0, std::min(0, messageWindow_->typeCount - 1));
  }
  if (gameMouse_) gameMouse_->scriptValue = 0;
  if (messageCursor_) messageCursor_->currentScriptSet = 0;
}

}  // namespace tsumugi
