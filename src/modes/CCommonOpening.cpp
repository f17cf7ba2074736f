#include "modes/CCommonOpening.h"

#include "core/ModeNames.h"

namespace tsumugi {

CCommonOpening::CCommonOpening(CGameCallBack* game) : CEmptyMode(game, 3, "opening", 16) {
  ReadBackScriptSetup();
  const char* text = nullptr;
  if (GetSetupString(&text, "nextMode") && text && text[0]) {
    const int32_t mode = GetModeNumber(text);
    if (mode > 0) nextMode_ = mode;
  }
}

int CCommonOpening::Calcu() {
  if (backScriptFlag_ && !backScriptResult_) return -1;
  return ExitToMode(nextMode_);
}

}  // namespace tsumugi
