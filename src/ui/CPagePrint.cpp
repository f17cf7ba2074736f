/*
 * Sets up and draws a page number, optionally followed by a slash and the page count. Load gives
 * each field a default before GetInt may replace it, and it stops early once a flag turns off the
 * rest of the display. Both printers borrow the one strip that this class owns.
 */
#include "ui/CPagePrint.h"

#include <string>

#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "ui/CNumberPrint.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// The slash is this cell of the digit strip.
constexpr int32_t kSlashCell = 11;

}  // namespace

CPagePrint::~CPagePrint() { Release(); }

int CPagePrint::GetInt(int32_t* destination, const char* key) const {
  if (!setupList || !key) return 0;
  // Searching first tells a missing key from a present one; the untouched destination is what lets
  // Load keep its defaults.
  const int i = setupList->SearchName(key);
  if (i < 0) return 0;
  *destination = ReadSetupInt(setupList, key, *destination);
  return 1;
}

void CPagePrint::Load(const CNameList* list, CPicture* back) {
  Release();
  setupList = list;
  backPicture = back;
  printFlag = 0;
  GetInt(&printFlag, "pagePrintFlag");
  if (!printFlag) return;
  GetInt(&zeroFlag, "pageUpZeroPrintFlag");
  GetInt(&digitCount, "pageKeta");
  GetInt(&digitWidth, "pageFontSizeX");
  GetInt(&digitHeight, "pageFontSizeY");
  // The step defaults to the digit width just read, so it has to be set after that key.
  stepX = digitWidth;
  GetInt(&stepX, "pageFontNextX");
  GetInt(&printX, "pagePrintX");
  GetInt(&printY, "pagePrintY");
  stripName = ReadSetupText(list, "fileNamePageFont", stripName.c_str());
  strip = new CPicture();
  strip->LoadDWQ(("sys\\" + stripName).c_str());
  pagePrinter = new CNumberPrint();
  pagePrinter->Set(strip, digitWidth, digitHeight, digitCount, stepX, zeroFlag, 0);
  // By default the parts follow each other on one line: with 2 digits, step 21 and printX 100, the
  // slash sits at 142 and the count at 163.
  countX = (digitCount + 1) * stepX + printX;
  countY = printY;
  slashX = stepX * digitCount + printX;
  slashY = printY;
  GetInt(&countFlag, "pageMaxPrintFlag");
  if (!countFlag) return;
  countZeroFlag = zeroFlag;
  GetInt(&countZeroFlag, "maxPageUpZeroPrintFlag");
  GetInt(&countX, "pageMaxPrintX");
  GetInt(&countY, "pageMaxPrintY");
  countLeftFlag = 0;
  GetInt(&countLeftFlag, "pageMaxLeftAlign");
  countPrinter = new CNumberPrint();
  countPrinter->Set(strip, digitWidth, digitHeight, digitCount, stepX, countZeroFlag, countLeftFlag);
  GetInt(&slashFlag, "slashPrintFlag");
  if (!slashFlag) return;
  GetInt(&slashX, "slashPrintX");
  GetInt(&slashY, "slashPrintY");
}

void CPagePrint::Print(int32_t page, int32_t pages) {
  if (!printFlag || !pagePrinter) return;
  const int32_t numberWidth = stepX * digitCount;
  // Source and destination positions are equal, so the back picture must be laid out like the
  // screen. Restoring it first removes the digits of the previous number.
  if (backPicture) backPicture->Put(printX, printY, printX, printY, numberWidth, digitHeight, 0);
  pagePrinter->Print(printX, printY, page, digitCount);
  if (!countFlag || !countPrinter) return;
  if (backPicture) backPicture->Put(countX, countY, countX, countY, numberWidth, digitHeight, 0);
  countPrinter->Print(countX, countY, pages, digitCount);
  if (!slashFlag) return;
  if (backPicture) backPicture->Put(slashX, slashY, slashX, slashY, digitWidth, digitHeight, 0);
  if (strip && strip->loaded) strip->Put(slashX, slashY, kSlashCell * digitWidth, 0, digitWidth, digitHeight, 1);
}

void CPagePrint::Release() {
  // Set leaves the printers not owning the strip, so deleting them does not free it and it is
  // deleted once, below. The null pointers allow repeated calls, such as the one from the
  // destructor.
  delete pagePrinter;
  pagePrinter = nullptr;
  delete countPrinter;
  countPrinter = nullptr;
  delete strip;
  strip = nullptr;
}

}  // namespace tsumugi
