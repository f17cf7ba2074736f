// Mode 1, "nothing": the mode the game starts in. It runs empty until the
// system screens that follow it are part of the program.
#pragma once

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonNothing : public CCommonGeneral {
 public:
  explicit CCommonNothing(CGameCallBack* game);

  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;
};

}  // namespace tsumugi
