// The mini-game screen (mode 40, setup list "miniGame"). It owns the set of
// games its list declares and the start areas through which the title and the
// extras menu enter it: the area chosen becomes the current game and the
// screen the player came from the return mode. On entry it picks two of the
// CG pictures the player has seen for the game, shows the game's description
// pages, then runs the game under an exit button. A cleared game is rewarded
// (a script variable once per entry, CG flags and the film flags of whole
// scenes) and a congratulation picture bounces over it until the player
// leaves; the exit always returns.
//
// The members are spread over three files: set-up and release
// (CCommonMiniGameSetup.cpp), the start areas (CCommonMiniGameAreas.cpp) and
// the entry, logic and drawing (CCommonMiniGame.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"
#include "core/CMiniGameStartAreas.h"

namespace tsumugi {

class CAllMiniGame;
class CCGList;
class CCommonButton;
class CCommonButtonGroup;
class CLayerSaveBuffer;
class CMiniGameBase;
class CPicture;

class CCommonMiniGame : public CCommonGeneral, public CMiniGameStartAreas {
 public:
  static constexpr int32_t kModeNumber = 40;
  static constexpr int32_t kSoundSlots = 16;
  static constexpr int32_t kPictureSets = 7;  // the set's picture sets
  static constexpr int32_t kMaxRewardPairs = 127;
  // Candidates are stored as character * kCandidateStride + CG.
  static constexpr int32_t kCandidateStride = 100000;

  // Reward kinds of "setVarType%d".
  enum ERewardType { kRewardNone = 0, kRewardSet = 1, kRewardAdd = 2, kRewardBit = 3 };

  struct SPoint {
    int32_t x = 0;
    int32_t y = 0;
  };
  struct SPair {
    int32_t chara = 0;  // 1-based
    int32_t number = 0;  // 1-based
  };
  // One start area (index i starts game i of the set).
  struct SArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 16;
    int32_t height = 16;
    int32_t mode = 15;
    int32_t checkVar = -1;
    int32_t rewardVar = -1;
    int32_t rewardType = kRewardNone;
    std::vector<std::string> descriptions;  // page picture names
    std::vector<SPair> cgRewards;
    // Character and scene of the scene table, both 1-based.
    std::vector<SPair> sceneRewards;
    SPoint exit;
  };

  explicit CCommonMiniGame(CGameCallBack* game);
  ~CCommonMiniGame() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;

  // The current page of the current game into the screen picture; a whole redraw.
  void LoadDescriptionPage();

  // --- CMiniGameStartAreas ------------------------------------------------------------------
  int32_t AppearMode() const override { return appearMode_; }
  int CheckAppearButton(int32_t mode) override;
  void HideStartAreas() override { appearMode_ = -1; }
  CCommonButtonGroup* AreaButtons() override { return areaButtons_; }
  int32_t FindLiveArea(int32_t mode, int32_t x, int32_t y) override;

  // --- state the tests and the game read ------------------------------------------------------
  CAllMiniGame* Set() const { return set_; }
  int32_t CurrentGame() const { return currentGame_; }
  int32_t AreaCount() const { return static_cast<int32_t>(areas_.size()); }
  const SArea* Area(int32_t i) const { return i >= 0 && i < AreaCount() ? &areas_[static_cast<size_t>(i)] : nullptr; }
  int32_t CandidateCount() const { return static_cast<int32_t>(candidates_.size()); }
  const std::vector<int32_t>& Candidates() const { return candidates_; }
  // The two picture names of this entry.
  const std::string& PickedName(int32_t i) const { return picked_[i & 1]; }
  int32_t DescriptionPage() const { return descriptionPage_; }
  int32_t DescriptionPageCount() const { return descriptionPageCount_; }
  SPoint CongratulationPosition() const { return {congraX_, congraY_}; }
  SPoint CongratulationSpeed() const { return {speedX_, speedY_}; }
  CCommonButton* ExitButton() const { return exitButton_; }
  int32_t SoundNumber(int32_t n) const { return n >= 0 && n < kSoundSlots ? soundNumbers_[n] : -1; }

 private:
  // Set-up, in the order of construction.
  void ReadPictureSets();
  // The set pictures, decoded once on the first entry.
  void ReadSetPictures();
  void CreateGames();
  void ReadAreas();
  void ReadExitButton();
  void CreateAreaButtons();
  // The area is live on the mode (its check variable unset or non-zero).
  bool IsLive(int32_t area, int32_t mode);
  // Entry: the seen CGs that may be shown, then the two pictures.
  void CollectCandidates();
  void PickPictures();
  // The game of this entry, or none.
  CMiniGameBase* CurrentGameObject() const;
  // The congratulation picture's bounce for one frame.
  void Bounce();
  // The variable (once per entry), CG and scene rewards of a cleared game.
  void Reward();

  CAllMiniGame* set_ = nullptr;  // owned
  const char* setFileNames_[kPictureSets] = {};  // in the setup list; none: no picture
  bool setPicturesRead_ = false;
  CCGList* cgList_ = nullptr;    // not owned
  int32_t characterCount_ = 1;
  std::vector<int32_t> cgCounts_;
  std::vector<int32_t> candidates_;
  std::vector<std::vector<int32_t>> seen_;
  std::string picked_[2];
  const char* noCGFileName_ = "zrvlogo";
  const char* congraFileName_ = "ta_congra";
  int32_t currentGame_ = -1;
  int32_t congraWidth_ = 0;
  int32_t congraHeight_ = 0;
  int32_t descriptionPage_ = 0;
  int32_t descriptionPageCount_ = 0;
  int32_t congraX_ = 0;
  int32_t congraY_ = 0;
  int32_t speedX_ = 4;
  int32_t speedY_ = 0;
  std::vector<SArea> areas_;
  CPicture* congra_ = nullptr;           // owned
  CCommonButton* exitButton_ = nullptr;  // owned
  CLayerSaveBuffer* background_ = nullptr;  // owned; slot 0 under the exit button
  int32_t exitX_ = 0;
  int32_t exitY_ = 0;
  int32_t exitWidth_ = 0;
  int32_t exitHeight_ = 0;
  int32_t rewardGiven_ = 0;
  int32_t sabunOkFlag_ = 0;
  int32_t soundNumbers_[kSoundSlots] = {};
  int32_t allOkFlag_ = 1;
  int32_t areaButtonMode_ = 0;
  CCommonButtonGroup* areaButtons_ = nullptr;  // owned, only in area button mode
  int32_t appearMode_ = -1;
  int32_t screenWidth_ = 0;
  int32_t screenHeight_ = 0;
};

}  // namespace tsumugi
