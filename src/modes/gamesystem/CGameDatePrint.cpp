/*
 * Prints a date as up to four elements, year, month, day and weekday, each with optional marks
 * taken from the same font strip as its digits. Init reads the settings, loads the fonts, lays the
 * elements out from left to right and makes a printer for each one that is switched on. Afterwards
 * a null printer means a hidden element, which is what Print and Area go by. Positions are kept
 * relative to the origin that the caller passes to both. Release frees everything and also runs at
 * the start of Init.
 */
#include "modes/gamesystem/CGameDatePrint.h"

#include <algorithm>
#include <limits>
#include <string>

#include "graphics/CPicture.h"
#include "ui/CNumberPrint.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

int32_t Clip32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

std::string Key(const char* format) {
  // Every key is its format with the prefix in place of "%s".
  std::string key = format;
  // The prefix may stand in the middle, as in "filename%sTimeFont", so the marker is searched for;
  // a format without it is returned unchanged.
  const size_t at = key.find("%s");
  if (at != std::string::npos) key.replace(at, 2, CGameDatePrint::kPrefix);
  return key;
}

int32_t Read(const CNameList* list, const char* format, int32_t def) { return ReadSetupInt(list, Key(format), def); }

// The caller owns the returned picture; Init stores it in dateFont or weekFont and Release deletes
// it.
CPicture* LoadFont(const CNameList* list, const char* format) {
  CPicture* font = new CPicture();
  const std::string name = std::string("sys\\") + ReadSetupText(list, Key(format), "ta_font");
  font->LoadDWQ(name.c_str());
  return font;
}

CNumberPrint* MakePrinter(CPicture* font, int32_t w, int32_t h, int32_t step, int32_t digits, int32_t zero) {
  CNumberPrint* printer = new CNumberPrint();
  // Set takes the digit count before the step, the reverse of this function's own parameters.
  printer->Set(font, w, h, digits, step, zero, 0);
  return printer;
}

}  // namespace

// Returns 0 for Sunday up to 6 for Saturday, by the Gregorian calendar rules.
int32_t DayOfWeek(int32_t year, int32_t month, int32_t day) {
  int64_t y = year, m = month;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year. Month 1 of 2000 becomes month 13 of 1999, and its month term is
  // (13 * 13 + 8) / 5 = 35.
  if (m == 1 || m == 2) {
    m += 12;
    y -= 1;
  }
  const int64_t sum = y + y / 4 - y / 100 + y / 400 + (13 * m + 8) / 5 + day;
  // The remainder of a negative sum is negative in C++, so 7 is added and the remainder taken
  // again: -3 becomes 4.
  return static_cast<int32_t>((sum % 7 + 7) % 7);
}

CGameDatePrint::~CGameDatePrint() { Release(); }

CGameDatePrint* CGameDatePrint::Init(const CNameList* list) {
  // Frees what an earlier Init made, so that a second call does not leak it and elements now
  // switched off have null printers.
  Release();
  setupList = list;
  yearPrintFlag = Read(list, "%sYearPrintFlag", 0);
  monthPrintFlag = Read(list, "%sMonthPrintFlag", 1);
  dayPrintFlag = Read(list, "%sDayPrintFlag", 1);
  weekPrintFlag = Read(list, "%sWeekPrintFlag", 1);
  dateSlashPrintFlag = Read(list, "%sDateSlashPrintFlag", 1);
  // The default is mark 2 when both flags are 1, and 0, no mark, when either is 0. A setting of
  // its own overrides this for the year or the month alone.
  yearSlash = Read(list, "%sYearSlashPrintFlag", Clip32(int64_t{yearPrintFlag} * dateSlashPrintFlag * 2));
  monthSlash = Read(list, "%sMonthSlashPrintFlag", Clip32(int64_t{monthPrintFlag} * dateSlashPrintFlag * 2));
  daySlash = Read(list, "%sDaySlashPrintFlag", 0);
  weekMark1 = Read(list, "%sWeekYouPrintFlag", 1);
  weekMark2 = Read(list, "%sWeekBiPrintFlag", 2);
  const bool dateShown = yearPrintFlag || monthPrintFlag || dayPrintFlag;
  if (dateShown) {
    dateFont = LoadFont(list, "filename%sTimeFont");
    dateFontSizeX = Read(list, "%sTimeFontSizeX", 16);
    dateFontSizeY = Read(list, "%sTimeFontSizeY", 16);
    // The step defaults to the digit width just read, so the digits stand side by side. It must be
    // known before the layout below copies it.
    dateFontNextX = Read(list, "%sTimeFontNextX", dateFontSizeX);
  }
  // The elements run left to right from here; the positions are summed in 64
  // bits and clipped, so no setting overflows them.
  int32_t runX = Read(list, "%sTimePrintX", 0);
  int32_t runY = Read(list, "%sTimePrintY", 0);
  const int64_t step = dateFontNextX;
  // One element: its zero-pad and position keys (each position defaulting to
  // the running one); then the running position moves past it by steps.
  auto place = [&](const char* zeroKey, const char* xKey, const char* yKey, int32_t* zero, int32_t* x, int32_t* y,
                   int64_t steps) {
    *zero = Read(list, zeroKey, 1);
    *x = Read(list, xKey, runX);
    *y = Read(list, yKey, runY);
    // The running position follows the position actually used, so an explicit setting for one
    // element also shifts the defaults of those after it.
    runY = *y;
    runX = Clip32(*x + steps * step);
  };
  // Five steps are four digits and a mark. With a step of 16 and a start at 0, the month defaults
  // to 80, the day to 80 + 3 * 16 = 128 and the week, with no day mark, to 128 + 2 * 16 = 160.
  if (yearPrintFlag) place("%sYearUpZeroPrintFlag", "%sYearPrintX", "%sYearPrintY", &yearUpZero, &yearX, &yearY, 5);
  if (monthPrintFlag) {
    place("%sMonthUpZeroPrintFlag", "%sMonthPrintX", "%sMonthPrintY", &monthUpZero, &monthX, &monthY, 3);
  }
  if (dayPrintFlag) {
    // Unlike the year and month, which reserve the mark's cell even when there is no mark, the day
    // takes a third cell only if it has one.
    place("%sDayUpZeroPrintFlag", "%sDayPrintX", "%sDayPrintY", &dayUpZero, &dayX, &dayY, daySlash != 0 ? 3 : 2);
  }
  if (weekPrintFlag) {
    weekFont = LoadFont(list, "filename%sWeekFont");
    // The date font's sizes are read in this call only if a date element is shown; otherwise they
    // could be left from an earlier Init, so 16 is used instead.
    weekFontSizeX = Read(list, "%sWeekFontSizeX", dateShown ? dateFontSizeX : 16);
    weekFontSizeY = Read(list, "%sWeekFontSizeY", dateShown ? dateFontSizeY : 16);
    weekFontNextX = Read(list, "%sWeekFontNextX", weekFontSizeX);
    weekX = Read(list, "%sWeekPrintX", runX);
    weekY = Read(list, "%sWeekPrintY", runY);
  }
  datePrintX = Read(list, "%sDatePrintX", 0);
  datePrintY = Read(list, "%sDatePrintY", 0);
  // The printers come last because they need the fonts, sizes and zero flags settled above. Year,
  // month and day share one font picture.
  if (yearPrintFlag) yearPrint = MakePrinter(dateFont, dateFontSizeX, dateFontSizeY, dateFontNextX, 4, yearUpZero);
  if (monthPrintFlag) monthPrint = MakePrinter(dateFont, dateFontSizeX, dateFontSizeY, dateFontNextX, 2, monthUpZero);
  if (dayPrintFlag) dayPrint = MakePrinter(dateFont, dateFontSizeX, dateFontSizeY, dateFontNextX, 2, dayUpZero);
  if (weekPrintFlag) weekPrint = MakePrinter(weekFont, weekFontSizeX, weekFontSizeY, weekFontNextX, 1, 0);
  return this;
}

void CGameDatePrint::PutMark(CPicture* font, const CNumberPrint* printer, int32_t n, int64_t x, int64_t y) {
  if (n == 0 || !font || !font->loaded || !printer) return;
  // Marks follow the ten digit cells: mark 1 is cell 10 and mark 2 is cell 11, which starts at 176
  // when cells are 16 wide. The product is 64-bit so that a large setting cannot wrap into a valid
  // position.
  const int64_t srcX = int64_t{printer->digitWidth} * (9 + int64_t{n});
  if (srcX < 0 || srcX >= font->width) return;  // no such cell in the strip
  font->Put(Clip32(x), Clip32(y), static_cast<int32_t>(srcX), 0, printer->digitWidth, printer->digitHeight,
            printer->transFlag ? 1 : 0);
}

void CGameDatePrint::Print(int32_t year, int32_t month, int32_t day, int32_t x, int32_t y) {
  const int64_t step = dateFontNextX;
  if (yearPrint) {
    yearPrint->Print(Clip32(int64_t{x} + yearX), Clip32(int64_t{y} + yearY), year);
    // The mark goes four steps after the year's first digit, right behind its four digits; the
    // month and day below use two.
    PutMark(dateFont, yearPrint, yearSlash, int64_t{x} + yearX + 4 * step, int64_t{y} + yearY);
  }
  if (monthPrint) {
    monthPrint->Print(Clip32(int64_t{x} + monthX), Clip32(int64_t{y} + monthY), month);
    PutMark(dateFont, monthPrint, monthSlash, int64_t{x} + monthX + 2 * step, int64_t{y} + monthY);
  }
  if (dayPrint) {
    dayPrint->Print(Clip32(int64_t{x} + dayX), Clip32(int64_t{y} + dayY), day);
    PutMark(dateFont, dayPrint, daySlash, int64_t{x} + dayX + 2 * step, int64_t{y} + dayY);
  }
  if (weekPrint) {
    const int64_t wx = int64_t{x} + weekX, wy = int64_t{y} + weekY;
    // The weekday is worked out from the full date, even if the year, month or day is not printed,
    // and drawn as a single digit.
    weekPrint->Print(Clip32(wx), Clip32(wy), DayOfWeek(year, month, day));
    PutMark(weekFont, weekPrint, weekMark1, wx + weekFontNextX, wy);
    PutMark(weekFont, weekPrint, weekMark2, wx + 2 * int64_t{weekFontNextX}, wy);
  }
}

void CGameDatePrint::Area(int32_t x, int32_t y, int32_t* left, int32_t* top, int32_t* w, int32_t* h) const {
  int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  auto cover = [&](bool shown, int64_t ex, int64_t ey, int64_t cells, int64_t step, int64_t cw, int64_t ch) {
    if (!shown) return;
    // The step may be negative, so both ends are compared. Three cells from 100 with a width of 16
    // cover 100 to 148 at step 16, and 68 to 116 at step -16.
    const int64_t a = std::min(ex, ex + (cells - 1) * step), b = std::max(ex, ex + (cells - 1) * step) + cw;
    // The first shown element sets the box and later ones widen it; starting from 0 instead would
    // wrongly pull the origin in. With no element shown, the size is 0 at the caller's position.
    x0 = any ? std::min(x0, a) : a;
    x1 = any ? std::max(x1, b) : b;
    y0 = any ? std::min(y0, ey) : ey;
    y1 = any ? std::max(y1, ey + ch) : ey + ch;
    any = true;
  };
  // The cell counts include room for the marks whether or not they are set: 4 + 1 for the year, 2
  // + 1 for month and day, 1 + 2 for the week.
  cover(yearPrint != nullptr, yearX, yearY, 5, dateFontNextX, dateFontSizeX, dateFontSizeY);
  cover(monthPrint != nullptr, monthX, monthY, 3, dateFontNextX, dateFontSizeX, dateFontSizeY);
  cover(dayPrint != nullptr, dayX, dayY, 3, dateFontNextX, dateFontSizeX, dateFontSizeY);
  cover(weekPrint != nullptr, weekX, weekY, 3, weekFontNextX, weekFontSizeX, weekFontSizeY);
  *left = Clip32(x + x0);
  *top = Clip32(y + y0);
  *w = any ? Clip32(x1 - x0) : 0;
  *h = any ? Clip32(y1 - y0) : 0;
}

void CGameDatePrint::Release() {
  // The printers go before the fonts they were given. Each pointer is set to null afterwards, so
  // calling this twice, as Init and the destructor may do, frees nothing twice.
  for (CNumberPrint** printer : {&weekPrint, &dayPrint, &monthPrint, &yearPrint}) {
    if (*printer) (*printer)->Delete();
    *printer = nullptr;
  }
  delete weekFont;
  weekFont = nullptr;
  delete dateFont;
  dateFont = nullptr;
}

}  // namespace tsumugi
