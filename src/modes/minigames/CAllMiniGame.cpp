/*
 * Builds mini-games by type number, owns them until Release, and keeps the pictures and piece
 * sizes they are laid out with. Each game receives a pointer to this set, so the set has to
 * outlive its games. Pictures are only borrowed. Piece sizes pass through SetPieceSize, which
 * holds them to a range the layouts can divide and multiply by.
 */
#include "modes/minigames/CAllMiniGame.h"

#include <algorithm>

#include "graphics/CPicture.h"
#include "modes/minigames/CMiniGameChange.h"
#include "modes/minigames/CMiniGameCross.h"
#include "modes/minigames/CMiniGameGolf.h"
#include "modes/minigames/CMiniGameKushi.h"
#include "modes/minigames/CMiniGameMonte.h"
#include "modes/minigames/CMiniGameNikaku.h"
#include "modes/minigames/CMiniGameNurie.h"
#include "modes/minigames/CMiniGamePuzzle9.h"
#include "modes/minigames/CMiniGamePyramid.h"
#include "modes/minigames/CMiniGameSlide16.h"
#include "ui/CInputStatus.h"

namespace tsumugi {
namespace {

constexpr const char* kPictureSetNames[CAllMiniGame::kPictureSetCount] = {"trump", "mahjong", "panel", "number",
                                                                         "arrow", "shogi",   "go"};
constexpr const char* kSoundNames[CAllMiniGame::kSoundCount] = {"click", "good", "bad", "start", "clear", "gameover"};
// A card sheet of 13 columns is wide; anything narrower is the 10-column sheet.
constexpr int32_t kWideSheetColumns = 13;
constexpr int32_t kLargestPiece = 4096;

}  // namespace

const char* CAllMiniGame::PictureSetName(int32_t set) {
  return set >= 0 && set < kPictureSetCount ? kPictureSetNames[set] : nullptr;
}

const char* CAllMiniGame::SoundName(int32_t n) { return n >= 0 && n < kSoundCount ? kSoundNames[n] : nullptr; }

CAllMiniGame::CAllMiniGame(CInputStatus* inputStatus, int32_t screenWidth, int32_t screenHeight)
    : input(inputStatus), screenWidth_(screenWidth), screenHeight_(screenHeight) {
  if (input) {
    keys = input->keys;
    mouse = input->mouse;
  }
  // Cards have a usable size before a picture arrives; the other slots start at the 16 x 16
  // default.
  pieceSizes[kSetTrump] = {96, 144};
}

CAllMiniGame::~CAllMiniGame() { Release(); }

void CAllMiniGame::Release() {
  // The count drops to 0 at the end, so a second call, such as the destructor's after an explicit
  // one, does nothing.
  for (int32_t i = 0; i < gameCount; ++i) {
    games[i]->Release();
    delete games[i];
    games[i] = nullptr;
  }
  gameCount = 0;
}

int CAllMiniGame::Create(int32_t type, int32_t count, const SMiniGameParam* params) {
  // Checked before anything is allocated, so a refused call leaves the set unchanged.
  if (gameCount >= capacity || type < 0 || type >= kTypeCount) return 0;
  CMiniGameBase* game = nullptr;
  switch (type) {
    case 0: game = new CMiniGamePuzzle9(this, count, params); break;
    case 1: game = new CMiniGameChange(this, count, params); break;
    case 2: game = new CMiniGameNurie(this, count, params); break;
    case 3: game = new CMiniGameCross(this, count, params); break;
    case 4: game = new CMiniGameSlide16(this, count, params); break;
    case 5: game = new CMiniGameMonte(this, count, params); break;
    case 6: game = new CMiniGamePyramid(this, count, params); break;
    case 7: game = new CMiniGameGolf(this, count, params); break;
    case 8: game = new CMiniGameNikaku(this, count, params); break;
    // The range check above leaves only type 9 for this case.
    default: game = new CMiniGameKushi(this, count, params); break;
  }
  games[gameCount++] = game;
  return 1;
}

void CAllMiniGame::SetPictureSet(int32_t set, CPicture* picture, int32_t pieceWidth, int32_t pieceHeight) {
  if (set < 0 || set >= kPictureSlots) return;
  setPictures[set] = picture;
  // Without a picture the slot keeps its former piece size and narrow mark.
  if (!picture) return;
  SetPieceSize(set, pieceWidth, pieceHeight);
  // Thirteen cards of 96 need 1248 pixels: a sheet 960 wide is marked narrow, one 1248 wide is
  // not. The comparison uses the caller's width, not the clamped one.
  if (set == kSetTrump) narrow[set] = picture->width < kWideSheetColumns * pieceWidth ? 1 : 0;
}

void CAllMiniGame::SetPieceSize(int32_t set, int32_t pieceWidth, int32_t pieceHeight) {
  if (set < 0 || set >= kPictureSlots) return;
  // A piece is at least one pixel and at most a large screen, so the games'
  // layouts neither divide by zero nor overflow.
  pieceSizes[set] = {std::clamp(pieceWidth, 1, kLargestPiece), std::clamp(pieceHeight, 1, kLargestPiece)};
}

}  // namespace tsumugi
