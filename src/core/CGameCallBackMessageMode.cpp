// The game side of the message mode: the script's messages, timed waits and
// screen wipes handed to mode 10, and the few game values the mode reads.
#include <cstdint>
#include <memory>

#include "core/CGameCallBack.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "modes/story/CCommonPrintMessage.h"
#include "modes/system/CCommonConfig.h"
#include "modes/system/CCommonSystemMenu.h"
#include "script/CBackScript.h"
#include "script/ScriptFormat.h"

namespace tsumugi {

namespace {

constexpr int32_t kMessageMode = CCommonPrintMessage::kModeNumber;
constexpr int32_t kButtonBarModes = 256;

}  // namespace

CCommonPrintMessage* CGameCallBack::GetPrintMessageMode() const {
  return dynamic_cast<CCommonPrintMessage*>(GetModeObject(kMessageMode));
}

void CGameCallBack::RegisterButtonBarMode(int32_t n) {
  if (n < 0 || n >= kButtonBarModes) return;
  if (!gameButtonTable_) gameButtonTable_ = std::make_unique<int32_t[]>(kButtonBarModes);
  gameButtonTable_[n] = 1;
}

// The auto speed has a setting of its own only when the configuration screen
// shows it: the screen exists, has at least eight slider rows and its
// auto-speed row has a slider. Otherwise it follows the message speed.
int CGameCallBack::HasAutoSpeedSlider() const {
  const auto* config = dynamic_cast<const CCommonConfig*>(GetModeObject(CCommonConfig::kModeNumber));
  if (!config || config->RowNumber() < 8) return 0;
  return config->Row(CCommonConfig::kRowAutoSpeed).slider ? 1 : 0;
}

void CGameCallBack::RequestSystemMenuSceneMode() {
  if (auto* menu = dynamic_cast<CCommonSystemMenu*>(GetModeObject(13))) menu->SetSceneModeRequest(1);
}

void CGameCallBack::ScriptMessage(int32_t code, int32_t id, const char* text, int32_t extra) {
  SScriptCommandState& s = commandState_;
  if (code == static_cast<int32_t>(spt::kMsgPrint)) s.messageKind = 1;
  if (code == static_cast<int32_t>(spt::kMsgPrintPlain)) s.messageKind = 0;
  if (s.kindOverride == 0 || s.kindOverride == 1) s.messageKind = s.kindOverride;
  s.kindOverride = -1;
  messageWindowActive_ = s.messageKind;
  const int32_t mark = static_cast<int32_t>(static_cast<uint32_t>(DepthScript(CallDepth())) << 16 |
                                            (static_cast<uint32_t>(id) & 0xFFFF));
  scriptRequest_ = SScriptRequest{};
  scriptRequest_.code = code;
  scriptRequest_.mark = mark;
  scriptRequest_.extra = extra;
  if (text) scriptRequest_.text = text;
  if (CCommonPrintMessage* mode = GetPrintMessageMode()) {
    // The one-shot values the script left go with this message.
    mode->pendingGrowFlags = s.messageModeValues[0];
    mode->pendingSpeedOverride = s.messageModeValues[1];
    s.messageModeValues[0] = s.messageModeValues[1] = 0;
    // A message number 0xFFFF has no read mark.
    mode->SetMessage(code, (id & 0xFFFF) == 0xFFFF ? -1 : mark, text, extra);
  }
  savedMessageNumber_ = id;
  if (!skipFlags_.fastForward) {
    if (CurrentModeNumber() != kMessageMode) SetNextMode(kMessageMode);
    SetAllPrintFlag();
  } else if (config_.mustSetMessageFlag) {
    SetMessageRead(id, -1);
  }
}

void CGameCallBack::ScriptWait(int32_t frames) {
  SScriptCommandState& s = commandState_;
  if (s.kindOverride == 0 || s.kindOverride == 1) s.messageKind = s.kindOverride;
  s.kindOverride = -1;
  if (IsBackScriptMode()) {
    // The back script counts its own frames (0: it draws at once).
    if (backScript_) backScript_->SetWait(frames);
    return;
  }
  scriptRequest_ = SScriptRequest{};
  scriptRequest_.code = static_cast<int32_t>(spt::kMsgWait);
  scriptRequest_.frames = frames;
  CCommonPrintMessage* mode = GetPrintMessageMode();
  if (mode) mode->SetWaitRequest(frames);
  if (frames == 0) {
    // No wait: the message mode draws once and the script goes on.
    if (mode) mode->Print();
    return;
  }
  if (skipFlags_.fastForward) return;
  if (CurrentModeNumber() != kMessageMode) SetNextMode(kMessageMode);
  SetAllPrintFlag();
}

void CGameCallBack::ScriptTransition(int32_t kind, int32_t frames) {
  const bool back = IsBackScriptMode() != 0;
  if (!back && IsFastForwardWithCompanion()) return;
  CAllEffect* effects = effectHolder_ ? effectHolder_->manager : nullptr;
  CCommonPrintMessage* mode = GetPrintMessageMode();
  const int32_t drawMode = back ? 0 : 1;
  if (effects) effects->Print(0, drawMode);
  // The message window or the full-message background belongs to the picture
  // the transition runs to.
  if (commandState_.messageKind && (back || commandState_.messageLayoutMode == 0)) DrawMessageWindow(1, 0, 0);
  if (!back && (commandState_.messageLayoutMode == 1 || commandState_.messageLayoutMode == 2) && mode &&
      mode->lPrintBGMode > 0) {
    mode->PutLPrintBGEffect();
  }
  if (effects) effects->Print(1, drawMode);
  wipeKind_ = kind;
  wipeFrameCount_ = frames;
  if (fadePictures_[1]) fadePictures_[1]->GetScreen();
  if (back) {
    if (backScript_) backScript_->StartWipe(kind, frames);
    return;
  }
  scriptRequest_ = SScriptRequest{};
  scriptRequest_.code = static_cast<int32_t>(spt::kMsgTransition);
  scriptRequest_.wipeKind = kind;
  scriptRequest_.frames = frames;
  if (mode) mode->SetWipeRequest(frames);
  if (CurrentModeNumber() != kMessageMode) SetNextMode(kMessageMode);
  SetAllPrintFlag();
}

}  // namespace tsumugi
