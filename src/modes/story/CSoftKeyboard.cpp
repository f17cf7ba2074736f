/*
 * Runs an on-screen keyboard on which text is typed, converted and committed with the mouse.
 * Create() turns the setup lists into a grid of slots, a flat list of labelled keys and a table of
 * commands. Calcu() then finds the key under the mouse, derives a command from its label and edits
 * three texts, and Print() draws the page. Typed characters enter the input text, conversion moves
 * them to the converting text, and committing moves either on to the committed text. Create()
 * loads no page picture, so Reset() has to start a visit.
 */
#include "modes/story/CSoftKeyboard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Cp932.h"
#include "base/Text.h"
#include "base/TextCut.h"
#include "data/CNameList.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "host/Host.h"
#include "text/CKanjiConverter.h"
#include "text/CMessagePrinter.h"
#include "text/TextSettings.h"
#include "ui/CInputStatus.h"
#include "ui/CMouseState.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// Text that cannot be converted comes back empty, so callers get a blank label and no error.
std::string Cp932(const char* utf8) {
  auto converted = Utf8ToCp932(utf8);
  return converted ? *converted : std::string();
}

// The characters of a UTF-8 string, each as its own code page 932 text.
std::vector<std::string> Characters(const char* utf8) {
  std::vector<std::string> out;
  const std::string all = Cp932(utf8);
  for (size_t i = 0; i < all.size();) {
    // A lead byte with nothing after it counts as one byte, so the loop still advances and stays
    // inside the string. A kana followed by "a" is three bytes and gives pieces of 2 and 1.
    const size_t n = IsCp932LeadByte(static_cast<uint8_t>(all[i])) && i + 1 < all.size() ? 2 : 1;
    out.push_back(all.substr(i, n));
    i += n;
  }
  return out;
}

// The names are UTF-8 as in the source, while labels and list tokens are code page 932, so
// non-ASCII entries must go through Cp932() before they are compared.
struct SNamedCode {
  const char* utf8;
  int32_t code;
};

// Labels that carry a command on the built-in keys, and the names the command
// list may use, by text mode.
constexpr SNamedCode kDoubleByteLabels[] = {
    {"変換", CSoftKeyboard::kConvert}, {"確定", CSoftKeyboard::kCommit}, {"削除", CSoftKeyboard::kDelete},
    {"決定", CSoftKeyboard::kDecide},  {"゛", CSoftKeyboard::kVoiced},    {"゜", CSoftKeyboard::kSemiVoiced},
    {"↑", CSoftKeyboard::kShift},      {"かな", 1},                        {"カナ", 2},
    {"英数", 3},                        {"英小", 4}};
// In single-byte mode this one table serves both as key labels and as names in the command list.
// It is plain ASCII and needs no conversion.
constexpr SNamedCode kSingleByteLabels[] = {
    {"DEL", CSoftKeyboard::kDelete}, {"OK", CSoftKeyboard::kDecide}, {"SHIFT", CSoftKeyboard::kShift}};
constexpr SNamedCode kDoubleByteNames[] = {
    {"変換", CSoftKeyboard::kConvert}, {"確定", CSoftKeyboard::kCommit},     {"削除", CSoftKeyboard::kDelete},
    {"決定", CSoftKeyboard::kDecide},  {"濁点", CSoftKeyboard::kVoiced},     {"半濁点", CSoftKeyboard::kSemiVoiced},
    {"シフト", CSoftKeyboard::kShift}};

// Voiced and semi-voiced mark pairs, in search order.
constexpr const char* kVoicedPairs =
    "かがきぎくぐけげこごさざしじすずせぜそぞただちぢつづてでとどはばひびふぶへべほぼぱばぴびぷぶぺべぽぼ"
    "カガキギクグケゲコゴサザシジスズセゼソゾタダチヂツヅテデトドハバヒビフブヘベホボパバピビプブペベポボ"
    "ウヴ";
// Order matters, because ApplyVoicing() takes the first pair that matches in either direction.
// Here ぱ first meets はぱ and turns back into は, while ば passes that pair and becomes ぱ through ばぱ.
// With the ばぱ pairs in front, ぱ would turn into ば instead.
constexpr const char* kSemiVoicedPairs =
    "はぱひぴふぷへぺほぽばぱびぴぶぷべぺぼぽハパヒピフプヘペホポバパビピブプベペボポ";

// Both lists are converted once, on first use, and hold plain and marked characters alternately.
// Every command other than kVoiced gets the semi-voiced list.
const std::vector<std::string>& PairCharacters(int32_t command) {
  static const std::vector<std::string> voiced = Characters(kVoicedPairs);
  static const std::vector<std::string> semiVoiced = Characters(kSemiVoicedPairs);
  return command == CSoftKeyboard::kVoiced ? voiced : semiVoiced;
}

// Looks at the byte that starts each pair and does not check the second one. ASCII, half-width
// katakana (0xA1 to 0xDF) and strings of odd length fail; an empty string passes.
bool IsDoubleByteOnly(const char* s, size_t n) {
  for (size_t i = 0; i < n; i += 2) {
    const uint8_t b = static_cast<uint8_t>(s[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
    if (!lead || i + 1 >= n) return false;
  }
  return true;
}

int32_t Int(const CNameList* list, const char* key, int32_t def) { return ReadSetupInt(list, key, def); }

std::string Numbered(const char* format, int32_t n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// A list read as plain tokens from "zuq"; empty when it cannot be read.
std::unique_ptr<CNameList> ReadTokens(const char* name) {
  auto list = std::make_unique<CNameList>(1000);
  list->LoadFile(name, 0, 1);
  return list;
}

}  // namespace

// Uses the program's own text input service; the other constructor lets the caller supply one.
CSoftKeyboard::CSoftKeyboard(CMessagePrinter* printer) : printer(printer) { Create(Host().textInput); }

CSoftKeyboard::CSoftKeyboard(CMessagePrinter* printer, ITextInput* host) : printer(printer) { Create(host); }

CSoftKeyboard::~CSoftKeyboard() { Release(); }

// doubleByte comes first because it chooses limits, offsets, grid and keys further down. The
// default grid has to be complete before ReadSlotLists() overrides single slots of it.
void CSoftKeyboard::Create(ITextInput* host) {
  doubleByte = TextSettings.DoubleByte() ? 1 : 0;
  dialogPicture = std::make_unique<CPicture>();
  // The keyboard's setup list.
  setupList = ReadTokens("zuq\\softkey.xtx");
  const CNameList* s = setupList.get();
  // Limits, kept as the defaults of every visit; the buffers hold 127
  // double-byte or 254 single-byte characters.
  const int32_t most = doubleByte ? 127 : 254;
  static const char* const kLimitKeys[kTextCount] = {"kakuteiTextMax", "henkanTextMax", "inputTextMax"};
  for (int32_t t = 0; t < kTextCount; ++t) {
    // Each limit is counted in characters, defaults to 6 and is held to what the buffer can take.
    textLimits[t] = defaultLimits[t] = std::clamp(Int(s, kLimitKeys[t], 6), 0, most);
  }
  dialogX = Int(s, "dialogPrintX", 100);
  dialogY = Int(s, "dialogPrintY", 100);
  keyAreaX = Int(s, "softKeyPrintX", 50);
  keyAreaY = Int(s, "softKeyPrintY", 30);
  dialogNames[0] = "ta_softkey1";
  // Names are read up to the first gap: if dialog2Filename is missing, dialog3Filename is never
  // looked at. If the first one is missing, the built-in name remains for page 1.
  for (int32_t p = 1; p <= kPages; ++p) {
    const char* name = ReadSetupText(s, Numbered("dialog%dFilename", p), nullptr);
    if (!name) break;
    dialogNames[p - 1] = name;
  }
  // Later defaults derive from the key size. At the default width of 24 the font size is 24, the
  // column step 32 and the single-byte label offset 6.
  keyWidth = Int(s, "softKeySizeX", 24);
  keyHeight = Int(s, "softKeySizeY", 24);
  fontSize = Int(s, "softKeyFontSize", keyWidth);
  useFont = Int(s, "useFont", 1);
  fontColour[0] = Int(s, "fontColorR", 255);
  fontColour[1] = Int(s, "fontColorG", 255);
  fontColour[2] = Int(s, "fontColorB", 255);
  selectColour[0] = Int(s, "selectColorR", 255);
  selectColour[1] = Int(s, "selectColorG", 255);
  selectColour[2] = Int(s, "selectColorB", 255);
  selectColour[3] = Int(s, "selectColorA", 50);
  nextX = Int(s, "softKeyNextX", keyWidth + 8);
  nextY = Int(s, "softKeyNextY", 32);
  // A block of no columns or rows would divide by zero; one is the least.
  blockX = std::max(Int(s, "softKeyBlockX", 5), 1);
  blockY = std::max(Int(s, "softKeyBlockY", 1), 1);
  skipX = Int(s, "softKeySkipX", 16);
  skipY = Int(s, "softKeySkipY", 0);
  labelOffsetX = Int(s, "keyPrintDeltaX", doubleByte ? 0 : keyWidth / 4);
  labelOffsetY = Int(s, "keyPrintDeltaY", 0);
  // The grid, with the wider command row 4.
  for (int32_t row = 0; row < kRows; ++row) {
    for (int32_t col = 0; col < kColumns; ++col) {
      // Every blockX columns an extra gap of skipX is added. With the defaults, column 7 lies at
      // (7 / 5) * 16 + 7 * 32 = 240; the integer division counts the complete blocks to its left.
      slotX[row][col] = (col / blockX) * skipX + col * nextX;
      slotY[row][col] = (row / blockY) * skipY + row * nextY;
      slotW[row][col] = keyWidth;
      slotH[row][col] = keyHeight;
    }
  }
  // The same formula as above for row 4, so the command row keeps its height while its widths and
  // columns are replaced.
  const int32_t y4 = (4 / blockY) * skipY + 4 * nextY;
  if (doubleByte) {
    for (int32_t col = 0; col < kColumns; ++col) {
      // Command keys are two keys wide and two steps apart, without block gaps: with the defaults,
      // column 1 starts at 64 and is 48 wide.
      slotX[4][col] = 2 * col * nextX;
      slotY[4][col] = y4;
      slotW[4][col] = 2 * keyWidth;
      slotH[4][col] = keyHeight;
    }
  } else {
    // Only columns 0, 3 and 6 are widened, the places where BuildBuiltInKeys() puts SHIFT, DEL and
    // OK. The columns between them keep their ordinary slots, which these wide keys partly cover.
    slotX[4][0] = 0, slotY[4][0] = y4, slotW[4][0] = 3 * keyWidth, slotH[4][0] = keyHeight;
    slotX[4][3] = 3 * nextX, slotY[4][3] = y4, slotW[4][3] = 2 * keyWidth, slotH[4][3] = keyHeight;
    slotX[4][6] = 6 * nextX, slotY[4][6] = y4, slotW[4][6] = (3 * keyWidth) / 2, slotH[4][6] = keyHeight;
  }
  // The slot lists, the keys of every page and the commands.
  ReadSlotLists();
  // Set before ReadKeys(), since a custom key list can raise it, and clamped only after that.
  pageCount = Int(s, "softKeyPageMax", 4);
  ReadKeys();
  // Pages beyond the 16 picture names and shift targets are the data's error;
  // the count is held to 1..16.
  pageCount = std::clamp(pageCount, 1, kPages);
  ReadCommands();
  // Shift targets (pages from 1 in the list, from 0 here).
  std::fill(std::begin(shiftTargets), std::end(shiftTargets), -1);
  // By default the two letter pages swap with each other: indexes 2 and 3 in double-byte mode, 0
  // and 1 in single-byte mode. A page left at -1 makes the shift key go on to the next page.
  if (doubleByte) {
    shiftTargets[2] = 3;
    shiftTargets[3] = 2;
  } else {
    shiftTargets[0] = 1;
    shiftTargets[1] = 0;
  }
  for (int32_t p = 1; p <= kPages; ++p) {
    // A missing entry reads as 0 and keeps the default. An entry shift3 of 4 sets shiftTargets[2]
    // to 3.
    const int32_t target = Int(s, Numbered("shift%d", p).c_str(), 0);
    if (target >= 1 && target <= kPages) shiftTargets[p - 1] = target - 1;
  }
  // The kana-to-kanji converter.
  converter = std::make_unique<CKanjiConverter>(host);
}

// Both lists consist of groups of four numbers: column and row, counted from 1, then width and
// height in the first pass or x and y in the second. The size group 3 5 60 24 makes slotW[4][2] 60
// and slotH[4][2] 24. An incomplete group at the end is dropped by the division.
void CSoftKeyboard::ReadSlotLists() {
  const CNameList* s = setupList.get();
  for (int pass = 0; pass < 2; ++pass) {
    if (Int(s, pass == 0 ? "customSize" : "customPoint", 0) == 0) continue;
    auto list = ReadTokens(pass == 0 ? "zuq\\softkeysize.xtx" : "zuq\\softkeypoint.xtx");
    const int groups = list->Count() / 4;
    for (int g = 0; g < groups; ++g) {
      const int32_t col = SetupTextToInt(list->GetName(4 * g)) - 1;
      const int32_t row = SetupTextToInt(list->GetName(4 * g + 1)) - 1;
      // Groups that point outside the grid are skipped, as they would index past the slot tables.
      if (col < 0 || col >= kColumns || row < 0 || row >= kRows) continue;
      const int32_t a = SetupTextToInt(list->GetName(4 * g + 2));
      const int32_t b = SetupTextToInt(list->GetName(4 * g + 3));
      if (pass == 0) {
        slotW[row][col] = a;
        slotH[row][col] = b;
      } else {
        slotX[row][col] = a;
        slotY[row][col] = b;
      }
    }
  }
}

// Column and row are stored unchecked; KeyRect() deals with values outside the grid. Labels are
// cut to 14 bytes.
void CSoftKeyboard::AddKey(int32_t keyPage, int32_t column, int32_t row, const char* labelCp932) {
  SoftKey key;
  key.page = keyPage;
  key.column = column;
  key.row = row;
  CopyCp932Cut(key.label, sizeof key.label, labelCp932, 14);
  keys.push_back(key);
}

// A custom list replaces the built-in keys completely and does not add to them. Each group gives
// page, column and row, counted from 1, and then the label.
void CSoftKeyboard::ReadKeys() {
  keys.clear();
  if (Int(setupList.get(), "customKey", 0) != 0) {
    auto list = ReadTokens("zuq\\softkeycustom.xtx");
    const int groups = list->Count() / 4;
    for (int g = 0; g < groups; ++g) {
      const int32_t keyPage = SetupTextToInt(list->GetName(4 * g));
      AddKey(keyPage - 1, SetupTextToInt(list->GetName(4 * g + 1)) - 1, SetupTextToInt(list->GetName(4 * g + 2)) - 1,
             list->GetName(4 * g + 3));
      // A key on a later page extends the page count: with a count of 4, a key on page 6 makes it
      // 6.
      pageCount = std::max(pageCount, keyPage);
    }
    return;
  }
  BuildBuiltInKeys();
}

void CSoftKeyboard::BuildBuiltInKeys() {
  // Places one character per column from firstColumn on, so a string of five starting at 10 fills
  // columns 10 to 14.
  auto row = [this](int32_t keyPage, int32_t r, const char* utf8, int32_t firstColumn) {
    int32_t col = firstColumn;
    for (const std::string& c : Characters(utf8)) AddKey(keyPage, col++, r, c.c_str());
  };
  auto at = [this](int32_t keyPage, int32_t r, int32_t col, const char* utf8) {
    AddKey(keyPage, col, r, Cp932(utf8).c_str());
  };
  // Command keys go on row 4, the row whose slots Create() laid out wider.
  auto commandRow = [&](int32_t keyPage, std::initializer_list<const char*> labels) {
    int32_t col = 0;
    for (const char* l : labels) at(keyPage, 4, col++, l);
  };
  if (!doubleByte) {
    // Lower case is page 0 and upper case page 1, the pair that the default shift targets swap.
    for (int32_t p = 0; p < 2; ++p) {
      row(p, 0, p == 0 ? "abcdefghijklmno" : "ABCDEFGHIJKLMNO", 0);
      row(p, 1, p == 0 ? "pqrstuvwxyz" : "PQRSTUVWXYZ", 0);
      at(p, 4, 0, "SHIFT");
      at(p, 4, 3, "DEL");
      at(p, 4, 6, "OK");
    }
    return;
  }
  // Pages 1 and 2: hiragana and katakana in the same places.
  static const char* const kRows0[2][4] = {
      {"あいうえおかきくけこさしすせそ", "たちつてとなにぬねのはひふへほ", "まみむめも", "らりるれろ"},
      {"アイウエオカキクケコサシスセソ", "タチツテトナニヌネノハヒフヘホ", "マミムメモ", "ラリルレロ"}};
  static const char* const kSingles[2][9] = {{"や", "ゆ", "よ", "わ", "を", "ん", "っ", "ゃ", "ゅ"},
                                              {"ヤ", "ユ", "ヨ", "ワ", "ヲ", "ン", "ッ", "ャ", "ュ"}};
  static const char* const kYo[2] = {"ょ", "ョ"};
  for (int32_t p = 0; p < 2; ++p) {
    row(p, 0, kRows0[p][0], 0);
    row(p, 1, kRows0[p][1], 0);
    row(p, 2, kRows0[p][2], 0);
    // These three stand at columns 5, 7 and 9 with 6 and 8 left empty, and the next group starts
    // at 10, so the row keeps its blocks of five.
    at(p, 2, 5, kSingles[p][0]);
    at(p, 2, 7, kSingles[p][1]);
    at(p, 2, 9, kSingles[p][2]);
    row(p, 2, kRows0[p][3], 10);
    at(p, 3, 0, kSingles[p][3]);
    at(p, 3, 1, kSingles[p][4]);
    at(p, 3, 2, kSingles[p][5]);
    at(p, 3, 4, kSingles[p][6]);
    at(p, 3, 5, kSingles[p][7]);
    at(p, 3, 7, kSingles[p][8]);
    at(p, 3, 9, kYo[p]);
    at(p, 3, 10, "゛");
    at(p, 3, 11, "゜");
    // The third label names the page it leads to, not the one it stands on, so it differs between
    // the two kana pages. GetKeyCommand() maps かな to page command 1 and カナ to 2.
    commandRow(p, {"変換", "確定", p == 0 ? "カナ" : "かな", "英数", "削除", "決定"});
  }
  // Pages 3 and 4: digits and upper-case, digits and lower-case letters.
  for (int32_t p = 2; p < 4; ++p) {
    row(p, 0, "１２３４５６７８９０", 0);
    row(p, 1, p == 2 ? "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ" : "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏ", 0);
    row(p, 2, p == 2 ? "ＰＱＲＳＴＵＶＷＸＹＺ" : "ｐｑｒｓｔｕｖｗｘｙｚ", 0);
    commandRow(p, {"変換", "確定", "↑", "かな", "削除", "決定"});
  }
}

// The list holds pairs of a command and the label that triggers it. The command is either a known
// name for the current text mode or a number; anything else leaves it at -1.
void CSoftKeyboard::ReadCommands() {
  commands.clear();
  commandCount = 0;
  if (Int(setupList.get(), "customCommand", 0) == 0) return;
  auto list = ReadTokens("zuq\\softkeycommand.xtx");
  const int pairs = list->Count() / 2;
  for (int i = 0; i < pairs; ++i) {
    const char* token = list->GetName(2 * i);
    SoftKeyCommand c;
    c.command = -1;
    bool named = false;
    if (doubleByte) {
      for (const SNamedCode& n : kDoubleByteNames) {
        if (Cp932(n.utf8) == token) c.command = n.code, named = true;
      }
    } else {
      for (const SNamedCode& n : kSingleByteLabels) {
        if (std::strcmp(n.utf8, token) == 0) c.command = n.code, named = true;
      }
    }
    // Numbers count only if no name matched. Calcu() treats 1 to 99 as pages counted from 1, so
    // "2" shows page index 1.
    if (!named && token[0] >= '0' && token[0] <= '9') c.command = SetupTextToInt(token);
    CopyCp932Cut(c.label, sizeof c.label, list->GetName(2 * i + 1), 14);
    commands.push_back(c);
  }
  commandCount = static_cast<int32_t>(commands.size());
}

// The custom commands are searched first, so the list can give a built-in label another meaning,
// and the first entry wins when a label occurs twice. A label found nowhere is a character to
// type.
int32_t CSoftKeyboard::GetKeyCommand(const char* label) const {
  if (!label) return kCharacterKey;
  for (const SoftKeyCommand& c : commands) {
    if (std::strcmp(c.label, label) == 0) return c.command;
  }
  if (doubleByte) {
    // Converted once and kept in the order of kDoubleByteLabels, so that the same index finds the
    // code.
    static const std::vector<std::string> converted = [] {
      std::vector<std::string> v;
      for (const SNamedCode& n : kDoubleByteLabels) v.push_back(Cp932(n.utf8));
      return v;
    }();
    for (size_t i = 0; i < converted.size(); ++i) {
      if (converted[i] == label) return kDoubleByteLabels[i].code;
    }
  } else {
    for (const SNamedCode& n : kSingleByteLabels) {
      if (std::strcmp(n.utf8, label) == 0) return n.code;
    }
  }
  return kCharacterKey;
}

// Returns the text that an edit applies to, the least finished one first: input, then converting,
// then committed. It also leaves that text's last character in lastChar, which ApplyVoicing()
// relies on. If all are empty it clears lastChar and returns -1.
int32_t CSoftKeyboard::GetActiveText() {
  for (int32_t t : {kInput, kConverting, kCommitted}) {
    const size_t n = std::strlen(texts[t]);
    if (n == 0) continue;
    const size_t size = static_cast<size_t>(CharSize());
    // With two-byte characters a text of 4 bytes starts its last character at 2; a text shorter
    // than one character is taken from its beginning.
    const size_t from = n >= size ? n - size : 0;
    std::memset(lastChar, 0, sizeof lastChar);
    std::memcpy(lastChar, texts[t] + from, n - from);
    return t;
  }
  std::memset(lastChar, 0, sizeof lastChar);
  return -1;
}

// Overwrites exactly two bytes, so it suits double-byte text only and textLengths stays correct
// without an update.
void CSoftKeyboard::ReplaceLastChar(int32_t t, const char* character) {
  if (t < 0 || t >= kTextCount || !character) return;
  const size_t n = std::strlen(texts[t]);
  if (n < 2 || std::strlen(character) < 2) return;
  texts[t][n - 2] = character[0];
  texts[t][n - 1] = character[1];
}

void CSoftKeyboard::AppendText(int32_t t, const char* string) {
  if (t < 0 || t >= kTextCount || !string) return;
  const size_t bytes = std::strlen(string);
  // One single-byte character rejects the whole string, because lengths and offsets in this mode
  // assume two bytes per character.
  if (doubleByte && !IsDoubleByteOnly(string, bytes)) return;
  const int32_t size = CharSize();
  int32_t n = static_cast<int32_t>(bytes) / size;
  // Whatever exceeds the limit is cut without notice: with a limit of 6 and 4 characters present,
  // a string of 5 adds only 2.
  n = std::min(n, textLimits[t] - textLengths[t]);
  if (n <= 0) return;
  const size_t at = static_cast<size_t>(textLengths[t] * size);
  const size_t add = static_cast<size_t>(n * size);
  // Leaves room for two zero bytes, a terminator as wide as a double-byte character.
  if (at + add + 2 > sizeof texts[t]) return;
  std::memcpy(texts[t] + at, string, add);
  texts[t][at + add] = texts[t][at + add + 1] = '\0';
  textLengths[t] += n;
}

void CSoftKeyboard::ClearText(int32_t t) {
  if (t < 0 || t >= kTextCount) return;
  std::memset(texts[t], 0, sizeof texts[t]);
  textLengths[t] = 0;
}

// The result tells Calcu() whether there was input to commit; if not, it tries the converting
// text. A commit also discards what the converting text holds.
bool CSoftKeyboard::CommitInput() {
  if (textLengths[kInput] <= 0) return false;
  MoveText(kInput, kCommitted);
  ClearText(kConverting);
  return true;
}

// The source is emptied even if the target had no room for all of it, so characters beyond the
// target's limit do not survive the move.
void CSoftKeyboard::MoveText(int32_t from, int32_t to) {
  AppendText(to, texts[from]);
  ClearText(from);
}

// Lowers the count first and then zeroes the character at the new end: from length 3 in
// double-byte mode, bytes 4 and 5 are cleared. Unlike ClearText() it does not check t, so callers
// must pass a valid index.
void CSoftKeyboard::RemoveLastCharOf(int32_t t) {
  if (textLengths[t] <= 0) return;
  --textLengths[t];
  std::memset(texts[t] + textLengths[t] * CharSize(), 0, static_cast<size_t>(CharSize()));
}

void CSoftKeyboard::RestoreDefaultLimits() { std::copy(std::begin(defaultLimits), std::end(defaultLimits), textLimits); }

// The page is set before the picture is loaded, since LoadPagePicture() goes by the current page.
void CSoftKeyboard::Reset() {
  page = 0;
  keyUnderMouse = -1;
  for (int32_t t = 0; t < kTextCount; ++t) ClearText(t);
  LoadPagePicture();
}

// A page without a picture name leaves the previous page's picture showing.
void CSoftKeyboard::LoadPagePicture() {
  if (page < 0 || page >= kPages || dialogNames[page].empty() || !dialogPicture) return;
  const std::string name = "sys\\" + dialogNames[page];
  dialogPicture->LoadDWQ(name.c_str());
}

// The index must be valid; it is not checked. A key whose column or row lies outside the grid gets
// the default size at the corner of the key area.
void CSoftKeyboard::KeyRect(int32_t key, int32_t* x, int32_t* y, int32_t* w, int32_t* h) const {
  const SoftKey& k = keys[static_cast<size_t>(key)];
  int32_t sx = 0, sy = 0, sw = keyWidth, sh = keyHeight;
  if (k.column >= 0 && k.column < kColumns && k.row >= 0 && k.row < kRows) {
    sx = slotX[k.row][k.column];
    sy = slotY[k.row][k.column];
    sw = slotW[k.row][k.column];
    sh = slotH[k.row][k.column];
  }
  *x = dialogX + keyAreaX + sx;
  *y = dialogY + keyAreaY + sy;
  *w = sw;
  *h = sh;
}

// Right and bottom edges are exclusive: a key at x 150 with width 24 covers 150 to 173. Where keys
// overlap, the one added first wins.
int32_t CSoftKeyboard::KeyAt(int32_t x, int32_t y) const {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].page != page) continue;
    int32_t kx, ky, kw, kh;
    KeyRect(static_cast<int32_t>(i), &kx, &ky, &kw, &kh);
    if (x >= kx && x < kx + kw && y >= ky && y < ky + kh) return static_cast<int32_t>(i);
  }
  return -1;
}

// Deciding needs committed text and nothing pending. Calcu() and Print() share this test, so the
// key lights up exactly when a click on it would count.
bool CSoftKeyboard::DecideWouldAct() const {
  return textLengths[kConverting] == 0 && textLengths[kInput] == 0 && textLengths[kCommitted] > 0;
}

void CSoftKeyboard::SetConvertingToCandidate() {
  ClearText(kConverting);
  if (const char* candidate = converter ? converter->Candidate(converter->position) : nullptr) {
    AppendText(kConverting, candidate);
  }
}

// The reading in the input text is handed to the converter and replaced by its first candidate.
// The input is cleared last, because the fallback still needs it.
void CSoftKeyboard::ConvertInput() {
  ClearText(kConverting);
  if (converter) {
    // Dropped before the new search, so that a failed conversion cannot offer candidates of the
    // previous reading.
    converter->candidateCount = 0;
    converter->position = 0;
    if (converter->initialised) {
      converter->EnumCandidates(texts[kInput]);
    } else if (converter->candidateTable) {
      // No conversion service: the reading itself is the only candidate.
      char* slot = converter->candidateTable.get();
      std::memset(slot, 0, CKanjiConverter::kSlotSize);
      CopyCp932Cut(slot, CKanjiConverter::kSlotSize, texts[kInput], CKanjiConverter::kSlotSize - 1);
      converter->candidateCount = 1;
    }
  }
  if (converter && converter->candidateCount > 0) {
    SetConvertingToCandidate();
  } else {
    // Nothing came back: the reading stays as the converting text rather than
    // being lost.
    AppendText(kConverting, texts[kInput]);
  }
  ClearText(kInput);
}

void CSoftKeyboard::NextCandidate() {
  if (!converter || converter->candidateCount <= 0) return;
  // Wraps around: with 3 candidates the position runs 0, 1, 2 and back to 0.
  converter->position = (converter->position + 1) % converter->candidateCount;
  SetConvertingToCandidate();
}

// Toggles the mark on the last character: か becomes が, and a second press gives か again. A
// converting text is left alone, and a character without a pair stays as it is.
void CSoftKeyboard::ApplyVoicing(int32_t command) {
  if (!doubleByte) return;
  const int32_t active = GetActiveText();
  if (active != kCommitted && active != kInput) return;
  const std::vector<std::string>& pairs = PairCharacters(command);
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    if (pairs[i] == lastChar) {
      ReplaceLastChar(active, pairs[i + 1].c_str());
      return;
    }
    if (pairs[i + 1] == lastChar) {
      ReplaceLastChar(active, pairs[i].c_str());
      return;
    }
  }
}

void CSoftKeyboard::ShowPage(int32_t newPage) {
  page = newPage;
  LoadPagePicture();
}

// Returns the committed text's length when the decide key is accepted and -1 in every other case.
// The key under the mouse is updated even without a click, since Print() highlights it; without a
// mouse there is none.
int32_t CSoftKeyboard::Calcu(CInputStatus* input) {
  const CMouseState* mouse = input ? input->mouse : nullptr;
  keyUnderMouse = mouse ? KeyAt(mouse->x, mouse->y) : -1;
  if (keyUnderMouse < 0 || !mouse->leftClicked) return -1;
  const SoftKey& key = keys[static_cast<size_t>(keyUnderMouse)];
  const int32_t command = GetKeyCommand(key.label);
  switch (command) {
    case kDecide:
      if (DecideWouldAct()) return textLengths[kCommitted];
      break;
    case kConvert:
      // The first press converts the input; as that empties the input text, further presses step
      // through the candidates.
      if (textLengths[kInput] > 0) {
        ConvertInput();
      } else if (textLengths[kConverting] > 0) {
        NextCandidate();
      }
      break;
    case kCommit:
      if (!CommitInput() && textLengths[kConverting] > 0) MoveText(kConverting, kCommitted);
      break;
    case kDelete: {
      int32_t active = GetActiveText();
      if (active < 0) break;
      // Deleting from a converting text first turns it back into input. It is the candidate as
      // shown that moves, not the reading it came from, and its last character is then removed.
      if (active == kConverting) {
        MoveText(kConverting, kInput);
        active = kInput;
      }
      RemoveLastCharOf(active);
      break;
    }
    case kVoiced:
    case kSemiVoiced:
      ApplyVoicing(command);
      break;
    case kShift:
      // Without a shift target the next page follows, and the last one wraps to 0. Create() holds
      // pageCount to at least 1, which keeps the remainder defined.
      ShowPage(page >= 0 && page < kPages && shiftTargets[page] >= 0 ? shiftTargets[page] : (page + 1) % pageCount);
      break;
    case kCharacterKey:
      // Typing on after a conversion accepts the shown candidate: it is committed before the new
      // character starts another input text.
      if (GetActiveText() == kConverting) MoveText(kConverting, kCommitted);
      AppendText(kInput, key.label);
      // Single-byte text has no conversion stage, so each character is committed at once.
      if (!doubleByte) {
        CommitInput();
      } else if (textLengths[kConverting] > 0) {
        MoveText(kConverting, kCommitted);
      }
      break;
    default:
      // Page commands name pages from 1; one beyond the page count is ignored.
      if (command >= 1 && command <= 99 && command <= pageCount) ShowPage(command - 1);
      break;
  }
  return -1;
}

// Draws from back to front: the page picture, the labels, then the highlight over them. With
// useFont 0 no labels are printed.
void CSoftKeyboard::Print() {
  if (dialogPicture) dialogPicture->PutAll(dialogX, dialogY, 1);
  if (useFont && printer) {
    for (const SoftKey& k : keys) {
      if (k.page != page) continue;
      int32_t x, y, w, h;
      // The index comes from the element's address, which works because the loop variable refers
      // into the vector and is not a copy.
      KeyRect(static_cast<int32_t>(&k - keys.data()), &x, &y, &w, &h);
      printer->PrintMessageSized(x + labelOffsetX, y + labelOffsetY, k.label, fontSize, fontColour[0], fontColour[1],
                                 fontColour[2], 1, -1, -1);
    }
  }
  if (keyUnderMouse < 0 || keyUnderMouse >= static_cast<int32_t>(keys.size())) return;
  const int32_t command = GetKeyCommand(keys[static_cast<size_t>(keyUnderMouse)].label);
  // Keys that would do nothing at the moment get no highlight: decide while text is pending or
  // nothing is committed, and convert or commit without any text to work on.
  if (command == kDecide && !DecideWouldAct()) return;
  if ((command == kConvert || command == kCommit) && textLengths[kInput] == 0 && textLengths[kConverting] == 0) return;
  int32_t x, y, w, h;
  KeyRect(keyUnderMouse, &x, &y, &w, &h);
  TransBoxFill(x, y, w, h, selectColour[0], selectColour[1], selectColour[2], selectColour[3]);
}

// Frees what Create() built and can be called more than once. The printer belongs to the caller
// and is not released.
void CSoftKeyboard::Release() {
  converter.reset();
  commands.clear();
  commandCount = 0;
  keys.clear();
  dialogPicture.reset();
  setupList.reset();
}

}  // namespace tsumugi
