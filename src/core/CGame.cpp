#include "core/CGame.h"

#include "data/FileOpen.h"

namespace tsumugi {

void CGame::CreateAllModes() {}

int CGame::HasDebugFile() {
  UniqueFile file(OpenFile("debug.txt", "rb"));
  return file ? 1 : 0;
}

}  // namespace tsumugi
