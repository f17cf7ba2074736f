// The frame's diagnostic texts and error reports: the trace lines of the lag
// and the back-script switch and the music-number line, drawn into the frame;
// the texts for the window alone (the debug variable view and the debug lines
// of the current script and the error lines), drawn over the composed frame
// and taken out of the screen buffer again once it is presented; the window
// title of debug mode; and the errors of the script machines, reported as
// error lines, which also reach the terminal.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/FixedTexts.h"
#include "core/CFrameSkipState.h"
#include "core/CGameCallBack.h"
#include "graphics/ScreenPixels.h"
#include "host/Window.h"
#include "modes/system/CPrintDebugParam.h"
#include "script/CBackScript.h"
#include "script/CScript.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"

namespace tsumugi {
namespace {

constexpr int32_t kTextSize = 16;
// The trace lines' rows in the frame, and where the debug lines on the window
// begin: below the trace lines, one text line per step down to the screen's end.
constexpr int32_t kLagLineY = 300;
constexpr int32_t kBackScriptLineY = 320;
constexpr int32_t kMusicLineY = 0;
constexpr int32_t kDebugLinesY = 340;
constexpr int32_t kDebugLineStep = 18;

// A line of text at (x, y) in white over a black shadow, through the game's
// message printer; a screen that had selected its font size gets it back.
void PrintLine(CGameCallBack& game, int32_t x, int32_t y, const std::string& text) {
  CMessagePrinter* printer = game.GetMessagePrinter();
  CTextRenderer* renderer = game.GetTextRenderer();
  if (!printer || !renderer) return;
  const int32_t wasReady = renderer->FontReady;
  const int32_t size = renderer->requestedSize;
  printer->PrintMessageSized(x + 1, y + 1, text.c_str(), kTextSize, 0, 0, 0, 0, -1, -1);
  printer->PrintMessageSized(x, y, text.c_str(), kTextSize, 255, 255, 255, 0, -1, -1);
  if (wasReady) renderer->SetFontSize(size);
}

// One fixed text formatted with numbers or texts.
template <class... T>
std::string Format(EFixedText id, T... values) {
  char line[512];
  std::snprintf(line, sizeof line, FixedText(id).c_str(), values...);
  return line;
}

// How many debug lines fit between their first row and the screen's end.
int32_t DebugLineRows() {
  const int32_t free = ScreenPixels.height - kDebugLinesY;
  return free >= kTextSize ? (free - kTextSize) / kDebugLineStep + 1 : 0;
}

}  // namespace

// --- in the frame ----------------------------------------------------------------------------

void CGameCallBack::PrintTraceLines() {
  if (!debugTrace_) return;
  PrintLine(*this, 0, kLagLineY, Format(EFixedText::kTraceLagLine, frameSkip_ ? frameSkip_->lag : 0));
  PrintLine(*this, 0, kBackScriptLineY, Format(EFixedText::kTraceBackScriptLine, IsBackScriptMode()));
}

void CGameCallBack::PrintMusicNumbers() {
  if (!config_.debugMusicNumberPrintFlag) return;
  PrintLine(*this, 0, kMusicLineY, Format(EFixedText::kTraceMusicLine, currentMusic_, nextMusic_));
}

// --- on the window -------------------------------------------------------------------------

std::string CGameCallBack::DebugScriptLine() const {
  const int32_t depth = CallDepth();
  const CScript* machine = GetScriptMachine(depth);
  if (!machine || !machine->IsLoaded()) return "script: none (depth " + std::to_string(depth) + ")";
  // The last label at or before the position: the place in the source a
  // game maker finds again.
  const int32_t position = machine->Position();
  int32_t label = -1, labelAt = -1;
  for (int32_t k = 0; k < machine->LabelCount(); ++k) {
    const int32_t at = machine->LabelPosition(k);
    if (at >= 0 && at <= position && at >= labelAt) {
      label = k;
      labelAt = at;
    }
  }
  std::string line = std::string("script: ") + machine->Name() + " (depth " + std::to_string(depth) + ")";
  line += label >= 0 ? " label " + std::to_string(label) + " +" + std::to_string(position - labelAt)
                     : " word " + std::to_string(position);
  return line;
}

void CGameCallBack::PrintWindowTexts() {
  const bool view = debugMode_ && debugParam_;
  const bool lines = debugTrace_ != 0;
  if (!view && !lines) return;
  // The rows every text covers are kept as the frame has them.
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  if (view) {
    int32_t first = 0, rows = 0;
    debugParam_->TextRows(&first, &rows);
    top = first;
    bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{first} + rows, INT32_MAX));
  }
  const int32_t errorRows = lines ? std::max(DebugLineRows() - 1, 0) : 0;
  if (lines) {
    top = std::min(top, kDebugLinesY);
    bottom = std::max(bottom, ScreenPixels.height);
  }
  if (!windowTextsSave_.Save(&top, &bottom)) return;
  if (view) PrintDebugParam();
  if (lines && DebugLineRows() > 0) {
    PrintLine(*this, 0, kDebugLinesY, DebugScriptLine());
    // The newest error lines that fit below it, oldest first.
    const int32_t count = errorLines_.Count();
    const int32_t shown = std::min(count, errorRows);
    for (int32_t i = 0; i < shown; ++i) {
      const char* text = errorLines_.Line(count - shown + i);
      PrintLine(*this, 0, kDebugLinesY + kDebugLineStep * (i + 1), text ? text : "");
    }
  }
  // Only those rows are composed again onto the back surface (the window-copy
  // presentation takes the screen buffer itself).
  ComposeScreenRows(top, bottom - top);
}

void CGameCallBack::EndWindowTexts() { windowTextsSave_.Restore(); }

void CGameCallBack::UpdateDebugTitle() {
  if (!debugMode_ || !window_) return;
  const CScript* machine = GetScriptMachine(CallDepth());
  const std::string title =
      Format(EFixedText::kDebugWindowTitle, machine ? machine->Name() : "", commandTexts_[0], commandTexts_[1]);
  if (title == debugTitle_) return;
  debugTitle_ = title;
  window_->SetTitle(title);
}

// --- error reports -------------------------------------------------------------------------

void CGameCallBack::ReportScriptErrors() {
  const CScript* machines[5] = {scripts_[0], scripts_[1], scripts_[2], scripts_[3],
                                backScript_ ? backScript_->Machine() : nullptr};
  for (int32_t m = 0; m < 5; ++m) {
    const CScript* machine = machines[m];
    if (!machine) continue;
    const int64_t total = machine->ErrorTotal();
    // The ring keeps the newest errors; those it already dropped are lost.
    const int64_t fresh = std::min<int64_t>(total - reportedScriptErrors_[m], machine->ErrorCount());
    reportedScriptErrors_[m] = total;
    for (int64_t k = fresh; k > 0; --k) {
      const char* text = machine->GetError(static_cast<int32_t>(machine->ErrorCount() - k));
      const char* name = machine->Name()[0] ? machine->Name() : (m == 4 ? "back script" : "script");
      // A script stuck on damaged code meets the same error every frame: it
      // is said once, until the machine says something else.
      std::string line = std::string(name) + ": " + (text ? text : "");
      if (line == lastScriptError_[m]) continue;
      AddErrorLine(line.c_str());
      lastScriptError_[m] = std::move(line);
    }
  }
}

}  // namespace tsumugi
