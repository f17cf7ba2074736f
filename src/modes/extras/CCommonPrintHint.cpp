/*
 * Shows one group of hints as pages of pictures, each hint with its own picture once its flag
 * variable is nonzero and with the placeholder until then. The constructor reads the layout of all
 * groups in advance. Init takes the group from the game, works out the page count and loads page
 * 0; after that Calcu changes the page and reloads the cells, and Print draws them. Loading and
 * drawing find a cell's hint through the same index calculation, so they must agree on group and
 * page.
 */
#include "modes/extras/CCommonPrintHint.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

// Grids and groups are held to sizes whose products stay small.
constexpr int32_t kMaxGridSide = 64;
constexpr int32_t kMaxGroups = 1024;
constexpr int32_t kMaxHints = 4096;

// Positions and indices are worked out in 64 bits and held to the 32 bit range here, so extreme
// setup values cannot wrap around.
int32_t Held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

CCommonPrintHint::CCommonPrintHint(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "PrintHint", 512);
  if (game_) printer_ = game_->GetMessagePrinter();
  ReadBackScriptSetup();
  filenameBG_ = SetupTextOr(this, "fileNameBG", nullptr);
  const int32_t groupCount = std::clamp(SetupIntOr(this, "hintAllNumber", 1), 0, kMaxGroups);
  // Both sides are at least 1 because the grid is used as a divisor below and in the page count.
  columns_ = std::clamp(SetupIntOr(this, "picNumX", 2), 1, kMaxGridSide);
  rows_ = std::clamp(SetupIntOr(this, "picNumY", 1), 1, kMaxGridSide);
  const int32_t printX = SetupIntOr(this, "picPrintX", 100);
  const int32_t printY = SetupIntOr(this, "picPrintY", 100);
  const int32_t nextX = SetupIntOr(this, "picNextX", 300);
  const int32_t nextY = SetupIntOr(this, "picNextY", 300);
  placeholder_ = SetupTextOr(this, "nopicFilename", nullptr);
  groups_.resize(static_cast<size_t>(groupCount));
  char key[64];
  for (int32_t g = 0; g < groupCount; ++g) {
    std::snprintf(key, sizeof key, "hint%dNumber", g + 1);
    const int32_t count = std::clamp(SetupIntOr(this, key, 1), 0, kMaxHints);
    std::vector<SHint>& hints = groups_[static_cast<size_t>(g)];
    hints.resize(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
      SHint& h = hints[static_cast<size_t>(k)];
      // The hint's place on its own page. With 2 columns and 1 row, hint index 3 has place 1, so
      // its default x is 100 + 300 * 1 = 400 and its default y stays 100.
      const int32_t e = k % CellsPerPage();
      std::snprintf(key, sizeof key, "hint%dfilename%d", g + 1, k + 1);
      h.file = SetupTextOr(this, key, nullptr);
      std::snprintf(key, sizeof key, "hint%d_%dPrintX", g + 1, k + 1);
      h.x = SetupIntOr(this, key, Held(printX + int64_t{nextX} * (e % columns_)));
      std::snprintf(key, sizeof key, "hint%d_%dPrintY", g + 1, k + 1);
      h.y = SetupIntOr(this, key, Held(printY + int64_t{e / columns_} * nextY));
      std::snprintf(key, sizeof key, "hint%d_%dSizeX", g + 1, k + 1);
      // A width or height left at 0 makes Print draw the whole picture.
      h.w = SetupIntOr(this, key, 0);
      std::snprintf(key, sizeof key, "hint%d_%dSizeY", g + 1, k + 1);
      h.h = SetupIntOr(this, key, 0);
      std::snprintf(key, sizeof key, "hint%dflag%d", g + 1, k + 1);
      h.flagVar = ScreenVarNumber(game_, SetupTextOr(this, key, nullptr));
    }
  }
  // cells_ owns one picture for each place on a page, while shown_ says which of them a place
  // displays; LoadPage may point several places at one picture.
  cells_.resize(static_cast<size_t>(CellsPerPage()));
  shown_.resize(cells_.size());
  for (size_t e = 0; e < cells_.size(); ++e) {
    cells_[e] = std::make_unique<CPicture>();
    shown_[e] = cells_[e].get();
  }
  CreateBackButton();
  CreateUpDownButton();
  CreateUpDownBack();
  ReadScreenBaseSetup(this);
  // Drawn whole when the page turns, else by its buttons, which put back what
  // lies under them.
  drawsByDirtyRects_ = 1;
}

CCommonPrintHint::~CCommonPrintHint() { CCommonPrintHint::End(); }

void CCommonPrintHint::End() {
  // Cleared first, as its pointers lead into the pictures that cells_ frees next.
  shown_.clear();
  cells_.clear();
  groups_.clear();
}

int32_t CCommonPrintHint::HintCount(int32_t group) const {
  return group >= 0 && group < static_cast<int32_t>(groups_.size())
             ? static_cast<int32_t>(groups_[static_cast<size_t>(group)].size())
             : 0;
}

// Null for an unknown group or an index past its end, which is how the unfilled places of a last
// page are recognised. The pointer is into groups_ and ends with it.
const CCommonPrintHint::SHint* CCommonPrintHint::Hint(int32_t group, int32_t k) const {
  if (k < 0 || k >= HintCount(group)) return nullptr;
  return &groups_[static_cast<size_t>(group)][static_cast<size_t>(k)];
}

const std::vector<CCommonPrintHint::SHint>* CCommonPrintHint::CurrentHints() const {
  return group_ >= 0 && group_ < static_cast<int32_t>(groups_.size()) ? &groups_[static_cast<size_t>(group_)]
                                                                       : nullptr;
}

CPicture* CCommonPrintHint::Cell(int32_t e) const {
  return e >= 0 && e < static_cast<int32_t>(shown_.size()) ? shown_[static_cast<size_t>(e)] : nullptr;
}

int32_t CCommonPrintHint::HintAt(int32_t row, int32_t column) const {
  // The inverse of the placing in the constructor: with 2 columns and 1 row, column 1 of page 3 is
  // 1 + 2 * (0 + 3) = hint index 7.
  return Held(column + int64_t{columns_} * (row + int64_t{rows_} * page_));
}

void CCommonPrintHint::LoadPage() {
  // A picture is read once a page: cells that name one already read on this
  // page (the placeholder of every locked hint, most of all) show that cell's
  // picture, so a large grid of locked hints costs one picture, not one a cell.
  std::unordered_map<std::string, CPicture*> read;
  for (int32_t r = 0; r < rows_; ++r) {
    for (int32_t c = 0; c < columns_; ++c) {
      const int32_t e = r * columns_ + c;
      CPicture* own = e < static_cast<int32_t>(cells_.size()) ? cells_[static_cast<size_t>(e)].get() : nullptr;
      const SHint* hint = Hint(group_, HintAt(r, c));
      if (!own) continue;
      // The last page may have pointed this place at another cell's picture, so it starts again
      // from its own.
      shown_[static_cast<size_t>(e)] = own;
      if (!hint) continue;
      const char* name = ReadScreenVar(game_, hint->flagVar) != 0 ? hint->file : placeholder_;
      if (!name || !name[0]) {
        own->Release();  // no picture of that name: the cell shows nothing
        continue;
      }
      // The first cell to use a name enters its own picture in the map and loads it; a later one
      // finds that entry and shares the picture.
      auto [at, first] = read.try_emplace(name, own);
      if (first) {
        LoadNamedPicture(own, "sys\\", name);
      } else {
        // Frees what this cell held from an earlier page. No other place on this page shows it,
        // since only pictures entered in the map are shared.
        own->Release();
        shown_[static_cast<size_t>(e)] = at->second;
      }
    }
  }
}

int CCommonPrintHint::Init() {
  if (!backScriptFlag_) LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
  group_ = game_ ? game_->HintGroup() : 0;
  ReloadUpDownButtonPicture();
  const int32_t count = HintCount(group_);
  // Rounds up, so 7 hints at 2 a page make 4 pages. An empty group still has one page, which keeps
  // the range for page_ in Calcu valid.
  pageCount_ = std::max<int32_t>(1, static_cast<int32_t>((int64_t{count} + CellsPerPage() - 1) / CellsPerPage()));
  page_ = 0;
  if (upDownBack_) {
    upDownBack_->SetPageCount(pageCount_);
    upDownBack_->SetPage(0);
    upDownBack_->Init();
  }
  SetBackButtonOffset();
  ReloadButtonSheet(backButton_);
  LoadPage();
  if (game_) game_->ModeHook();
  return 0;
}

int CCommonPrintHint::Calcu() {
  if (!upDownBack_) return -1;
  // Item 0 is the back button and item n stands for page n - 1; a negative item means nothing was
  // chosen.
  const int item = DecodeButtonResult(upDownBack_->Calcu(input_));
  if (item == 0) return ExitToMode(kSelectMode);
  if (item > 0) {
    page_ = std::clamp(item - 1, 0, pageCount_ - 1);
    LoadPage();
    // The page is set before Init, in the same order as when the screen opens.
    upDownBack_->SetPage(page_);
    upDownBack_->Init();
  }
  return -1;
}

int CCommonPrintHint::Print() {
  DrawWholeIfChanged({group_, page_});
  PrintBackground();
  // Read after DrawWholeIfChanged, which is given the group and page so that a page turn leads to
  // a whole redraw. Otherwise the label and cells are skipped and just the background call and the
  // buttons run.
  const bool whole = FullRedrawPending() != 0;
  if (whole) PrintScreenLabel(printer_, FixedText(EFixedText::kHintPageLabel).c_str());
  for (int32_t r = 0; whole && r < rows_; ++r) {
    for (int32_t c = 0; c < columns_; ++c) {
      const SHint* hint = Hint(group_, HintAt(r, c));
      CPicture* cell = Cell(r * columns_ + c);
      if (!hint || !cell) continue;
      if (hint->w <= 0 || hint->h <= 0) {
        cell->PutAll(hint->x, hint->y, 1);
      } else {
        cell->Put(hint->x, hint->y, 0, 0, hint->w, hint->h, 1);
      }
    }
  }
  if (pager_) pager_->Print();
  if (backButton_) backButton_->Print();
  return -1;
}

int CCommonPrintHint::PrintAll() { return Print(); }

}  // namespace tsumugi
