// The in-game date display in its least form: the year, month and day of the
// game's calendar drawn with a digit strip at positions read from a setup list
// under a key prefix ("%sYearPrintFlag", "filename%sTimeFont", ...). The save
// slots use it with the prefix "game" over the list "dataFile".
#pragma once

#include <cstdint>
#include <string>

namespace tsumugi {

class CNameList;
class CNumberPrint;
class CPicture;

class CGameDatePrint {
 public:
  CGameDatePrint() = default;
  virtual ~CGameDatePrint();
  CGameDatePrint(const CGameDatePrint&) = delete;
  CGameDatePrint& operator=(const CGameDatePrint&) = delete;

  // Reads the settings under the prefix from the list (not owned; may be null:
  // every default) and loads the digit strip.
  void Init(const CNameList* list, const char* prefix);
  virtual void Release();
  // Draws the date with its positions added to (x, y).
  void Print(int32_t year, int32_t month, int32_t day, int32_t x, int32_t y);

  int32_t yearPrintFlag = 1, monthPrintFlag = 1, dayPrintFlag = 1;
  int32_t yearPrintX = 0, yearPrintY = 0;
  int32_t monthPrintX = 48, monthPrintY = 0;
  int32_t dayPrintX = 72, dayPrintY = 0;
  int32_t datePrintX = 0, datePrintY = 0;
  int32_t fontSizeX = 10, fontSizeY = 10, fontNextX = 10;
  int32_t upZeroFlag = 0;
  CPicture* font = nullptr;           // owned
  CNumberPrint* yearPrint = nullptr;  // owned, 4 digits
  CNumberPrint* twoDigits = nullptr;  // owned, 2 digits
};

}  // namespace tsumugi
