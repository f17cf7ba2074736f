// Mode 24, "selectzukan": the picture book. Its entries stand in a grid; a
// seen entry shows its small picture cut from the seat sheet, an unseen one
// leaves the background. A click on a seen entry writes the entry's number
// into the return variable and runs the mode's back script, which shows the
// entry; any click closes it again. Seen flags are bits of script variables,
// 30 entries to a variable, set by the script function "zukanon" that the mode
// registers for itself. Setup list "selectzukan".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CAnimePart;
class CPicture;

class CCommonSelectZukan : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 24;
  static constexpr int32_t kEntriesPerVar = 30;

  explicit CCommonSelectZukan(CGameCallBack* game);
  ~CCommonSelectZukan() override;

  void BeforeInit() override;
  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;
  // "zukanon" n: entry n (from 1) marked seen in its flag variable.
  int UserFunction(int32_t type, int32_t argc, const int32_t* argv) override;

  int32_t EntryCount() const { return count_; }
  int32_t FlagVarCount() const { return static_cast<int32_t>(flagVars_.size()); }
  int32_t FlagVar(int32_t k) const;
  // Entry i (from 0) seen by the flag values read on entry.
  bool Seen(int32_t i) const;
  int32_t Selected() const { return selected_; }
  int32_t Hover() const { return hover_; }
  // The entry under a screen point (seen or not), -1 off every cell.
  int32_t EntryAt(int32_t x, int32_t y) const;

 private:
  const char* seatName_ = nullptr;
  std::unique_ptr<CPicture> seat_;
  int32_t printX_ = 0, printY_ = 0;
  int32_t sizeX_ = 16, sizeY_ = 16;
  int32_t nextX_ = 16, nextY_ = 16;
  int32_t numberX_ = 5, numberY_ = 4;
  int32_t sheetColumns_ = 0;
  int32_t count_ = 1;
  std::vector<int32_t> flagVars_;
  std::vector<int32_t> flagValues_;
  int32_t returnVar_ = -1;
  std::unique_ptr<CAnimePart> cursor_;
  int32_t selected_ = -1;
  int32_t hover_ = -1;
  int32_t prevHover_ = -1;
};

}  // namespace tsumugi
