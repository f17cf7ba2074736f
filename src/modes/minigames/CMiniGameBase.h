// The base of the mini-games: a state machine the mini-game screen drives once
// a frame (Calcu reads the mouse and changes state, Print draws into the screen
// buffer) and polls for a clear. A game is made once by the set with its key
// and value parameters, which it copies; every entry of the screen hands it the
// set's context (pictures, input) and calls Init, which deals or shuffles anew.
//
// Conventions every game keeps: Calcu does nothing once the game is cleared or
// over, so the last picture stays until the player leaves; the card games'
// animations may be cut short by a click; a game asks the screen for a sound
// by writing the set's sound request; every random draw comes from the system
// generator in the order the game states.
#pragma once

#include <cstdint>
#include <vector>

namespace tsumugi {

class CAllMiniGame;
class CInputStatus;
class CMouseState;
class CMyKeyStatus;
class CPicture;

// One creation parameter: keys 0 "nextX", 1 "nextY", 2 "startX", 3 "startY".
struct SMiniGameParam {
  int32_t key = 0;
  int32_t value = 0;
};

class CMiniGameBase {
 public:
  static constexpr int32_t kParamNextX = 0;
  static constexpr int32_t kParamNextY = 1;
  static constexpr int32_t kParamStartX = 2;
  static constexpr int32_t kParamStartY = 3;

  // The sound requests a game raises (the set's sound slots).
  static constexpr int32_t kSoundClick = 0;
  static constexpr int32_t kSoundGood = 1;
  static constexpr int32_t kSoundBad = 2;
  static constexpr int32_t kSoundClear = 4;
  static constexpr int32_t kSoundGameOver = 5;

  // The parameters are copied; the caller's array may go right after.
  CMiniGameBase(CAllMiniGame* set, int32_t count, const SMiniGameParam* params);
  virtual ~CMiniGameBase();
  CMiniGameBase(const CMiniGameBase&) = delete;
  CMiniGameBase& operator=(const CMiniGameBase&) = delete;

  // Frees the game's own buffers (nothing by default).
  virtual void Release();
  // A new deal or shuffle; -1.
  virtual int Init();
  // One frame; -1 while the screen should go on.
  virtual int Calcu();
  virtual int Print();
  virtual int IsCleared();
  virtual int IsGameOver();

  // The set's context for the coming entry: input, pictures (the screen calls
  // it before Init, then clears both flags).
  void TakeContext();
  // The set pictures the game draws from, taken again (part of TakeContext):
  // the screen reads the sets on its first entry, after the games were made.
  virtual void TakeSetPictures() {}

  int32_t cleared = 0;
  int32_t gameOver = 0;

 protected:
  // The first parameter with the key, else def.
  int32_t ParamOr(int32_t key, int32_t def) const;
  // The screen plays sound request n (0-5) after this frame's logic.
  void RequestSound(int32_t n);
  int32_t ScreenWidth() const;
  int32_t ScreenHeight() const;

  // The frame's mouse, read safely without a mouse state.
  int32_t MouseX() const;
  int32_t MouseY() const;
  bool LeftClicked() const;
  bool RightClicked() const;
  bool MiddleClicked() const;
  bool LeftHeld() const;
  bool RightHeld() const;

  // The first picture whole at (0, 0), opaque.
  void PutFirstPicture() const;
  // The first picture's rectangle put back at its place, opaque, and listed dirty.
  void RestoreFirstPicture(int32_t x, int32_t y, int32_t w, int32_t h) const;
  // One frame of an animation counter of the card games: a click while it runs
  // takes it to its end; true in the frame it reaches the duration.
  bool StepAnimation(int32_t* counter, int32_t duration) const;

  // The whole screen is drawn this frame / is asked to be drawn whole.
  static bool FullRedrawPending();
  static void RequestFullRedraw();
  // rand(): 0-32767 from the system generator.
  static int32_t Random();

  CAllMiniGame* set_ = nullptr;
  CInputStatus* input_ = nullptr;
  CMyKeyStatus* keys_ = nullptr;
  CMouseState* mouse_ = nullptr;
  CPicture* first_ = nullptr;
  CPicture* second_ = nullptr;
  CPicture* third_ = nullptr;
  CPicture* work_ = nullptr;
  CPicture* secondScreen_ = nullptr;

 private:
  std::vector<SMiniGameParam> params_;
};

}  // namespace tsumugi
