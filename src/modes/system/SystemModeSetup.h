// Small helpers the start-up, title and system-menu screens share: loading a
// screen's setup list only when the game ships it (a missing list means every
// key keeps its default, without a message box), reading keys with a default,
// full-redraw state, and the screen's trace lines in debug mode.
#pragma once

#include <cstdint>

namespace tsumugi {

class CCommonGeneral;
class CGameCallBack;

// Loads "init\<name>.xtx" (or its scrambled form) into the mode's list when it exists.
int LoadSetupListIfShipped(CCommonGeneral* mode, const char* name, int32_t pairs);
// The key as a number, or def when absent.
int32_t SetupIntOr(const CCommonGeneral* mode, const char* key, int32_t def);
// The key's text, or def when absent or empty.
const char* SetupTextOr(const CCommonGeneral* mode, const char* key, const char* def);
// A mode name or number from the key; def when absent or when it names no mode above 0.
int32_t SetupModeOr(const CCommonGeneral* mode, const char* key, int32_t def);
// 1 when this frame is drawn whole (a full redraw is pending).
int FullRedrawPending();
// A trace line to the diagnostic output while the game runs in debug mode.
void SystemScreenTrace(CGameCallBack* game, const char* text);
// Fills the whole screen; -1 for g repeats r, -1 for b repeats g.
void FillWholeScreen(int32_t r, int32_t g, int32_t b);

// How a menu screen's buttons come in when it is entered ("menuStartWaitTime",
// "menuStartEffectTime", "menuStartEffectType", "menuStartDeltaX",
// "menuStartDeltaY", each 0 by default).
struct SMenuStart {
  int32_t waitTime = 0;
  int32_t effectTime = 0;
  int32_t effectType = 0;
  int32_t deltaX = 0;
  int32_t deltaY = 0;
};
SMenuStart ReadMenuStart(const CCommonGeneral* mode);
// The first shared picture of a menu screen's buttons: first, moved past the
// mini-game start buttons when those take shared pictures ("areaButtonMode").
int32_t FirstMenuPicture(const CGameCallBack* game, int32_t first);

}  // namespace tsumugi

namespace tsumugi {

class CPicture;

// The screen's background: with a back script a full redraw and the back
// script's frame; otherwise the screen picture at (0, 0) when the frame is
// drawn whole.
void PrintScreenBackground(CGameCallBack* game, int32_t backScript, CPicture* screenPicture);

}  // namespace tsumugi
