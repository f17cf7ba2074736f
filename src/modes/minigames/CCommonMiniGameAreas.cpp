// The mini-game screen's start areas: which are live on a menu, the buttons
// shown for them, and the area under a point. The per-frame check that starts
// a game is the game core's (CGameCallBack::CheckMiniGameButton).
#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {

bool CCommonMiniGame::IsLive(int32_t area, int32_t mode) {
  const SArea* a = Area(area);
  if (!a || a->mode != mode) return false;
  return a->checkVar == -1 || (game_ && game_->GetVar(a->checkVar) != 0);
}

int CCommonMiniGame::CheckAppearButton(int32_t mode) {
  appearMode_ = mode;
  if (mode == -1 || !areaButtons_) return 0;
  for (int32_t i = 0; i < areaButtons_->Count(); ++i) {
    CCommonButton* button = areaButtons_->Button(i);
    if (!IsLive(i, mode)) {
      button->exists = 0;
      continue;
    }
    button->exists = 1;
    button->enabled = 1;
    if (button->picture && button->pictureName && button->pictureName[0]) {
      button->picture->LoadDWQ((std::string("sys\\") + button->pictureName).c_str(), 0);
    }
  }
  areaButtons_->Init();
  return 0;
}

int32_t CCommonMiniGame::FindLiveArea(int32_t mode, int32_t x, int32_t y) {
  for (int32_t i = 0; i < AreaCount(); ++i) {
    const SArea& a = areas_[static_cast<size_t>(i)];
    if (a.mode != mode) continue;
    const int64_t dx = int64_t{x} - a.x;
    const int64_t dy = int64_t{y} - a.y;
    if (dx < 0 || dx >= a.width || dy < 0 || dy >= a.height) continue;
    if (IsLive(i, mode)) return i;
  }
  return -1;
}

}  // namespace tsumugi
