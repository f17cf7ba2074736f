#include "ui/CFukaPrint.h"

#include "graphics/ScreenPixels.h"
#include "ui/SetupRead.h"

namespace tsumugi {

CFukaPrint::CFukaPrint(const CNameList* list) : setupList(list) {
  cellWidth = ReadSetupInt(list, "fukaFontSizeX", 16);
  cellHeight = ReadSetupInt(list, "fukaFuntSizeY", 16);
  x = ReadSetupInt(list, "fukaPrintX", 0);
  y = ReadSetupInt(list, "fukaPrintY", ScreenPixels.height - cellHeight);
  fontName = ReadSetupText(list, "fukaFileName", "nekofont");
}

CFukaPrint::~CFukaPrint() = default;

void CFukaPrint::Print() {}

}  // namespace tsumugi
