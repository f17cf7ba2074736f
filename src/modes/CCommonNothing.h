// Mode 1, "nothing": the mode the game starts in. It fills the screen with one
// colour, may check once per run that movies can be played (sending the
// player to the codec error screen when they cannot), may start the story
// script at once, and otherwise passes on to its next mode (the logos by
// default). Setup list "nothing".
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonNothing : public CCommonGeneral {
 public:
  static constexpr int32_t kDefaultNextMode = 2;
  static constexpr int32_t kCodecErrorMode = 32;

  explicit CCommonNothing(CGameCallBack* game);

  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;

  int32_t NextModeNumber() const { return nextMode_; }
  int32_t CodecStateSeen() const { return codecState_; }

 private:
  int32_t nextMode_ = kDefaultNextMode;
  int32_t fill_[3] = {255, 255, 255};
  int32_t codecCheckFlag_ = 0;
  int32_t codecState_ = -1;
  int32_t codecLimit_ = 4;
  int32_t startupJumpScriptFlag_ = 0;
};

}  // namespace tsumugi
