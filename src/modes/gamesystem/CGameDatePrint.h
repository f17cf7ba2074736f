// The in-game calendar date (year, month, day and day of the week) drawn with
// two digit-strip fonts: the date font (digits in cells 0-9, separators from
// cell 10 on) and the weekday font (Sunday .. Saturday in cells 0-6, marks from
// cell 10 on). The display holds no date: its owner passes year, month, day and
// an origin every time it draws. The keys are read under the prefix "game"
// ("gameYearPrintFlag", "filenameGameTimeFont", ...). The mode base builds one
// for a screen whose list sets "gameDateLayerPrintFlag"; the save-slot layout
// builds one from "dataFile".
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;
class CNumberPrint;
class CPicture;

// The weekday of a Gregorian date, 0 (Sunday) .. 6 (Saturday). Nothing is
// checked: a month or day out of range goes through the same sum, and the sum
// is computed in 64 bits so no year overflows it.
int32_t DayOfWeek(int32_t year, int32_t month, int32_t day);

class CGameDatePrint {
 public:
  // The prefix of every key.
  static constexpr const char* kPrefix = "game";

  CGameDatePrint() = default;
  ~CGameDatePrint();
  CGameDatePrint(const CGameDatePrint&) = delete;
  CGameDatePrint& operator=(const CGameDatePrint&) = delete;

  // Reads the keys from the list (not owned, kept; null: every default), lays
  // the elements out, loads the fonts of the shown elements and builds their
  // printers. A second Init releases what the first built.
  CGameDatePrint* Init(const CNameList* list);
  // Draws the shown elements at (x, y) plus each element's position. Marks no
  // dirty rectangle: the owner's screen does that.
  void Print(int32_t year, int32_t month, int32_t day, int32_t x, int32_t y);
  // Frees the printers and the fonts; a second call does nothing.
  void Release();
  // The rectangle the shown elements (and their separators and marks) cover
  // when drawn at (x, y): *w and *h are 0 when nothing is shown.
  void Area(int32_t x, int32_t y, int32_t* left, int32_t* top, int32_t* w, int32_t* h) const;

  int32_t yearPrintFlag = 0, monthPrintFlag = 0, dayPrintFlag = 0, weekPrintFlag = 0;
  int32_t dateSlashPrintFlag = 0;
  int32_t yearSlash = 0, monthSlash = 0, daySlash = 0;
  int32_t weekMark1 = 0, weekMark2 = 0;
  int32_t yearX = 0, yearY = 0, monthX = 0, monthY = 0, dayX = 0, dayY = 0, weekX = 0, weekY = 0;
  int32_t dateFontSizeX = 0, dateFontSizeY = 0;
  int32_t weekFontSizeX = 0, weekFontSizeY = 0;
  int32_t dateFontNextX = 0, weekFontNextX = 0;
  int32_t yearUpZero = 0, monthUpZero = 0, dayUpZero = 0;
  CPicture* dateFont = nullptr;  // owned; only when the year, month or day is shown
  CPicture* weekFont = nullptr;  // owned; only when the weekday is shown
  CNumberPrint* yearPrint = nullptr;   // owned, 4 digits of the date font
  CNumberPrint* monthPrint = nullptr;  // owned, 2 digits
  CNumberPrint* dayPrint = nullptr;    // owned, 2 digits
  CNumberPrint* weekPrint = nullptr;   // owned, 1 cell of the weekday font
  const CNameList* setupList = nullptr;  // not owned
  int32_t datePrintX = 0, datePrintY = 0;  // where the owner places the display

 private:
  // Puts cell 9 + n of a font at (x, y) with the printer's transparency.
  static void PutMark(CPicture* font, const CNumberPrint* printer, int32_t n, int64_t x, int64_t y);
};

}  // namespace tsumugi
