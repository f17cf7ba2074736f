// Mode 31, "selectheroin": the script lets the player pick one of up to 12
// heroines whose pictures stand on a circle seen from the front and turn step
// by step with the two arrow buttons (the base's page pair); "ok" takes the
// heroine in front, an optional "next" leaves without a pick. A heroine shows
// when her variable ("heroinVarName%d") is above 0, in picture variant value
// - 1; her picture is token variant x heroinPrintMax + heroine of
// "zuq\heroin.xtx", loaded as "ta\%s". The pick goes into "returnVarName"
// (heroine number + 1; "next" writes 1) and the script goes on; leaving through
// the system menu or a shortcut key writes nothing. The heroine in front is the
// game's front heroine, kept in saved games. Setup list "SelectHeroin".
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCommonGeneral.h"
#include "graphics/CSavedScreenRects.h"

namespace tsumugi {

class CCommonButton;
class CNameList;
class CPicture;

class CCommonSelectHeroin : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 31;
  static constexpr int32_t kMostHeroines = 12;

  // One shown heroine: its number and picture variant, and where the last
  // drawing put it (angle in degrees, depth, position, opacity).
  struct SShown {
    int32_t heroine = 0;
    int32_t variant = 0;
    int32_t angle = 0;
    int32_t depth = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t percent = 0;
  };

  explicit CCommonSelectHeroin(CGameCallBack* game);
  ~CCommonSelectHeroin() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  void ReturnResult() override;
  void End() override;

  // The result variable := shown entry n - 1's heroine number + 1 (n >= 1),
  // 1 for n = 0.
  void SetResult(int32_t n);

  // What a test or a tool looks at.
  int32_t ShownCount() const { return static_cast<int32_t>(shown_.size()); }
  const SShown& Shown(int32_t i) const { return shown_[static_cast<size_t>(i)]; }
  // The shown entries in the order the last drawing put them (front last).
  const std::vector<int32_t>& DrawOrder() const { return order_; }
  int32_t Selection() const { return selection_; }
  int32_t Direction() const { return direction_; }
  int32_t HeroinPrintMax() const { return heroinPrintMax_; }
  CCommonButton* OkButton() const { return ok_.get(); }
  CCommonButton* NextButton() const { return next_.get(); }

 private:
  // The angle, depth, position and opacity of every shown entry this frame.
  void PlaceEntries();
  void ResetButtons();
  // The arrows, "ok" and "next" (each puts nothing back under itself).
  void PrintControls();

  std::unique_ptr<CNameList> heroines_;
  int32_t nextButtonFlag_ = 0;
  int32_t okButtonFlag_ = 1;
  int32_t createBufferFlag_ = 0;
  int32_t heroinPrintMax_ = 4;
  std::array<int32_t, kMostHeroines> heroinVar_{};
  int32_t nextButtonVar_ = -1;
  int32_t returnVar_ = -1;
  int32_t minTurnNumber_ = 1;
  int32_t turnFrame_ = 10;
  int32_t percent1_ = 20;
  int32_t percent2_ = 110;
  int32_t circleX_ = 250;
  int32_t circleY_ = 120;
  int32_t deltaAngle_ = 15;
  const char* backgroundName_ = nullptr;
  const char* plateName_ = nullptr;
  int32_t plateX_ = 0;
  int32_t plateY_ = 0;

  std::array<CPicture*, kMostHeroines> slots_{};               // the pictures in use
  std::array<std::unique_ptr<CPicture>, kMostHeroines> ownSlots_;  // with createBufferFlag
  std::unique_ptr<CPicture> plate_;
  std::unique_ptr<CCommonButton> ok_;
  std::unique_ptr<CCommonButton> next_;

  std::vector<SShown> shown_;
  std::vector<int32_t> order_;
  int32_t selection_ = 0;
  int32_t direction_ = 0;
  int32_t counter_ = 0;
  int32_t angleStep_ = 360;
  int32_t nextShown_ = 0;
  int32_t resume_ = 0;
  int32_t left_ = 0;  // a pick was made: no more input until the next entry
  // What the circle showed when last drawn (its turn and the heroine in
  // front), and what lies under the controls on that frame.
  std::array<int32_t, 3> shownLook_{};
  CSavedScreenRects underControls_;
};

}  // namespace tsumugi
