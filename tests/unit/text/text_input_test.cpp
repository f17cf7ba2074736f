// The text box: the character feed (widening, limits, Backspace, a pending lead
// byte), the slot settings, text placement and the cursor, the composition
// window on the host's text input, and typing into the game's own box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/WindowMessages.h"
#include "base/Cp932.h"
#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessTextInput.h"
#include "platform/CWindowSizeInfo.h"
#include "text/CTextInput.h"
#include "unit/app/GameOnWindow.h"

namespace tsumugi {
namespace {

std::string Cp932(const char* utf8) { return *Utf8ToCp932(utf8); }

void Feed(CTextInput& box, std::initializer_list<int> bytes) {
  for (int b : bytes) FeedTextInputByte(&box, b);
}

// A receiving box of its own, on a recording host input.
struct Box {
  CHeadlessTextInput ime;
  CTextInput box{nullptr, nullptr, nullptr, &ime};
  Box() { box.open = 1; }
};

TEST(TextInput, DoubleByteSlotTakesFourCharactersAndBackspaceRemovesOne) {
  Box b;
  Feed(b.box, {'a', 'b', 'c', 'd', 'e'});
  EXPECT_EQ(std::string(b.box.text), Cp932("ａｂｃｄ")) << "the default maximum is 8 bytes";
  EXPECT_EQ(b.box.AddChar(0x82, 0xA0), 0) << "a fifth character is refused";
  Feed(b.box, {8});
  EXPECT_EQ(std::string(b.box.text), Cp932("ａｂｃ"));
  Feed(b.box, {127, 8, 8, 8});
  EXPECT_EQ(b.box.Length(), 0) << "Backspace on an empty text changes nothing";
  b.box.SetText("x");
  Feed(b.box, {8});
  EXPECT_EQ(b.box.Length(), 0) << "a one-byte text empties";
  // Closed: nothing is taken.
  b.box.open = 0;
  Feed(b.box, {'a'});
  EXPECT_EQ(b.box.Length(), 0);
}

TEST(TextInput, SingleByteSlotTakesSevenAndDropsHashAndHighBytes) {
  Box b;
  b.box.doubleByte = 0;
  Feed(b.box, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
  EXPECT_EQ(std::string(b.box.text), "abcdefg");
  b.box.Clear();
  EXPECT_EQ(b.box.AddChar(0, '#'), 1);
  EXPECT_EQ(b.box.AddChar(0, 0xB1), 1);
  // A double-byte character is dropped whole: its trail byte 0x5C alone would
  // be a backslash.
  Feed(b.box, {0x83, 0x5C, 'z'});
  EXPECT_EQ(std::string(b.box.text), "z");
}

TEST(TextInput, PendingLeadByteWaitsThroughControlCodes) {
  Box b;
  b.box.SetText(Cp932("あい").c_str());
  Feed(b.box, {0x82, 13, 8, 1, 0x1F});
  EXPECT_EQ(b.box.pendingLead, 0x82);
  EXPECT_EQ(std::string(b.box.text), Cp932("あ")) << "Backspace still removes a character";
  EXPECT_EQ(b.box.enter, 1);
  Feed(b.box, {0xA4});
  EXPECT_EQ(std::string(b.box.text), Cp932("あう"));
  // The byte after a lead completes the pair whatever it is, even another lead byte.
  Feed(b.box, {0x88, 0x9F});
  EXPECT_EQ(std::string(b.box.text), Cp932("あう") + "\x88\x9F");
  EXPECT_EQ(b.box.pendingLead, 0);
}

TEST(TextInput, FullWidthForms) {
  struct {
    int code;
    uint32_t wide;
  } cases[] = {{' ', 0x8140},  {'"', 0x8168},  {'\'', 0x8166}, {'\\', 0x818F}, {'`', 0x8165}, {'~', 0x8160},
               {'-', 0x817C},  {'A', 0x8260},  {'0', 0x824F},  {'z', 0x829A},  {0xA1, 0x8142}, {0xDD, 0x8393},
               {0xDE, 0x814A}, {0xDF, 0x814B}, {0xA0, 0x8341}, {0xB1, 0x8341}};
  for (auto& c : cases) EXPECT_EQ(FullWidthCharacter(c.code), c.wide) << std::hex << c.code;
  EXPECT_EQ(FullWidthCharacter(0x1F), 0u);
  EXPECT_EQ(FullWidthCharacter(0x7F), 0u);
  EXPECT_EQ(FullWidthCharacter(0x80), 0u);
}

TEST(TextInput, SetTextCutsAtTheMaximumOnACharacterBoundary) {
  Box b;
  b.box.SetText(Cp932("かきくけこ").c_str());
  EXPECT_EQ(std::string(b.box.text), Cp932("かきくけ")) << "exactly the first 8 bytes";
  b.box.SetMax(6, 0);
  b.box.SetText((std::string("a") + Cp932("あいう")).c_str());
  EXPECT_EQ(std::string(b.box.text), "a" + Cp932("あい")) << "never half a character";
  b.box.SetText(nullptr);
  EXPECT_EQ(b.box.Length(), 0);
  b.box.SetMax(100000, -1);
  EXPECT_EQ(b.box.slots[2].maximum, CTextInput::kTextCapacity);
  b.box.SetMax(4, 7);  // no such slot
  EXPECT_EQ(b.box.slots[2].maximum, CTextInput::kTextCapacity);
}

TEST(TextInput, AlignmentAndCursorPoint) {
  Box b;
  CTextInput::SSlot& s = b.box.slots[0];
  s.x = 100;
  s.y = 40;
  b.box.SetText(Cp932("ａｂ").c_str());  // 4 bytes, pitch 24 + 1
  for (auto [align, x] : {std::pair{0, 100}, {1, 125}, {2, 150}}) {
    EXPECT_EQ(b.box.GetTextOrigin(100, 40, b.box.text, 8, align).x, x) << align;
  }
  s.align = 2;
  s.cursorOffsetX = 3;
  s.cursorOffsetY = -2;
  STextInputPoint c = b.box.GetCursorPoint();
  EXPECT_EQ(c.x, 150 + 3 + 50);
  EXPECT_EQ(c.y, 38);
  b.box.doubleByte = 0;
  b.box.SetText("abc");
  s.align = 0;
  EXPECT_EQ(b.box.GetCursorPoint().x, 100 + 3 + (3 * 25) / 2) << "half a pitch per single byte";
}

TEST(TextInput, SlotSettingsFromTheScreensList) {
  testing::CTempGameFolder folder;
  folder.Write("init/nameInput.xtx",
               "Max 3\r\nseiMax 5\r\nFontSize 20\r\nseiFontSize 30\r\nseiSukimaSize 2\r\nCursorOnTime 10\r\n"
               "CursorOffTime 5\r\nseiAlignMode 1\r\nseiColorG 7\r\nnotControlIME 1\r\n");
  CNameList list(100);
  list.LoadSetupFile("nameInput");
  Box b;
  b.box.LoadSetup("sei", 1);  // no list yet: nothing read, the slot still becomes current
  EXPECT_EQ(b.box.CurrentSlot(), 1);
  EXPECT_EQ(b.box.slots[1].maximum, 8);
  b.box.SetSetupList(&list);
  EXPECT_EQ(b.box.noControlIme, 1);
  b.box.LoadSetup("", 0);
  b.box.LoadSetup("sei", 0);
  b.box.LoadSetup("", 1);
  const CTextInput::SSlot& sei = b.box.slots[0];
  EXPECT_EQ(sei.maximum, 10);
  EXPECT_EQ(sei.fontSize, 30);
  EXPECT_EQ(b.box.slots[1].fontSize, 20);
  EXPECT_EQ(b.box.slots[1].maximum, 6);
  EXPECT_EQ(sei.spacing, 2);
  EXPECT_EQ(sei.cursorPeriod, 15);
  EXPECT_EQ(sei.align, 1);
  EXPECT_EQ(sei.textColour[1], 7);
  EXPECT_EQ(b.box.slots[1].textColour[1], 255);
  EXPECT_EQ(b.box.CurrentSlot(), 1);
  b.box.LoadSetup("", 9);  // no such slot: nothing read, the current slot stays
  EXPECT_EQ(b.box.CurrentSlot(), 1);
}

TEST(TextInput, CompositionWindowFollowsTheCursorAndComesBack) {
  CWindowSizeInfo scaling;
  scaling.Fill(800, 600, 1600, 1240, 1);  // a window twice the game's size and a margin
  ASSERT_EQ(scaling.fitWidth, 1600);
  ASSERT_EQ(scaling.fitMarginY, 20);
  CHeadlessTextInput ime;
  ime.compositionX = 7;
  ime.compositionY = 9;
  {
    CTextInput box(nullptr, nullptr, &scaling, &ime);
    box.slots[0].x = 100;
    box.slots[0].y = 50;
    box.OpenIme();
    EXPECT_TRUE(ime.active);
    Feed(box, {'a'});
    EXPECT_EQ(ime.compositionX, 2 * (100 + 25) + scaling.fitMarginX);
    EXPECT_EQ(ime.compositionY, 2 * 50 + scaling.fitMarginY);
    box.CloseIme();
    EXPECT_FALSE(ime.active);
    EXPECT_EQ(box.open, 1) << "receiving stays set";
    box.Release();
    EXPECT_EQ(ime.compositionX, 7);
    EXPECT_EQ(ime.compositionY, 9);
  }
  // "notControlIME": text still arrives, the composition window is never moved.
  ime.compositionMoves = 0;
  CTextInput box(nullptr, nullptr, &scaling, &ime);
  box.noControlIme = 1;
  box.OpenIme();
  EXPECT_TRUE(ime.active);
  Feed(box, {'a', 8});
  box.Release();
  EXPECT_EQ(ime.compositionMoves, 0);
  EXPECT_EQ(box.Length(), 0);
}

TEST(TextInput, CloseImeStopsTheDeliveryOnlyWhenTheBoxClosesTheInputMethod) {
  struct {
    int32_t closeImeOnClose, noControlIme;
    bool activeAfterClose;
  } cases[] = {{1, 0, false}, {0, 0, true}, {1, 1, true}};
  for (auto& c : cases) {
    Box b;
    b.box.closeImeOnClose = c.closeImeOnClose;
    b.box.noControlIme = c.noControlIme;
    b.box.OpenIme();
    EXPECT_TRUE(b.ime.active);
    b.box.CloseIme();
    EXPECT_EQ(b.ime.active, c.activeAfterClose) << c.closeImeOnClose << c.noControlIme;
    EXPECT_EQ(b.box.open, 1);
  }
  // "imeAutoOpenFlag" 0 leaves the input method as the player has it, but typed
  // text still has to be delivered.
  Box b;
  b.box.openImeOnOpen = 0;
  b.box.OpenIme();
  EXPECT_TRUE(b.ime.active);
}

TEST(TextInput, WhatIsBeingComposedShowsUnderlinedAfterTheText) {
  testing::CGameOnWindow game("", "");
  CTextInput* box = game.gameObject->GetTextInput();
  ASSERT_NE(box, nullptr);
  CHeadlessTextInput& ime = game.folder.host.textInput;
  CTextInput::SSlot& s = box->slots[0];
  s.x = 20;
  s.y = 20;
  s.cursorColour[0] = 255, s.cursorColour[1] = 0, s.cursorColour[2] = 0;
  // One cell is 25 pixels (24 + 1); a glyph fills its cell from (1, 1).
  auto glyphAt = [](int32_t cell) { return ScreenPixels.pixels[30 * ScreenPixels.width + 20 + cell * 25 + 5] != 0; };
  auto underlineAt = [](int32_t cell) {
    return ScreenPixels.pixels[44 * ScreenPixels.width + 20 + cell * 25 + 5] != 0;
  };
  auto cursorAt = [](int32_t cell) {
    return ScreenPixels.pixels[21 * ScreenPixels.width + 20 + cell * 25 + 1] == 0xFF0000u;
  };
  auto draw = [&] {
    std::memset(ScreenPixels.pixels, 0, size_t(ScreenPixels.width) * 60 * 4);
    box->blinkCounter = 0;  // the cursor shows
    box->Draw();
  };
  box->OpenIme();
  box->SetText(Cp932("山").c_str());
  ime.composition = Cp932("にほ");
  draw();
  EXPECT_TRUE(glyphAt(0) && glyphAt(1) && glyphAt(2));
  EXPECT_FALSE(glyphAt(3));
  EXPECT_FALSE(underlineAt(0)) << "the committed text is not underlined";
  EXPECT_TRUE(underlineAt(1) && underlineAt(2));
  EXPECT_FALSE(underlineAt(3));
  EXPECT_TRUE(cursorAt(3));
  // The cursor stands where the input method has it.
  ime.compositionCursor = 2;
  draw();
  EXPECT_TRUE(cursorAt(2));
  EXPECT_FALSE(cursorAt(3));
  // Composed single-byte text shows as the box will keep it: widened.
  ime.composition = "ab";
  ime.compositionCursor = -1;
  draw();
  EXPECT_TRUE(underlineAt(1) && underlineAt(2));
  EXPECT_TRUE(cursorAt(3));
  // Committed: the characters arrive, nothing is composed any more.
  ime.composition.clear();
  game.Send(WM_CHAR, 'a');
  game.Send(WM_CHAR, 'b');
  draw();
  EXPECT_EQ(std::string(box->text), Cp932("山ａｂ"));
  EXPECT_FALSE(underlineAt(1));
  EXPECT_TRUE(cursorAt(3));
  // Once delivery stops nothing composed is shown.
  ime.composition = Cp932("に");
  box->CloseIme();
  draw();
  EXPECT_FALSE(glyphAt(3));
  EXPECT_FALSE(underlineAt(3));
}

TEST(TextInput, TheGameBoxTakesTypedCharactersAndBlinks) {
  testing::CGameOnWindow game("", "");
  CTextInput* box = game.gameObject->GetTextInput();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->openImeOnOpen, 1) << "double-byte text opens the input method by default";
  game.Send(WM_CHAR, 'a');
  EXPECT_EQ(box->Length(), 0) << "not receiving before OpenIme";
  box->OpenIme();
  EXPECT_TRUE(game.folder.host.textInput.active);
  game.Send(WM_CHAR, 'a');
  game.Send(WM_CHAR, 0x83);
  game.Send(WM_CHAR, 0x5C);
  EXPECT_EQ(std::string(box->text), Cp932("ａソ"));
  // A box a screen made active takes the characters instead.
  CTextInput other;
  other.open = 1;
  game.gameObject->SetActiveTextInput(&other);
  game.Send(WM_CHAR, 'b');
  game.gameObject->SetActiveTextInput(nullptr);
  EXPECT_EQ(std::string(other.text), Cp932("ｂ"));
  EXPECT_EQ(std::string(box->text), Cp932("ａソ"));
  // The cursor: 15 frames shown, 15 hidden, in the cursor colour.
  CTextInput::SSlot& s = box->slots[0];
  s.x = 20;
  s.y = 20;
  s.cursorColour[0] = 255, s.cursorColour[1] = 0, s.cursorColour[2] = 0;
  box->SetText("");
  box->blinkCounter = 29;
  std::string shown;
  for (int f = 0; f < 32; ++f) {
    ScreenPixels.pixels[21 * ScreenPixels.width + 21] = 0;
    box->Draw();
    shown += ScreenPixels.pixels[21 * ScreenPixels.width + 21] == 0xFF0000u ? '#' : '.';
  }
  EXPECT_EQ(shown, std::string(15, '#') + std::string(15, '.') + "##");
  s.cursorOn = s.cursorOff = s.cursorPeriod = 0;
  box->Draw();
  EXPECT_EQ(box->blinkCounter, 0) << "a period of 0 counts as 1";
}

}  // namespace
}  // namespace tsumugi
