// The game's one line of typed text: the player's family and given names on the
// name entry screen and the comment of a save slot. Characters typed on the
// keyboard or through the input method arrive one code page 932 byte at a time
// from the window-message handler and are gathered into one zero-terminated
// text; the box draws that text with a blinking box cursor, followed by what the
// input method is composing (underlined, until it is committed), and moves the
// input method's composition window along with the cursor.
//
// Three slots carry separate settings (position, font, colours, maximum length,
// cursor): 0 the family name, 1 the given name (both set up by the name entry
// with the prefixes "sei" and "mei"), 2 the save comment ("textInput"). One slot
// is current at a time; there is one text for all of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tsumugi {

class CMessagePrinter;
class CNameList;
class ITextInput;
class IWindow;
struct CWindowSizeInfo;

struct STextInputPoint {
  int32_t x = 0;
  int32_t y = 0;
};

class CTextInput {
 public:
  static constexpr int32_t kTextCapacity = 256;  // bytes of text, the terminator aside
  static constexpr int32_t kSlotCount = 3;

  // A box with the built-in slot settings and every slot's maximum 8 bytes.
  // window and printer are the game's; scaling (the game's window-size record)
  // maps game-screen points into the window. All three may be null (no
  // drawing, no composition window). The input method is reached through the
  // host's text input; `ime` replaces it (tests), null with no host input.
  CTextInput(IWindow* window = nullptr, CMessagePrinter* printer = nullptr, const CWindowSizeInfo* scaling = nullptr);
  CTextInput(IWindow* window, CMessagePrinter* printer, const CWindowSizeInfo* scaling, ITextInput* ime);
  ~CTextInput();
  CTextInput(const CTextInput&) = delete;
  CTextInput& operator=(const CTextInput&) = delete;

  // Remembers the screen's setup list (may be null); its "notControlIME", when
  // present, becomes the no-IME-control flag.
  void SetSetupList(const CNameList* list);
  // Reads the slot keys under prefix from the remembered list ("%sMax",
  // "%sColorR", ..., see the .cpp) into slot, which then becomes current.
  // Nothing is read without a list; slots outside 0-2 are ignored.
  void LoadSetup(const char* prefix, int32_t slot);
  // The maximum of one slot (-1: every slot) in bytes, held to the capacity.
  void SetMax(int32_t bytes, int32_t slot);
  // Drops a pending lead byte and empties the text; the composition window follows.
  void Clear();
  // The text (null: empty) cut to the current slot's maximum on a character boundary.
  void SetText(const char* text);
  // Appends one character: 1 when taken (also when single-byte mode drops it),
  // 0 when refused for length.
  int AddChar(int32_t lead, int32_t trail);
  // Removes the last whole character (lead-byte rule); nothing on an empty text.
  void RemoveLastChar();
  // The input method: receiving starts (and typed text is delivered), the
  // composition window's first position is kept. CloseIme stops the delivery
  // with closeImeOnClose, unless the box does not control the input method.
  void OpenIme();
  void CloseIme();
  // Moves the composition window to the cursor of the current slot.
  void SetImeWindow();
  // Where a text of that length starts inside a slot at (x, y) with maxBytes
  // and align (0 left, 1 centred, 2 right), measured in full-width cells of the
  // current slot's pitch.
  STextInputPoint GetTextOrigin(int32_t x, int32_t y, const char* text, int32_t maxBytes, int32_t align) const;
  STextInputPoint GetCursorPoint() const;
  // Where Draw puts the cursor: at the end of the text, or where the input
  // method has it in what it composes. Composed: what it composes.
  STextInputPoint DrawnCursorPoint() const;
  std::string Composed() const;
  // Draws the current slot's text, what is being composed, and the cursor (once
  // per frame) and steps the blink.
  void Draw();
  // Frees nothing it does not own; puts the composition window back where it was.
  void Release();

  int32_t Length() const;
  int32_t CurrentSlot() const { return currentSlot; }
  // The slot, held to 0-2, becomes current.
  void SelectSlot(int32_t slot);
  int32_t Pitch() const;

  // --- fields the window-message handler and the screens use directly ----------
  int32_t open = 0;         // receiving: set by OpenIme, typed characters are taken
  int32_t typed = 0;        // a character message arrived since the owner last looked
  int32_t enter = 0;        // Return was typed
  int32_t pendingLead = 0;  // a lead byte waiting for its trail byte, 0 none
  int32_t doubleByte = 1;   // "codeByte" 2: every typed character is double-byte
  // A further limit a screen may put on a box of its own, in bytes; the
  // capacity unless set.
  int32_t maxBytes = kTextCapacity;
  char text[kTextCapacity + 1] = {};

  int32_t currentSlot = 0;
  int32_t noControlIme = 0;  // "notControlIME": the composition window is never moved
  int32_t openImeOnOpen = 1;   // "imeAutoOpenFlag"
  int32_t closeImeOnClose = 1;  // "imeAutoCloseFlag"
  int32_t blinkCounter = 0;

  struct SSlot {
    int32_t x = 0, y = 0;
    int32_t fontSize = 24;
    int32_t spacing = 1;
    int32_t maximum = 8;
    int32_t cursorMode = 1;
    int32_t cursorColour[3] = {255, 255, 255};
    int32_t textColour[3] = {255, 255, 255};
    int32_t cursorOn = 15, cursorOff = 15, cursorPeriod = 30;
    int32_t cursorOffsetX = 0, cursorOffsetY = 0;
    int32_t cursorWidth = 3, cursorHeight = 24;
    int32_t align = 0;
  };
  SSlot slots[kSlotCount];

 private:
  ITextInput* Ime() const;
  // The bytes a typed character (lead 0 for a single byte) is kept as.
  std::string StoredForm(int32_t lead, int32_t trail) const;
  // Typed code page 932 text as the character feed would keep it; the cursor,
  // a byte offset into typed, becomes one into the result.
  std::string TypedForm(std::string_view typed, int32_t* cursorBytes) const;
  // What the input method is composing while the box receives, in its typed
  // form; empty when nothing is.
  std::string Composing(int32_t* cursorBytes) const;
  // The x advance of a text of that many bytes.
  int32_t Advance(int32_t bytes) const;

  IWindow* window_ = nullptr;
  CMessagePrinter* printer_ = nullptr;
  const CWindowSizeInfo* scaling_ = nullptr;
  ITextInput* ime_ = nullptr;
  bool imeGiven_ = false;  // false: the host's text input at the time of each call
  const CNameList* setupList_ = nullptr;
  int32_t compositionSaved_ = 0;
  int32_t savedCompositionX_ = 0;
  int32_t savedCompositionY_ = 0;
};

// The full-width code page 932 character (lead << 8 | trail) that a typed
// single-byte code 0x20-0x7E or half-width kana 0xA0-0xDF becomes in
// double-byte mode, or 0 for any other code.
uint32_t FullWidthCharacter(int32_t code);

// One character message byte (its low byte) into the box: Return, Backspace
// and Delete, control codes, lead and trail bytes and single-byte codes, as the
// window-message handler feeds them. Nothing while the box is not receiving.
void FeedTextInputByte(CTextInput* box, int32_t code);

}  // namespace tsumugi
