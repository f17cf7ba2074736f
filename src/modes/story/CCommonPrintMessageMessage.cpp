// Taking a message into the page: the page kind, clearing or continuing the
// page, the join marker, speaker lines, splitting at CR LF, the backlog feed,
// the cut-in records, the waits of the page and the line limits.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "graphics/FullRedraw.h"
#include "modes/story/CCommonPrintMessage.h"
#include "text/CCutinCharaList.h"
#include "text/CMessagePrinter.h"
#include "text/CNameColorList.h"
#include "text/TextSettings.h"

namespace tsumugi {

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
// The join marker at the start of a line: "#" and the code's join character.
constexpr std::string_view kJoinMarkerDouble = "#\x91\xB1";  // #続
constexpr std::string_view kJoinMarkerSingle = "#-";
// A speaker line is compared within its first 255 bytes.
constexpr size_t kSpeakerLineBytes = 255;

void BackLog(CGameCallBack* game, const std::string& text, int32_t colour) {
  if (game) game->AddBackLog(text.c_str(), colour >> 16 & 0xFF, colour >> 8 & 0xFF, colour & 0xFF);
}

}  // namespace

int32_t CCommonPrintMessage::NameColour(const char* text) const {
  return nameColorList ? static_cast<int32_t>(nameColorList->GetColour(text ? text : "")) : kWhite;
}

int CCommonPrintMessage::IsNameLine() const {
  return nameColorList && nameColorList->Find(lines[0]) >= 0 ? 1 : 0;
}

void CCommonPrintMessage::ScrollPage() {
  for (int32_t i = 0; i + 1 < kPageLines; ++i) {
    std::memcpy(lines[i], lines[i + 1], kLineBytes);
    revealed[i] = revealed[i + 1];
    lineLength[i] = lineLength[i + 1];
    cutinChara[i] = cutinChara[i + 1];
    cutinPosition[i] = cutinPosition[i + 1];
  }
  std::memset(lines[kPageLines - 1], 0, kLineBytes);
  revealed[kPageLines - 1] = 0;
  lineLength[kPageLines - 1] = 0;
  cutinChara[kPageLines - 1] = 0;
  cutinPosition[kPageLines - 1] = 0;
}

void CCommonPrintMessage::StartJoin() {
  for (int32_t i = 0; i < lineCount && i < kPageLines; ++i) {
    // A line never drawn yet (a fast-forward passed it) counts as shown whole.
    revealed[i] = lineLength[i] >= 0 ? lineLength[i] : kWholePage;
  }
  if (lineCount > 0) lineLength[lineCount - 1] = -1;
  if (currentLine > 0) --currentLine;
}

void CCommonPrintMessage::SetWaitRequest(int32_t frames) {
  currentKind = kKindWait;
  waitFramesLeft = frames;
}

void CCommonPrintMessage::SetWipeRequest(int32_t length) {
  currentKind = kKindWipe;
  wipeLength = length;
  wipeFrame = 0;
}

void CCommonPrintMessage::SetWindowHidden(int32_t hidden) {
  const int32_t value = hidden != 0 ? 1 : 0;
  if (value != windowHidden) SetAllPrintFlag();
  windowHidden = value;
}

int CCommonPrintMessage::SetMessage(int32_t kind, int32_t id, const char* text, int32_t cutin) {
  if (!text) text = "";
  const bool doubleByte = TextSettings.DoubleByte();
  const std::string_view marker = doubleByte ? kJoinMarkerDouble : kJoinMarkerSingle;

  // The one-shot values of this message.
  timeShown = 0;
  growFlags = pendingGrowFlags > 0 ? pendingGrowFlags : 0;
  pendingGrowFlags = 0;
  speedOverride = pendingSpeedOverride > 0 ? std::min(pendingSpeedOverride, kSpeedCount) : 0;
  pendingSpeedOverride = 0;

  // The waits of the page.
  int32_t f = game_ ? std::clamp(game_->GetSystemParam(105), 0, kSpeedCount - 1) : 2;
  int32_t g = game_ ? std::clamp(game_->GetSystemParam(107), 0, kSpeedCount - 1) : 2;
  if (speedOverride > 0) f = g = speedOverride - 1;
  if (!game_ || !game_->HasMessageVoice()) {
    autoWaitLeft = useAutoModeWait ? noVoiceLastWaitAutoTable[g] : noVoiceLastWaitTable[f];
    voiceWaitLeft = 1;
  } else {
    const int32_t length = game_->GetMessageVoiceLength();
    autoWaitLeft = (useAutoModeWait ? voiceLastWaitAutoTable[g] : voiceLastWaitTable[f]) + length;
    voiceWaitLeft = autoMessageVoiceLastWait + length;
  }

  // The kind; a continuation keeps the page's.
  if (kind != kKindContinue) currentKind = kind == kKindFull ? kKindFull : kKindWindow;
  if (currentKind == kKindWait || currentKind == kKindWipe) currentKind = kKindWindow;

  // The page is revealed from here; the window shows again.
  revealing = 1;
  nameDrawn = 0;
  messageId = id;
  SetWindowHidden(0);

  // A new page.
  if (kind != kKindContinue) ClearPage();

  // A continuation's speaker line is not used at all.
  if (kind == kKindContinue) {
    const char* cr = std::strchr(text, '\r');
    if (cr && static_cast<size_t>(cr - text) <= kSpeakerLineBytes) {
      const std::string first(text, static_cast<size_t>(cr - text));
      if (nameColorList && nameColorList->Find(first.c_str()) >= 0) text = cr[1] ? cr + 2 : cr + 1;
    }
  }

  // A continuation of a window page joins it.
  bool join = false;
  if (kind == kKindContinue && currentKind == kKindWindow) {
    join = true;
    SetWindowHidden(0);
    if (game_) {
      game_->ScriptCommandState().messageKind = 1;
      game_->SetMessageWindowActive(1);
    }
    StartJoin();
  }

  // The lines.
  bool stored = false, markerSeen = false, joined = false;
  int32_t kept = 0;
  int32_t index = 0;
  const bool cutinOn = cutin != 0 && useCutin && CutinMode();
  for (const char* p = text; *p; ++index) {
    const char* end = p;
    while (*end && *end != '\r') ++end;
    std::string line(p, static_cast<size_t>(end - p));
    // A CR counts two bytes: the CR and the byte after it.
    if (*end == '\r') {
      p = end[1] ? end + 2 : end + 1;
    } else {
      p = end;
    }

    // The join marker, only before the first stored line.
    if (!stored && line.size() > marker.size() && std::string_view(line).substr(0, marker.size()) == marker) {
      if (!join && kind == kKindContinue && currentKind == kKindFull && !markerSeen) {
        join = true;
        StartJoin();
      }
      if (join) {
        line.erase(0, marker.size());
        markerSeen = true;
      }
    }

    // Speaker lines that go only to the backlog.
    bool drop = false;
    if (cutinOn && index == 0 && !cutinNamePrintFlag && cutinList && cutinList->count >= 2 && cutin >= 1 &&
        cutin < cutinList->count) {
      const char* name = cutinList->GetName(cutin);
      if (name && (name[0] == '*' || line == name)) drop = true;
    }
    if (!drop && join && nameColorList && nameColorList->Find(line.c_str()) >= 0) drop = true;
    if (drop) {
      const int32_t colour =
          currentKind == kKindWindow && nameColorChangeFlag ? NameColour(line.c_str()) : kWhite;
      BackLog(game_, line, colour);
      continue;
    }

    // A kept line: appended to the last line or a new page line.
    const bool append = join && !stored && lineCount > 0 && markerSeen && !joined;
    if (!append && lineCount >= kPageLines) {
      if (!(join && !stored)) {
        ScrollPage();
        --lineCount;
        if (currentLine > 0) --currentLine;
      }
      if (lineCount >= kPageLines) break;
    }
    line = CutCp932(line, kLineTextBytes);
    std::string backlogText = line;
    if (append) {
      char* last = lines[lineCount - 1];
      const size_t have = std::strlen(last);
      const size_t room = have < kLineTextBytes ? kLineTextBytes - have : 0;
      backlogText = CutCp932(line, room);
      std::memcpy(last + have, backlogText.data(), backlogText.size());
      std::memset(last + have + backlogText.size(), 0, kLineBytes - have - backlogText.size());
      lineLength[lineCount - 1] = printer ? printer->MeasureMessage(last) : -1;
    } else {
      CopyCp932Cut(lines[lineCount], kLineBytes, line.c_str(), kLineTextBytes);
      // The slot may hold a scrolled-out line's marks: the new text is not shown yet.
      revealed[lineCount] = 0;
      lineLength[lineCount] = -1;
      cutinChara[lineCount] = 0;
      cutinPosition[lineCount] = 0;
    }

    // The kept line to the backlog.
    const int32_t colour =
        index == 0 && kind == kKindWindow && nameColorChangeFlag ? NameColour(line.c_str()) : kWhite;
    BackLog(game_, backlogText, colour);

    // The line counted as stored on the page.
    if (append) {
      joined = true;
    } else {
      ++lineCount;
      if (markerSeen) joined = true;
    }
    stored = true;
    ++kept;
  }

  // The cut-in records of the lines this message kept.
  if (cutinOn && kept > 0) {
    for (int32_t i = 0; i < kept && lineCount - 1 - i >= 0; ++i) {
      cutinChara[lineCount - 1 - i] = cutin;
      cutinPosition[lineCount - 1 - i] = i + 1;
    }
  }

  // The backlog's separator after the message.
  if (game_) game_->AddBackLogSeparator();

  // The page limits.
  if (currentKind == kKindWindow) {
    if (lineCount > windowMessageNumber) lineCount = std::max(windowMessageNumber, 0);
  } else {
    while (lineCount > 0 && lineCount > fullMessageNumber) {
      ScrollPage();
      if (currentLine > 0) --currentLine;
      --lineCount;
    }
  }
  return 0;
}

}  // namespace tsumugi
