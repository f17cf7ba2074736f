// The game's side of the debug variable overlay: its creation and release, the
// background box drawn into the frame, its texts and the overlay's keys.
//
// The overlay's texts belong on the window, not in the game's picture: the
// frame draws them over the composed frame with the other window texts and
// puts the screen buffer back after presenting it (CGameCallBackTrace.cpp).
#include "app/WindowMessages.h"
#include "core/CGameCallBack.h"
#include "graphics/CAllGeo.h"
#include "graphics/FullRedraw.h"
#include "modes/system/CPrintDebugParam.h"

namespace tsumugi {

void CGameCallBack::CreateDebugView() {
  ReleaseDebugView();
  debugParam_ = new CPrintDebugParam(this);
  debugParam_->highlight = config_.vistaDebug;
  debugParam_->MoveCursor(1200, 0);
}

void CGameCallBack::ReleaseDebugView() {
  delete debugParam_;
  debugParam_ = nullptr;
}

void CGameCallBack::PrintDebugBox() {
  if (!debugParam_ || !debugParam_->boxOn) return;
  const CPrintDebugParam& v = *debugParam_;
  if (v.boxOpacity == 100) {
    BoxFill(v.boxX, v.boxY, v.boxWidth, v.boxHeight, v.boxR, v.boxG, v.boxB);
  } else {
    TransBoxFill(v.boxX, v.boxY, v.boxWidth, v.boxHeight, v.boxR, v.boxG, v.boxB, v.boxOpacity);
  }
  // The next frame is composed whole, which also clears this frame's texts.
  SetAllPrintFlag();
}

// The view's texts, drawn into the screen buffer over the composed frame; the
// frame keeps the buffer rows they cover and puts them back once it is
// presented (CGameCallBackTrace.cpp).
void CGameCallBack::PrintDebugParam() {
  if (debugParam_) debugParam_->Print();
}

void CGameCallBack::OnDebugViewKey(int32_t key) {
  if (!debugParam_) return;
  CPrintDebugParam& view = *debugParam_;
  // The box settings change at any time and need no full redraw: the box is
  // drawn every frame it is on.
  if (key == VK_ADD) {
    view.StepOpacity();
    return;
  }
  if (!debugMode_) return;
  const int32_t step = shiftDown_ && ctrlDown_ ? 109 : ctrlDown_ ? 100 : shiftDown_ ? 10 : 1;
  switch (key) {
    case VK_UP:
    case VK_NUMPAD8:
      view.MoveCursor(-1, 1);
      break;
    case VK_DOWN:
    case VK_NUMPAD2:
      view.MoveCursor(1, 1);
      break;
    case VK_LEFT:
    case VK_NUMPAD4:
      view.AddToCursorVar(-step);
      break;
    case VK_RIGHT:
    case VK_NUMPAD6:
      view.AddToCursorVar(step);
      break;
    case VK_PRIOR:
    case VK_INSERT:
      view.PageUp();
      break;
    case VK_NEXT:
      view.PageDown();
      break;
    default:
      return;
  }
  SetAllPrintFlag();
}

}  // namespace tsumugi
