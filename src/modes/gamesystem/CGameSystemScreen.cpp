#include "modes/gamesystem/CGameSystemScreen.h"

#include "core/CGameCallBack.h"
#include "ui/ButtonResult.h"

namespace tsumugi {
namespace {

constexpr int32_t kSystemMenuMode = 13, kConfigMode = 12, kBackLogMode = 7;

}  // namespace

void CGameSystemScreen::ReadScreenTailSetup() {
  ReadDisableQuickButton();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  ReadGameDateLayerSetup();
  CreateAnimeLayer();
  mustAllPrintFlag_ = 1;
}

int32_t CGameSystemScreen::StepGameButtons() {
  if (!game_) return kBarIdle;
  const ButtonResult bar = game_->CalcuGameButtons();
  if (bar == kButtonNothing) return kBarIdle;
  switch (DecodeButtonResult(bar)) {
    case 0: return OpenSystem(kSystemMenuMode);
    case 1: return OpenSystem(kConfigMode);
    case 2: return OpenSystem(kBackLogMode);
    default: break;
  }
  return ButtonIs(bar, kButtonPressed) || ButtonIs(bar, kButtonBusy) ? -1 : kBarIdle;
}

int CGameSystemScreen::OpenSystem(int32_t mode) {
  if (mode != kSystemMenuMode) game_->SetModeReturnMode(mode, modeNumber_);
  return ExitToMode(game_->OpenSystemMode(mode, modeNumber_));
}

void CGameSystemScreen::PrintUnderParts() {
  // A screen drawn by its changes asks for a whole frame itself.
  if (!drawsByDirtyRects_) RequestFullRedraw();
  PrintBackground();
  if (gameLayerFirst_) PrintGameDate();
  if (animeLayerFirst_) CalcuAnimeLayer();
}

void CGameSystemScreen::PrintOverParts() {
  if (!gameLayerFirst_) PrintGameDate();
  if (!animeLayerFirst_) CalcuAnimeLayer();
}

}  // namespace tsumugi
