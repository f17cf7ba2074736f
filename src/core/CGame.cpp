#include "core/CGame.h"

#include "data/FileOpen.h"
#include "graphics/PictureSettings.h"

namespace tsumugi {

CGame::~CGame() { ReleaseAllModes(); }

void CGame::CreateAllModes() {
  if (HasDebugFile()) {
    debugMode_ = 1;
    debugTrace_ = 1;
    SetLoadErrorPrintFlag(1);
  }
  PrepareModeTables();
  CreateAllModeObjects();
  resetMarkA_ = 0;
}

int CGame::HasDebugFile() {
  UniqueFile file(OpenFile("debug.txt", "rb"));
  return file ? 1 : 0;
}

}  // namespace tsumugi
