/*
 * Gives the system screens their setup reading and whole-screen drawing as free functions without
 * state of their own. The readers build on one another: SetupModeOr goes through SetupTextOr, and
 * ReadMenuStart through SetupIntOr, so a null mode yields the defaults everywhere. The drawing
 * side decides from the shared redraw flags whether the background has to be put at all.
 */
#include "modes/system/SystemModeSetup.h"

#include <algorithm>
#include <cstdio>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "core/ModeNames.h"
#include "data/CBasicSetup.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

int LoadSetupListIfShipped(CCommonGeneral* mode, const char* name, int32_t pairs) {
  // The list is looked for before loading, so a missing one returns 0 without LoadSetupList being
  // called.
  if (!mode || !SetupListPresent(name)) return 0;
  return mode->LoadSetupList(name, pairs);
}

int32_t SetupIntOr(const CCommonGeneral* mode, const char* key, int32_t def) {
  int32_t value = def;
  if (mode) mode->GetSetupInt(&value, key);
  return value;
}

const char* SetupTextOr(const CCommonGeneral* mode, const char* key, const char* def) {
  const char* text = nullptr;
  // The lookup's result alone is not enough: a null or empty text also falls back to def.
  if (mode && mode->GetSetupString(&text, key) && text && text[0]) return text;
  return def;
}

int32_t SetupModeOr(const CCommonGeneral* mode, const char* key, int32_t def) {
  const char* text = SetupTextOr(mode, key, nullptr);
  if (!text) return def;
  const int32_t n = GetModeNumber(text);
  return n > 0 ? n : def;
}

// Either flag is enough: the one in the dirty-rectangle list or the separate request.
int FullRedrawPending() { return DirtyRectList.fullRedraw || FullRedraw.request ? 1 : 0; }

void SystemScreenTrace(CGameCallBack* game, const char* text) {
  if (!game || !text || !game->DebugModeOn()) return;
  std::fprintf(stderr, "%s\n", text);
}

void FillWholeScreen(int32_t r, int32_t g, int32_t b) {
  // g is settled before b, so one value can spread to all three: (128, -1, -1) fills with
  // 0x808080. This has to precede the clamping, which would turn -1 into 0.
  if (g == -1) g = r;
  if (b == -1) b = g;
  if (!ScreenPixels.pixels) return;
  const uint32_t value = static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16 |
                         static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 | static_cast<uint32_t>(std::clamp(b, 0, 255));
  // Fills width x height values in one run, which relies on the rows lying directly one after
  // another.
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height,
            value);
}

}  // namespace tsumugi

namespace tsumugi {

void PrintScreenBackground(CGameCallBack* game, int32_t backScript, CPicture* screenPicture) {
  if (backScript) {
    SetAllPrintFlag();
    if (game) game->DrawBackScript();
    return;
  }
  // Without a pending full redraw the picture is not put again; the frame then relies on the
  // background already on the screen.
  if (screenPicture && FullRedrawPending()) screenPicture->Put(0, 0, 0, 0, screenPicture->width, screenPicture->height, 0);
}

}  // namespace tsumugi

namespace tsumugi {

SMenuStart ReadMenuStart(const CCommonGeneral* mode) {
  SMenuStart start;
  start.waitTime = SetupIntOr(mode, "menuStartWaitTime", 0);
  start.effectTime = SetupIntOr(mode, "menuStartEffectTime", 0);
  start.effectType = SetupIntOr(mode, "menuStartEffectType", 0);
  start.deltaX = SetupIntOr(mode, "menuStartDeltaX", 0);
  start.deltaY = SetupIntOr(mode, "menuStartDeltaY", 0);
  return start;
}

int32_t FirstMenuPicture(const CGameCallBack* game, int32_t first) {
  if (!game) return first;
  const CGameConfig& config = game->Config();
  // With area buttons on, first 3 and a check number of 4, the menu's pictures start at 7. A
  // negative number counts as 0, so the result never lies below first.
  return config.areaButtonMode ? first + std::max(config.miniGameCheckNumber, 0) : first;
}

}  // namespace tsumugi
