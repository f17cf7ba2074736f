// The variable-name list of a test game, "spt\var2.fxf": "v<n>" for every
// variable, with a few names of the test's own.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/ListScramble.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

inline void WriteVarNames(CTempGameFolder& folder, const std::vector<std::pair<int32_t, std::string>>& named) {
  std::vector<std::string> names(2200);
  for (size_t i = 0; i < names.size(); ++i) names[i] = "v" + std::to_string(i);
  for (const auto& [n, name] : named) names[static_cast<size_t>(n)] = name;
  std::string text;
  for (const auto& n : names) text += n + "\r\n";
  ScrambleListBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
  folder.Write("spt/var2.fxf", text);
}

}  // namespace tsumugi::testing
