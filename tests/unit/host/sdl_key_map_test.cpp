/*
 * Checks how SDL keyboard input becomes what a Windows-style program expects: virtual key codes,
 * the system-key decision, control characters and code page 932 text. The first three tests pass a
 * scancode, a keycode and the Num Lock state to one mapping function, and together they fix which
 * of the three decides for a given key. The last two cover the steps around it, which work on a
 * virtual key code or on UTF-8 text. The tests call no SDL function and use only constants and a
 * macro from its headers, so they need neither a video driver nor a window, and they share no
 * state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include "host/sdl/SdlKeyMap.h"

namespace tsumugi {
namespace {

TEST(SdlKeyMap, TheKeysTheGameUses) {
  struct SCase {
    int32_t scancode;
    int32_t keycode;
    // 0 means that the key has no virtual key code.
    int32_t vk;
  } cases[] = {
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 0x0D},     {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, 0x0D},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0x10},     {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0x10},
      {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0x11},       {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0x11},
      {SDL_SCANCODE_LALT, SDLK_LALT, 0x12},         {SDL_SCANCODE_RALT, SDLK_RALT, 0x12},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0x1B},     {SDL_SCANCODE_SPACE, SDLK_SPACE, 0x20},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0x21},     {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0x22},
      {SDL_SCANCODE_END, SDLK_END, 0x23},           {SDL_SCANCODE_HOME, SDLK_HOME, 0x24},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, 0x25},         {SDL_SCANCODE_UP, SDLK_UP, 0x26},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 0x27},       {SDL_SCANCODE_DOWN, SDLK_DOWN, 0x28},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, 0x2D},     {SDL_SCANCODE_DELETE, SDLK_DELETE, 0x2E},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0x08}, {SDL_SCANCODE_TAB, SDLK_TAB, 0x09},
      {SDL_SCANCODE_A, SDLK_a, 0x41},               {SDL_SCANCODE_Z, SDLK_z, 0x5A},
      {SDL_SCANCODE_0, SDLK_0, 0x30},               {SDL_SCANCODE_1, SDLK_1, 0x31},
      {SDL_SCANCODE_9, SDLK_9, 0x39},               {SDL_SCANCODE_F1, SDLK_F1, 0x70},
      {SDL_SCANCODE_F4, SDLK_F4, 0x73},             {SDL_SCANCODE_F5, SDLK_F5, 0x74},
      {SDL_SCANCODE_F9, SDLK_F9, 0x78},             {SDL_SCANCODE_F10, SDLK_F10, 0x79},
      {SDL_SCANCODE_F12, SDLK_F12, 0x7B},           {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 0x6A},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 0x6B},   {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 0x6D},
      {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0x6F},
      // Punctuation by position, and the keys of a Japanese keyboard.
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0xBA}, {SDL_SCANCODE_COMMA, SDLK_COMMA, 0xBC},
      {SDL_SCANCODE_MINUS, SDLK_MINUS, 0xBD},       {SDL_SCANCODE_SLASH, SDLK_SLASH, 0xBF},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, 0xDB}, {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, 0xDE},
      {SDL_SCANCODE_INTERNATIONAL1, 0, 0xE2},       {SDL_SCANCODE_INTERNATIONAL3, 0, 0xDC},
      {SDL_SCANCODE_INTERNATIONAL4, 0, 0x1C},       {SDL_SCANCODE_INTERNATIONAL5, 0, 0x1D},
      // Keys with no code.
      {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},      {SDL_SCANCODE_MUTE, SDLK_MUTE, 0},
  };
  for (const SCase& c : cases) {
    // Both states must give the same code, so Num Lock may not touch the arrows, the editing keys
    // or the keypad's operators and Enter. Rows with keycode 0 can only be resolved from the
    // scancode.
    for (bool numLock : {false, true}) {
      EXPECT_EQ(VirtualKeyFromSdl(c.scancode, c.keycode, numLock), c.vk)
          << "scancode " << c.scancode << " numLock " << numLock;
    }
  }
}

// With Num Lock a digit key gives 0x60 plus its digit; without it, the code of the navigation key
// printed on it, so keypad 7 gives 0x67 or 0x24, the code of Home. SDL numbers keypad 0 after
// keypad 9, so an offset counted from keypad 0 would go wrong.
TEST(SdlKeyMap, TheKeypadFollowsNumLock) {
  struct SCase {
    int32_t scancode;
    int32_t withNumLock;
    int32_t withoutNumLock;
  } cases[] = {
      {SDL_SCANCODE_KP_0, 0x60, 0x2D}, {SDL_SCANCODE_KP_1, 0x61, 0x23}, {SDL_SCANCODE_KP_2, 0x62, 0x28},
      {SDL_SCANCODE_KP_3, 0x63, 0x22}, {SDL_SCANCODE_KP_4, 0x64, 0x25}, {SDL_SCANCODE_KP_5, 0x65, 0x0C},
      {SDL_SCANCODE_KP_6, 0x66, 0x27}, {SDL_SCANCODE_KP_7, 0x67, 0x24}, {SDL_SCANCODE_KP_8, 0x68, 0x26},
      {SDL_SCANCODE_KP_9, 0x69, 0x21}, {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
  };
  for (const SCase& c : cases) {
    // The macro sets bit 30 on the scancode, which is how SDL forms keycodes for keys without a
    // character.
    int32_t keycode = SDL_SCANCODE_TO_KEYCODE(c.scancode);
    EXPECT_EQ(VirtualKeyFromSdl(c.scancode, keycode, true), c.withNumLock) << c.scancode;
    EXPECT_EQ(VirtualKeyFromSdl(c.scancode, keycode, false), c.withoutNumLock) << c.scancode;
  }
}

TEST(SdlKeyMap, LettersAndDigitsFollowTheLayout) {
  // A French keyboard: the key at Q types 'a', the digit row types symbols.
  EXPECT_EQ(VirtualKeyFromSdl(SDL_SCANCODE_Q, SDLK_a, false), 0x41);
  EXPECT_EQ(VirtualKeyFromSdl(SDL_SCANCODE_A, SDLK_q, false), 0x51);
  // By position alone this key gives 0xBA, as in the first test; the letter in the keycode wins
  // over that.
  EXPECT_EQ(VirtualKeyFromSdl(SDL_SCANCODE_SEMICOLON, SDLK_m, false), 0x4D);
  // The ampersand is neither a letter nor a digit, so the scancode decides and the key stays 1.
  EXPECT_EQ(VirtualKeyFromSdl(SDL_SCANCODE_1, SDLK_AMPERSAND, false), 0x31);
  EXPECT_EQ(VirtualKeyFromSdl(SDL_SCANCODE_0, 0xE0 /* a grave */, false), 0x30);
  // A layout without Latin letters goes by the key's position.
  EXPECT_EQ(VirtualKeyFromSdl(SDL_SCANCODE_F, 0x0430 /* Cyrillic a */, false), 0x46);
}

// Alt makes a key a system key only while Ctrl is up, whereas F10 stays one even with Ctrl held.
TEST(SdlKeyMap, SystemKeysAndTypedControlCharacters) {
  struct SSystem {
    int32_t vk;
    bool alt, ctrl, system;
  } systems[] = {
      {0x0D, true, false, true},   // Alt+Return
      {0x0D, false, false, false}, {0x0D, true, true, false},  // Ctrl+Alt is no system key
      {0x79, false, false, true},  {0x79, false, true, true},  // F10
      {0x12, false, false, true},  // Alt itself
      {0x41, false, true, false},
  };
  for (const SSystem& s : systems) {
    EXPECT_EQ(IsSystemKey(s.vk, s.alt, s.ctrl), s.system) << s.vk << " alt " << s.alt << " ctrl " << s.ctrl;
  }
  struct SChar {
    int32_t vk;
    bool ctrl;
    // 0 means no control character, which is also the answer for Space, A and Delete.
    int32_t c;
  } chars[] = {{0x08, false, 8}, {0x08, true, 127}, {0x09, false, 9}, {0x0D, false, 13},
               {0x1B, false, 27}, {0x2E, false, 0}, {0x41, false, 0}, {0x20, false, 0}};
  for (const SChar& c : chars) EXPECT_EQ(ControlCharForKey(c.vk, c.ctrl), c.c) << c.vk;
}

// Each output string is one character of one or two bytes. Input that cannot be decoded or
// converted is dropped without a substitute, and its neighbours survive: after the cut sequence E3
// 81 the z must not be swallowed as a third byte. C0 AF would decode to 0x2F, a slash, if overlong
// forms were accepted. Some literals are split before b and c because a hex escape would otherwise
// take those letters as further digits.
TEST(SdlKeyMap, TypedTextBecomesCodePage932Characters) {
  using V = std::vector<std::string>;
  struct SCase {
    std::string utf8;
    V cp932;
  } cases[] = {
      {"a\xE3\x81\x82", V{"a", "\x82\xA0"}},                 // a, hiragana a
      {"\xEF\xBD\xB1", V{"\xB1"}},                           // half-width katakana a
      {"\xE6\xBC\xA2\xE5\xAD\x97", V{"\x8A\xBF", "\x8E\x9A"}},  // kanji
      {"x\xF0\x9F\x98\x80y", V{"x", "y"}},                   // an emoji code page 932 lacks
      {"\xE3\x81z", V{"z"}},                                 // a cut sequence
      {"\x80\xBF" "b", V{"b"}},                              // stray continuation bytes
      {"\xC0\xAF" "c", V{"c"}},                              // an overlong slash
      {"\xFF", V{}},
      {"", V{}},
  };
  for (const SCase& c : cases) EXPECT_EQ(TextToCp932Characters(c.utf8), c.cp932) << c.utf8;
}

}  // namespace
}  // namespace tsumugi
