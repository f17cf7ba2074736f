// What a small running game offers the checks of a saved game: its save-header
// name, eight scripts (the last one cannot be loaded), five screens, a control
// script of 4,096 words and two extension chunks. Shared by the targets whose
// input carries a saved game status.
#pragma once

#include <cstdint>

#include "data/CSaveSlotFile.h"

namespace tsumugi::fuzzing {

inline SSaveSlotGameFacts SmallGameFacts() {
  SSaveSlotGameFacts facts;
  facts.headerName = "SAVEDATA";
  facts.scriptCount = 8;
  for (int mode : {4, 9, 10, 12, 13}) facts.modesWithObject.set(static_cast<size_t>(mode));
  facts.controlCodeWords = 4096;
  facts.scriptCodeWords = [](int32_t n) { return n == 7 ? -1 : 1024 * (n + 1); };
  facts.extensionsKnown = true;
  facts.extensionSizes = {16, 64};
  return facts;
}

}  // namespace tsumugi::fuzzing
