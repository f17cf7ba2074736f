/*
 * Draws a card's row of power marks and holds the put routine that the cards themselves share.
 * Init takes the card screen's finished style tables as defaults, so these must be filled before
 * it runs; Print then picks the style's column and puts each mark through PutInStyle.
 */
#include "modes/gamesystem/CCardPrint.h"

#include <cstdio>
#include <string>

#include "base/Saturate.h"
#include "graphics/CPicture.h"
#include "ui/SetupRead.h"
#include "modes/gamesystem/SetupKeys.h"

namespace tsumugi {
CCardPrint::CCardPrint() = default;
CCardPrint::~CCardPrint() = default;

void CCardPrint::Init(const CNameList* list, int32_t cardNumber, const SCardStyles& card) {
  setupList = list;
  cardsPerGroup = ReadSetupInt(list, "cardPowerPicByCard", 0) ? cardNumber : 1;
  const int32_t byStatus = ReadSetupInt(list, "cardPowerPicByStatus", 0);
  for (int32_t k = 0; k < kStyles; ++k) {
    // The key's value is kept minus 1. The default gets 1 added first, so that a missing key
    // leaves the card's own value as it is: 2 is offered as 3 and comes back as 2.
    styles.printType[k] = ReadSetupInt(list, SetupKey("cardPowerPrintType%d", k + 1), card.printType[k] + 1) - 1;
    styles.seat[k] = byStatus ? ReadSetupInt(list, SetupKey("cardPowerSeatTable%d", k + 1), card.seat[k] + 1) - 1 : 0;
  }
  styles.addColour[0] = ReadSetupInt(list, "cardPowerAddColorR", card.addColour[0]);
  styles.addColour[1] = ReadSetupInt(list, "cardPowerAddColorG", card.addColour[1]);
  styles.addColour[2] = ReadSetupInt(list, "cardPowerAddColorB", card.addColour[2]);
  styles.transPercent = ReadSetupInt(list, "cardPowerTransPercent", card.transPercent);
  printX = ReadSetupInt(list, "cardPowerPrintX", 10);
  printY = ReadSetupInt(list, "cardPowerPrintY", 10);
  sizeX = ReadSetupInt(list, "cardPowerSizeX", 16);
  sizeY = ReadSetupInt(list, "cardPowerSizeY", 16);
  // Read after sizeX because the marks stand edge to edge unless the key says otherwise.
  nextX = ReadSetupInt(list, "cardPowerNextX", sizeX);
  nextY = ReadSetupInt(list, "cardPowerNextY", 0);
  picture = std::make_unique<CPicture>();
  const char* name = ReadSetupText(list, "filenamecardPowerPic", "ta_cardPower");
  picture->LoadDWQ((std::string("sys\\") + name).c_str(), 0);
}

// printType only decides between plain and effect; which effect is drawn depends on the index k.
// Index 0 with a print type other than 0 therefore falls to the red put.
void CCardPrint::PutInStyle(CPicture* p, int32_t k, int32_t printType, const int32_t* addColour, int32_t transPercent,
                            int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h) {
  if (!p) return;
  if (printType == 0) {
    p->Put(x, y, srcX, srcY, w, h, 1);
    return;
  }
  switch (k) {
    case 1: p->ColorAddPut(x, y, srcX, srcY, w, h, 1, addColour[0], addColour[1], addColour[2], 100); break;
    case 2: p->TransMaskPut(x, y, srcX, srcY, w, h, transPercent); break;
    case 3: p->GreyPut(x, y, srcX, srcY, w, h, 1); break;
    default: p->RedPut(x, y, srcX, srcY, w, h, 1); break;
  }
}

void CCardPrint::Print(int32_t k, int32_t x, int32_t y) const {
  if (k < 0 || k >= kStyles || !picture) return;
  // Column 2 with 5 cards per group and marks 16 wide starts at 2 * 5 * 16 = 160. A start outside
  // int32 draws nothing instead of wrapping in the cast below.
  const int64_t srcX = int64_t{styles.seat[k]} * cardsPerGroup * sizeX;
  if (srcX < INT32_MIN || srcX > INT32_MAX) return;
  // Index k gives k + 1 marks: for k = 2, x = 200, printX = 10 and nextX = 16 they stand at 210,
  // 226 and 242.
  for (int32_t m = 0; m <= k; ++m) {
    PutInStyle(picture.get(), k, styles.printType[k], styles.addColour, styles.transPercent,
               SaturateInt32(int64_t{x} + printX + int64_t{m} * nextX),
               SaturateInt32(int64_t{y} + printY + int64_t{m} * nextY), static_cast<int32_t>(srcX), 0, sizeX, sizeY);
  }
}

}  // namespace tsumugi
