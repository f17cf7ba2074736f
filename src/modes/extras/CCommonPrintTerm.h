// Mode 43, "printterm": the glossary. It lists the terms of "spt\termList.xtx"
// (groups of four: name, category, a number, description file) that belong to
// the current type tab, sorted by name, a page at a time. A known term (bit 0
// of its glossary mark, set by the story) shows its name, else "？？？"; a click
// on a known term shows its description ("zuq\term\%s.xtx") and marks it read
// (bit 1); known terms not yet read carry the animated new mark. The back
// button returns to the return mode and puts the story's layers back. Setup
// list "PrintTerm".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "modes/extras/CCommonExtrasList.h"

namespace tsumugi {

class CAnimePart;
class CNameList;

class CCommonPrintTerm : public CCommonExtrasList {
 public:
  static constexpr int32_t kModeNumber = 43;
  static constexpr int32_t kTermFlags = 1024;

  struct STerm {
    int32_t number = 0;  // position in the term list, the glossary mark's index
    int32_t category = 0;
    int32_t value = 0;
    std::string name;
    std::string file;
  };
  // The terms of a term list: whole groups of four only.
  static std::vector<STerm> ReadTerms(const CNameList& list);
  // The terms a tab with these categories shows, sorted by name (letter case
  // aside; equal names keep the list's order).
  static std::vector<STerm> BuildTermList(const std::vector<STerm>& terms, const std::vector<int32_t>& categories);

  explicit CCommonPrintTerm(CGameCallBack* game);
  ~CCommonPrintTerm() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;

  int32_t CurrentTab() const { return tab_; }
  const std::vector<STerm>& Shown() const { return shown_; }
  int32_t Selected() const { return selected_; }
  int32_t Loaded() const { return loaded_; }
  // Loads of a description file so far.
  int32_t DescriptionLoads() const { return descriptionLoads_; }
  const CNameList* Description() const { return description_.get(); }

 private:
  void Rebuild();
  bool Known(int32_t term) const;
  bool Read(int32_t term) const;

  const char* filenameBG_ = nullptr;
  std::vector<STerm> terms_;
  std::vector<std::vector<int32_t>> tabCategories_;
  std::vector<STerm> shown_;
  int32_t tab_ = 0;
  int32_t perPage_ = 10;
  int32_t selected_ = -1;
  int32_t loaded_ = -1;
  int32_t descriptionLoads_ = 0;
  std::unique_ptr<CNameList> description_;
  std::unique_ptr<CAnimePart> newMark_;
  int32_t newMarkDeltaX_ = 0;
  int32_t newMarkDeltaY_ = 0;
};

}  // namespace tsumugi
