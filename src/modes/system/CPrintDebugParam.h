// The debug variable overlay: in debug mode a page of script variables with
// their names and values is shown over every screen, with a cursor the
// developer moves over them and whose variable the value keys change. The
// overlay holds its settings (read once from the setup list "game") and lays
// out and draws its text; the game fills its background box and routes the keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi {

class CGameCallBack;
class CNameList;
class CScriptCallBack;

class CPrintDebugParam {
 public:
  static constexpr int32_t kVarCount = 2200;
  // Variables below this number are the script's special variables.
  static constexpr int32_t kSpecialVarCount = 100;
  static constexpr int32_t kLineHeight = 20;

  // Reads the settings from the game's setup list "game"; a page size outside
  // 1..2200 is held to that range.
  explicit CPrintDebugParam(CGameCallBack* game);
  virtual ~CPrintDebugParam();
  CPrintDebugParam(const CPrintDebugParam&) = delete;
  CPrintDebugParam& operator=(const CPrintDebugParam&) = delete;
  virtual void Spare();

  // inPage 0: cursor := (cursor + amount) wrapped into 0..2199. inPage != 0:
  // the cursor moves by amount inside its page, wrapping at the page's ends.
  void MoveCursor(int32_t amount, int32_t inPage);
  // Page Up: one page back, not below 0; from 0 to the last page start (2200 - n).
  void PageUp();
  // Page Down: one page on; 2200 or beyond becomes 0.
  void PageDown();
  // Keypad +: opacity + 25 with the box on; past 100 the opacity is 0 and the box off.
  void StepOpacity();
  // The variable under the cursor changed by delta (through the script
  // callback's variable write).
  void AddToCursorVar(int32_t delta);

  // One line of the current page as it is drawn.
  struct SLine {
    int32_t var = 0;          // the variable shown
    int32_t y = 0;            // the line's top
    int32_t value = 0;
    bool shown = false;       // false for a line past the last variable
    bool cursor = false;      // the cursor mark is drawn on this line
    std::string text;         // "name:【value】" in code page 932
    uint32_t colour = 0;      // 0x00RRGGBB by the value
  };
  // The current page: n lines from the page start (cursor - cursor mod n).
  std::vector<SLine> Page() const;
  // The colour of a value: 0 grey, 1 white, 2 orange, any other blue.
  static uint32_t ValueColour(int32_t value);

  // Draws the current page into the screen buffer through the game's message
  // printer: the highlight bar (with the highlight flag), each text with a black
  // shadow, and the cursor mark. The game draws it onto the composed frame and
  // puts the screen buffer back afterwards.
  void Print();
  // The rows the overlay's text covers: first row and row count.
  void TextRows(int32_t* top, int32_t* rows) const;

  CGameCallBack* game = nullptr;       // not owned
  const CNameList* varNames = nullptr; // the game's variable-name list, not owned; may be null
  int32_t cursor = 0;
  int32_t boxOn = 0;
  int32_t boxR = 64;
  int32_t boxG = 192;
  int32_t boxB = 128;
  int32_t boxOpacity = 75;
  int32_t textX = 380;
  int32_t textY = 16;
  int32_t lineStep = 20;
  int32_t boxX = 360;
  int32_t boxY = 8;
  int32_t boxWidth = 432;
  int32_t boxHeight = 584;
  int32_t perPage = 20;
  int32_t highlight = 0;
};

}  // namespace tsumugi
