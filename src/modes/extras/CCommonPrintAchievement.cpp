/*
 * Shows one picture for each achievement, in its "ok" form once the value is 100 or more and in
 * its "not" form before, with the value as a number if the setup asks for it. The constructor
 * reads the records and both pictures from the setup list, Init works out the values from the
 * system file, Calcu advances the animations, and Print chooses the picture by value. records_,
 * values_ and parts_ share one index, so they are sized together and emptied together.
 */
#include "modes/extras/CCommonPrintAchievement.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/Cp932.h"
#include "base/Text.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CAnimePart.h"
#include "ui/CCommonButton.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

constexpr int32_t kExtrasMode = 15;
// The size of the system file's table, bounding the indices that records may name;
// kMaxAchievements bounds how many records the screen has.
constexpr int32_t kAchievementCount = 1024;
constexpr int32_t kMaxAchievements = 1024;
constexpr int32_t kValueDigits = 3;

int32_t Held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The average of a sum over count values: integer division, but a sum that is
// not 0 never gives 0.
int32_t Average(int64_t sum, int64_t count) {
  // Division rounds down, so 299 over 3 gives 99 and does not pass for 100, while 2 over 3 is
  // raised from 0 to 1 to show that something was reached.
  if (count <= 0) return 0;
  const int64_t q = sum / count;
  return Held(q == 0 && sum != 0 ? 1 : q);
}

}  // namespace

CCommonPrintAchievement::CCommonPrintAchievement(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "PrintAchievement", 512);
  ReadBackScriptSetup();
  const int32_t count = std::clamp(SetupIntOr(this, "achievementNumber", 0), 0, kMaxAchievements);
  records_.resize(static_cast<size_t>(count));
  values_.assign(static_cast<size_t>(count), 0);
  parts_.resize(static_cast<size_t>(count));
  char key[64];
  for (int32_t i = 0; i < count; ++i) {
    SRecord& r = records_[static_cast<size_t>(i)];
    std::snprintf(key, sizeof key, "achievementType%d", i + 1);
    r.type = TypeOf(SetupTextOr(this, key, "0"));
    std::snprintf(key, sizeof key, "achievementParamNumber%d", i + 1);
    // Held to kMaxParams before it bounds the writes to params below.
    r.paramCount = std::clamp(SetupIntOr(this, key, 0), 0, kMaxParams);
    for (int32_t j = 0; j < r.paramCount; ++j) {
      std::snprintf(key, sizeof key, "achievement%dParam%d", i + 1, j + 1);
      r.params[j] = SetupIntOr(this, key, 0);
    }
    SParts& p = parts_[static_cast<size_t>(i)];
    p.ok = std::make_unique<CAnimePart>();
    std::snprintf(key, sizeof key, "achievement%dok", i + 1);
    p.ok->Load(key, setupList_);
    p.notYet = std::make_unique<CAnimePart>();
    std::snprintf(key, sizeof key, "achievement%dnot", i + 1);
    p.notYet->Load(key, setupList_);
  }
  GetSetupInt(&percentPrintFlag_, "percentPrintFlag");
  if (percentPrintFlag_) {
    number_ = std::make_unique<CNumberPrint>();
    number_->Load(setupList_, "suuji");
  }
  GetSetupInt(&percentPrintX_, "percentPrintX");
  GetSetupInt(&percentPrintY_, "percentPrintY");
  // Drawn whole when a record's picture moves or its value changes, else by
  // the back button, which puts back what lies under it.
  drawsByDirtyRects_ = 1;
  KeepBackScriptFrame();
  CreateBackButton();
  ReadScreenBaseSetup(this);
}

CCommonPrintAchievement::~CCommonPrintAchievement() { CCommonPrintAchievement::End(); }

void CCommonPrintAchievement::End() {
  records_.clear();
  values_.clear();
  parts_.clear();
  number_.reset();  // with the strip it loaded
}

// Gives the type for a name in either letter case, or for text that starts like a number. Null and
// other words give 0, for which CalcPercent returns 0.
int32_t CCommonPrintAchievement::TypeOf(const char* text) {
  if (!text) return 0;
  if (Cp932EqualsNoCase(text, "ending")) return kTypeEnding;
  if (Cp932EqualsNoCase(text, "endingrange")) return kTypeEndingRange;
  const char c = text[0];
  if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == ' ') return TextToInt(text);
  return 0;
}

// An "ending" record averages the entries its parameters list: 3, 7 and 9 with values 100, 50 and
// 0 give 150 / 3 = 50. Without a system file every entry counts as 0.
int32_t CCommonPrintAchievement::CalcPercent(const SRecord& record, const CCommonSystemFile* file) {
  auto value = [file](int64_t index) {
    return file && index >= 0 && index < kAchievementCount ? file->GetAchievement(static_cast<int>(index)) : 0;
  };
  const int32_t n = std::clamp(record.paramCount, 0, kMaxParams);
  if (record.type == kTypeEnding) {
    int64_t sum = 0;
    for (int32_t k = 0; k < n; ++k) sum += value(record.params[k]);
    return Average(sum, n);
  }
  if (record.type == kTypeEndingRange) {
    // A range needs both ends in rising order; equal ends make a range of one entry.
    if (n < 2 || record.params[1] < record.params[0]) return 0;
    // Indices outside the table add 0, so only the part inside is walked.
    const int64_t first = record.params[0], last = record.params[1];
    int64_t sum = 0;
    for (int64_t k = std::max<int64_t>(first, 0); k <= std::min<int64_t>(last, kAchievementCount - 1); ++k) {
      sum += value(k);
    }
    // Divides by the whole range, not just the part inside the table: 1020 to 1029 with 100 in
    // each of the last four entries gives 400 / 10 = 40. The 64-bit ends keep the subtraction from
    // overflowing on extreme parameters.
    return Average(sum, last - first + 1);
  }
  return 0;
}

int CCommonPrintAchievement::Init() {
  const CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr;
  for (size_t i = 0; i < records_.size(); ++i) {
    // A value that has reached 100 stays for the rest of the run.
    if (values_[i] < 100) values_[i] = CalcPercent(records_[i], file);
  }
  // Both pictures restart at each entry to the screen, whichever of them is going to be shown.
  for (SParts& p : parts_) {
    if (p.ok) p.ok->counter = 0;
    if (p.notYet) p.notYet->counter = 0;
  }
  if (backButton_) backButton_->Init();
  SetBackButtonOffset();
  ReloadButtonSheet(backButton_);
  if (game_) game_->ModeHook();
  return 0;
}

int CCommonPrintAchievement::Calcu() {
  for (SParts& p : parts_) {
    if (p.ok) p.ok->Advance();
    if (p.notYet) p.notYet->Advance();
  }
  if (backButton_ && DecodeButtonResult(backButton_->Calcu(input_)) == 0) return ExitToMode(kExtrasMode);
  return -1;
}

int CCommonPrintAchievement::Print() {
  std::vector<int64_t> shown;
  for (size_t i = 0; i < parts_.size(); ++i) {
    const CAnimePart* part = values_[i] >= 100 ? parts_[i].ok.get() : parts_[i].notYet.get();
    const SAnimeFrame f = part ? part->Frame() : SAnimeFrame{};
    // The value is compared along with the frame because the printed number can change while the
    // picture stays the same, as from 40 to 60.
    shown.insert(shown.end(), {values_[i], f.current, f.next, f.percent});
  }
  DrawWholeIfChanged(shown);
  const bool whole = FullRedrawPending() != 0;
  if (whole) FillWholeScreen(0, 0, 0);
  PrintBackground();
  // Records are drawn only in a whole redraw, and after the background so that it does not cover
  // them.
  for (size_t i = 0; whole && i < parts_.size(); ++i) {
    CAnimePart* part = values_[i] >= 100 ? parts_[i].ok.get() : parts_[i].notYet.get();
    if (!part) continue;
    part->Print(part->printX, part->printY);
    if (percentPrintFlag_ && number_) {
      // The offset from the picture counts double: a picture at 100 with percentPrintX 10 puts the
      // number at 120. The sum is made in 64 bits and then held to the 32-bit range, so large
      // setup values cannot overflow.
      number_->Print(Held(part->printX + 2 * int64_t{percentPrintX_}), Held(part->printY + 2 * int64_t{percentPrintY_}),
                     values_[i], kValueDigits);
    }
  }
  if (backButton_) backButton_->Print();
  return -1;
}

}  // namespace tsumugi
