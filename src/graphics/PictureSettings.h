// Program-wide settings of picture loading, written once while the game is
// created (from the setup list "game") and read directly by the loader:
//   "dwqPackLevel"               number of picture-pack levels (default 0: loose files only)
//   "startupLoadErrorPrintFlag"  a missing picture shows a message box (default off)
// Effects turn the load-error switch off around a first attempt that may fail.
#pragma once

namespace tsumugi {

// Negative counts read as 0; counts above kMaxDwqPackLevels as that many.
inline constexpr int kMaxDwqPackLevels = 100;
void SetDwqPackLevel(int levels);
int DwqPackLevel();

void SetLoadErrorPrintFlag(int on);
int LoadErrorPrintFlag();

// The current mode number shown in the not-found box comes from the game
// object; until one installs its hook the number is 0.
using CurrentModeNumberHook = int (*)();
void SetCurrentModeNumberHook(CurrentModeNumberHook hook);
int CurrentModeNumber();

// Back to the defaults above (tests, tools).
void ResetPictureSettings();

}  // namespace tsumugi
