#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/CErrorLines.h"
#include "base/TextCut.h"

namespace tsumugi {
namespace {

TEST(ErrorLines, KeepTheLastTwentyOldestFirst) {
  CErrorLines lines;
  for (int n = 1; n <= 25; ++n) lines.Add(("line " + std::to_string(n)).c_str());
  ASSERT_EQ(lines.Count(), 20);
  EXPECT_STREQ(lines.Line(0), "line 6");
  EXPECT_STREQ(lines.Line(19), "line 25");
  // Indices outside the held lines give nothing.
  EXPECT_EQ(lines.Line(20), nullptr);
  EXPECT_EQ(lines.Line(-1), nullptr);
  lines.Add(nullptr);  // an empty line
  EXPECT_STREQ(lines.Line(19), "");
  EXPECT_STREQ(lines.Line(0), "line 7");
  lines.Clear();
  EXPECT_EQ(lines.Count(), 0);
  EXPECT_EQ(lines.Line(0), nullptr);
}

TEST(ErrorLines, CutLongTextsAtACharacterBoundary) {
  CErrorLines lines;
  const std::string ascii(300, 'a');
  lines.Add(ascii.c_str());
  EXPECT_EQ(std::string(lines.Line(0)), std::string(254, 'a'));
  // The slot ends in two NUL bytes.
  EXPECT_EQ(lines.Line(0)[254], '\0');
  EXPECT_EQ(lines.Line(0)[255], '\0');

  // A double-byte character over bytes 253 and 254 does not fit and is dropped whole.
  std::string mixed(253, 'b');
  mixed += "\x82\xA0\x82\xA0";
  lines.Add(mixed.c_str());
  EXPECT_EQ(std::string(lines.Line(1)), std::string(253, 'b'));
  // One that ends at byte 253 stays.
  std::string fits(252, 'c');
  fits += "\x82\xA0zz";
  lines.Add(fits.c_str());
  EXPECT_EQ(std::string(lines.Line(2)), std::string(252, 'c') + "\x82\xA0");
}

TEST(ErrorLines, TextCutNeverSplitsACharacterAndAlwaysTerminates) {
  struct {
    std::string text;
    size_t max;
    std::string expected;
  } cases[] = {
      {"abcdef", 4, "abcd"},
      {"ab\x88\x9F", 3, "ab"},          // the lead byte alone would not fit its trail
      {"ab\x88\x9F", 4, "ab\x88\x9F"},
      {"ab\x88", 8, "ab"},              // a lead byte without its trail byte is dropped
      {"\x83\x5C\x83\x5C", 3, "\x83\x5C"},  // 0x5C as a trail byte stays with its lead
      {"", 5, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CutCp932(c.text, c.max), c.expected) << c.text;

  char buffer[6];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(CopyCp932Cut(buffer, sizeof buffer, "abcdefgh", 100), 5u);  // capacity wins
  EXPECT_STREQ(buffer, "abcde");
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(CopyCp932Cut(buffer, sizeof buffer, "abcd\x88\x9F", 100), 4u);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("abcd\0\0", 6));
  EXPECT_EQ(CopyCp932Cut(buffer, sizeof buffer, nullptr, 5), 0u);
  EXPECT_STREQ(buffer, "");
}

}  // namespace
}  // namespace tsumugi
