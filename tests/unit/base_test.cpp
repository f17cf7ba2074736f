#include <gtest/gtest.h>

#include <cerrno>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/SystemRandom.h"
#include "base/Text.h"

namespace tsumugi {
namespace {

TEST(SystemRandom, FollowsTheLinearCongruentialSequence) {
  CSystemRandom r;
  // From state 1: 1*214013+2531011 = 2745024 -> (2745024>>16)&0x7FFF = 41.
  EXPECT_EQ(r.Next(), 41);
  EXPECT_EQ(r.Next(), 18467);
  EXPECT_EQ(r.Next(), 6334);
  r.Seed(0xFFFFFFFFu);  // wraps modulo 2^32 on the unsigned state
  uint32_t expected = 0xFFFFFFFFu * 214013u + 2531011u;
  EXPECT_EQ(r.Next(), static_cast<int>((expected >> 16) & 0x7FFF));
}

TEST(Cp932, RoundTripsJapaneseAndKeepsTrailBackslash) {
  // 表 is 0x95 0x5C: its trail byte is a backslash.
  auto cp = Utf8ToCp932("表示\\a");
  ASSERT_TRUE(cp);
  EXPECT_EQ(*cp, std::string("\x95\x5C\x8E\xA6\\a"));
  EXPECT_EQ(Cp932ToUtf8(*cp), "表示\\a");
  EXPECT_FALSE(Cp932ToUtf8("\x82"));  // lead byte without its trail
  EXPECT_EQ(Cp932ToUtf8Lossy("a\x82"), "a?");
}

TEST(Cp932, FoldsLettersOnlyAtCharacterStarts) {
  // 0x82 0x41 is one character whose trail byte looks like 'A'.
  EXPECT_EQ(Cp932AsciiLower("AB\x82\x41Z"), std::string("ab\x82\x41z"));
  EXPECT_TRUE(Cp932EqualsNoCase("Init\\Game.XTX", "init\\game.xtx"));
  EXPECT_FALSE(Cp932EqualsNoCase("\x82\x41", "\x82\x61"));
}

TEST(FixedTexts, EveryEntryRoundTrips) {
  for (int i = 0; i < static_cast<int>(EFixedText::kCount); ++i) {
    auto id = static_cast<EFixedText>(i);
    EXPECT_EQ(Cp932ToUtf8(FixedText(id)), FixedTextUtf8(id)) << i;
  }
}

// Every cause a box gives for a file that could not be opened, read or
// written is Japanese; the file layer's own meanings of EINVAL and EXDEV come
// first, and an errno without a text of its own is named by its number.
TEST(FixedTexts, FileErrorCausesAreJapanese) {
  const struct {
    int error;
    const char* cause;
  } cases[] = {
      {EINVAL, "通常のファイルではありません"},
      {EISDIR, "フォルダです"},
      {EACCES, "アクセスが許可されていません"},
      {EPERM, "アクセスが許可されていません"},
      {EIO, "入出力エラーが起きました"},
      {EXDEV, "ゲームフォルダの外へ通じるリンクの先にあります"},
      {ENOSPC, "ディスクの空きが足りません"},
      {EDQUOT, "ディスクの使用量の上限を超えます"},
      {EFBIG, "ファイルが大きすぎます"},
      {EROFS, "読み取り専用のディスクです"},
      {ELOOP, "たどれないリンクです"},
      {EMLINK, "ほかの名前（ハードリンク）を持つファイルです"},
      {ENOENT, "ファイルがありません"},
      {ENOTDIR, "途中にフォルダではないものがあります"},
      {ENAMETOOLONG, "名前が長すぎます"},
      {ENOMEM, "メモリーが足りません"},
      {EMFILE, "開いているファイルが多すぎます"},
      {ENFILE, "開いているファイルが多すぎます"},
      {EBUSY, "ファイルが使用中です"},
      {ETXTBSY, "ファイルが使用中です"},
      {EPROTO, "システムのエラー番号71"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(FileErrorCause(c.error)), c.cause) << c.error;
  }
}

TEST(TextToInt, ReadsLikeTheListReaders) {
  struct {
    const char* text;
    int32_t value;
    const char* warning;  // the stderr line, or none
  } cases[] = {
      {"42", 42, ""},
      {"-7", -7, ""},
      {"+3x", 3, ""},
      {"  12", 12, ""},
      {"abc", 0, ""},
      {"", 0, ""},
      {"0x10", 0, ""},
      {"2147483647", 2147483647, ""},
      {"-2147483648", -2147483647 - 1, ""},
      {"2147483648", 2147483647, "[warning] number 2147483648 is beyond the 32-bit range: read as 2147483647\n"},
      {"-2147483649", -2147483647 - 1,
       "[warning] number -2147483649 is beyond the 32-bit range: read as -2147483648\n"},
      {" -99999999999,", -2147483647 - 1,
       "[warning] number -99999999999 is beyond the 32-bit range: read as -2147483648\n"},
      {"+0000000000000000000000000000099", 99, ""},
  };
  for (auto& c : cases) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning) << c.text;
  }
}

}  // namespace
}  // namespace tsumugi

namespace tsumugi {
namespace {

TEST(FormatNumbers, FillsOnlyNumberFields) {
  struct {
    const char* format;
    std::initializer_list<int32_t> numbers;
    const char* expected;
  } cases[] = {
      {"%dbit colour", {24}, "24bit colour"},
      {"%dx%d or more", {1024, 768}, "1024x768 or more"},
      {"%s %n %x %d", {5}, "%s %n %x 5"},  // only %d is a conversion
      {"100%% at %3d", {7}, "100% at   7"},
      {"%d %d", {1}, "1 0"},              // a missing number reads as 0
      {"trailing %", {}, "trailing %"},
  };
  for (auto& c : cases) EXPECT_EQ(FormatNumbers(c.format, c.numbers), c.expected) << c.format;
}

}  // namespace
}  // namespace tsumugi
