/*
 * Reads its place, cell size and font from the setup list once, when built, and then draws a
 * two-digit time beside a mark on each Print. Print works on the time left by the last StartFrame
 * and EndFrame pair.
 */
#include "ui/CFukaPrint.h"

#include <algorithm>

#include "graphics/CPicture.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// Mark cells of row 0: lit, dark, and the one shown while the frame is drawn whole.
constexpr int32_t kMarkLit = 13;
constexpr int32_t kMarkDark = 0;
constexpr int32_t kMarkWhole = 11;
// The digits stand this far apart whatever the cell width.
constexpr int32_t kDigitStep = 16;

}  // namespace

CFukaPrint::CFukaPrint(const CNameList* list) : setupList(list) {
  cellWidth = ReadSetupInt(list, "fukaFontSizeX", 16);
  cellHeight = ReadSetupInt(list, "fukaFuntSizeY", 16);
  x = ReadSetupInt(list, "fukaPrintX", 0);
  // Without a setting the display rests on the bottom edge of the screen.
  y = ReadSetupInt(list, "fukaPrintY", ScreenPixels.height - cellHeight);
  fontName = ReadSetupText(list, "fukaFileName", "nekofont");
  if (TheSystemPictureCache) fontPicture = TheSystemPictureCache->Get(fontName);
}

CFukaPrint::~CFukaPrint() = default;

void CFukaPrint::Print() {
  // Two digits hold 99 at most: a time of 0 prints as 01 and 250 prints as 99.
  const uint32_t v = std::clamp<uint32_t>(lastProcessingTime, 1, 99);
  blinkCounter = (blinkCounter + 1) % 20;
  int32_t mark = blinkCounter < 10 ? kMarkLit : kMarkDark;
  if (DirtyRectList.fullRedraw || FullRedraw.request) mark = kMarkWhole;
  if (fontPicture) {
    fontPicture->Put(x, y, mark * cellWidth, 0, cellWidth, cellHeight, 0);
    // Quotient and remainder pick the digit cells: 37 takes cells 3 and 7 of row 1.
    fontPicture->Put(x + kDigitStep, y, static_cast<int32_t>(v / 10) * cellWidth, cellHeight, cellWidth, cellHeight,
                     0);
    fontPicture->Put(x + 2 * kDigitStep, y, static_cast<int32_t>(v % 10) * cellWidth, cellHeight, cellWidth,
                     cellHeight, 0);
  }
  AddDirtyRect(x, y, 3 * cellWidth, cellHeight);
}

}  // namespace tsumugi
