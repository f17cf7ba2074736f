/*
 * Runs the mini-game screen around one current game. Init picks the game, loads two pictures from
 * those the player has already seen, fills the shared set's context and only then starts the game.
 * Each frame, Calcu shows any description pages first, then handles the exit button, the game, its
 * rewards and its sound request; Print draws in matching stages. Both return -1 to stay on the
 * screen, while Calcu's other results come from ExitToMode.
 */
#include "modes/minigames/CCommonMiniGame.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/SystemRandom.h"
#include "core/CGameCallBack.h"
#include "ui/CMouseState.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CLayerSaveBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/minigames/CAllMiniGame.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"

namespace tsumugi {
namespace {

// The folder of a game picture by the first two letters of its name.
std::string PictureFolder(const std::string& name) {
  // Setting bit 0x20 folds a capital letter to its small one, so "EV" and "ev" give the same
  // folder.
  auto starts = [&](const char* two) {
    return name.size() >= 2 && (name[0] | 0x20) == two[0] && (name[1] | 0x20) == two[1];
  };
  if (starts("ev")) return "ev\\";
  if (starts("bg")) return "bg\\";
  if (starts("ta")) return "ta\\";
  return "sys\\";
}

bool StartsWithTa(const char* name) {
  // An empty name already fails on its first letter, so nothing is read past its end.
  return name && (name[0] | 0x20) == 't' && name[1] && (name[1] | 0x20) == 'a';
}

}  // namespace

// Null without a set or for an index outside it, such as the -1 Init uses when there is no game
// object.
CMiniGameBase* CCommonMiniGame::CurrentGameObject() const { return set_ ? set_->Game(currentGame_) : nullptr; }

// --- entry -----------------------------------------------------------------------------------

void CCommonMiniGame::CollectCandidates() {
  candidates_.clear();
  // Without a system file or a CG list every picture counts as unseen, and the candidate list
  // stays empty.
  CCommonSystemFile* systemFile = game_ ? game_->SystemFileObject() : nullptr;
  for (int32_t c = 0; c < characterCount_; ++c) {
    for (int32_t g = 0; g < cgCounts_[c]; ++g) {
      const int32_t seen = cgList_ && systemFile ? systemFile->CheckCGFlag(c, g) : 0;
      seen_[c][g] = seen;
      if (!seen || !cgList_) continue;
      const char* cell = cgList_->GetName(c, g, 0);
      const char* name = cgList_->GetName(c, g, 1);
      if (!cell || !name) continue;
      if (!sabunOkFlag_ && cell[0] == '@') continue;
      // The '!' mark may stand first or directly after '@', so both "!x" and "@!x" are held back
      // unless allOkFlag_ is set.
      if (!allOkFlag_ && (cell[0] == '@' ? cell[1] : cell[0]) == '!') continue;
      if (StartsWithTa(name)) continue;
      // Character and picture are packed into one number, which PickPictures takes apart with /
      // and % by the same stride; g therefore has to stay below the stride.
      candidates_.push_back(c * kCandidateStride + g);
    }
  }
}

void CCommonMiniGame::PickPictures() {
  CAllEffect* effects = game_ && game_->GetEffectHolder() ? game_->GetEffectHolder()->manager : nullptr;
  const int32_t count = CandidateCount();
  int32_t first = -1;
  for (int32_t i = 0; i < 2; ++i) {
    std::string name = noCGFileName_;
    if (count > 0) {
      int32_t r = SystemRandom().Next() % count;
      if (i == 0) first = r;
      // A repeated draw moves to the next candidate, wrapping at the end: with 5 candidates, 4
      // drawn twice gives 4 and 0. With a single candidate it stays the same, and the blue screen
      // below replaces it.
      if (i == 1 && r == first) r = (r + 1) % count;
      const int32_t candidate = candidates_[static_cast<size_t>(r)];
      const char* cell = cgList_->GetName(candidate / kCandidateStride, candidate % kCandidateStride, 1);
      name = cell ? cell : "";
    }
    picked_[i] = name;
    CPicture* layer = effects ? effects->GetLayerPicture(i) : nullptr;
    if (layer) layer->LoadDWQ((PictureFolder(name) + name).c_str(), 0);
  }
  if (count >= 2) return;
  // The second picture is a plain deep blue screen.
  CPicture* layer = effects ? effects->GetLayerPicture(1) : nullptr;
  if (!layer) return;
  layer->Resize(screenWidth_, screenHeight_);
  FillWholeScreen(0, 64, 128);
  layer->GetScreen();
  // The loop above has already loaded a file into this layer, so its name and path are emptied
  // along with the change of content.
  layer->name[0] = '\0';
  layer->path[0] = '\0';
}

// Prepares a fresh run of the current game. Candidates are collected before pictures are picked,
// and the set's fields are filled before the game's TakeContext and Init, which may read them.
int CCommonMiniGame::Init() {
  rewardGiven_ = 0;
  currentGame_ = game_ ? game_->MiniGameHitIndex() : -1;
  const SArea* area = Area(currentGame_);
  // Without an area the exit button keeps its former place.
  exitX_ = area ? area->exit.x : exitX_;
  exitY_ = area ? area->exit.y : exitY_;
  if (exitButton_) {
    exitButton_->printX = exitX_;
    exitButton_->printY = exitY_;
  }
  congraX_ = screenWidth_ / 2;
  congraY_ = screenHeight_ / 2;
  speedX_ = 4;
  speedY_ = 0;
  CollectCandidates();
  PickPictures();
  if (exitButton_) {
    if (exitButton_->picture && exitButton_->pictureName && exitButton_->pictureName[0]) {
      exitButton_->picture->LoadDWQ((std::string("sys\\") + exitButton_->pictureName).c_str(), 0);
    }
    exitButton_->Init();
  }
  // Pixels saved under the exit button belong to an earlier run and must not be restored over the
  // new screen.
  if (background_) background_->Discard(0);
  CAllEffect* effects = game_ && game_->GetEffectHolder() ? game_->GetEffectHolder()->manager : nullptr;
  ReadSetPictures();
  if (set_) {
    set_->firstPicture = effects ? effects->GetLayerPicture(0) : nullptr;
    set_->secondPicture = effects ? effects->GetLayerPicture(1) : nullptr;
    set_->thirdPicture = effects ? effects->GetLayerPicture(2) : nullptr;
    // The names cross here: the set's workPicture is this mode's screenPicture_, and this mode's
    // workPicture_ becomes the set's second one.
    set_->workPicture = screenPicture_;
    set_->secondScreenPicture = workPicture_;
    set_->current = currentGame_;
    set_->soundRequest = -1;
  }
  if (CMiniGameBase* running = CurrentGameObject()) {
    running->TakeContext();
    running->cleared = 0;
    running->gameOver = 0;
    running->Init();
  }
  descriptionPage_ = 0;
  descriptionPageCount_ = area ? static_cast<int32_t>(area->descriptions.size()) : 0;
  if (descriptionPageCount_ >= 1) LoadDescriptionPage();
  return -1;
}

void CCommonMiniGame::LoadDescriptionPage() {
  const SArea* area = Area(currentGame_);
  if (area && descriptionPage_ >= 0 && descriptionPage_ < static_cast<int32_t>(area->descriptions.size()) &&
      screenPicture_) {
    // Pages are loaded into screenPicture_, the same picture the set lends to the games as
    // workPicture.
    const std::string& name = area->descriptions[static_cast<size_t>(descriptionPage_)];
    if (!name.empty()) screenPicture_->LoadDWQ(("sys\\" + name).c_str(), 0);
  }
  RequestFullRedraw();
}

// --- logic -----------------------------------------------------------------------------------

void CCommonMiniGame::Bounce() {
  CSystemRandom& random = SystemRandom();
  congraX_ += speedX_;
  if (congraX_ < 0) {
    congraX_ = 0;
    // A hit on the left edge sends the picture right at 3 to 12 pixels a frame; the right edge
    // mirrors this.
    speedX_ = random.Next() % 10 + 3;
  }
  if (congraX_ > screenWidth_ - congraWidth_) {
    congraX_ = screenWidth_ - congraWidth_;
    speedX_ = -3 - random.Next() % 10;
  }
  // Gravity: the fall gains 2 pixels a frame at each step.
  speedY_ += 2;
  congraY_ += speedY_;
  if (congraY_ < 0) {
    congraY_ = 0;
    speedY_ = 1;
  }
  if (congraY_ > screenHeight_ - congraHeight_) {
    congraY_ = screenHeight_ - congraHeight_;
    // A bounce keeps 70 to 99 percent of the speed: 40 at 85 percent becomes 34. Below 10 a new
    // kick of 20 to 69 replaces it, so the picture never comes to rest. The sign is turned last,
    // to send it upwards.
    speedY_ = speedY_ * (random.Next() % 30 + 70) / 100;
    if (speedY_ < 10) speedY_ = random.Next() % 50 + 20;
    speedY_ = -speedY_;
  }
}

void CCommonMiniGame::Reward() {
  const SArea* area = Area(currentGame_);
  if (!area || !game_) return;
  // Calcu calls this at every frame of a cleared game, so the flag limits the variable reward to
  // once per Init; otherwise a count would grow each frame. The CG and scene marks below are
  // repeated.
  if (!rewardGiven_) {
    rewardGiven_ = 1;
    const int32_t v = area->rewardVar;
    if (v != -1) {
      const int32_t value = game_->GetVar(v);
      switch (area->rewardType) {
        case kRewardSet: game_->SetVar(v, 1); break;
        // A count of clears stops at the largest value instead of wrapping.
        case kRewardAdd: game_->SetVar(v, value == INT32_MAX ? value : value + 1); break;
        case kRewardBit:
          // Each game has its own bit, the index wrapping at 32: game 33 sets bit 1. The unsigned
          // shift lets game 31 use the top bit.
          game_->SetVar(v, static_cast<int32_t>(static_cast<uint32_t>(value) | (1u << (currentGame_ % 32))));
          break;
        default: break;
      }
    }
  }
  if (CCommonSystemFile* systemFile = game_->SystemFileObject()) {
    for (const SPair& pair : area->cgRewards) {
      // The pairs count from 1 and the flags from 0; a pair with a number below 1 is skipped.
      if (pair.chara >= 1 && pair.number >= 1) systemFile->SetCGFlag(pair.chara - 1, pair.number - 1);
    }
  }
  // A scene counts as seen once every film bit of its record is set.
  if (CSceneCompletion* scenes = game_->GetSceneCompletion()) {
    for (const SPair& pair : area->sceneRewards) {
      if (pair.chara >= 1 && pair.number >= 1) scenes->MarkSeen(pair.chara - 1, pair.number - 1);
    }
  }
}

int CCommonMiniGame::Calcu() {
  // While pages remain, neither the exit button nor the game is stepped, so a click only turns the
  // page. The click on the last page asks for a full redraw to replace it with the game.
  if (descriptionPage_ < descriptionPageCount_) {
    if (mouse_ && mouse_->leftClicked) {
      ++descriptionPage_;
      if (descriptionPage_ < descriptionPageCount_) {
        LoadDescriptionPage();
      } else {
        RequestFullRedraw();
      }
    }
    return -1;
  }
  if (exitButton_) {
    const ButtonResult word = exitButton_->Calcu(input_);
    if (word != kButtonNothing && DecodeButtonResult3(word) == 0) return ExitToMode(returnMode_);
  }
  CMiniGameBase* running = CurrentGameObject();
  // Cleared before the game's step, so a request from an earlier frame is not played again.
  if (set_) set_->soundRequest = -1;
  if (running && running->Calcu() != -1) return ExitToMode(returnMode_);
  if (running && running->IsCleared()) {
    Bounce();
    Reward();
  }
  const int32_t request = set_ ? set_->soundRequest : -1;
  // Sound numbers are stored one higher than the sound played, which leaves 0 to mean no sound for
  // the slot.
  if (request >= 0 && request < kSoundSlots && soundNumbers_[request] >= 1 && game_) {
    game_->PlaySystemSound(soundNumbers_[request] - 1, 0);
  }
  return -1;
}

// --- drawing ---------------------------------------------------------------------------------

int CCommonMiniGame::Print() {
  if (descriptionPage_ < descriptionPageCount_) {
    // A page stands still, so it is drawn only when a full redraw is pending.
    if (FullRedrawPending() && screenPicture_) screenPicture_->PutAll(0, 0, 0);
    return -1;
  }
  CMiniGameBase* running = CurrentGameObject();
  // The congratulation picture moves at every frame: over a cleared game the
  // frames are drawn whole.
  if (running && running->IsCleared() && congra_) RequestFullRedraw();
  // The order matters: the area under the exit button is put back first, then the game and the
  // congratulation picture are drawn, and the area is saved just before the button covers it.
  // Saving after the button would bring its old image back in the next frame.
  if (background_) background_->Restore(0);
  if (running) running->Print();
  if (running && running->IsCleared() && congra_) congra_->PutAll(congraX_, congraY_, 1);
  if (background_) background_->Save(0, exitX_, exitY_);
  if (exitButton_) exitButton_->Print();
  return -1;
}

}  // namespace tsumugi
