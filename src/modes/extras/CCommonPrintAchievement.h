// Mode 42, "printachievement": a fixed set of achievements, each drawn as one
// of two animated parts (achieved once its value has reached 100, else not yet)
// and optionally with its value as a number. A value is the average of some of
// the system file's achievement values: type "ending" (1) over listed indices,
// type "endingrange" (2) over a range of indices. The back button returns to
// the extras menu. Setup list "PrintAchievement".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CAnimePart;
class CCommonSystemFile;
class CNumberPrint;

class CCommonPrintAchievement : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 42;
  static constexpr int32_t kMaxParams = 16;
  static constexpr int32_t kTypeEnding = 1;
  static constexpr int32_t kTypeEndingRange = 2;

  struct SRecord {
    int32_t type = 0;
    int32_t paramCount = 0;
    int32_t params[kMaxParams] = {};
  };

  explicit CCommonPrintAchievement(CGameCallBack* game);
  ~CCommonPrintAchievement() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;

  // The value of a record over the system file's achievement values.
  static int32_t CalcPercent(const SRecord& record, const CCommonSystemFile* file);
  // The type a setup text names: a number, "ending" or "endingrange" (letter
  // case aside), 0 for any other name.
  static int32_t TypeOf(const char* text);

  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  const SRecord& Record(int32_t i) const { return records_[static_cast<size_t>(i)]; }
  int32_t Value(int32_t i) const { return values_[static_cast<size_t>(i)]; }

 private:
  struct SParts {
    std::unique_ptr<CAnimePart> ok;
    std::unique_ptr<CAnimePart> notYet;
  };

  std::vector<SRecord> records_;
  std::vector<int32_t> values_;
  std::vector<SParts> parts_;
  int32_t percentPrintFlag_ = 0;
  std::unique_ptr<CNumberPrint> number_;
  int32_t percentPrintX_ = 0;
  int32_t percentPrintY_ = 0;
};

}  // namespace tsumugi
