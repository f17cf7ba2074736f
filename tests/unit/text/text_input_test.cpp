#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/WindowMessages.h"
#include "base/Cp932.h"
#include "text/CTextInput.h"
#include "unit/app/GameOnWindow.h"

namespace tsumugi {
namespace {

std::string Cp932(const char* utf8) { return *Utf8ToCp932(utf8); }

TEST(TextInput, BackspaceRemovesOneWholeCharacter) {
  CTextInput box;
  // "aソb": ソ is 0x83 0x5C, whose trail byte is a backslash.
  std::string text = Cp932("aソ") + "b";
  std::strcpy(box.text, text.c_str());
  box.RemoveLastChar();
  EXPECT_EQ(std::string(box.text), Cp932("aソ"));
  box.RemoveLastChar();
  EXPECT_EQ(std::string(box.text), "a");
  box.RemoveLastChar();
  box.RemoveLastChar();  // never below length 0
  EXPECT_EQ(box.Length(), 0);
}

TEST(TextInput, AddCharKeepsCharactersWhole) {
  CTextInput box;
  box.maxBytes = 3;
  EXPECT_EQ(box.AddChar(0x82, 0xA0), 1);
  EXPECT_EQ(box.AddChar(0x82, 0xA2), 0);  // two more bytes would pass the limit
  EXPECT_EQ(box.AddChar(0, 'x'), 1);
  EXPECT_EQ(std::string(box.text), "\x82\xA0x");
}

TEST(TextInput, FullWidthTable) {
  struct {
    int code;
    const char* utf8;
  } cases[] = {{0x20, "　"}, {0x21, "！"}, {0x22, "”"}, {0x23, "＃"}, {'A', "Ａ"},
               {'~', "～"},  {0xB1, "ア"}, {0xDE, "゛"}, {0xA1, "。"}};
  for (auto& c : cases) {
    std::string expected = Cp932(c.utf8);
    uint32_t wide = FullWidthCharacter(c.code);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(wide, static_cast<uint32_t>(static_cast<uint8_t>(expected[0]) << 8 | static_cast<uint8_t>(expected[1])))
        << c.code;
  }
  EXPECT_EQ(FullWidthCharacter(0x1F), 0u);
  EXPECT_EQ(FullWidthCharacter(0x7F), 0u);
}

TEST(TextInput, TypedCharactersReachTheOpenBox) {
  testing::CGameOnWindow game("", "");
  CTextInput box;
  game.gameObject->SetActiveTextInput(&box);
  game.Send(WM_CHAR, 'a');  // closed: nothing
  EXPECT_EQ(box.Length(), 0);
  box.open = 1;
  game.Send(WM_CHAR, 'a');  // double-byte mode: full-width
  game.Send(WM_CHAR, 0x83);  // a lead byte waits for its trail
  game.Send(WM_CHAR, 0x5C);
  EXPECT_EQ(std::string(box.text), Cp932("ａソ"));
  game.Send(WM_CHAR, 8);
  EXPECT_EQ(std::string(box.text), Cp932("ａ"));
  game.Send(WM_CHAR, 13);
  EXPECT_EQ(box.enter, 1);
  EXPECT_EQ(box.typed, 1);
  box.doubleByte = 0;
  game.Send(WM_CHAR, 'b');
  EXPECT_EQ(std::string(box.text), Cp932("ａ") + "b");
  game.gameObject->SetActiveTextInput(nullptr);
}

}  // namespace
}  // namespace tsumugi
