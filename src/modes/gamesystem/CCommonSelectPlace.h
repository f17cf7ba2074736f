// Modes 22 ("selectplace", setup list "SelectPlace") and 35 ("selectplace2",
// "SelectPlace2"): the player chooses where to go next on a map. Each place is
// a button (prefix "place"); script variables decide whether a place appears
// ("placeAppearVarName%d"), may be chosen ("placeSelectOkVarName%d") and which
// animated character stands on it ("placeCharaVarName%d"). Hovering can report
// the place into a variable, restart the back script and load pictures into
// tagged story layers. The chosen place + 1 goes into "selectedPlaceVarName"
// and the script goes on; leaving through the in-game buttons, the backlog or
// a shortcut key writes nothing. The keys can move between places and decide.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modes/gamesystem/CAutoPictureLayers.h"
#include "modes/gamesystem/CGameSystemScreen.h"

namespace tsumugi {

class CCommonButtonGroup;
class CPicture;

class CCommonSelectPlace : public CGameSystemScreen {
 public:
  // variant 0: mode 22; variant 1: mode 35.
  CCommonSelectPlace(CGameCallBack* game, int32_t variant);
  ~CCommonSelectPlace() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  void ExitDone() override;
  void ReturnResult() override;
  void End() override;
  // Two spare operations, then the characters' step and drawing.
  virtual void SpareOperationA();
  virtual void SpareOperationB();
  virtual void CalcuPlaceAnime();

  // Whether place i may be chosen (shown, select-ok, and with a character when
  // the characters are needed).
  bool IsSelectable(int32_t i) const;
  // The first place in order, selectable (any with admitAll), with a button
  // whose hit area holds (x, y); -1 for none.
  int32_t HitPlace(bool admitAll, int32_t x, int32_t y) const;
  // The auto pictures of place n - 1 (0: none).
  void AutoPicLoad(int32_t n, bool restart);

  // What a test or a tool looks at.
  int32_t PlaceCount() const { return placeNumber_; }
  int32_t Hovered() const { return hovered_; }
  int32_t KeyCursor() const { return currentItem_; }
  int32_t CharaNumber(int32_t i) const { return Place(i) ? Place(i)->chara : -1; }
  bool Enabled(int32_t i) const { return Place(i) && Place(i)->enabled; }
  CCommonButtonGroup* Buttons() const { return buttons_.get(); }
  // The character frames of the last step: current, next and blend percent.
  int32_t AnimeFrame() const { return animeCurrent_; }
  int32_t AnimeNextFrame() const { return animeNext_; }
  int32_t AnimeBlend() const { return animeBlend_; }

 private:
  struct SPlace {
    int32_t appearVar = -1, selectOkVar = -1, charaVar = -1;
    int32_t appear = 0, selectOk = 0, chara = -1;
    bool enabled = false;
    int32_t areaX = 0, areaY = 0, charaX = 0, charaY = 0;
    std::unique_ptr<CPicture> picture;  // the character's own picture
  };
  const SPlace* Place(int32_t i) const {
    return i >= 0 && i < static_cast<int32_t>(places_.size()) ? &places_[static_cast<size_t>(i)] : nullptr;
  }
  bool Shown(int32_t i) const;
  // Where the place's character stands.
  static int32_t CharaX(const SPlace& p);
  static int32_t CharaY(const SPlace& p);
  // The characters and the place buttons, in their order.
  void PrintPlaces();
  // The decide and direction keys.
  void KeyStep();

  int32_t variant_ = 0;
  int32_t backLogOk_ = 0;
  int32_t onButtonVar_ = -1;
  int32_t placeNumber_ = 1;
  int32_t placeAppearFlag_ = 0;
  int32_t selectFlag_ = 0;
  int32_t selectedPlaceVar_ = -1;
  int32_t returnCharaNumberFlag_ = 0;
  int32_t selectedCharaVar_ = -1;
  int32_t charaFlag_ = 0;
  int32_t charaOnlyFlag_ = 1;
  int32_t charaPrintUpper_ = 1;
  int32_t allCharaFlag_ = 0;
  const char* charaBaseName_ = nullptr;
  const char* allCharaName_ = nullptr;
  int32_t charaSizeX_ = 32, charaSizeY_ = 32;
  int32_t animePattern_ = 1, animeSpeed_ = 1, animeType_ = 1;
  const char* backgroundName_ = nullptr;
  int32_t restartOnHover_ = 0;
  CAutoPictureLayers autoPictures_;

  std::vector<SPlace> places_;
  std::unique_ptr<CCommonButtonGroup> buttons_;
  int32_t hovered_ = -1;
  int32_t chosen_ = -1;
  int32_t inputCountdown_ = 0;
  int32_t animeCounter_ = 0;
  int32_t animeCurrent_ = 0, animeNext_ = 0, animeBlend_ = 100;
  int32_t resume_ = 0;
  int32_t left_ = 0;  // a place was chosen: no more input until the next entry
};

}  // namespace tsumugi
