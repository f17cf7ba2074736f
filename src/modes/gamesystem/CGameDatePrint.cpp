#include "modes/gamesystem/CGameDatePrint.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Text.h"
#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

int32_t ReadInt(const CNameList* list, const std::string& key, int32_t value) {
  if (!list) return value;
  const int slot = list->SearchName(key.c_str());
  if (slot < 0) return value;
  const char* text = list->GetName(slot + 1);
  return text ? SetupTextToInt(text) : value;
}

const char* ReadText(const CNameList* list, const std::string& key) {
  if (!list) return nullptr;
  const int slot = list->SearchName(key.c_str());
  return slot < 0 ? nullptr : list->GetName(slot + 1);
}

}  // namespace

CGameDatePrint::~CGameDatePrint() { Release(); }

void CGameDatePrint::Init(const CNameList* list, const char* prefix) {
  Release();
  const std::string p = prefix ? prefix : "";
  yearPrintFlag = ReadInt(list, p + "YearPrintFlag", 1);
  monthPrintFlag = ReadInt(list, p + "MonthPrintFlag", 1);
  dayPrintFlag = ReadInt(list, p + "DayPrintFlag", 1);
  fontSizeX = std::max(ReadInt(list, p + "TimeFontSizeX", 10), 1);
  fontSizeY = std::max(ReadInt(list, p + "TimeFontSizeY", 10), 1);
  fontNextX = ReadInt(list, p + "TimeFontNextX", fontSizeX);
  upZeroFlag = ReadInt(list, p + "UpZeroFlag", 0);
  yearPrintX = ReadInt(list, p + "YearPrintX", 0);
  yearPrintY = ReadInt(list, p + "YearPrintY", 0);
  monthPrintX = ReadInt(list, p + "MonthPrintX", 5 * fontNextX);
  monthPrintY = ReadInt(list, p + "MonthPrintY", 0);
  dayPrintX = ReadInt(list, p + "DayPrintX", 8 * fontNextX);
  dayPrintY = ReadInt(list, p + "DayPrintY", 0);
  datePrintX = ReadInt(list, p + "DatePrintX", 0);
  datePrintY = ReadInt(list, p + "DatePrintY", 0);
  font = new CPicture();
  if (const char* name = ReadText(list, "filename" + p + "TimeFont"); name && name[0])
    font->LoadDWQ((std::string("sys\\") + name).c_str());
  auto make = [this](int32_t digits) {
    CNumberPrint* printer = new CNumberPrint();
    printer->picture = font;
    printer->digitWidth = fontSizeX;
    printer->digitHeight = fontSizeY;
    printer->stepX = fontNextX;
    printer->digitCount = digits;
    printer->zeroFlag = upZeroFlag;
    return printer;
  };
  yearPrint = make(4);
  twoDigits = make(2);
}

void CGameDatePrint::Release() {
  delete yearPrint;
  yearPrint = nullptr;
  delete twoDigits;
  twoDigits = nullptr;
  delete font;
  font = nullptr;
}

void CGameDatePrint::Print(int32_t year, int32_t month, int32_t day, int32_t x, int32_t y) {
  const int32_t bx = x + datePrintX;
  const int32_t by = y + datePrintY;
  if (yearPrintFlag && yearPrint) yearPrint->Print(bx + yearPrintX, by + yearPrintY, year);
  if (monthPrintFlag && twoDigits) twoDigits->Print(bx + monthPrintX, by + monthPrintY, month);
  if (dayPrintFlag && twoDigits) twoDigits->Print(bx + dayPrintX, by + dayPrintY, day);
}

}  // namespace tsumugi
