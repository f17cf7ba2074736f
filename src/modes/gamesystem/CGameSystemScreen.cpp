/*
 * Steps the in-game button bar and draws the background, date and anime layers around a screen's
 * own parts. A screen drawn by its changes asks StandingFrame first; on false it calls
 * PrintUnderParts, then KeepUnder for its controls, and PrintOverParts last. The flag underKept_
 * carries what KeepUnder found on one frame to StandingFrame on the next.
 */
#include "modes/gamesystem/CGameSystemScreen.h"

#include "core/CGameCallBack.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/gamesystem/CGameDatePrint.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {
namespace {

constexpr int32_t kSystemMenuMode = 13, kConfigMode = 12, kBackLogMode = 7;

}  // namespace

void CGameSystemScreen::ReadScreenTailSetup() {
  ReadCommonSetup();
  if (!drawsByDirtyRects_) mustAllPrintFlag_ = 1;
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
  // A press still running gives -1 rather than kBarIdle (-2), so the caller can tell a bar in use
  // from one that did nothing.
  return ButtonIs(bar, kButtonPressed) || ButtonIs(bar, kButtonBusy) ? -1 : kBarIdle;
}

int CGameSystemScreen::OpenSystem(int32_t mode) {
  // Only the configuration and the backlog get a return mode set here; OpenSystemMode is given
  // this mode's number for all three.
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

bool CGameSystemScreen::StandingFrame() {
  if (backScriptFlag_ || animeLayers_ || !underKept_ || GameDateChanged()) DirtyRectList.fullRedraw = 1;
  if (!DirtyRectList.fullRedraw && !FullRedraw.alwaysFull) {
    underControls_.PutBack();
    return true;
  }
  // Old pixels are dropped before new ones are saved. The flag is set in advance, and a KeepUnder
  // call later in this frame may clear it again, which makes the next frame whole too.
  underControls_.Clear();
  underKept_ = true;
  return false;
}

void CGameSystemScreen::KeepUnder(int32_t x, int32_t y, int32_t w, int32_t h) {
  // A date drawn after the controls would be put back away under them.
  if (!gameLayerFirst_ && gameDateLayerPrintFlag_ && gameDate_) {
    int32_t left = 0, top = 0, dw = 0, dh = 0;
    gameDate_->Area(gameDate_->datePrintX, gameDate_->datePrintY, &left, &top, &dw, &dh);
    // Edges that only touch do not overlap: a control at x 100, 50 wide, ends before a date at
    // left 150, since 150 < 150 fails. The sums are 64-bit so they cannot wrap.
    if (int64_t{left} < int64_t{x} + w && int64_t{x} < int64_t{left} + dw && int64_t{top} < int64_t{y} + h &&
        int64_t{y} < int64_t{top} + dh) {
      underKept_ = false;
    }
  }
  underControls_.Save(x, y, w, h);
}

void CGameSystemScreen::KeepUnder(const CCommonButtonGroup* group) {
  for (int32_t i = 0; group && i < group->Count(); ++i) {
    const CCommonButton* b = group->Button(i);
    if (b && b->exists) KeepUnder(b->printX, b->printY, b->sizeX, b->sizeY);
  }
}

}  // namespace tsumugi
