// The game's side of the debug variable overlay: its creation and release, the
// background box drawn into the frame, the texts put on the finished frame and
// the overlay's keys.
//
// The overlay's texts belong on the window, not in the game's picture: they
// are drawn into the screen buffer through the message printer after the frame
// has been composed, only the rows they cover are composed again onto the back
// surface (the window-copy presentation takes the buffer itself), and once the
// frame has been presented the screen buffer rows and the frame's changed
// rectangles are put back. So the next frame starts from the game's own picture
// and the dirty-rectangle bookkeeping never sees the texts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/WindowMessages.h"
#include "core/CGameCallBack.h"
#include "graphics/CAllGeo.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/CPrintDebugParam.h"
#include "platform/CMyDirectDraw.h"
#include "platform/CScreenConverter.h"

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

void CGameCallBack::PrintDebugParam() {
  if (!debugParam_ || !ScreenPixels.pixels) return;
  CPrintDebugParam& view = *debugParam_;
  EndDebugParam();
  const int32_t width = ScreenPixels.width;
  int32_t top = 0, rows = 0;
  view.TextRows(&top, &rows);
  const int32_t bottom =
      static_cast<int32_t>(std::min<int64_t>(ScreenPixels.height, int64_t{top} + rows));
  top = std::max(top, 0);
  if (width <= 0 || bottom <= top) return;
  const uint32_t* first = ScreenPixels.pixels + static_cast<size_t>(top) * width;
  view.savedRows.assign(first, first + static_cast<size_t>(bottom - top) * width);
  view.savedTop = top;
  view.savedDirty = DirtyRectList;
  view.savedClip = ClipWindow;
  view.saved = true;
  ClipWindow = SClipWindow{0, 0, width, ScreenPixels.height};
  view.Print();
  // Only the rows of the texts are composed again onto the back surface.
  if (directDraw_ && screenConverter_ && directDraw_->Lock()) {
    screenConverter_->surface = directDraw_->GetSurfacePointer();
    screenConverter_->surfacePitch = directDraw_->GetSurfacePitch();
    screenConverter_->screen = ScreenPixels.pixels;
    screenConverter_->screenPitch = width * 4;
    screenConverter_->screenWidth = width;
    screenConverter_->screenHeight = ScreenPixels.height;
    screenConverter_->Convert(32, 0, top, width, bottom - top);
    directDraw_->Unlock();
  }
}

void CGameCallBack::EndDebugParam() {
  if (!debugParam_ || !debugParam_->saved) return;
  CPrintDebugParam& view = *debugParam_;
  view.saved = false;
  const size_t offset = static_cast<size_t>(view.savedTop) * ScreenPixels.width;
  const size_t total = static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height;
  if (ScreenPixels.pixels && offset + view.savedRows.size() <= total) {
    std::copy(view.savedRows.begin(), view.savedRows.end(), ScreenPixels.pixels + offset);
  }
  DirtyRectList = view.savedDirty;
  ClipWindow = view.savedClip;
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
