/*
 * Translates SDL key events and typed UTF-8 text into the codes of a Windows program: virtual
 * keys, control characters and CP932 characters. A key goes through VirtualKeyFromSdl first;
 * IsSystemKey and ControlCharForKey then work on the code it gives, together with the modifier
 * state passed in. Text takes its own path and is split into single characters. Nothing is
 * remembered between calls, so the caller supplies the NumLock, Alt and Ctrl states each time.
 */
#include "host/sdl/SdlKeyMap.h"

// Only the key and scan code enumerations: the table needs no SDL library call.
#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <optional>

#include "base/Cp932.h"

namespace tsumugi {
namespace {

// Windows virtual-key codes the table gives.
enum : int32_t {
  // Runs of codes are named by their first member only, and the lookup adds an offset: kVkA + 2 is
  // C (0x43), kVkF1 + 11 is F12 (0x7B). kVkF10 has its own name because IsSystemKey tests for it.
  kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0C, kVkReturn = 0x0D, kVkShift = 0x10,
  kVkControl = 0x11, kVkMenu = 0x12, kVkPause = 0x13, kVkCapital = 0x14, kVkConvert = 0x1C,
  kVkNonConvert = 0x1D, kVkEscape = 0x1B, kVkSpace = 0x20, kVkPrior = 0x21, kVkNext = 0x22,
  kVkEnd = 0x23, kVkHome = 0x24, kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
  kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkDelete = 0x2E, kVk0 = 0x30, kVkA = 0x41,
  kVkLeftWin = 0x5B, kVkRightWin = 0x5C, kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A,
  kVkAdd = 0x6B, kVkSubtract = 0x6D, kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkF1 = 0x70,
  kVkF10 = 0x79, kVkF13 = 0x7C, kVkNumLock = 0x90, kVkScroll = 0x91, kVkOem1 = 0xBA,
  kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE, kVkOem2 = 0xBF,
  kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC, kVkOem6 = 0xDD, kVkOem7 = 0xDE,
  kVkOem102 = 0xE2, kVkOemCopy = 0xF2, kVkOemAuto = 0xF3,
};

// Several scan codes may share one virtual key, as left and right Shift do, so the table cannot be
// read backwards to find a single key.
struct SKeyPair {
  int32_t scancode;
  int32_t virtualKey;
};

// Keys that give the same code whatever the layout and the NumLock state.
constexpr SKeyPair kFixedKeys[] = {
    {SDL_SCANCODE_RETURN, kVkReturn},      {SDL_SCANCODE_KP_ENTER, kVkReturn},
    {SDL_SCANCODE_ESCAPE, kVkEscape},      {SDL_SCANCODE_BACKSPACE, kVkBack},
    {SDL_SCANCODE_TAB, kVkTab},            {SDL_SCANCODE_SPACE, kVkSpace},
    {SDL_SCANCODE_LSHIFT, kVkShift},       {SDL_SCANCODE_RSHIFT, kVkShift},
    {SDL_SCANCODE_LCTRL, kVkControl},      {SDL_SCANCODE_RCTRL, kVkControl},
    {SDL_SCANCODE_LALT, kVkMenu},          {SDL_SCANCODE_RALT, kVkMenu},
    {SDL_SCANCODE_LGUI, kVkLeftWin},       {SDL_SCANCODE_RGUI, kVkRightWin},
    {SDL_SCANCODE_APPLICATION, kVkApps},   {SDL_SCANCODE_PAUSE, kVkPause},
    {SDL_SCANCODE_CAPSLOCK, kVkCapital},   {SDL_SCANCODE_PRINTSCREEN, kVkSnapshot},
    {SDL_SCANCODE_SCROLLLOCK, kVkScroll},  {SDL_SCANCODE_NUMLOCKCLEAR, kVkNumLock},
    {SDL_SCANCODE_PAGEUP, kVkPrior},       {SDL_SCANCODE_PAGEDOWN, kVkNext},
    {SDL_SCANCODE_END, kVkEnd},            {SDL_SCANCODE_HOME, kVkHome},
    {SDL_SCANCODE_LEFT, kVkLeft},          {SDL_SCANCODE_UP, kVkUp},
    {SDL_SCANCODE_RIGHT, kVkRight},        {SDL_SCANCODE_DOWN, kVkDown},
    {SDL_SCANCODE_INSERT, kVkInsert},      {SDL_SCANCODE_DELETE, kVkDelete},
    {SDL_SCANCODE_KP_MULTIPLY, kVkMultiply}, {SDL_SCANCODE_KP_PLUS, kVkAdd},
    {SDL_SCANCODE_KP_MINUS, kVkSubtract},  {SDL_SCANCODE_KP_DIVIDE, kVkDivide},
    // Punctuation by position, as the US layout names it.
    {SDL_SCANCODE_SEMICOLON, kVkOem1},     {SDL_SCANCODE_EQUALS, kVkOemPlus},
    {SDL_SCANCODE_COMMA, kVkOemComma},     {SDL_SCANCODE_MINUS, kVkOemMinus},
    {SDL_SCANCODE_PERIOD, kVkOemPeriod},   {SDL_SCANCODE_SLASH, kVkOem2},
    {SDL_SCANCODE_GRAVE, kVkOem3},         {SDL_SCANCODE_LEFTBRACKET, kVkOem4},
    {SDL_SCANCODE_BACKSLASH, kVkOem5},     {SDL_SCANCODE_NONUSHASH, kVkOem5},
    {SDL_SCANCODE_RIGHTBRACKET, kVkOem6},  {SDL_SCANCODE_APOSTROPHE, kVkOem7},
    {SDL_SCANCODE_NONUSBACKSLASH, kVkOem102},
    // The keys only a Japanese keyboard has: ro (backslash, underscore), yen,
    // katakana/hiragana, henkan, muhenkan, zenkaku/hankaku.
    {SDL_SCANCODE_INTERNATIONAL1, kVkOem102}, {SDL_SCANCODE_INTERNATIONAL3, kVkOem5},
    {SDL_SCANCODE_INTERNATIONAL2, kVkOemCopy}, {SDL_SCANCODE_INTERNATIONAL4, kVkConvert},
    {SDL_SCANCODE_INTERNATIONAL5, kVkNonConvert}, {SDL_SCANCODE_LANG5, kVkOemAuto},
};

// The keypad's digit keys and its decimal point: the digit code with NumLock
// on, the cursor key printed under it with NumLock off.
struct SKeypadKey {
  int32_t scancode;
  int32_t withNumLock;
  int32_t withoutNumLock;
};
// Keypad 7 gives 0x67 with NumLock on and kVkHome (0x24) with it off. These keys stay out of
// kFixedKeys because their code depends on that state.
constexpr SKeypadKey kKeypadKeys[] = {
    {SDL_SCANCODE_KP_0, kVkNumpad0 + 0, kVkInsert}, {SDL_SCANCODE_KP_1, kVkNumpad0 + 1, kVkEnd},
    {SDL_SCANCODE_KP_2, kVkNumpad0 + 2, kVkDown},   {SDL_SCANCODE_KP_3, kVkNumpad0 + 3, kVkNext},
    {SDL_SCANCODE_KP_4, kVkNumpad0 + 4, kVkLeft},   {SDL_SCANCODE_KP_5, kVkNumpad0 + 5, kVkClear},
    {SDL_SCANCODE_KP_6, kVkNumpad0 + 6, kVkRight},  {SDL_SCANCODE_KP_7, kVkNumpad0 + 7, kVkHome},
    {SDL_SCANCODE_KP_8, kVkNumpad0 + 8, kVkUp},     {SDL_SCANCODE_KP_9, kVkNumpad0 + 9, kVkPrior},
    {SDL_SCANCODE_KP_PERIOD, kVkDecimal, kVkDelete},
};

// The length of the UTF-8 sequence a byte starts, 0 when it starts none.
int Utf8SequenceLength(uint8_t b) {
  // Bytes 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong
  // forms, so both groups end in 0.
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  // A start byte above 0xF4 would encode past U+10FFFF, the last code point.
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

// The first match wins, and the order matters: the layout's letter or digit comes before the key's
// position. On a French layout the key at the US Q position carries SDLK_a and so gives kVkA, not
// Q. An unknown key gives 0.
int32_t VirtualKeyFromSdl(int32_t scancode, int32_t keycode, bool numLock) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return kVkA + (keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return kVk0 + (keycode - SDLK_0);
  // Reached when the layout gives neither a plain letter nor a digit, as a Cyrillic one does: the
  // key then counts as the US letter at its position. The digit row below works the same way, so a
  // French '&' key gives 0x31.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return kVkA + (scancode - SDL_SCANCODE_A);
  // The scan codes run 1..9 then 0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return kVk0 + 1 + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return kVk0;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return kVkF1 + (scancode - SDL_SCANCODE_F1);
  // A range of its own because SDL's scan codes for F12 and F13 are not adjacent, although the
  // virtual keys are (0x7B, 0x7C).
  if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return kVkF13 + (scancode - SDL_SCANCODE_F13);
  for (const SKeypadKey& k : kKeypadKeys) {
    if (k.scancode == scancode) return numLock ? k.withNumLock : k.withoutNumLock;
  }
  for (const SKeyPair& k : kFixedKeys) {
    if (k.scancode == scancode) return k.virtualKey;
  }
  return 0;
}

// Follows the Windows split between system and ordinary key messages: F10 is a system key whatever
// is held, and Alt itself or a key pressed with Alt is one unless Ctrl is down too.
bool IsSystemKey(int32_t virtualKey, bool altHeld, bool ctrlHeld) {
  if (virtualKey == kVkF10) return true;
  return (altHeld || virtualKey == kVkMenu) && !ctrlHeld;
}

// The character a key types by itself, 0 for none. Ctrl matters only for Backspace, which gives
// 127 instead of 8.
int32_t ControlCharForKey(int32_t virtualKey, bool ctrlHeld) {
  switch (virtualKey) {
    case kVkBack: return ctrlHeld ? 127 : 8;
    case kVkTab: return 9;
    case kVkReturn: return 13;
    case kVkEscape: return 27;
    default: return 0;
  }
}

// Each element returned is one character of one or two CP932 bytes, in the order of the text.
// Broken sequences, characters without a conversion and zero characters are left out, so the
// result may be shorter than the text or empty.
std::vector<std::string> TextToCp932Characters(std::string_view utf8) {
  std::vector<std::string> characters;
  size_t i = 0;
  while (i < utf8.size()) {
    int length = Utf8SequenceLength(static_cast<uint8_t>(utf8[i]));
    size_t end = i + 1;
    // A sequence cut off by the end of the text is broken: this length test also keeps the loop
    // below from reading past the end.
    bool whole = length > 0 && i + static_cast<size_t>(length) <= utf8.size();
    for (int k = 1; whole && k < length; ++k) {
      whole = (static_cast<uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
    }
    if (whole) end = i + static_cast<size_t>(length);
    // A broken sequence is dropped with the continuation bytes that follow it.
    while (!whole && end < utf8.size() && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) ++end;
    // For the bytes E3 81 41, E3 asks for three bytes but 41 is no continuation: E3 and 81 are
    // dropped, and 41 is read next as 'A'.
    if (whole) {
      std::optional<std::string> cp932 = Utf8ToCp932(utf8.substr(i, end - i));
      if (cp932 && !cp932->empty() && cp932->size() <= 2 && (*cp932)[0] != '\0') {
        characters.push_back(std::move(*cp932));
      }
    }
    // end is at least i + 1, so even a stray byte moves the loop forward.
    i = end;
  }
  return characters;
}

}  // namespace tsumugi
