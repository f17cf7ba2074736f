/*
 * Links a game to the set that made it. Input pointers are copied from the set at construction,
 * and TakeContext copies them again together with the pictures, so a game works on its own copies
 * during an entry. The helpers check those copies for null and fall back to neutral values. Sounds
 * travel the other way, as a number left in the set.
 */
#include "modes/minigames/CMiniGameBase.h"

#include <algorithm>

#include "base/SystemRandom.h"
#include "ui/CMouseState.h"
#include "graphics/FullRedraw.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/minigames/CAllMiniGame.h"
#include "ui/CInputStatus.h"

namespace tsumugi {

CMiniGameBase::CMiniGameBase(CAllMiniGame* set, int32_t count, const SMiniGameParam* params) : set_(set) {
  // A null array or a count of 0 or less leaves the list empty, and ParamOr then returns its
  // defaults.
  if (params && count > 0) params_.assign(params, params + count);
  if (set_) {
    input_ = set_->input;
    mouse_ = set_->mouse;
    keys_ = set_->keys;
  }
}

CMiniGameBase::~CMiniGameBase() = default;

void CMiniGameBase::Release() {}
int CMiniGameBase::Init() { return -1; }
int CMiniGameBase::Calcu() { return -1; }
int CMiniGameBase::Print() { return -1; }
int CMiniGameBase::IsCleared() { return cleared; }
int CMiniGameBase::IsGameOver() { return gameOver; }

void CMiniGameBase::TakeContext() {
  if (!set_) return;
  input_ = set_->input;
  keys_ = set_->keys;
  mouse_ = set_->mouse;
  first_ = set_->firstPicture;
  second_ = set_->secondPicture;
  third_ = set_->thirdPicture;
  work_ = set_->workPicture;
  secondScreen_ = set_->secondScreenPicture;
  // Called last, so an override already sees the fresh input and pictures.
  TakeSetPictures();
}

// Positions and pitches are held to a million pixels either way, so the
// layouts' sums and products stay inside the numbers whatever a list says.
int32_t CMiniGameBase::ParamOr(int32_t key, int32_t def) const {
  constexpr int32_t kLimit = 1000000;
  for (const SMiniGameParam& p : params_) {
    // The first entry with the key wins. Only list values are clamped, so 5000000 becomes 1000000
    // while def is returned untouched.
    if (p.key == key) return std::clamp(p.value, -kLimit, kLimit);
  }
  return def;
}

void CMiniGameBase::RequestSound(int32_t n) {
  // There is a single slot, so a later request overwrites one not yet read.
  if (set_) set_->soundRequest = n;
}

int32_t CMiniGameBase::ScreenWidth() const { return set_ ? set_->ScreenWidth() : ScreenPixels.width; }
int32_t CMiniGameBase::ScreenHeight() const { return set_ ? set_->ScreenHeight() : ScreenPixels.height; }

int32_t CMiniGameBase::MouseX() const { return mouse_ ? mouse_->x : -1; }
int32_t CMiniGameBase::MouseY() const { return mouse_ ? mouse_->y : -1; }
bool CMiniGameBase::LeftClicked() const { return mouse_ && mouse_->leftClicked; }
bool CMiniGameBase::RightClicked() const { return mouse_ && mouse_->rightClicked; }
bool CMiniGameBase::MiddleClicked() const { return mouse_ && mouse_->middleClicked; }
bool CMiniGameBase::LeftHeld() const { return mouse_ && mouse_->leftDown; }
bool CMiniGameBase::RightHeld() const { return mouse_ && mouse_->rightDown; }

void CMiniGameBase::PutFirstPicture() const {
  if (first_) first_->PutAll(0, 0, 0);
}

void CMiniGameBase::RestoreFirstPicture(int32_t x, int32_t y, int32_t w, int32_t h) const {
  if (first_) first_->Put(x, y, x, y, w, h, 0);
  AddDirtyRect(x, y, w, h);
}

bool CMiniGameBase::StepAnimation(int32_t* counter, int32_t duration) const {
  // A click is ignored while the counter is still 0. With a duration of 20, a click at 5 sets 20,
  // the increment makes 21 and the animation ends in this same call.
  if (*counter > 0 && (LeftClicked() || RightClicked())) *counter = duration;
  ++*counter;
  return *counter >= duration;
}

bool CMiniGameBase::FullRedrawPending() { return DirtyRectList.fullRedraw || FullRedraw.request; }
void CMiniGameBase::RequestFullRedraw() { SetAllPrintFlag(); }
int32_t CMiniGameBase::Random() { return SystemRandom().Next(); }

}  // namespace tsumugi
