// A screen whose own steps are not part of the program yet: it has its mode
// number and its setup list, draws nothing and, when it leaves, leaves for its
// return mode. A shell that stays (leaves 0) does nothing in its own steps.
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CEmptyMode : public CCommonGeneral {
 public:
  CEmptyMode(CGameCallBack* game, int32_t modeNumber, const char* setupListName, int32_t pairs = 16,
             int32_t leaves = 1);

  int Init() override;
  int Calcu() override;
  int Print() override;

  // Loads the setup list when the game has it: a screen that is not built yet
  // does not complain about a list the game need not ship.
  int LoadSetupListIfPresent(const char* name, int32_t pairs);

 private:
  int32_t leaves_ = 1;
};

}  // namespace tsumugi
