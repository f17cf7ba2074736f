// The story of the extreme-value sweeps: the demo game with a control script
// that goes straight into a story script of the test's own (no name entry
// first), so that its first page waits a few frames after a new game.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "lib/ScriptAssembler.h"
#include "lib/ToolFiles.h"

namespace tsumugi::testing {

inline void WriteSweepStory(const std::string& gameFolder, const char* startSource) {
  const struct {
    const char* name;
    const char* source;
  } scripts[] = {
      {"sys", "  resetlayers\n  automode 0\n  call \"start\"\n  endgame\n"},
      {"start", startSource},
  };
  for (const auto& s : scripts) {
    const tools::SAssembled script = tools::AssembleScript(s.source, std::string(s.name) + ".sps");
    ASSERT_TRUE(script.Ok()) << s.name;
    ASSERT_TRUE(tools::WriteWholeFile(gameFolder + "/spt/" + s.name + ".spt", tools::ScriptFileBytes(script)));
  }
}

}  // namespace tsumugi::testing
