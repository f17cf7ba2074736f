// Mode 3, "opening": the factory prepares it (setup list "opening", the back
// script, the next mode from "nextMode", title by default). It runs its back
// script, when it has one, until the script reports its end, then leaves for
// the next mode.
#pragma once

#include "modes/CEmptyMode.h"

namespace tsumugi {

class CCommonOpening : public CEmptyMode {
 public:
  static constexpr int32_t kDefaultNextMode = 4;

  explicit CCommonOpening(CGameCallBack* game);

  int Calcu() override;
  int32_t NextModeNumber() const { return nextMode_; }

 private:
  int32_t nextMode_ = kDefaultNextMode;
};

}  // namespace tsumugi
