#include "core/CGame.h"

#include "data/FileOpen.h"
#include "data/HostPath.h"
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
  // The start-up notice on the window until the first frame is shown.
  if (config_.startMessageFlag) PaintStartNotice(config_.startMessage);
}

int CGame::HasDebugFile() {
  // A plain file of the game folder (any letter case); one inside the pack
  // archive does not count. Its absence is the usual case and says nothing.
  auto path = ResolveHostPath("debug.txt", EPathUse::kGameData, EPathMode::kExisting);
  if (!path) return 0;
  UniqueFile file(OpenHostFile(*path, "rb"));
  return file ? 1 : 0;
}

}  // namespace tsumugi
