#include <gtest/gtest.h>

#include <vector>

#include "script/ScriptFormat.h"

namespace tsumugi {
namespace {

// The stored form of a few plain words is fixed for good: the engine, the
// assembler and every script file already written depend on these constants.
TEST(ScriptFormat, ScrambleGivesTheFixedStoredWords) {
  std::vector<uint32_t> words = {0x00000020u, 0x00000000u, 0x66660002u, 0x55560020u, 0xFFFFFFFFu};
  const std::vector<uint32_t> stored = {0x5DA67515u, 0xC8BEF863u, 0xD250851Fu, 0x349B0E0Fu, 0xB14566FCu};
  spt::ScrambleWords(words.data(), words.size());
  EXPECT_EQ(words, stored);
  spt::UnscrambleWords(words.data(), words.size());
  EXPECT_EQ(words, (std::vector<uint32_t>{0x20u, 0u, 0x66660002u, 0x55560020u, 0xFFFFFFFFu}));
}

TEST(ScriptFormat, UnscrambleUndoesScrambleOverALongArray) {
  std::vector<uint32_t> plain(5000);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint32_t>(i * 2654435761u);
  std::vector<uint32_t> words = plain;
  spt::ScrambleWords(words.data(), words.size());
  EXPECT_NE(words, plain);
  spt::UnscrambleWords(words.data(), words.size());
  EXPECT_EQ(words, plain);
}

}  // namespace
}  // namespace tsumugi
