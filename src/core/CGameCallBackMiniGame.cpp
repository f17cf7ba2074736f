// The game's side of the mini-game start areas: the per-frame check the mode
// base runs for the screens that carry areas, and hiding them on mode entry.
// The areas themselves belong to the mini-game screen (mode 40).
#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "core/CMiniGameStartAreas.h"
#include "ui/CMouseState.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {
namespace {

constexpr int32_t kMiniGameMode = 40;

}  // namespace

CMiniGameStartAreas* CGameCallBack::GetMiniGameStartAreas() const {
  return dynamic_cast<CMiniGameStartAreas*>(GetModeObject(kMiniGameMode));
}

void CGameCallBack::HideMiniGameStartAreas() {
  if (CMiniGameStartAreas* areas = GetMiniGameStartAreas()) areas->HideStartAreas();
}

// Buttons: the group's word decides (its sound is played here; the buttons'
// shown flags already follow the menu that showed them). Rectangles: the first
// live area of the mode under the pointer sets the hover switch and starts on a
// left click.
int CGameCallBack::CheckMiniGameButton(int32_t mode) {
  CMiniGameStartAreas* areas = GetMiniGameStartAreas();
  if (!areas || areas->AppearMode() == -1) return 0;
  if (CCommonButtonGroup* buttons = areas->AreaButtons()) {
    const ButtonResult word = buttons->CalcuIfEnabled(GetInputStatus());
    if (word == kButtonNothing) return 0;
    if (ButtonHasSound(word) && ButtonSound(word) != 0) PlaySystemSound(ButtonSound(word) - 1, 0);
    if (!ButtonHasItem(word)) return 0;
    miniGameHitIndex_ = ButtonItem(word);
    return 1;
  }
  CMouseState* mouse = GetMouseState();
  if (!mouse) return 0;
  const int32_t area = areas->FindLiveArea(mode, mouse->x, mouse->y);
  if (area < 0) return 0;
  miniGameHover_ = 1;
  if (!mouse->leftClicked) return 0;
  miniGameHitIndex_ = area;
  return 1;
}

}  // namespace tsumugi
