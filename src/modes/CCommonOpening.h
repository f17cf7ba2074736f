// Mode 3, "opening": lets its back script play (an opening animation) until
// the script ends or the player clicks, then leaves for the next mode (title
// by default). Setup list "opening"; without a back script it passes on at once.
#pragma once

#include "modes/CEmptyMode.h"

namespace tsumugi {

class CCommonOpening : public CEmptyMode {
 public:
  static constexpr int32_t kDefaultNextMode = 4;

  explicit CCommonOpening(CGameCallBack* game);

  int Calcu() override;
  int Print() override;
  int Init() override;
  int32_t NextModeNumber() const { return nextMode_; }

 private:
  int32_t nextMode_ = kDefaultNextMode;
};

}  // namespace tsumugi
