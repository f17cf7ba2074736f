#include "ui/CAnimeLayer.h"

#include <string>

#include "graphics/CPicture.h"
#include "ui/SetupRead.h"

namespace tsumugi {

CAnimeLayer::CAnimeLayer(const CNameList* list, const char* name, CPicture* back, int32_t load,
                         CLayerSaveBuffer* buffer, int32_t slot)
    : backPicture(back), loadFlag(load), saveBuffer(buffer), saveSlot(slot) {
  Read(list, name);
  varName = ReadSetupText(list, std::string(name ? name : "") + "VarName", nullptr);
  backPictureFlag = (back && ReadSetupInt(list, "mustAllPrint", 0) == 0 && ReadSetupInt(list, "backScriptFlag", 0) == 0)
                        ? 1
                        : 0;
}

CAnimeLayer::~CAnimeLayer() { Release(); }

void CAnimeLayer::Release() {
  if (ownsPicture) delete picture;
  picture = nullptr;
  ownsPicture = 0;
}

void CAnimeLayer::Print(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace tsumugi
