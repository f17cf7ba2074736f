/*
 * Runs a mode that only fills the screen with one colour and picks what comes next. The
 * constructor reads the setup values and may raise one game variable; Calcu then returns the next
 * mode, the codec error mode or the result of starting the game, while Print paints the fill.
 */
#include "modes/CCommonNothing.h"

#include <cstdio>

#include "core/CGameCallBack.h"
#include "graphics/FullRedraw.h"
#include "host/Window.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {
namespace {

constexpr int32_t kShiftKey = 16;
constexpr int32_t kControlKey = 17;

}  // namespace

CCommonNothing::CCommonNothing(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = 1;
  LoadSetupListIfShipped(this, "nothing", 16);
  fill_[0] = SetupIntOr(this, "fillColorR", 255);
  fill_[1] = SetupIntOr(this, "fillColorG", 255);
  fill_[2] = SetupIntOr(this, "fillColorB", 255);
  nextMode_ = SetupModeOr(this, "nextMode", kDefaultNextMode);
  codecCheckFlag_ = SetupIntOr(this, "codecCheckFlag", 0);
  codecLimit_ = SetupIntOr(this, "codecLimit", 4);
  startupJumpScriptFlag_ = SetupIntOr(this, "startupJumpScriptFlag", 0);
  // A variable that must not stay below a floor (an upgraded game raising a
  // system variable of older installs).
  if (const char* name = SetupTextOr(this, "limitVar1", nullptr); name && game_) {
    const int32_t limit = SetupIntOr(this, "limitData1", 1);
    const int32_t var = game_->GetVarNumber(name);
    // A negative variable number is skipped. With the default limit of 1, a value of 0 becomes 1
    // and a value of 5 stays.
    if (var >= 0 && game_->GetVar(var) < limit) {
      game_->SetVar(var, limit);
      char line[64];
      std::snprintf(line, sizeof line, "limitvar %d %d", var, limit);
      SystemScreenTrace(game_, line);
    }
  }
}

int CCommonNothing::Init() { return 0; }

int CCommonNothing::Calcu() {
  if (!game_) return nextMode_;
  // This path returns before the key and codec checks, so neither applies when the flag is set.
  if (startupJumpScriptFlag_) {
    game_->SetSceneMode(0);
    return game_->StartGame(0, 0, -1, 0);
  }
  if (IWindow* window = game_->GetWindowHandle()) {
    if (window->IsKeyDown(kShiftKey) && window->IsKeyDown(kControlKey)) game_->ForceCodecState(3);
  }
  // The stored result stops a repeat check unless it is -1 itself. With the default limit of 4, a
  // result of 3 gives the error mode and 4 passes.
  if (codecCheckFlag_ && codecState_ == -1) {
    codecState_ = game_->CheckMovieCodec();
    if (codecState_ < codecLimit_) return kCodecErrorMode;
  }
  return nextMode_;
}

int CCommonNothing::Print() {
  RequestFullRedraw();
  FillWholeScreen(fill_[0], fill_[1], fill_[2]);
  return 0;
}

void CCommonNothing::End() {}

}  // namespace tsumugi
