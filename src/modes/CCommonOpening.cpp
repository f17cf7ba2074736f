#include "modes/CCommonOpening.h"

#include "core/CGameCallBack.h"
#include "core/ModeNames.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {

CCommonOpening::CCommonOpening(CGameCallBack* game) : CEmptyMode(game, 3, "opening", 16) {
  ReadBackScriptSetup();
  // The opening plays its script once unless the list asks for a loop.
  if (backScriptFlag_) backScriptLoopFlag_ = SetupIntOr(this, "backScriptLoopFlag", 0);
  nextMode_ = SetupModeOr(this, "nextMode", kDefaultNextMode);
}

int CCommonOpening::Init() {
  if (game_) {
    game_->SetLayerOnMask(0);
    game_->RestoreFrameTime();
  }
  return 0;
}

int CCommonOpening::Calcu() {
  // Without a back script there is nothing to wait for.
  if (!backScriptFlag_ || backScriptResult_ || ClickedThisFrame()) return nextMode_;
  return -1;
}

int CCommonOpening::Print() {
  PrintScreenBackground(game_, backScriptFlag_, screenPicture_);
  return 0;
}

}  // namespace tsumugi
