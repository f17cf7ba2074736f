// Mode 36, "selecthint": a row of hint-group buttons, each shown only while
// its flag variable ("group%dFlag") is not 0. Choosing a group hands it to the
// game (the hint group) and opens the hint page (mode 39); the back button
// leaves to the return mode and puts the story's layers back. Setup list
// "SelectHint".
#pragma once

#include <cstdint>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonButtonGroup;
class CMessagePrinter;

class CCommonSelectHint : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 36;
  static constexpr int32_t kPageMode = 39;

  explicit CCommonSelectHint(CGameCallBack* game);
  ~CCommonSelectHint() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  void End() override;

  int32_t GroupCount() const { return groupCount_; }
  CCommonButtonGroup* Groups() const { return groups_; }

 private:
  CMessagePrinter* printer_ = nullptr;  // the game's
  const char* filenameBG_ = nullptr;
  int32_t groupCount_ = 1;
  CCommonButtonGroup* groups_ = nullptr;  // owned
  std::vector<int32_t> flagVars_;
};

}  // namespace tsumugi
