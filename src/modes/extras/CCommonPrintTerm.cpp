/*
 * Lists glossary terms by tab and page and shows the text of the one clicked. The constructor
 * loads the terms and each tab's categories; Rebuild filters and sorts them into shown_ for the
 * current tab. Calcu steps the page buttons, then the hovered entry, then the tabs, and a click on
 * a known term selects it, marks it read in the system file and loads its text. Print compares all
 * that the list shows with the last frame and redraws the list only on a change. A term's number,
 * not its place in shown_, ties it to its flags.
 */
#include "modes/extras/CCommonPrintTerm.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/Cp932.h"
#include "base/Text.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "graphics/CAllGeo.h"
#include "graphics/FullRedraw.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CAnimePart.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kMaxTabs = 100;
constexpr int32_t kMaxCategories = 100;
constexpr int32_t kMaxPerPage = 100;
constexpr int32_t kSelectedColour[3] = {220, 92, 164};
constexpr int32_t kHoverColour[3] = {120, 192, 64};
constexpr int32_t kTintPercent = 50;
constexpr int32_t kDescriptionX = 400;
constexpr int32_t kDescriptionY = 200;
constexpr int32_t kDescriptionStep = 30;

void Tint(int32_t i, const int32_t* colour) {
  TransBoxFill(ListBoxX(i), ListBoxY(i), kListBoxW, kListBoxH, colour[0], colour[1], colour[2], kTintPercent);
}

}  // namespace

// Four tokens make a term, and an incomplete last group is dropped: 10 tokens give 2 terms. The
// number is the place in the file and later the index of the term's flags, so inserting an entry
// in the middle shifts the flags of those after it.
std::vector<CCommonPrintTerm::STerm> CCommonPrintTerm::ReadTerms(const CNameList& list) {
  std::vector<STerm> terms(static_cast<size_t>(list.Count() / 4));
  for (size_t k = 0; k < terms.size(); ++k) {
    auto token = [&](size_t i) {
      const char* t = list.GetName(static_cast<int>(4 * k + i));
      // A missing token becomes an empty string, since the std::string fields cannot be assigned
      // from null.
      return t ? t : "";
    };
    STerm& t = terms[k];
    t.number = static_cast<int32_t>(k);
    t.name = token(0);
    t.category = TextToInt(token(1));
    t.value = TextToInt(token(2));
    t.file = token(3);
  }
  return terms;
}

// No categories, or nothing but zeros, lists every term; beside other categories a 0 is ignored,
// so {0, 2} lists category 2 alone. The sort is stable, so names that compare equal keep their
// order in the file.
std::vector<CCommonPrintTerm::STerm> CCommonPrintTerm::BuildTermList(const std::vector<STerm>& terms,
                                                                     const std::vector<int32_t>& categories) {
  const bool all = std::all_of(categories.begin(), categories.end(), [](int32_t c) { return c == 0; });
  std::vector<STerm> shown;
  for (const STerm& t : terms) {
    const bool listed =
        all || std::any_of(categories.begin(), categories.end(), [&](int32_t c) { return c != 0 && c == t.category; });
    if (listed) shown.push_back(t);
  }
  std::stable_sort(shown.begin(), shown.end(),
                   [](const STerm& a, const STerm& b) { return Cp932CompareNoCase(a.name, b.name) < 0; });
  return shown;
}

CCommonPrintTerm::CCommonPrintTerm(CGameCallBack* game) : CCommonExtrasList(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "PrintTerm", 256);
  ReadBackScriptSetup();
  filenameBG_ = SetupTextOr(this, "filenameBG", nullptr);
  const int32_t tabs = std::clamp(SetupIntOr(this, "termTypeNumber", 1), 0, kMaxTabs);
  tabCategories_.resize(static_cast<size_t>(tabs));
  for (int32_t t = 0; t < tabs; ++t) {
    char key[64];
    std::snprintf(key, sizeof key, "termTypeDataNumber%d", t + 1);
    // A count of 0 leaves the tab without categories, which BuildTermList takes as all terms.
    const int32_t n = std::clamp(SetupIntOr(this, key, 1), 0, kMaxCategories);
    for (int32_t j = 0; j < n; ++j) {
      std::snprintf(key, sizeof key, "termTypeData%d_%d", t + 1, j + 1);
      // Keys count from 1, and a missing one falls back to the tab's own number: the second tab
      // without setup reads termTypeData2_1 and gets category 2.
      tabCategories_[static_cast<size_t>(t)].push_back(SetupIntOr(this, key, t + 1));
    }
  }
  CNameList list(1000);
  list.LoadFile("spt\\termList.xtx", 0, 1);  // a missing list: no terms
  terms_ = ReadTerms(list);
  CreateTabs("termType", tabs);
  CreateBackButton();
  CreateUpDownButton();
  CreateUpDownBack();
  perPage_ = std::clamp(SetupIntOr(this, "termPerPage", 10), 1, kMaxPerPage);
  if (SetupIntOr(this, "createNewMark", 0)) {
    newMark_ = std::make_unique<CAnimePart>();
    newMark_->Load("newMark", setupList_);
    GetSetupInt(&newMarkDeltaX_, "newMarkPrintDeltaX");
    GetSetupInt(&newMarkDeltaY_, "newMarkPrintDeltaY");
  }
  ReadScreenBaseSetup(this);
  // The list is drawn whole when what it shows changed; its buttons put back
  // what lies under them.
  drawsByDirtyRects_ = 1;
}

CCommonPrintTerm::~CCommonPrintTerm() { CCommonPrintTerm::End(); }

// Drops the terms and categories that the constructor loaded; Init does not load them again.
void CCommonPrintTerm::End() {
  newMark_.reset();
  description_.reset();
  tabCategories_.clear();
  shown_.clear();
  terms_.clear();
  CCommonExtrasList::End();
}

// The first flag: whether the player may see the term. Without a system file, or for a number from
// kTermFlags up, the term counts as unknown.
bool CCommonPrintTerm::Known(int32_t term) const {
  const CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr;
  return file && term >= 0 && term < kTermFlags && file->CheckTermFlag(term) != 0;
}

// The second flag, set by the first click on a known term. It has the same limits as Known but
// does not test it.
bool CCommonPrintTerm::Read(int32_t term) const {
  const CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr;
  return file && term >= 0 && term < kTermFlags && file->CheckTermFlag2(term) != 0;
}

// A tab_ outside the tabs lists everything. The page goes back to 0 because the old one may not
// exist in the new list, and an empty list still has one page.
void CCommonPrintTerm::Rebuild() {
  static const std::vector<int32_t> kNone;
  shown_ = BuildTermList(terms_, tab_ >= 0 && tab_ < static_cast<int32_t>(tabCategories_.size())
                                     ? tabCategories_[static_cast<size_t>(tab_)]
                                     : kNone);
  page_ = 0;
  pageCount_ = std::max(1, PagesOf(static_cast<int32_t>(shown_.size()), perPage_));
}

int CCommonPrintTerm::Init() {
  if (!backScriptFlag_) LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
  Rebuild();
  selected_ = -1;
  hover_ = -1;
  // tab_ is not reset, so a new visit opens on the tab last used, while page and selection start
  // afresh.
  SelectTab(tab_);
  ResetPageButtons();
  if (newMark_) newMark_->counter = 0;
  if (game_) game_->ModeHook();
  return 0;
}

int CCommonPrintTerm::Calcu() {
  if (newMark_) newMark_->Advance();
  const int step = StepPageButtons();
  if (step == 0) {
    if (game_) game_->RequestReloadAfterLoad();
    return ExitToMode(ReturnModeOrExtras(returnMode_));
  }
  if (step == 1) selected_ = -1;
  FindHover(static_cast<int32_t>(shown_.size()), perPage_);
  if (hover_ >= 0 && mouse_ && mouse_->leftClicked) {
    // hover_ is a row of the page: with 10 entries a page, row 3 of page 2 is entry 23.
    const STerm& t = shown_[static_cast<size_t>(perPage_ * page_ + hover_)];
    // A click on an unknown entry changes nothing, and the earlier selection stays.
    if (Known(t.number)) {
      selected_ = t.number;
      CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr;
      if (file && !Read(t.number)) file->SetTermFlag2(t.number, 1);
      // The text stays loaded when the selection is cleared, so choosing the same term again does
      // not read the file twice.
      if (selected_ != loaded_) {
        loaded_ = selected_;
        char name[256];
        std::snprintf(name, sizeof name, "zuq\\term\\%s.xtx", t.file.c_str());
        description_ = std::make_unique<CNameList>(0);
        description_->LoadFile(name, 0, 1);  // a missing file: an empty description
        ++descriptionLoads_;
      }
    }
  }
  // Tabs come after the click, which still refers to the old list; a change of tab then clears the
  // selection.
  const int32_t tab = StepTabs(static_cast<int32_t>(tabCategories_.size()));
  if (tab >= 0) {
    selected_ = -1;
    tab_ = tab;
    Rebuild();
    ResetPageButtons();
    SelectTab(tab);
  }
  return -1;
}

int CCommonPrintTerm::Print() {
  const int64_t first = int64_t{perPage_} * page_;
  std::vector<int64_t> shown = {tab_, page_, hover_, selected_, descriptionLoads_};
  // Each entry's look: unknown, known and read, or known with its new mark's frame.
  for (int32_t i = 0; i < perPage_ && first + i < static_cast<int64_t>(shown_.size()); ++i) {
    const int32_t term = shown_[static_cast<size_t>(first + i)].number;
    // Only known, unread terms carry the mark's frame, so its animation causes redraws just while
    // such a term is on the page. Once read, the entry falls to -1 and the mark is wiped.
    const SAnimeFrame mark = newMark_ && Known(term) && !Read(term) ? newMark_->Frame() : SAnimeFrame{-1, -1, -1};
    shown.insert(shown.end(), {Known(term), mark.current, mark.next, mark.percent});
  }
  DrawWholeIfChanged(shown);
  PrintBackground();
  PrintButtons();
  if (!FullRedrawPending()) return -1;
  for (int32_t i = 0; i < perPage_ && first + i < static_cast<int64_t>(shown_.size()); ++i) {
    const STerm& t = shown_[static_cast<size_t>(first + i)];
    // Unknown entries get the substitute text and neither tints nor mark, even under the pointer.
    if (!Known(t.number)) {
      PrintListText(printer_, ListBoxX(i), ListBoxY(i), UnknownEntryText());
      continue;
    }
    // The box's tints go under the name: over it, the selected and hovered
    // tints together would leave the name a quarter of its contrast.
    if (t.number == selected_) Tint(i, kSelectedColour);
    if (!Read(t.number) && newMark_) newMark_->Print(ListBoxX(i) + newMarkDeltaX_, ListBoxY(i) + newMarkDeltaY_);
    if (i == hover_) Tint(i, kHoverColour);
    PrintListText(printer_, ListBoxX(i), ListBoxY(i), t.name.c_str());
  }
  // Tests selected_ too, because description_ outlives a cleared selection.
  if (selected_ >= 0 && description_) {
    for (int32_t t = 0; t < description_->Count(); ++t) {
      PrintListText(printer_, kDescriptionX, static_cast<int32_t>(kDescriptionY + int64_t{kDescriptionStep} * t),
                    description_->GetName(t));
    }
  }
  return -1;
}

}  // namespace tsumugi
