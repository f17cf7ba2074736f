// The set of mini-games the mini-game screen owns: up to 32 games made by type
// number with their parameters, the picture sets and sound slots the games
// use, and the context the screen hands the running game (input, pictures,
// current index, the sound request of the frame).
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CInputStatus;
class CMouseState;
class CMyKeyStatus;
class CPicture;

class CAllMiniGame {
 public:
  static constexpr int32_t kCapacity = 32;
  static constexpr int32_t kPictureSetCount = 7;
  static constexpr int32_t kPictureSlots = 16;
  static constexpr int32_t kSoundCount = 6;
  static constexpr int32_t kTypeCount = 10;

  // The picture sets the games use.
  static constexpr int32_t kSetTrump = 0;
  static constexpr int32_t kSetMahjong = 1;

  struct SSize {
    int32_t w = 16;
    int32_t h = 16;
  };

  // "trump", "mahjong", "panel", "number", "arrow", "shogi", "go"; null past 6.
  static const char* PictureSetName(int32_t set);
  // "click", "good", "bad", "start", "clear", "gameover"; null past 5.
  static const char* SoundName(int32_t n);

  // input: the screen's input bundle (its mouse and keys are taken from it);
  // the screen size fixes the games' layouts.
  CAllMiniGame(CInputStatus* input, int32_t screenWidth, int32_t screenHeight);
  virtual ~CAllMiniGame();
  CAllMiniGame(const CAllMiniGame&) = delete;
  CAllMiniGame& operator=(const CAllMiniGame&) = delete;

  // Every game's Release, then the game; the set is empty afterwards.
  virtual void Release();

  // A game of type 0-9 appended with its parameters: 1, or 0 (nothing made)
  // for another type or a full set.
  int Create(int32_t type, int32_t count, const SMiniGameParam* params);
  // Set `set` takes the picture (none: no picture, the size unread) and its
  // piece size; set 0 is narrow when the picture is below 13 pieces wide.
  void SetPictureSet(int32_t set, CPicture* picture, int32_t pieceWidth, int32_t pieceHeight);
  // Only the piece size of set `set`, for games laid out before its picture is read.
  void SetPieceSize(int32_t set, int32_t pieceWidth, int32_t pieceHeight);

  int32_t GameCount() const { return gameCount; }
  CMiniGameBase* Game(int32_t i) const { return i >= 0 && i < gameCount ? games[i] : nullptr; }
  int32_t ScreenWidth() const { return screenWidth_; }
  int32_t ScreenHeight() const { return screenHeight_; }

  int32_t capacity = kCapacity;
  int32_t gameCount = 0;
  CMiniGameBase* games[kCapacity] = {};  // owned, in creation order
  int32_t current = -1;
  CInputStatus* input = nullptr;
  CMyKeyStatus* keys = nullptr;
  CMouseState* mouse = nullptr;
  CPicture* firstPicture = nullptr;  // layer pictures 0, 1, 2
  CPicture* secondPicture = nullptr;
  CPicture* thirdPicture = nullptr;
  int32_t soundRequest = -1;
  CPicture* workPicture = nullptr;  // the mode's screen picture and its second one
  CPicture* secondScreenPicture = nullptr;
  int32_t pictureSetCount = kPictureSetCount;
  CPicture* setPictures[kPictureSlots] = {};  // not owned (the system-picture cache's)
  SSize pieceSizes[kPictureSlots] = {};
  int32_t soundCount = kSoundCount;
  int32_t narrow[kPictureSlots] = {};

 private:
  int32_t screenWidth_ = 0;
  int32_t screenHeight_ = 0;
};

}  // namespace tsumugi
