/*
 * Reads the card bars' picture, direction and list of bar types from the set-up list. Init
 * releases the old state first, so it can run again without adding to the types already held.
 */
#include "modes/gamesystem/CCardBarPrint.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/CPicture.h"
#include "ui/SetupRead.h"
#include "modes/gamesystem/SetupKeys.h"

namespace tsumugi {
CCardBarPrint::CCardBarPrint() = default;
CCardBarPrint::~CCardBarPrint() { Release(); }

void CCardBarPrint::Release() {
  picture.reset();
  types.clear();
}

void CCardBarPrint::Init(const CNameList* list) {
  Release();
  vertical = ReadSetupInt(list, "cardBarTate", 0);
  picture = std::make_unique<CPicture>();
  picture->LoadDWQ((std::string("sys\\") + ReadSetupText(list, "filenameCardBar", "ta_cardBar")).c_str(), 0);
  const int32_t count = std::clamp(ReadSetupInt(list, "cardBarTypeNumber", 1), 0, kMaxTypes);
  SBarType before;
  before.sizeX = ReadSetupInt(list, "cardBarSizeX", 100);
  before.sizeY = ReadSetupInt(list, "cardBarSizeY", 30);
  before.printX = ReadSetupInt(list, "cardBarPrintX", 0);
  before.printY = ReadSetupInt(list, "cardBarPrintY", 0);
  // Keys count from 1, types from 0. Each type read becomes the default of the next: with
  // "cardBarSizeX" 100, "cardBarSizeX2" 120 and no other width key, the widths are 100, 120, 120.
  for (int32_t t = 1; t <= count; ++t) {
    SBarType type;
    type.sizeX = ReadSetupInt(list, SetupKey("cardBarSizeX%d", t), before.sizeX);
    type.sizeY = ReadSetupInt(list, SetupKey("cardBarSizeY%d", t), before.sizeY);
    type.printX = ReadSetupInt(list, SetupKey("cardBarPrintX%d", t), before.printX);
    type.printY = ReadSetupInt(list, SetupKey("cardBarPrintY%d", t), before.printY);
    types.push_back(type);
    before = type;
  }
}

}  // namespace tsumugi
