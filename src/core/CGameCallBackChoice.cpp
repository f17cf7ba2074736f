// The game's side of the choice mode: the script's choice request written
// straight into the mode-9 object (its texts, the backlog lines, the time
// limit) before the game switches to it, and the pointer moved onto a row
// chosen by keys.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "host/Window.h"
#include "modes/story/CCommonSelectMessage.h"
#include "platform/CWindowSizeInfo.h"
#include "script/CScript.h"
#include "script/ScriptFormat.h"

namespace tsumugi {

CCommonSelectMessage* CGameCallBack::GetSelectMessageMode() const {
  return dynamic_cast<CCommonSelectMessage*>(GetModeObject(CCommonSelectMessage::kModeNumber));
}

void CGameCallBack::ScriptChoice(const int32_t* record, int32_t count) { StartSelectMessage(record, count); }

void CGameCallBack::StartSelectMessage(const int32_t* record, int32_t count) {
  commandState_.messageKind = 0;
  if (!record || count < 2) return;
  const int32_t answers = record[0];
  const int32_t extras = record[1];
  const int64_t m = int64_t{answers} + extras;
  // The machine hands over m + 4 as the count of the record [K, H, the m
  // string numbers, limit, timeout, layout].
  if (answers < 0 || extras < 0 || m + 4 > count) return;
  const int32_t* strings = record + 2;
  const int32_t limit = strings[m];
  const int32_t timeout = strings[m + 1];
  const int32_t layout = strings[m + 2];
  // The mode keeps 64 texts: header lines first, then as many choices as fit;
  // a request beyond that loses its last choices (and their backlog lines).
  const int32_t headers = std::min(extras, CCommonSelectMessage::kTextSlots);
  const int32_t kept = std::min(answers, CCommonSelectMessage::kTextSlots - headers);

  CScript* machine = scripts_[CallDepth() & 3];
  std::vector<std::string> texts;
  texts.reserve(static_cast<size_t>(headers + kept));
  auto take = [&](int64_t i, bool header) {
    const char* t = machine ? machine->GetString(strings[i]) : nullptr;
    if (!t) t = "";
    // A header line is shown from its second byte; an empty one stays empty.
    if (header && t[0]) ++t;
    texts.push_back(CutCp932(t, CCommonSelectMessage::kTextLimit));
  };
  for (int32_t i = 0; i < headers; ++i) take(i, true);
  for (int32_t i = 0; i < kept; ++i) take(int64_t{extras} + i, false);

  scriptRequest_ = SScriptRequest{};
  scriptRequest_.code = static_cast<int32_t>(spt::kMsgChoice);
  scriptRequest_.answers = kept;
  scriptRequest_.extraEntries = headers;
  scriptRequest_.display = layout;
  scriptRequest_.choices = texts;
  scriptRequest_.timeLimit = limit;
  scriptRequest_.timeoutAnswer = timeout != 0 ? timeout : kept + 1;

  if (CCommonSelectMessage* select = GetSelectMessageMode()) {
    select->AddBacklogHeader();
    select->SetChoices(kept, headers, texts, layout);
    select->SetTimeLimit(limit, scriptRequest_.timeoutAnswer);
    select->layoutValue = layout;
  } else {
    // Without a choice screen the lines still reach the backlog.
    AddBackLog("", 255, 255, 255);
    for (const std::string& t : texts) AddBackLog(t.c_str(), 255, 255, 255);
  }
  savedChoiceNumber_ = limit;
  skipFlags_.fastForward = skipFlags_.companion = skipFlags_.filmSkip = skipFlags_.sceneSkip = 0;
  SetNextMode(CCommonSelectMessage::kModeNumber);
}

void CGameCallBack::WarpMouseToGamePoint(int32_t x, int32_t y) {
  if (!window_) return;
  int64_t wx = x;
  int64_t wy = y;
  const CWindowSizeInfo* ws = windowSizeInfo_;
  if (ws && ws->fitWidth > 0 && ws->fitHeight > 0 && ws->gameWidth > 0 && ws->gameHeight > 0) {
    // The inverse of the window-to-game mapping, rounded up so that the point
    // maps back onto the same game pixel when the window is larger.
    auto up = [](int64_t v, int64_t fit, int64_t game) {
      const int64_t scaled = v * fit;
      return scaled >= 0 ? (scaled + game - 1) / game : scaled / game;
    };
    wx = ws->fitMarginX + up(x, ws->fitWidth, ws->gameWidth);
    wy = ws->fitMarginY + up(y, ws->fitHeight, ws->gameHeight);
  }
  window_->WarpMouse(static_cast<int32_t>(std::clamp<int64_t>(wx, INT32_MIN, INT32_MAX)),
                     static_cast<int32_t>(std::clamp<int64_t>(wy, INT32_MIN, INT32_MAX)));
}

}  // namespace tsumugi
