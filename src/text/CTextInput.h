// The game's active text box as the window-message handler feeds it: typed
// characters arrive one byte at a time and are gathered into code page 932
// text. The input-method window and the box's drawing land with the text
// subsystem; this holds the fields and edits the handler relies on.
#pragma once

#include <cstdint>

namespace tsumugi {

class CTextInput {
 public:
  static constexpr int32_t kTextCapacity = 256;

  // Appends one character (lead 0 for a single byte) when the limit allows:
  // a character that would not fit whole is not added. Returns 1 when added.
  int AddChar(int32_t lead, int32_t code);
  // Removes the last whole character, found by the lead-byte rule; nothing when
  // the text is empty.
  void RemoveLastChar();
  // Moves the input method's composition window to the text's end.
  void SetImeWindow();
  int32_t Length() const;

  int32_t open = 0;         // the box takes typed characters
  int32_t typed = 0;        // a character was typed since the owner last looked
  int32_t enter = 0;        // Return was typed
  int32_t pendingLead = 0;  // a lead byte waiting for its trail byte, 0 none
  int32_t doubleByte = 1;   // "codeByte" 2: single-byte characters become full-width
  int32_t maxBytes = kTextCapacity - 1;
  char text[kTextCapacity] = {};
};

// The full-width code page 932 character for a single-byte code 0x20-0x7E or
// half-width kana 0xA0-0xDF (lead << 8 | trail), or 0 for any other code.
uint32_t FullWidthCharacter(int32_t code);

}  // namespace tsumugi
