// SDL keys in the window procedure's vocabulary: Windows virtual-key codes, the
// system-key rule (keys pressed with Alt, and F10), the control characters the
// keyboard types, and typed text cut into code page 932 characters.
//
// The functions take SDL's numbers (SDL_Scancode, SDL_Keycode, SDL_Keymod) as
// plain integers so that callers need no SDL header; they are pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tsumugi {

// The virtual-key code of a key, 0 when it has none. Letters and digits follow
// the keyboard layout (the key's symbol; keys without a Latin symbol fall back
// to their position); every other key goes by its position, punctuation as on a
// US keyboard plus the keys only a Japanese keyboard has. The numeric keypad
// gives its digit and decimal codes only with numLock on, else the cursor keys.
int32_t VirtualKeyFromSdl(int32_t scancode, int32_t keycode, bool numLock);

// Whether a key press or release reaches the window as a system key: F10, and
// every key while Alt is held without Ctrl (the Alt key itself included).
bool IsSystemKey(int32_t virtualKey, bool altHeld, bool ctrlHeld);

// The character a key types besides its key event, 0 for none: Backspace 8
// (127 with Ctrl), Tab 9, Return 13, Esc 27. Delete types nothing.
int32_t ControlCharForKey(int32_t virtualKey, bool ctrlHeld);

// Typed UTF-8 text as code page 932 characters, one entry per character of 1
// or 2 bytes; characters code page 932 lacks, and broken sequences, are dropped
// whole.
std::vector<std::string> TextToCp932Characters(std::string_view utf8);

}  // namespace tsumugi
