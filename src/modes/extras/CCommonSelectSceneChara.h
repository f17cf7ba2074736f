// Mode 20, "selectscenechara": the first screen of the scene replay gallery,
// one cell per character of the scene table with its seen percentage, a heart
// telling how many of its marked scenes (stored with a negative script number)
// have been seen, and the overall percentage. The cells stand in a grid, in a
// triangle ("combineFlag") or at places of their own; picking one opens the
// scene grid (mode 18) for it, the back button returns to the extras menu.
// Setup list "SelectSceneChara".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modes/extras/CCommonGalleryChara.h"

namespace tsumugi {

class CPicture;
class CSceneCompletion;

class CCommonSelectSceneChara : public CCommonGalleryChara {
 public:
  static constexpr int32_t kModeNumber = 20;
  static constexpr int32_t kGridMode = 18;
  // Heart states: no marked scenes, none of them seen, some, all.
  static constexpr int32_t kNoHeart = 0;
  static constexpr int32_t kHeartEmpty = 1;
  static constexpr int32_t kHeartSome = 2;
  static constexpr int32_t kHeartFull = 3;

  explicit CCommonSelectSceneChara(CGameCallBack* game);
  ~CCommonSelectSceneChara() override;

  int Init() override;
  void End() override;

  int32_t HeartState(int32_t j) const;
  int32_t TotalPercent() const { return totalPercent_; }

 protected:
  int32_t CharaPercentOf(int32_t j) const override;
  int StartChosen() override;
  void PrintOverHoverImage(int32_t j) override;

 private:
  void PrintHeart(int32_t j);

  CSceneCompletion* completion_ = nullptr;  // the game's
  int32_t heartPrintFlag_ = 0;
  int32_t heartPrintX_ = 0, heartPrintY_ = 0;
  int32_t heartSizeX_ = 16, heartSizeY_ = 16;
  std::unique_ptr<CPicture> heart_;
  std::vector<int32_t> hearts_;
};

}  // namespace tsumugi
