/*
 * Runs a picture button as a small state machine: Calcu turns one frame's input into a state and a
 * result word, and Print draws the animation of that state. The two meet in state and in
 * animeCounter, which holds one counter per state: Calcu clears those of the states not shown,
 * Print advances the one it has drawn. Calcu's waits count its own calls, so it is meant to run
 * once per frame. Source cells come from GetFrameSource, which wraps frames at the sheet's edge.
 */
#include "ui/CCommonButton.h"

#include <algorithm>
#include <new>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "platform/CMyKeyStatus.h"
#include "ui/CAnimeControl.h"
#include "ui/CButtonSetup.h"
#include "ui/CInputStatus.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// The state as an index into the per-state tables; a state set out of range
// by an owner counts as normal.
int StateIndex(int32_t state) { return state >= 0 && state < CCommonButton::kStates ? state : 0; }

// Frame counts and speeds held to sizes a sheet can use, so that the sequence
// arithmetic (twice the count for a ping-pong, percents of a tick) stays
// within 32 bits.
constexpr int32_t kMaxAnimeValue = 1 << 20;
int32_t Pattern(int32_t n) { return std::clamp(n, 1, kMaxAnimeValue); }
int32_t Speed(int32_t v) { return std::clamp(v, 1, kMaxAnimeValue); }

}  // namespace

CCommonButton::CCommonButton(const CNameList* list, const char* name, CPicture* back) : setupList(list) {
  if (list) {
    settings.reset(new (std::nothrow) CButtonSetup);
    // If the allocation fails, the button simply keeps its default values.
    if (settings) settings->Load(list, name)->CopyTo(this);
  }
  backPicture = back;
  Init();
}

CCommonButton::~CCommonButton() = default;

void CCommonButton::Release() {
  // Only the settings object goes; the values already copied into the button stay in use.
  if (settings) settings->Release();
  settings.reset();
}

void CCommonButton::Init() {
  ignoreCountdown = 0;
  state = kNormalState;
  stateCounter = 0;
  enteredOnce = 0;
  leftOnce = 0;
  for (int32_t& counter : animeCounter) counter = 0;
  currentFrame = 0;
  nextFrame = 0;
  blendPercent = 100;
  // A disabled button starts in its disabled state, so it is drawn correctly even before the first
  // Calcu.
  if (!enabled) state = kDisabledState;
}

// Switching off shows at once. Switching on leaves the state as it is; Init or a Calcu step
// without input sets it back to normal.
void CCommonButton::SetEnabled(int32_t on) {
  if (on) {
    enabled = 1;
  } else {
    enabled = 0;
    state = kDisabledState;
  }
}

// Also resets the hit size and every state source, so special values must be set afterwards. A
// size of 80 x 30 puts the states at x 0, 80, 160, 240, or with tateYoko at y 0, 30, 60, 90.
void CCommonButton::SetSize(int32_t w, int32_t h) {
  sizeX = w;
  sizeY = h;
  checkSizeX = w;
  checkSizeY = h;
  for (int k = 0; k < kStates; ++k) {
    picSrcX[k] = tateYoko ? 0 : static_cast<int32_t>(std::clamp<int64_t>(int64_t{k} * w, INT32_MIN, INT32_MAX));
    picSrcY[k] = tateYoko ? static_cast<int32_t>(std::clamp<int64_t>(int64_t{k} * h, INT32_MIN, INT32_MAX)) : 0;
  }
}

// Takes the sound before the id, the reverse of MakeButtonResult.
ButtonResult CCommonButton::MakeResult(uint32_t event, int32_t sound, int32_t buttonId, int32_t volume) {
  return MakeButtonResult(event, buttonId, sound, volume);
}

// Makes a state that is entered again start its animation from the first tick, while the current
// state's animation runs on.
void CCommonButton::ClearOtherCounters() {
  const int current = StateIndex(state);
  for (int k = 0; k < kStates; ++k) {
    if (k != current) animeCounter[k] = 0;
  }
}

// The right and bottom edges lie outside the rectangle. Differences are taken in 64 bits so that
// extreme positions cannot overflow.
int CCommonButton::HitTest(int32_t x, int32_t y) const {
  const int64_t dx = int64_t{x} - checkDeltaX - printX;
  const int64_t dy = int64_t{y} - checkDeltaY - printY;
  if (dx < 0 || dy < 0 || dx >= checkSizeX || dy >= checkSizeY) return 0;
  if (printMode == 0) return 1;
  if (!picture) return 0;
  // The mask is looked up in one fixed cell, whatever state or frame is showing. With printX 100,
  // checkDeltaX 10 and checkPicX 0, a mouse at x 115 tests sheet column 5.
  const int64_t px = checkPicX + dx;
  const int64_t py = checkPicY + dy;
  if (px < INT32_MIN || px > INT32_MAX || py < INT32_MIN || py > INT32_MAX) return 0;
  return picture->HitTest(static_cast<int32_t>(px), static_cast<int32_t>(py)) ? 1 : 0;
}

int CCommonButton::IsHit(const CInputStatus* input) const {
  if (!input || !input->mouse) return 0;
  return HitTest(input->mouse->x, input->mouse->y);
}

int CCommonButton::IsTriggered(const CInputStatus* input) const {
  if (!input) return 0;
  const CMouseState* mouse = input->mouse;
  if (mouse) {
    if (cancelFlag && mouse->rightClicked) return 1;
    int32_t wheel = mouse->wheel;
    // Negating INT32_MIN would overflow, so it becomes the largest positive value.
    if (wheelReverseFlag) wheel = wheel == INT32_MIN ? INT32_MAX : -wheel;
    if (wheel > 0 && wheelUpFlag) return 1;
    if (wheel < 0 && wheelDownFlag) return 1;
    // Only the left click depends on the pointer's place; the right click, wheel and keys work
    // from anywhere.
    if (mouse->leftClicked && IsHit(input)) return 1;
  }
  if (input->keys) {
    // Only real key codes index the key table; -1 and anything outside 0-255 is no key.
    for (int32_t key : accelKey) {
      if (key >= 0 && key < CMyKeyStatus::kKeyCount && (input->keys->keys[key] & 1)) return 1;
    }
  }
  return 0;
}

ButtonResult CCommonButton::Calcu(CInputStatus* input) {
  if (!exists) return kButtonNothing;
  // Each call uses up one count and is handled as if there were no input, so a countdown of 3
  // skips three steps.
  if (ignoreCountdown > 0) {
    --ignoreCountdown;
    input = nullptr;
  }
  if (!input) {
    // Losing the input also drops a click that is still waiting out its click time.
    state = enabled ? kNormalState : kDisabledState;
    ClearOtherCounters();
    return kButtonNothing;
  }
  if (!enabled) {
    state = kDisabledState;
    ClearOtherCounters();
    if (!IsTriggered(input)) return kButtonNothing;
    // The flag wins over a set badSound: the click is swallowed in silence and reported as busy.
    if (noBadSoundFlag) return kButtonBusyWord;
    if (badSound <= 0) return kButtonNothing;
    return MakeResult(kButtonSoundOnly, badSound, -1, volumeType);
  }
  if (state == kClickedState) {
    if (stateCounter < INT32_MAX) ++stateCounter;
    ClearOtherCounters();
    // With clickTime 8 the press is followed by seven busy steps and decided on the eighth. The
    // state stays clicked, so the decided word comes back on each further step until the input is
    // withheld, the button is disabled or Init runs.
    if (stateCounter < clickTime) return kButtonBusyWord;
    return MakeResult(kButtonDecided, 0, id, volumeType);
  }
  // Checked before the pointer's movement, so a click on the very step the pointer arrives counts
  // as a press, not as an entry.
  if (IsTriggered(input)) {
    stateCounter = 0;
    state = kClickedState;
    ClearOtherCounters();
    if (clickTime > 0) return MakeResult(kButtonPressed, clickSound, -1, volumeType);
    // Without a click time there is no pressed word, so the decided word carries the click sound
    // itself.
    return MakeResult(kButtonDecided, clickSound, id, volumeType);
  }
  const int hit = IsHit(input);
  if (stateCounter < INT32_MAX) ++stateCounter;
  if (state == kNormalState && hit) {
    enteredOnce = 1;
    state = kOverState;
    stateCounter = 0;
    ClearOtherCounters();
    // With a wait set, the word goes out silent and the sound follows later, if the pointer is
    // still there.
    return MakeResult(kButtonEntered, enterWait != 0 ? 0 : enterSound, -1, volumeType);
  }
  if (state == kOverState && !hit) {
    leftOnce = 1;
    state = kNormalState;
    stateCounter = 0;
    ClearOtherCounters();
    return MakeResult(kButtonLeft, exitWait != 0 ? 0 : exitSound, -1, volumeType);
  }
  if (state == kOverState) {
    // The counter was 0 on entry, so enterWait 3 sounds on the third step after it. It is at least
    // 1 here, so a wait of 0 does not play the sound twice.
    if (enteredOnce && stateCounter == enterWait && enterSound > 0) {
      return MakeResult(kButtonSoundOnly, enterSound, -1, volumeType);
    }
    return kButtonNothing;
  }
  if (state == kNormalState) {
    // A fresh button counts up in the normal state too; leftOnce keeps it from playing the exit
    // sound before the pointer has ever left it.
    if (leftOnce && stateCounter == exitWait && exitSound > 0) {
      return MakeResult(kButtonSoundOnly, exitSound, -1, volumeType);
    }
    return kButtonNothing;
  }
  return kButtonNothing;
}

void CCommonButton::StepAnime() {
  const int s = StateIndex(state);
  const SAnimeFrame frame = AnimeFrameAt(animeType[s], Pattern(animePattern[s]), Speed(animeSpeed[s]), animeCounter[s]);
  currentFrame = frame.current;
  nextFrame = frame.next;
  blendPercent = frame.percent;
}

void CCommonButton::GetFrameSource(int32_t stateNumber, int32_t frame, int32_t* outX, int32_t* outY) const {
  const int s = StateIndex(stateNumber);
  const int64_t x0 = picSrcX[s];
  const int64_t y0 = picSrcY[s];
  const int64_t w = std::max<int32_t>(1, sizeX);
  const int64_t h = std::max<int32_t>(1, sizeY);
  const int64_t pw = picture ? std::max<int32_t>(1, picture->width) : 1;
  const int64_t ph = picture ? std::max<int32_t>(1, picture->height) : 1;
  const int64_t columns = std::max<int64_t>(1, pw / w);
  const int64_t rows = std::max<int64_t>(1, ph / h);
  const int64_t k = std::max<int32_t>(0, frame);
  int64_t x = x0;
  int64_t y = y0;
  if (!tateYoko) {
    // Frames run downwards and continue at the top of the next column.
    y = y0 + k * h;
    if (y + h > ph) {
      // With h 30, a sheet 120 high and y0 30, frame 4 would lie at y 150: q is (180 - 120) / 30 -
      // 1 = 1, so it lands in the next column at y 30. Wrapped columns start at the sheet's top,
      // not at y0.
      const int64_t q = (y + h - ph) / h - 1;
      x = x0 + w * (q / rows + 1);
      y = h * (q % rows);
    }
  } else {
    // Frames run to the right and continue at the left of the next row.
    x = x0 + k * w;
    if (x + w > pw) {
      // The same wrap sideways: w 80, a sheet 320 wide and x0 160 put frame 3 at x 80 of the next
      // row.
      const int64_t q = (x + w - pw) / w - 1;
      y = y0 + h * (q / columns + 1);
      x = w * (q % columns);
    }
  }
  if (outX) *outX = static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
  if (outY) *outY = static_cast<int32_t>(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
}

void CCommonButton::Print() {
  if (!picture) return;
  StepAnime();
  int32_t cx = 0, cy = 0, nx = 0, ny = 0;
  GetFrameSource(state, currentFrame, &cx, &cy);
  GetFrameSource(state, nextFrame, &nx, &ny);
  AddDirtyRect(printX, printY, sizeX, sizeY);
  // The background comes first, since the masked and blended draws below would otherwise leave the
  // former frame showing through.
  if (backPicture) backPicture->Put(printX, printY, printX, printY, sizeX, sizeY, 0);
  const int trans = printMode != 0 ? 1 : 0;
  if (blendPercent >= 100) {
    picture->Put(printX, printY, cx, cy, sizeX, sizeY, trans);
  } else if (blendPercent <= 0) {
    picture->Put(printX, printY, nx, ny, sizeX, sizeY, trans);
  } else if (printMode <= 1) {
    picture->Put(printX, printY, cx, cy, sizeX, sizeY, trans);
  } else {
    picture->ChangeTransPut(printX, printY, cx, cy, sizeX, sizeY, blendPercent, 100 - blendPercent, picture, nx, ny);
  }
  const int s = StateIndex(state);
  // Advancing after the draw lets a newly entered state show its first tick. Without a picture,
  // Print returns early and the animation stands still.
  animeCounter[s] = AnimeAdvance(animeType[s], Pattern(animePattern[s]), Speed(animeSpeed[s]), animeCounter[s], 1);
}

// Draws the state's first frame away from its normal place and rewinds its animation, so the next
// Print begins at the start. The back picture is not put down here.
void CCommonButton::PrintAt(int32_t percent, int32_t offsetX, int32_t offsetY) {
  const int s = StateIndex(state);
  animeCounter[s] = 0;
  currentFrame = nextFrame = 0;
  blendPercent = 100;
  if (!picture) return;
  int32_t sx = 0, sy = 0;
  GetFrameSource(state, 0, &sx, &sy);
  const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{printX} + offsetX, INT32_MIN, INT32_MAX));
  const int32_t y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{printY} + offsetY, INT32_MIN, INT32_MAX));
  if (percent >= 100) {
    picture->Put(x, y, sx, sy, sizeX, sizeY, 1);
  } else {
    picture->TransMaskPut(x, y, sx, sy, sizeX, sizeY, std::max(0, percent));
  }
  AddDirtyRect(x, y, sizeX, sizeY);
}

}  // namespace tsumugi
