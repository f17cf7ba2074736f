#include "ui/CGameMouse.h"

#include "ui/SetupRead.h"

namespace tsumugi {

CGameMouse::CGameMouse(CLayerSaveBuffer* buffer, int32_t slot) : CFloatingLayer("gameMouse", buffer, slot) {
  hotPointX = ReadSetupInt(setupList.get(), "hotPointX", 0);
  hotPointY = ReadSetupInt(setupList.get(), "hotPointY", 0);
  sizeX = ReadSetupInt(setupList.get(), "sizeX", 32);
  sizeY = ReadSetupInt(setupList.get(), "sizeY", 32);
}

CGameMouse::~CGameMouse() = default;

void CGameMouse::Release() {
  picture.reset();
  CFloatingLayer::Release();
}

void CGameMouse::AnimeStep(int32_t) {}

void CGameMouse::Print(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace tsumugi
