// What a player of the demo game puts in at its two screens that want more
// than a click at a fixed place: the name typed into the name entry, one
// character at a time, and the block of the route chart the story can go on
// to. Shared by the end-to-end plays and the engine's benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Cp932.h"
#include "core/CGameCallBack.h"
#include "host/Window.h"
#include "modes/gamesystem/CCommonChartMenu.h"

namespace tsumugi::testing {

// The next character of a code page 932 name as a character event, *typed
// (the bytes typed so far) moved past it; false once the name is all typed.
inline bool NextNameCharacter(const std::string& nameCp932, size_t* typed, SWindowEvent* e) {
  if (*typed >= nameCp932.size()) return false;
  *e = SWindowEvent{};
  e->type = EWindowEvent::kChar;
  const size_t length = IsCp932LeadByte(static_cast<uint8_t>(nameCp932[*typed])) ? 2 : 1;
  for (size_t i = 0; i < length && *typed + i < nameCp932.size(); ++i) e->text[i] = nameCp932[*typed + i];
  *typed += length;
  return true;
}

// Where on the screen the route chart shows the first block that may come
// next after its entry block; false when the chart has none (or is not there).
inline bool NextChartBlock(CGameCallBack& game, int32_t chartMode, int32_t* x, int32_t* y) {
  auto* chart = dynamic_cast<CCommonChartMenu*>(game.GetModeObject(chartMode));
  const CChartData* layout = chart ? chart->Layout(chart->DisplayedChart()) : nullptr;
  const int32_t b = layout ? layout->FindBlock(chart->EntryBlock()) : -1;
  if (b < 0) return false;
  for (int32_t i = 0; i < layout->Block(b).linkCount; ++i) {
    const int32_t next = layout->Links(b)[i];
    if (!chart->IsNextBlock(next)) continue;
    int32_t bx = 0, by = 0;
    layout->GetPosition(next, &bx, &by);
    *x = chart->ScreenX(bx);
    *y = chart->ScreenY(by);
    return true;
  }
  return false;
}

}  // namespace tsumugi::testing
