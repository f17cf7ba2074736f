// The game's services over the message window, the face window, the click-wait
// cursor and the backlog: their creation and release, the drawing the message
// mode asks for, the backlog lines, and the frame's wait-cursor step. Script
// values that choose a design (the window design, the font-size type, the
// cursor set) live in the game's command state, which the script, a loaded
// game and a reset all write; they are handed to the parts each time they draw.
#include <algorithm>
#include <new>

#include "core/CGameCallBack.h"
#include "data/CAutoSaveSubData.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "graphics/FullRedraw.h"
#include "modes/story/CCommonBackLog.h"
#include "modes/story/CCommonPrintMessage.h"
#include "text/CCommonMessageWindow.h"
#include "text/CFaceControl.h"
#include "text/CMessageCursor.h"

namespace tsumugi {
namespace {

// The script's and the configuration's design choices handed to the window.
void SyncWindowDesign(CGameCallBack& game) {
  CCommonMessageWindow* window = game.GetMessageWindow();
  if (!window) return;
  const CGameCallBack::SScriptCommandState& s = game.ScriptCommandState();
  window->scriptDesign = s.windowDesign;
  window->fontSizeType = std::clamp(s.fontSizeType, 0, std::max(window->typeCount - 1, 0));
}

}  // namespace

// --- the parts -----------------------------------------------------------------------------

CCommonBackLog* CGameCallBack::GetBackLog() const { return dynamic_cast<CCommonBackLog*>(GetModeObject(7)); }

void CGameCallBack::CreateFaceControl() {
  if (!faceList_) faceList_ = new (std::nothrow) CNameList();
  // A game without a face list shows no faces.
  if (faceList_ && !config_.noScriptFlag) faceList_->LoadFile("spt\\facelist.xtx", 0, 1);
  if (!config_.facePrintMode || config_.noScriptFlag || faceControl_) return;
  faceControl_ = new (std::nothrow) CFaceControl(faceList_);
  if (faceControl_) SetAutoSaveObject(kAutoSaveKindFace, faceControl_);
}

void CGameCallBack::ReleaseFaceControl() {
  if (faceList_) {
    faceList_->ReleaseWork();
    delete faceList_;
    faceList_ = nullptr;
  }
  if (faceControl_) {
    SetAutoSaveObject(kAutoSaveKindFace, nullptr);
    faceControl_->Release();
    delete faceControl_;
    faceControl_ = nullptr;
  }
}

void CGameCallBack::CreateMessageWindowAndCursor() {
  if (config_.messageCursorCreateFlag && !messageCursor_) {
    messageCursor_ = new (std::nothrow) CMessageCursor(layerSaveBuffer_, 2);
  }
  if (!config_.noMessageWindowFlag && !messageWindow_) {
    messageWindow_ = new (std::nothrow) CCommonMessageWindow();
    ApplyWindowPercent();
  }
  // The stored choices of the configuration handed to the parts that show them.
  if (systemFile_) {
    SetMessageWindowSetting(systemFile_->GetInt(CCommonSystemFile::kMessageWindowSettingOffset));
    SetMessageCursorKindSetting(systemFile_->GetInt(CCommonSystemFile::kMessageCursorKindOffset));
  }
}

void CGameCallBack::ReleaseMessageWindow() {
  if (!messageWindow_) return;
  messageWindow_->Release();
  delete messageWindow_;
  messageWindow_ = nullptr;
}

void CGameCallBack::ReleaseMessageCursor() {
  if (!messageCursor_) return;
  messageCursor_->Release();
  delete messageCursor_;
  messageCursor_ = nullptr;
}

// --- the message window -----------------------------------------------------------------------

// The third argument stands for the frame's shift, which the message mode
// never gives: the window is drawn at its own place.
void CGameCallBack::DrawMessageWindow(int32_t a, int32_t b, int32_t) {
  if (!messageWindow_ || !messageWindowActive_) return;
  SyncWindowDesign(*this);
  messageWindow_->Print(a, b);
}

void CGameCallBack::DrawMessageWindowAt(int32_t a, int32_t b, SScreenPoint point) {
  if (!messageWindow_) return;
  SyncWindowDesign(*this);
  messageWindow_->PrintAt(a, b, point.x, point.y);
}

void CGameCallBack::MessageWindowCall(int32_t a, int32_t b, int32_t c) { DrawMessageWindow(a, b, c); }

void CGameCallBack::ShowMessageWindow(int32_t show) {
  // The message mode redraws the whole screen only when the flag changes.
  if (auto* mode = dynamic_cast<CCommonPrintMessage*>(GetModeObject(10))) mode->SetWindowHidden(show == 0 ? 1 : 0);
}

// --- the face window ----------------------------------------------------------------------------

void CGameCallBack::SetFace(const char* speaker) {
  if (!faceControl_) return;
  SetAllPrintFlag();
  faceControl_->Print(speaker);
}

void CGameCallBack::ResetFaceWindow() {
  if (faceControl_) faceControl_->Reset();
}

void CGameCallBack::ScriptSetFace(int32_t face, int32_t type) {
  if (faceControl_) faceControl_->SetFace(face, type < 0 ? 0 : type);
}

void CGameCallBack::ScriptSetFacePosition(int32_t value) {
  if (faceControl_) faceControl_->SetFacePosition(value);
}

// --- the wait cursor ------------------------------------------------------------------------------

void CGameCallBack::SetMessageCursorPos(int32_t x, int32_t y, int32_t kind) {
  messageCursorX_ = x;
  messageCursorY_ = y;
  messageCursorKind_ = kind;
  messageCursorRequest_ = 1;
  if (kind >= 2 && messageCursor_) messageCursor_->SetOffset(x, y);
}

void CGameCallBack::SetMessageCursorKind(int32_t kind) { SetMessageCursorPos(messageCursorX_, messageCursorY_, kind); }

void CGameCallBack::PrintMessageCursor() {
  if (!messageCursorRequest_) return;
  messageCursorRequest_ = 0;
  if (!messageCursor_) return;
  int32_t kind = GetSystemParam(6) ? 1 : 0;
  if (const auto* mode = dynamic_cast<const CCommonPrintMessage*>(GetModeObject(10))) {
    const int32_t page = mode->currentKind;
    if (page == CCommonPrintMessage::kKindFull || page == CCommonPrintMessage::kKindContinue) kind += 2;
  }
  messageCursor_->currentScriptSet = commandState_.messageCursorValue;
  messageCursor_->Step(1);
  messageCursor_->Print(kind, 1);
}

// --- the backlog ----------------------------------------------------------------------------------

void CGameCallBack::AddBackLog(const char* text, int32_t r, int32_t g, int32_t b) {
  if (CCommonBackLog* backlog = GetBackLog()) backlog->AddMessage(text, r, g, b);
}

void CGameCallBack::AddBackLogSeparator() {
  if (CCommonBackLog* backlog = GetBackLog()) backlog->AddSeparators();
}

void CGameCallBack::SetBackLogColor(int32_t n, int32_t r, int32_t g, int32_t b) {
  if (CCommonBackLog* backlog = GetBackLog()) backlog->SetLineColor(n, r, g, b);
}

void CGameCallBack::SetBackLogLineVoice(const char* name) {
  if (CCommonBackLog* backlog = GetBackLog()) backlog->SetLineVoice(name);
}

}  // namespace tsumugi
