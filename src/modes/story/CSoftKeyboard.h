// The on-screen keyboard of the kanji entry: a dialog picture with pages of
// keys the player clicks. Character keys build a kana reading (the input text);
// the convert key turns it into kanji candidates and steps through them (the
// converting text); commit moves text into the committed text; decide ends the
// entry. Layout, key sizes, pages and command keys come from the lists
// "zuq\softkey.xtx", "zuq\softkeysize.xtx", "zuq\softkeypoint.xtx",
// "zuq\softkeycustom.xtx" and "zuq\softkeycommand.xtx", with built-in layouts
// for double-byte and single-byte text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tsumugi {

class CInputStatus;
class CKanjiConverter;
class CMessagePrinter;
class CNameList;
class CPicture;
class ITextInput;

struct SoftKey {
  int32_t page = 0;    // from 0
  int32_t column = 0;  // from 0
  int32_t row = 0;     // from 0
  char label[16] = {};  // at most 14 bytes of text
};

struct SoftKeyCommand {
  int32_t command = -1;
  char label[16] = {};
};

class CSoftKeyboard {
 public:
  static constexpr int32_t kRows = 16;
  static constexpr int32_t kColumns = 32;
  static constexpr int32_t kPages = 16;
  static constexpr int32_t kTextCount = 3;
  static constexpr int32_t kTextBufferSize = 256;
  // The three texts, in this order.
  static constexpr int32_t kCommitted = 0;
  static constexpr int32_t kConverting = 1;
  static constexpr int32_t kInput = 2;
  // Command codes of keys (1-99 show page code).
  static constexpr int32_t kConvert = 100;
  static constexpr int32_t kCommit = 101;
  static constexpr int32_t kDelete = 102;
  static constexpr int32_t kDecide = 103;
  static constexpr int32_t kVoiced = 104;
  static constexpr int32_t kSemiVoiced = 105;
  static constexpr int32_t kShift = 106;
  static constexpr int32_t kCharacterKey = -1;

  // Reads the lists and makes the converter on the host's text input (`host`
  // replaces it; null: no converter). The text mode is the program's
  // ("codeByte") at the time of construction.
  explicit CSoftKeyboard(CMessagePrinter* printer);
  CSoftKeyboard(CMessagePrinter* printer, ITextInput* host);
  ~CSoftKeyboard();
  CSoftKeyboard(const CSoftKeyboard&) = delete;
  CSoftKeyboard& operator=(const CSoftKeyboard&) = delete;

  // One frame of mouse handling: the committed length in characters when the
  // player decided, else -1.
  int32_t Calcu(CInputStatus* input);
  // The dialog, the labels of the current page and the box under the mouse.
  void Print();
  void LoadPagePicture();
  // The first non-empty of input, converting, committed (2, 1, 0), its last
  // character kept in lastChar; -1 when all three are empty.
  int32_t GetActiveText();
  void ReplaceLastChar(int32_t text, const char* character);
  void AppendText(int32_t text, const char* string);
  int32_t GetKeyCommand(const char* label) const;
  void Release();

  // For each visit of the kanji entry: the limits read at creation back;
  // page 1, nothing under the mouse, the texts empty, page 1's picture loaded.
  void RestoreDefaultLimits();
  void Reset();
  // A text emptied.
  void ClearText(int32_t text);
  const char* Text(int32_t text) const { return texts[text]; }
  int32_t CharSize() const { return doubleByte ? 2 : 1; }
  // The key index under a screen point on the current page, -1 for none.
  int32_t KeyAt(int32_t x, int32_t y) const;
  // A key's slot rectangle on the screen.
  void KeyRect(int32_t key, int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;

  // --- fields the kanji entry and the tests read or write directly -----------
  int32_t doubleByte = 1;
  std::vector<SoftKeyCommand> commands;
  int32_t shiftTargets[kPages] = {};  // the page (from 0) shift goes to, -1 none
  int32_t textCount = kTextCount;
  int32_t textLengths[kTextCount] = {};
  int32_t textLimits[kTextCount] = {6, 6, 6};
  int32_t defaultLimits[kTextCount] = {6, 6, 6};
  char texts[kTextCount][kTextBufferSize] = {};
  std::vector<SoftKey> keys;
  int32_t slotX[kRows][kColumns] = {};
  int32_t slotY[kRows][kColumns] = {};
  int32_t slotW[kRows][kColumns] = {};
  int32_t slotH[kRows][kColumns] = {};
  int32_t keyWidth = 24, keyHeight = 24;
  int32_t nextX = 32, nextY = 32;
  int32_t blockX = 5, blockY = 1;
  int32_t skipX = 16, skipY = 0;
  int32_t labelOffsetX = 0, labelOffsetY = 0;
  int32_t keyAreaX = 50, keyAreaY = 30;
  int32_t dialogX = 100, dialogY = 100;
  int32_t fontSize = 24;
  int32_t useFont = 1;
  int32_t fontColour[3] = {255, 255, 255};
  int32_t selectColour[4] = {255, 255, 255, 50};
  int32_t page = 0;
  int32_t pageCount = 4;
  CMessagePrinter* printer = nullptr;  // not owned
  std::unique_ptr<CNameList> setupList;
  int32_t commandCount = 0;
  std::unique_ptr<CKanjiConverter> converter;
  int32_t keyUnderMouse = -1;
  char lastChar[3] = {};
  std::unique_ptr<CPicture> dialogPicture;
  std::string dialogNames[kPages];

 private:
  void Create(ITextInput* host);
  void ReadSlotLists();
  void ReadKeys();
  void ReadCommands();
  void BuildBuiltInKeys();
  void AddKey(int32_t page, int32_t column, int32_t row, const char* labelCp932);
  void ConvertInput();
  void NextCandidate();
  void MoveText(int32_t from, int32_t to);
  // The typed text, when there is some, moved to the committed text and the
  // conversion under way dropped; true then.
  bool CommitInput();
  void RemoveLastCharOf(int32_t text);
  void ApplyVoicing(int32_t command);
  void ShowPage(int32_t newPage);
  bool DecideWouldAct() const;
  void SetConvertingToCandidate();
};

}  // namespace tsumugi
