/*
 * Gives a mode without steps of its own a number, a setup list if one can be opened, and a Calcu
 * that either stays or leaves for the return mode.
 */
#include "modes/CEmptyMode.h"

#include <string>

#include "data/FileOpen.h"

namespace tsumugi {

CEmptyMode::CEmptyMode(CGameCallBack* game, int32_t modeNumber, const char* setupListName, int32_t pairs,
                       int32_t leaves)
    : CCommonGeneral(game), leaves_(leaves) {
  modeNumber_ = modeNumber;
  if (setupListName) LoadSetupListIfPresent(setupListName, pairs);
}

int CEmptyMode::LoadSetupListIfPresent(const char* name, int32_t pairs) {
  const std::string scrambled = std::string("init2\\") + name + ".fxf";
  const std::string plain = std::string("init\\") + name + ".xtx";
  UniqueFile a(OpenPackedFile(scrambled.c_str(), "rb"));
  UniqueFile b(a ? nullptr : OpenPackedFile(plain.c_str(), "rb"));
  if (!a && !b) return 0;
  // Both files were opened only to see whether one exists, so they are closed before LoadSetupList
  // gets the bare name.
  a.reset();
  b.reset();
  return LoadSetupList(name, pairs);
}

int CEmptyMode::Init() { return 0; }

int CEmptyMode::Calcu() {
  // A return mode of 0 or below counts as none, and the screen stays.
  if (!leaves_ || returnMode_ <= 0) return -1;
  return ExitToMode(returnMode_);
}

int CEmptyMode::Print() { return 0; }

}  // namespace tsumugi
