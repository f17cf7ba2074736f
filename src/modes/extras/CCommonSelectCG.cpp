/*
 * Groups the cells of the CG list into items and shows the current character's items page by page.
 * The constructor builds the firstCells_ tables, which the item lookups, counts and loops read.
 * Init takes the character and the current CG from the list, fills seen_ and then seenVariants_,
 * and has the page built. BuildCells turns those tables into a state and a thumbnail per page
 * cell, and PrintCellContent draws them. StartChosen writes the picked picture back as the list's
 * current CG, the value from which Init derives its page.
 */
#include "modes/extras/CCommonSelectCG.h"

#include <algorithm>

#include "core/CGameCallBack.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "graphics/CPicture.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

constexpr int32_t kCountDigits = 2;
constexpr int32_t kSlashCell = 11;

}  // namespace

CCommonSelectCG::CCommonSelectCG(CGameCallBack* game) : CCommonGalleryGrid(game) {
  modeNumber_ = kModeNumber;
  futaTwoIsOpaque_ = 1;
  LoadSetupListIfShipped(this, "SelectCG", 256);
  if (game_) cgList_ = game_->GetCGList();
  ReadBackScriptSetup();
  GetSetupInt(&pianoSoundFlag_, "cgPianoSoundFlag");
  ReadGridSetup("cg_bg", "cgbg_title");
  // BuildCells and PrintCellContent index this by page cell without a range check, so its size has
  // to match CellsPerPage.
  animeFlags_.assign(static_cast<size_t>(CellsPerPage()), 0);

  // Every character's items, whether or not the grid is ever shown.
  const int32_t charas = cgList_ ? std::max(cgList_->ListCount(), 1) : 1;
  firstCells_.resize(static_cast<size_t>(charas));
  for (int32_t c = 0; c < charas; ++c) {
    std::vector<int32_t>& first = firstCells_[static_cast<size_t>(c)];
    const int32_t cells = cgList_ ? cgList_->CellCount(c) : 1;
    for (int32_t i = 0; cgList_ && i < cells; ++i) {
      const char* text = cgList_->GetName(c, i, 0);
      // Cells with the texts a, @b, c give the starts 0 and 2. A cell without text starts an item
      // too.
      if (!text || text[0] != '@') first.push_back(i);
    }
    // The closing cell count lets the end of item i be read as the start of item i + 1, even for
    // the last item: 0, 2, 3 means two items of 2 and 1 cells. Without a CG list the table is just
    // 1, which is zero items.
    first.push_back(cells);
  }

  const char* animeName = SetupTextOr(this, "fileNameAnime", "ta_futa1");
  GetSetupInt(&animePrintFlag_, "animePrintFlag");
  if (animePrintFlag_ && game_) animeMark_ = game_->GetSystemPicture(animeName, 0);
  GetSetupInt(&differencePrintFlag_, "differencePrintFlag");
  if (differencePrintFlag_) {
    GetSetupInt(&differencePrintByGetFlag_, "differencePrintByGetFlag");
    GetSetupInt(&differencePrintX_, "differencePrintX");
    GetSetupInt(&differencePrintY_, "differencePrintY");
    countPrinter_ = ReadDigitPrinter(this, game_,
                                     {"fileNameDifferenceFont", "ta_sl_font3", "differenceFontSizeX",
                                      "differenceFontSizeY", "differenceFontNextX", 21, 27, CNumberPrint::kStepIsWidth},
                                     kCountDigits);
  }
  CreateGridButtons();
}

CCommonSelectCG::~CCommonSelectCG() { CCommonSelectCG::End(); }

// The item tables stay, so ItemOf still answers afterwards. The destructor runs this again after
// an earlier End, which an already empty printer allows.
void CCommonSelectCG::End() {
  countPrinter_.reset();
  CCommonGalleryGrid::End();
}

int32_t CCommonSelectCG::ItemCountOf(int32_t chara) const {
  if (chara < 0 || chara >= CharaCount()) return 0;
  return static_cast<int32_t>(firstCells_[static_cast<size_t>(chara)].size()) - 1;
}

int32_t CCommonSelectCG::FirstCell(int32_t chara, int32_t item) const {
  // An item equal to the item count is accepted and yields the cell count; the loops over an
  // item's cells need this to find the end of the last one.
  if (item < 0 || item > ItemCountOf(chara)) return 0;
  return firstCells_[static_cast<size_t>(chara)][static_cast<size_t>(item)];
}

int32_t CCommonSelectCG::ItemOf(int32_t chara, int32_t cell) const {
  const int32_t items = ItemCountOf(chara);
  if (items <= 0) return 0;
  const std::vector<int32_t>& first = firstCells_[static_cast<size_t>(chara)];
  // The first cells ascend: the item is the last one starting at or before the cell.
  const auto after = std::upper_bound(first.begin(), first.end(), cell);
  // With the table 0, 2, 3, cell 1 finds the 2 and belongs to item 0, and cell 2 finds the 3 and
  // belongs to item 1. Cell 3 finds nothing larger and falls back to 0, as does a cell before the
  // first start.
  if (after == first.begin() || after == first.end()) return 0;
  return static_cast<int32_t>(after - first.begin()) - 1;
}

int32_t CCommonSelectCG::CellsOf(int32_t item) const {
  return FirstCell(chara_, item + 1) - FirstCell(chara_, item);
}

int32_t CCommonSelectCG::SeenVariants(int32_t item) const {
  return item >= 0 && item < static_cast<int32_t>(seenVariants_.size()) ? seenVariants_[static_cast<size_t>(item)] : 0;
}

bool CCommonSelectCG::CellSeen(int32_t cell) const {
  return cell >= 0 && cell < static_cast<int32_t>(seen_.size()) && seen_[static_cast<size_t>(cell)] != 0;
}

int32_t CCommonSelectCG::FirstSeenCell(int32_t item) const {
  const int32_t first = FirstCell(chara_, item);
  for (int32_t cell = first; cell < FirstCell(chara_, item + 1); ++cell) {
    if (CellSeen(cell)) return cell;
  }
  return first;
}

int CCommonSelectCG::Init() {
  if (!game_) return 0;
  chara_ = cgList_ ? cgList_->CurrentChara() : 0;
  currentCG_ = cgList_ ? cgList_->CurrentCG() : 0;
  game_->StopAllSound();
  game_->RestoreFrameTime();
  // chara_ has to be set by now, because ItemCount looks in that character's table.
  const int32_t items = ItemCount();
  const int32_t page = ItemOf(chara_, currentCG_) / CellsPerPage();
  // With 12 cells a page, 13 items give 12 / 12 + 1 = 2 pages, and no items give -1 / 12 + 1 = 1,
  // as the division drops the fraction.
  EnterGrid(page, (items - 1) / CellsPerPage() + 1);

  const int32_t cells = cgList_ && chara_ >= 0 && chara_ < cgList_->ListCount() ? cgList_->CellCount(chara_) : 0;
  seen_.assign(static_cast<size_t>(std::max(cells, 0)), 0);
  CCommonSystemFile* systemFile = game_->SystemFileObject();
  int64_t seenCount = 0;
  for (int32_t i = 0; i < cells; ++i) {
    seen_[static_cast<size_t>(i)] = systemFile && systemFile->CheckCGFlag(chara_, i) ? 1 : 0;
    seenCount += seen_[static_cast<size_t>(i)];
  }
  // The total is raised to 1 for a character without cells, so the percentage is not taken of 0.
  charaPercent_ = CompletionPercent(seenCount, std::max(cells, 1));
  seenVariants_.assign(static_cast<size_t>(std::max(items, 0)), 0);
  // CellSeen reads seen_, so this count has to follow the loop that fills it. Both come before the
  // page is built, since BuildCells takes its states from them.
  for (int32_t item = 0; item < items; ++item) {
    for (int32_t cell = FirstCell(chara_, item); cell < FirstCell(chara_, item + 1); ++cell) {
      seenVariants_[static_cast<size_t>(item)] += CellSeen(cell) ? 1 : 0;
    }
  }

  BuildPage();
  ReloadUpDownButtonPicture();
  ReloadButtonSheet(backButton_);
  if (upDownBack_) upDownBack_->Init();
  SetBackButtonOffset();
  return 0;
}

void CCommonSelectCG::BuildCells() {
  const int32_t items = ItemCount();
  for (int32_t cell = 0; cell < CellsPerPage(); ++cell) {
    int32_t& state = states_[static_cast<size_t>(cell)];
    int32_t& anime = animeFlags_[static_cast<size_t>(cell)];
    // Every cell is reset first, so a short last page keeps nothing from the page shown before.
    state = kNoItem;
    anime = 0;
    const int32_t item = ItemOfCell(cell);
    if (item >= items) continue;
    state = kCoverOnly;
    int32_t thumbnail = -1;
    // An item with nothing seen gets its first picture only when picMustPrintPercent_ is not 0;
    // otherwise thumbnail stays -1 and nothing is loaded.
    if (SeenVariants(item) == 0 && picMustPrintPercent_ != 0) {
      state = kDimmed;
      thumbnail = FirstCell(chara_, item);
    } else if (SeenVariants(item) > 0) {
      state = kSeen;
      thumbnail = FirstSeenCell(item);
    }
    if (thumbnail >= 0 && cgList_) {
      LoadNamedPicture(CellPicture(cell), "sys\\sm\\sm", cgList_->GetName(chara_, thumbnail, 1));
    }
    // The flag goes by the item's first cell, whichever cell gave the thumbnail: with cells 4 to 6
    // and only 5 seen, the picture is that of 5 and the flag that of 4.
    anime = cgList_ && cgList_->IsAnime(chara_, FirstCell(chara_, item)) ? 1 : 0;
  }
}

void CCommonSelectCG::PrintCellContent(int32_t cell, int32_t x, int32_t y) {
  const int32_t state = CellState(cell);
  if (state == kDimmed && picMustPrintPercent_ != 0) PrintThumbnail(cell, x, y, true);
  if (state == kSeen) PrintThumbnail(cell, x, y, false);
  if (animePrintFlag_ && animeMark_ && (state == kDimmed || state == kSeen) && animeFlags_[static_cast<size_t>(cell)]) {
    animeMark_->PutAll(x + picPrintX_, y + picPrintY_, 1);
  }
  if (!(differencePrintFlag_ & 1) || !countPrinter_) return;
  const int32_t item = ItemOfCell(cell);
  const int32_t total = CellsOf(item);
  const int32_t seen = SeenVariants(item);
  // Bit 0 of differencePrintFlag_ turns the counts on, and bit 1 extends them to items of a single
  // picture. An item with nothing seen shows them only if differencePrintByGetFlag_ is set.
  if (!((differencePrintFlag_ & 2) || total >= 2) || !(differencePrintByGetFlag_ || seen != 0)) return;
  const int64_t d = countPrinter_->stepX;
  // The offsets are setup values, so the sums are formed in 64 bits and clamped; in 32 bits a
  // large one could overflow.
  const int64_t x0 = int64_t{x} + differencePrintX_;
  const int32_t y0 = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + differencePrintY_, INT32_MIN, INT32_MAX));
  auto at = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  countPrinter_->Print(at(x0), y0, seen);
  if (CPicture* strip = countPrinter_->picture) {
    strip->Put(at(x0 + 2 * d), y0, kSlashCell * countPrinter_->digitWidth, 0, countPrinter_->digitWidth,
               countPrinter_->digitHeight, 1);
  }
  // With x0 at 100 and a step of 21, the seen count is printed at 100, the slash at 142 and a
  // total of 10 or more at 163. A smaller total is printed at 142, one step earlier.
  countPrinter_->Print(at(total < 10 ? x0 + 2 * d : x0 + 3 * d), y0, total);
}

int CCommonSelectCG::StartChosen() {
  // chosen_ is a cell of the current page, not an item, so it is converted before the lookup.
  const int32_t cg = FirstSeenCell(ItemOfCell(chosen_));
  game_->RestoreFrameTime();
  if (cgList_) cgList_->SetCurrentCG(cg);
  return ExitToMode(kViewerMode);
}

}  // namespace tsumugi
