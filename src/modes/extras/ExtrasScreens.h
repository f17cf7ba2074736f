// Small steps the extras screens (hints, picture book, achievements, results,
// movie, voice library, glossary, music room) share: variables named by a
// screen's keys (an unknown name, -1, reads as 0 and is never written), the
// text of an entry not yet known, the fixed list layout of the voice library
// and the glossary, and white list text through the message printer.
#pragma once

#include <cstdint>

namespace tsumugi {

class CCommonButtonGroup;
class CCommonGeneral;
class CGameCallBack;
class CMessagePrinter;

// The base's readers that most extras screens run in their constructor: the
// quick-button disable table, mode music, fades, entry and exit voices, the
// game-date layer, the anime layers and "mustAllPrintFlag".
void ReadScreenBaseSetup(CCommonGeneral* mode);

// The variable's value; 0 for no variable (-1) or no game.
int32_t ReadScreenVar(CGameCallBack* game, int32_t var);
// Stores the value; nothing for no variable (-1) or no game.
void WriteScreenVar(CGameCallBack* game, int32_t var, int32_t value);
// The number of the variable a key names, -1 when the key is absent (name
// null or empty) or the name is unknown.
int32_t ScreenVarNumber(CGameCallBack* game, const char* name);

// "？？？", or "???" when the text is single-byte.
const char* UnknownEntryText();

// The fixed list of the voice library and the glossary: entry i of a page is a
// box of kListBoxW x kListBoxH at (100 + 30 i, 200 + 50 i).
inline constexpr int32_t kListBoxW = 300;
inline constexpr int32_t kListBoxH = 40;
inline constexpr int32_t kListFontSize = 16;
inline int32_t ListBoxX(int32_t i) { return 100 + 30 * i; }
inline int32_t ListBoxY(int32_t i) { return 200 + 50 * i; }
// The first of the page's shown entries (0 .. shown - 1) whose box holds the
// point; -1 for none (also for shown below 1).
int32_t ListBoxAt(int32_t x, int32_t y, int32_t shown);
// White text of the lists at (x, y) in the list font size.
void PrintListText(CMessagePrinter* printer, int32_t x, int32_t y, const char* text);

// The fixed label of the hint screens: the text at (100, 100) in size 16 and
// the printer's default colour.
void PrintScreenLabel(CMessagePrinter* printer, const char* text);

// The mode a screen's back button leaves to: its return mode, or the extras
// menu (mode 15) when it was entered without one.
inline int32_t ReturnModeOrExtras(int32_t returnMode) { return returnMode > 0 ? returnMode : 15; }

// Every member of the group takes the game's cached system picture of its
// own picture name (none without a name or without the cache).
void GiveGroupSystemPictures(CGameCallBack* game, CCommonButtonGroup* group);

}  // namespace tsumugi
