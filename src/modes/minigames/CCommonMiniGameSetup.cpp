// The mini-game screen's set-up from the list "miniGame" and its release.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "base/Ownership.h"
#include "core/CGameCallBack.h"
#include "data/CCGList.h"
#include "graphics/CLayerSaveBuffer.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "modes/minigames/CAllMiniGame.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {
namespace {

constexpr int32_t kExtrasMode = 15;
constexpr int32_t kMaxDescriptionPages = 100;
// Bounds both the game entries and the areas, so no value in the list can drive the loops or the
// size of areas_ beyond it.
constexpr int32_t kMaxGameEntries = 1000;
// The position in this array becomes SMiniGameParam::key, so the order must match kParamNextX to
// kParamStartY in CMiniGameBase.
constexpr const char* kParamKeyNames[] = {"nextX", "nextY", "startX", "startY"};

// snprintf cuts a key at 127 characters instead of writing past the buffer. A format must take its
// arguments in the order and types of the overload called.
std::string Key(const char* format, int32_t a) {
  char key[128];
  std::snprintf(key, sizeof key, format, static_cast<int>(a));
  return key;
}

std::string Key(const char* format, int32_t a, int32_t b) {
  char key[128];
  std::snprintf(key, sizeof key, format, static_cast<int>(a), static_cast<int>(b));
  return key;
}

std::string Key(const char* format, int32_t a, const char* text) {
  char key[128];
  std::snprintf(key, sizeof key, format, static_cast<int>(a), text);
  return key;
}

std::string Key(const char* format, const char* text) {
  char key[128];
  std::snprintf(key, sizeof key, format, text);
  return key;
}

}  // namespace

// The steps depend on one another: the list is loaded before any key is read, the screen size is
// known before the set is made, and the areas exist before the exit button fills in their exit
// positions. The exit button's size in turn fixes the size of the background buffer.
CCommonMiniGame::CCommonMiniGame(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  // The screen draws by its changes: the exit button puts back what lay under
  // it, and each game draws what changed in its frame or asks for a whole one.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "miniGame", 128);
  sabunOkFlag_ = SetupIntOr(this, "sabunOkFlag", 0);
  allOkFlag_ = SetupIntOr(this, "allOkFlag", 1);
  areaButtonMode_ = SetupIntOr(this, "areaButtonMode", 0);
  screenWidth_ = game_ ? game_->GameScreenWidth() : ScreenPixels.width;
  screenHeight_ = game_ ? game_->GameScreenHeight() : ScreenPixels.height;

  // The CG bookkeeping: without CG lists, one character with one CG never seen.
  cgList_ = game_ ? game_->GetCGList() : nullptr;
  characterCount_ = cgList_ ? std::max(cgList_->ListCount(), 0) : 1;
  cgCounts_.assign(static_cast<size_t>(characterCount_) + 1, 1);
  // A negative count is raised to 0, because the cast to size_t below would turn it into a huge
  // row length.
  for (int32_t c = 0; cgList_ && c < characterCount_; ++c) cgCounts_[c] = std::max(cgList_->CellCount(c), 0);
  seen_.resize(static_cast<size_t>(characterCount_));
  // Each row has one cell to spare: a character with 12 CGs gets 13 zeros.
  for (int32_t c = 0; c < characterCount_; ++c) seen_[c].assign(static_cast<size_t>(cgCounts_[c]) + 1, 0);

  noCGFileName_ = SetupTextOr(this, "noCGFileName", "zrvlogo");
  congraFileName_ = SetupTextOr(this, "congraFileName", "ta_congra");
  congra_ = new CPicture();
  // A picture that does not load is sized 128 by 32, so the width and height taken next still have
  // values.
  if (!congra_->LoadDWQ((std::string("sys\\") + congraFileName_).c_str(), 0)) congra_->Resize(128, 32);
  congraWidth_ = congra_->width;
  congraHeight_ = congra_->height;
  congraX_ = screenWidth_ / 2;
  congraY_ = screenHeight_ / 2;
  speedX_ = 4;
  speedY_ = 0;
  // -1 marks a slot without a sound. The loop below replaces it only with numbers from 1, so a 0
  // in the list leaves it at -1.
  std::fill(soundNumbers_, soundNumbers_ + kSoundSlots, -1);

  set_ = new CAllMiniGame(input_, screenWidth_, screenHeight_);
  for (int32_t n = 0; n < CAllMiniGame::kSoundCount; ++n) {
    const int32_t value = SetupIntOr(this, Key("miniGame%sSound", CAllMiniGame::SoundName(n)).c_str(), -1);
    if (value >= 1) soundNumbers_[n] = value;
  }
  ReadPictureSets();
  CreateGames();
  ReadAreas();
  ReadExitButton();
  background_ = new CLayerSaveBuffer();
  background_->Alloc(0, exitWidth_, exitHeight_);
  if (areaButtonMode_) CreateAreaButtons();
  ReadBGMSetup();
  ReadFadeSetup();
}

// Inside a destructor the virtual call resolves to this class's End.
CCommonMiniGame::~CCommonMiniGame() { End(); }

void CCommonMiniGame::End() {
  ReleaseAndDelete(areaButtons_);
  if (background_) background_->Release();
  DeleteAndClear(background_);
  ReleaseAndDelete(exitButton_);
  ReleaseAndDelete(set_);
  areas_.clear();
  DeleteAndClear(congra_);
  candidates_.clear();
  seen_.clear();
  cgCounts_.clear();
}

// The keys are read now, so the games are laid out with the piece sizes; the
// pictures themselves are decoded on the first entry (ReadSetPictures), as a
// start that never opens a mini-game has no use for them.
void CCommonMiniGame::ReadPictureSets() {
  // setFileNames_ is sized by one constant and indexed by the other, so a difference between them
  // must stop the build.
  static_assert(kPictureSets == CAllMiniGame::kPictureSetCount);
  for (int32_t s = 0; s < CAllMiniGame::kPictureSetCount; ++s) {
    const char* name = CAllMiniGame::PictureSetName(s);
    const char* file = SetupTextOr(this, Key("%sPicFileName", name).c_str(), nullptr);
    // A set without a file name keeps its default piece size and a null name, by which
    // ReadSetPictures skips it.
    if (!file || !game_) continue;
    const CAllMiniGame::SSize size = set_->pieceSizes[s];
    set_->SetPieceSize(s, SetupIntOr(this, Key("%sPicSizeX", name).c_str(), size.w),
                       SetupIntOr(this, Key("%sPicSizeY", name).c_str(), size.h));
    // Only the pointer is kept, so the text must stay valid until ReadSetPictures has used it.
    setFileNames_[s] = file;
  }
}

void CCommonMiniGame::ReadSetPictures() {
  if (setPicturesRead_ || !set_ || !game_) return;
  // Set before the loop, so the pictures are asked for once only. Without a set or a game the flag
  // stays false and a later entry tries again.
  setPicturesRead_ = true;
  for (int32_t s = 0; s < CAllMiniGame::kPictureSetCount; ++s) {
    if (!setFileNames_[s]) continue;
    const CAllMiniGame::SSize size = set_->pieceSizes[s];
    set_->SetPictureSet(s, game_->GetSystemPicture(setFileNames_[s], 0), size.w, size.h);
  }
}

// Entries without a type, and those the set refuses, take no game index.
void CCommonMiniGame::CreateGames() {
  const int32_t entries = std::clamp(SetupIntOr(this, "addMiniGame", 0), 0, kMaxGameEntries);
  for (int32_t i = 1; i <= entries; ++i) {
    const int32_t value = SetupIntOr(this, Key("miniGame%d", i).c_str(), -1);
    // Types count from 1 in the list and from 0 in the set. When entry 2 is skipped, entry 3
    // becomes game 1 and so belongs to area 1, whose keys end in 2.
    if (value < 1) continue;
    SMiniGameParam params[4];
    int32_t count = 0;
    for (int32_t key = 0; key < 4; ++key) {
      int32_t v = 0;
      // Only keys present in the list are passed, packed to the front: with just startX and
      // startY, count is 2 and the keys are 2 and 3. For the others a game's own default holds
      // through ParamOr.
      if (GetSetupInt(&v, Key("miniGame%d%s", i, kParamKeyNames[key]).c_str())) params[count++] = {key, v};
    }
    set_->Create(value - 1, count, params);
  }
}

void CCommonMiniGame::ReadAreas() {
  const int32_t entries = std::max(SetupIntOr(this, "addMiniGame", 0), 0);
  const int32_t count = std::clamp(SetupIntOr(this, "miniGameCheckNumber", entries), 0, kMaxGameEntries);
  areas_.assign(static_cast<size_t>(count), SArea());
  // Carries mode, position and size from one area to the next, so the list need only state
  // changes. With X 100 and width 80 for the first area, a second one without keys lies at X 180
  // on the same row, and a third at 260.
  SArea running;
  running.mode = kExtrasMode;
  running.x = running.y = 0;
  running.width = running.height = 16;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t n = i + 1;
    SArea& area = areas_[static_cast<size_t>(i)];
    running.mode = SetupModeOr(this, Key("miniGameCheckMode%d", n).c_str(), running.mode);
    running.x = SetupIntOr(this, Key("miniGameCheckX%d", n).c_str(), running.x);
    running.y = SetupIntOr(this, Key("miniGameCheckY%d", n).c_str(), running.y);
    running.width = SetupIntOr(this, Key("miniGameCheckSizeX%d", n).c_str(), running.width);
    running.height = SetupIntOr(this, Key("miniGameCheckSizeY%d", n).c_str(), running.height);
    area.mode = running.mode;
    area.x = running.x;
    area.y = running.y;
    area.width = running.width;
    area.height = running.height;
    const char* checkName = SetupTextOr(this, Key("checkVarName%d", n).c_str(), nullptr);
    // Any negative number becomes -1, which IsLive takes as no condition, so such an area is live
    // whenever its mode matches.
    if (checkName && game_) area.checkVar = std::max(game_->GetVarNumber(checkName), -1);
    const char* rewardName = SetupTextOr(this, Key("setVarName%d", n).c_str(), nullptr);
    if (rewardName && game_) area.rewardVar = std::max(game_->GetVarNumber(rewardName), -1);
    // Naming a variable is enough to have it set; the type key is needed only for another kind of
    // reward.
    area.rewardType = SetupIntOr(this, Key("setVarType%d", n).c_str(), rewardName ? kRewardSet : kRewardNone);
    const int32_t pages = std::clamp(SetupIntOr(this, Key("miniGameDescNumber%d", n).c_str(), 0), 0, kMaxDescriptionPages);
    for (int32_t p = 1; p <= pages; ++p) {
      area.descriptions.emplace_back(SetupTextOr(this, Key("miniGameDescFileName%d_%d", n, p).c_str(), "bg_desc"));
    }
    const int32_t cgPairs = std::clamp(SetupIntOr(this, Key("setCGNumber%d", n).c_str(), 0), 0, kMaxRewardPairs);
    // The keys without a pair number are defaults for the first pair only, and count only if
    // setCGNumber is at least 1. Later pairs default to 0, which lies outside the 1-based
    // numbering.
    const int32_t firstChara = SetupIntOr(this, Key("setCGPlayer%d", n).c_str(), 0);
    const int32_t firstNumber = SetupIntOr(this, Key("setCGParam%d", n).c_str(), 0);
    for (int32_t k = 1; k <= cgPairs; ++k) {
      SPair pair;
      pair.chara = SetupIntOr(this, Key("setCGPlayer%d_%d", n, k).c_str(), k == 1 ? firstChara : 0);
      pair.number = SetupIntOr(this, Key("setCGParam%d_%d", n, k).c_str(), k == 1 ? firstNumber : 0);
      area.cgRewards.push_back(pair);
    }
    const int32_t scenePairs = std::clamp(SetupIntOr(this, Key("setSceneNumber%d", n).c_str(), 0), 0, kMaxRewardPairs);
    for (int32_t k = 1; k <= scenePairs; ++k) {
      SPair pair;
      pair.chara = SetupIntOr(this, Key("setScenePlayer%d_%d", n, k).c_str(), 0);
      pair.number = SetupIntOr(this, Key("setSceneParam%d_%d", n, k).c_str(), 0);
      area.sceneRewards.push_back(pair);
    }
    // The next area starts where this one ends (held inside the int range).
    running.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{running.x} + running.width, INT32_MIN, INT32_MAX));
  }
}

void CCommonMiniGame::ReadExitButton() {
  exitButton_ = new CCommonButton(setupList_, "exit", nullptr);
  exitButton_->picture = GetCommonPicture(0);
  exitWidth_ = exitButton_->sizeX;
  exitHeight_ = exitButton_->sizeY;
  for (int32_t i = 0; i < AreaCount(); ++i) {
    SArea& area = areas_[static_cast<size_t>(i)];
    // Each axis falls back to the button's own position separately, so an area may move the exit
    // in one direction only.
    area.exit.x = SetupIntOr(this, Key("exitPrintX%d", i + 1).c_str(), exitButton_->printX);
    area.exit.y = SetupIntOr(this, Key("exitPrintY%d", i + 1).c_str(), exitButton_->printY);
  }
  exitX_ = exitButton_->printX;
  exitY_ = exitButton_->printY;
}

// One button "minigameButton<n>" per area; button k draws on shared picture
// k + 1, after the exit button's picture 0.
void CCommonMiniGame::CreateAreaButtons() {
  // Button i must stand for area i, as CheckAppearButton passes the button index to IsLive.
  areaButtons_ = new CCommonButtonGroup(setupList_, AreaCount(), nullptr, "minigameButton", nullptr);
  for (int32_t k = 0; k < areaButtons_->Count(); ++k) {
    // Areas beyond the shared pictures fall back to picture 0: with a count of 8, button 6 draws
    // on picture 7 and button 7 on picture 0.
    const int32_t number = k + 1 > kCommonPictureCount - 1 ? 0 : k + 1;
    areaButtons_->Button(k)->picture = GetCommonPicture(number);
  }
}

}  // namespace tsumugi
