/*
 * Keeps the picture settings in plain file-level variables with no locking; the setters bring
 * values into range, so the getters return them as stored.
 */
#include "graphics/PictureSettings.h"

namespace tsumugi {
namespace {

int packLevels = 0;
int loadErrorPrint = 0;
CurrentModeNumberHook modeNumberHook = nullptr;

}  // namespace

void SetDwqPackLevel(int levels) {
  packLevels = levels < 0 ? 0 : levels > kMaxDwqPackLevels ? kMaxDwqPackLevels : levels;
}
int DwqPackLevel() { return packLevels; }

void SetLoadErrorPrintFlag(int on) { loadErrorPrint = on ? 1 : 0; }
int LoadErrorPrintFlag() { return loadErrorPrint; }

void SetCurrentModeNumberHook(CurrentModeNumberHook hook) { modeNumberHook = hook; }
// Asks the hook again on each call, so the number is not cached here.
int CurrentModeNumber() { return modeNumberHook ? modeNumberHook() : 0; }

void ResetPictureSettings() {
  packLevels = 0;
  loadErrorPrint = 0;
  modeNumberHook = nullptr;
}

}  // namespace tsumugi
