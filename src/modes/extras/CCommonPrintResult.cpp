/*
 * Draws the obtained results as plates cut from one picture per page, announces new ones in
 * dialogs and describes the plate under the pointer. The constructor reads the setup and the
 * description list once; Init copies the result table into states_ and opens the first dialog.
 * While dialog_ is 0 or more, Calcu serves just the OK button, and NextDialog moves results from
 * state 1 to 2 in states_ and the table alike. Afterwards Calcu turns pages, finds hover_ and runs
 * the voice and scroll counters, and Print places the scrolling line from scroll_ through
 * ScrollOffsets and VisiblePart.
 */
#include "modes/extras/CCommonPrintResult.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/Cp932.h"
#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "data/CResultData.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CPagePrint.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

constexpr int32_t kTokensPerResult = 8;
constexpr int32_t kListSlots = 1000;
constexpr int32_t kMaxResults = 1023;  // the table holds numbers 1 .. 1023
// Page pictures are shared pictures 4 .. 199.
constexpr int32_t kMaxPages = 196;
// Bounds the grid so that kMaxPages * PlatesPerPage() stays within 32 bits: 196 x 64 x 64 is
// 802816.
constexpr int32_t kMaxGridSide = 64;

// Positions are computed in 64 bits from setup values without a range and saturate here instead of
// wrapping on the way back to 32 bits.
int32_t Held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool IsEmptyLine(const char* token) { return token && std::strcmp(token, "@") == 0; }

}  // namespace

// Finds voice and text by token position: for i = 2 the block starts at token 24, the voice is
// token 25 and the first line token 26. Tokens past the list's end become "!" or "@", so a short
// or missing list still gives the asked number of lines.
CCommonPrintResult::SDescription CCommonPrintResult::ReadDescription(const CNameList& list, int32_t i,
                                                                     int32_t lines) {
  SDescription d;
  const int64_t block = kTokensPerResult * (int64_t{i} + 1);
  auto token = [&](int64_t n) -> const char* {
    return n >= 0 && n < list.Count() ? list.GetName(static_cast<int>(n)) : nullptr;
  };
  const char* voice = token(block + 1);
  d.voice = voice ? voice : "!";
  for (int32_t l = 0; l < lines; ++l) {
    const char* text = token(block + 2 + l);
    d.lines.emplace_back(text ? text : "@");
    // Empty lines stay in d.lines, where they hold their row, but are left out of the joined text
    // so that it scrolls without gaps.
    if (text && !IsEmptyLine(text)) d.joined += text;
  }
  // Two bytes count as one character, so 80 bytes give 40 and single-byte text counts half. Calcu
  // derives the scroll's end from it.
  d.length = static_cast<int32_t>(d.joined.size() / 2);
  return d;
}

// Skips the first characters, then takes up to count more. Both walks stop at the end of the text:
// a start beyond it gives an empty string, a large count gives the rest. Of three double-byte
// characters, first 1 and count 1 return bytes 2 and 3.
std::string CCommonPrintResult::VisiblePart(const std::string& joined, int32_t first, int32_t count) {
  // Characters are walked whole, so a cut never splits a double-byte character.
  auto next = [&](size_t at) {
    // A lead byte at the very end of the text counts as one byte, which keeps the index inside the
    // string.
    return at + (IsCp932LeadByte(static_cast<uint8_t>(joined[at])) && at + 1 < joined.size() ? 2 : 1);
  };
  size_t start = 0;
  for (int32_t k = 0; k < first && start < joined.size(); ++k) start = next(start);
  size_t end = start;
  for (int32_t k = 0; k < count && end < joined.size(); ++k) end = next(end);
  return joined.substr(start, end - start);
}

CCommonPrintResult::CCommonPrintResult(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "printResult", 256);
  if (game_) {
    printer_ = game_->GetMessagePrinter();
    table_ = game_->GetResultData();
  }
  ReadBackScriptSetup();
  nextMode_ = SetupModeOr(this, "nextMode", 15);
  GetSetupInt(&descPrintType_, "descprintType");
  GetSetupInt(&messageX_, "messagePrintX");
  GetSetupInt(&messageY_, "messagePrintY");
  // At least 1, because ScrollOffsets divides by it.
  fontSize_ = std::clamp(SetupIntOr(this, "messageFontSize", 22), 1, 72);
  GetSetupInt(&colour_[0], "messageColorR");
  GetSetupInt(&colour_[1], "messageColorG");
  GetSetupInt(&colour_[2], "messageColorB");
  GetSetupInt(&spacing_, "messageSukima");
  messageLength_ = std::clamp(SetupIntOr(this, "messageLength", 33), 0, kLineCharacters);
  messageNextY_ = SetupIntOr(this, "messageNextY", fontSize_ * 3 / 2);
  blockMax_ = std::clamp(SetupIntOr(this, "messageBlockMax", 4), 0, kListSlots);
  GetSetupInt(&printX_, "resultsPrintX");
  GetSetupInt(&printY_, "resultsPrintY");
  GetSetupInt(&sizeX_, "resultsSizeX");
  GetSetupInt(&sizeY_, "resultsSizeY");
  nextX_ = SetupIntOr(this, "resultsNextX", sizeX_);
  nextY_ = SetupIntOr(this, "resultsNextY", sizeY_);
  numberX_ = std::clamp(SetupIntOr(this, "resultsNumberX", 5), 1, kMaxGridSide);
  numberY_ = std::clamp(SetupIntOr(this, "resultsNumberY", 2), 1, kMaxGridSide);
  // The tighter of two limits holds: the numbers of the table and the pages that have a shared
  // picture. A 5 x 2 grid allows min(1023, 1960) = 1023 results, a 1 x 1 grid 196.
  count_ = std::clamp(SetupIntOr(this, "resultsMax", 20), 0, std::min(kMaxResults, kMaxPages * PlatesPerPage()));
  // Rounds up: 21 results at 10 plates a page need 3 pages. No results still make one page.
  pageCount_ = std::max(1, (count_ + PlatesPerPage() - 1) / PlatesPerPage());
  plateTag_ = SetupTextOr(this, "filenameResultsTag", "ta_sys_common_resultPlate");
  GetSetupInt(&dialogFlag_, "dialogFlag");
  dialogTag_ = SetupTextOr(this, "filenameDialogTag", "ta_sys_common_result_getdialog");
  GetSetupInt(&dialogX_, "dialogPrintX");
  GetSetupInt(&dialogY_, "dialogPrintY");
  GetSetupInt(&dialogW_, "dialogSizeX");
  GetSetupInt(&dialogH_, "dialogSizeY");
  GetSetupInt(&voiceFlag_, "voiceFlag");
  GetSetupInt(&voiceStartWait_, "voiceStartWait");
  GetSetupInt(&scrollStartWait_, "scrollStartWait");
  // At least 1, because Calcu divides by it.
  scrollSpeed_ = std::max(SetupIntOr(this, "scrollSpeed", 3), 1);
  ReadMustAllPrintFlag();
  // Drawn whole when the page, the plate under the pointer or its scrolling
  // description changes, or while a dialog shows; else by the back and page
  // buttons, which put back what lies under them.
  drawsByDirtyRects_ = 1;
  KeepBackScriptFrame();

  // The list lives only as long as this constructor; ReadDescription copies its tokens into
  // strings.
  CNameList list(kListSlots);
  list.LoadFile(SetupTextOr(this, "resultDescName", "zuq\\resultDesc.xtx"), 0, 1);  // missing: no descriptions
  descriptions_.reserve(static_cast<size_t>(count_));
  for (int32_t i = 0; i < count_; ++i) descriptions_.push_back(ReadDescription(list, i, blockMax_));
  states_.assign(static_cast<size_t>(count_), 0);

  dialogPicture_ = std::make_unique<CPicture>();
  ok_ = std::make_unique<CCommonButton>(setupList_, "ok", nullptr);
  ok_->picture = GetCommonPicture(kOkPicture);
  // The OK button's setup position counts from the dialog's corner. The sum is kept outside the
  // button because Init sets it again after reloading the button's sheet.
  okX_ = Held(int64_t{ok_->printX} + dialogX_);
  okY_ = Held(int64_t{ok_->printY} + dialogY_);
  pagePrint_ = std::make_unique<CPagePrint>();
  pagePrint_->Load(setupList_, Backdrop());

  ReadFadeSetup();
  ReadBGMSetup();
  CreateBackButton();
  if (pageCount_ > 1) {
    CreateUpDownButton();
    CreateUpDownBack();
  }
}

CCommonPrintResult::~CCommonPrintResult() { CCommonPrintResult::End(); }

// The destructor runs this too, so it must bear a second call. count_ keeps its value while
// states_ is emptied, so Init, which indexes states_ up to count_, must not follow.
void CCommonPrintResult::End() {
  descriptions_.clear();
  states_.clear();
  dialogPicture_.reset();
  ok_.reset();
  if (pagePrint_) pagePrint_->Release();
  pagePrint_.reset();
}

void CCommonPrintResult::ReturnResult() {
  if (game_) game_->StopAllSound();
}

// An index outside the list reads as 0, not obtained.
int32_t CCommonPrintResult::State(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(states_.size()) ? states_[static_cast<size_t>(i)] : 0;
}

// Null for -1, which is how "no plate hovered" becomes "no description" in Calcu and Print.
const CCommonPrintResult::SDescription* CCommonPrintResult::Description(int32_t i) const {
  return i >= 0 && i < static_cast<int32_t>(descriptions_.size()) ? &descriptions_[static_cast<size_t>(i)] : nullptr;
}

CPicture* CCommonPrintResult::PagePicture(int32_t page) const {
  return page >= 0 && page < std::min(pageCount_, kMaxPages) ? GetCommonPicture(kFirstPagePicture + page) : nullptr;
}

// Marks the open result in states_ as well as in the table, since the search below reads states_
// and would find the same result again. The lowest result still in state 1 comes next; without
// one, dialog_ stays -1 and the page becomes usable. With dialogFlag_ 0 nothing is announced and
// state 1 remains.
void CCommonPrintResult::NextDialog() {
  if (!dialogFlag_) return;
  if (dialog_ >= 0 && dialog_ < count_) {
    states_[static_cast<size_t>(dialog_)] = 2;
    if (table_) table_->Set(dialog_ + 1, 2);
  }
  dialog_ = -1;
  for (int32_t i = 0; i < count_; ++i) {
    if (states_[static_cast<size_t>(i)] != 1) continue;
    dialog_ = i;
    char name[300];
    // The picture number counts from 1 and has at least two digits: i = 4 gives 05, i = 11 gives
    // 12, i = 99 gives 100.
    std::snprintf(name, sizeof name, "sys\\%s%d%d", dialogTag_ ? dialogTag_ : "", (i + 1) / 10, (i + 1) % 10);
    dialogPicture_->LoadDWQ(name, 0);
    // The grid turns to the announced result's page: with 10 plates a page, i = 12 turns to page
    // 1.
    page_ = i / PlatesPerPage();
    if (upDownBack_) upDownBack_->SetPage(page_);
    break;
  }
}

int CCommonPrintResult::Init() {
  page_ = 0;
  hover_ = prevHover_ = -1;
  for (int32_t p = 0; p < pageCount_; ++p) {
    char name[300];
    std::snprintf(name, sizeof name, "%s%d", plateTag_ ? plateTag_ : "", p + 1);
    LoadNamedPicture(PagePicture(p), "sys\\", name);
  }
  if (upDownBack_) {
    upDownBack_->SetPageCount(pageCount_);
    upDownBack_->SetPage(0);
    ReloadUpDownButtonPicture();
    upDownBack_->Init();
  }
  ReloadButtonSheet(backButton_);
  SetBackButtonOffset();
  if (backButton_) backButton_->Init();
  if (dialogFlag_ && ok_) {
    ReloadButtonSheet(ok_.get());
    ok_->printX = okX_;
    ok_->printY = okY_;
    ok_->Init();
  }
  // NextDialog searches these states, so they are read first. dialog_ must be -1 before that call,
  // or a dialog left open on an earlier visit would be written to the table as announced.
  for (int32_t i = 0; i < count_; ++i) states_[static_cast<size_t>(i)] = table_ ? table_->Get(i + 1) : 0;
  voiceCountdown_ = voiceStartWait_;
  dialog_ = -1;
  NextDialog();
  scroll_ = scrollEnd_ = 0;
  if (game_) game_->ModeHook();
  return 0;
}

int CCommonPrintResult::Calcu() {
  // An open dialog holds back paging, hovering, voices and leaving until the last one is
  // confirmed.
  if (dialog_ >= 0) {
    if (ok_ && DecodeButtonResult(ok_->Calcu(input_)) == 0) {
      NextDialog();
      ok_->Init();
    }
    return -1;
  }
  const int item = upDownBack_ ? DecodeButtonResult(upDownBack_->Calcu(input_))
                               : (backButton_ ? DecodeButtonResult(backButton_->Calcu(input_)) : -1);
  if (item == 0) return ExitToMode(nextMode_);
  // Item 0 has left the mode above; item n stands for page n - 1.
  if (item > 0) page_ = std::clamp(item - 1, 0, pageCount_ - 1);

  hover_ = -1;
  CPicture* plates = PagePicture(page_);
  for (int32_t cell = 0; mouse_ && cell < PlatesPerPage() && hover_ < 0; ++cell) {
    const int32_t i = page_ * PlatesPerPage() + cell;
    if (i >= count_ || State(i) == 0) continue;
    const int32_t c = cell % numberX_, r = cell / numberX_;
    // On the screen the plates step by nextX_ and nextY_, but in the page picture they lie packed
    // by sizeX_ and sizeY_. With a step of 160 and a size of 150, pointer x 195 is column 1 at dx
    // = 195 - 25 - 160 = 10, which is x 160 in the picture.
    const int64_t dx = int64_t{mouse_->x} - printX_ - int64_t{nextX_} * c;
    const int64_t dy = int64_t{mouse_->y} - printY_ - int64_t{nextY_} * r;
    if (dx < 0 || dx >= sizeX_ || dy < 0 || dy >= sizeY_) continue;
    if (!plates || !plates->HitTest(Held(int64_t{sizeX_} * c + dx), Held(int64_t{sizeY_} * r + dy))) continue;
    hover_ = i;
  }
  // Moving to another plate, or off the plates, restarts both counters; they begin to run on the
  // next call.
  if (hover_ != prevHover_) {
    voiceCountdown_ = voiceStartWait_;
    scroll_ = 0;
    scrollEnd_ = 0;
    if (const SDescription* d = Description(hover_)) {
      // Text over 30 characters scrolls on after the start wait: 40 characters at size 22 and
      // speed 3 need 220 / 3 = 73 steps, so the end is 73 + 150 = 223.
      const int64_t over = d->length > 30 ? int64_t{d->length - 30} * fontSize_ / scrollSpeed_ : 0;
      scrollEnd_ = Held(over + scrollStartWait_);
    }
  } else if (const SDescription* d = Description(hover_)) {
    // Plays once, on the call that brings the countdown to 0. A start wait of 0 plays no voice, as
    // the countdown never runs.
    if (voiceCountdown_ > 0 && --voiceCountdown_ == 0 && voiceFlag_ && d->voice != "!" && game_) {
      game_->PlaySystemVoice(d->voice.c_str());
    }
    if (scroll_ < scrollEnd_) ++scroll_;
  }
  prevHover_ = hover_;
  return -1;
}

// Past two font sizes, whole characters are dropped and the shift stays from one to just under two
// font sizes, with shift + dropped * fontSize_ equal to the full distance. At counter 223 that
// distance is 219: 8 characters dropped and a shift of 43, and 8 x 22 + 43 = 219.
void CCommonPrintResult::ScrollOffsets(int32_t* shift, int32_t* dropped) const {
  int64_t a = 0, b = 0;
  if (scroll_ > scrollStartWait_) {
    a = (int64_t{scroll_} - scrollStartWait_) * scrollSpeed_;
    if (a > 2 * int64_t{fontSize_}) {
      b = (a - fontSize_) / fontSize_;
      a = fontSize_ + a % fontSize_;
    }
  }
  *shift = Held(a);
  *dropped = Held(b);
}

void CCommonPrintResult::PrintDescription(const SDescription& d) {
  if (!printer_) return;
  if (printer_->renderer) printer_->renderer->SetFontSize(fontSize_);
  if (descPrintType_ == 0) {
    for (int32_t l = 0; l < blockMax_ && l < static_cast<int32_t>(d.lines.size()); ++l) {
      const std::string& line = d.lines[static_cast<size_t>(l)];
      if (IsEmptyLine(line.c_str())) continue;
      printer_->PrintMessage(0, kPrintAll, messageX_, Held(messageY_ + int64_t{l} * messageNextY_), line.c_str(),
                             fontSize_, colour_[0], colour_[1], colour_[2], spacing_, -1, -1, -1, 0);
    }
    return;
  }
  int32_t a = 0, b = 0;
  ScrollOffsets(&a, &b);
  const std::string visible = VisiblePart(d.joined, b, messageLength_);
  // The window opens one font size left of the text's start, where characters slide out. The
  // defaults give 56 - 22 - 1 = 33 to 56 + 34 x 21 = 770.
  printer_->clipLeft = Held(int64_t{messageX_} - fontSize_ - spacing_);
  printer_->clipRight = Held(messageX_ + (int64_t{messageLength_} + 1) * (fontSize_ - spacing_));
  printer_->clipOn = 1;
  printer_->PrintMessage(0, kPrintAll, messageX_ - a, messageY_, visible.c_str(), fontSize_, colour_[0], colour_[1],
                         colour_[2], spacing_, -1, -1, -1, 0);
  // The printer is the game's, so the clipping must not stay on for its other users.
  printer_->clipOn = 0;
}

int CCommonPrintResult::Print() {
  int32_t shift = 0, dropped = 0;
  // Only the scrolling style reports its offsets; otherwise the running counter would force whole
  // redraws of text that stands still.
  if (descPrintType_ != 0 && Description(hover_)) ScrollOffsets(&shift, &dropped);
  DrawWholeIfChanged({page_, hover_, shift, dropped});
  if (dialog_ >= 0) RequestFullRedraw();
  PrintBackground();
  if (!FullRedrawPending()) {
    if (backButton_) backButton_->Print();
    if (pager_ && upDownBack_) pager_->Print();
    return -1;
  }
  CPicture* plates = PagePicture(page_);
  for (int32_t cell = 0; plates && cell < PlatesPerPage(); ++cell) {
    const int32_t i = page_ * PlatesPerPage() + cell;
    // With dialogs on, a plate appears only once its result is announced; with them off, state 1
    // is enough.
    if (i >= count_ || State(i) < (dialogFlag_ ? 2 : 1)) continue;
    const int32_t c = cell % numberX_, r = cell / numberX_;
    plates->Put(Held(printX_ + int64_t{nextX_} * c), Held(printY_ + int64_t{nextY_} * r),
                Held(int64_t{sizeX_} * c), Held(int64_t{sizeY_} * r), sizeX_, sizeY_, 1);
  }
  if (dialog_ < 0) {
    if (const SDescription* d = Description(hover_)) PrintDescription(*d);
  } else if (dialogFlag_) {
    dialogPicture_->Put(dialogX_, dialogY_, 0, 0, dialogW_, dialogH_, 1);
  }
  if (pagePrint_) pagePrint_->Print(page_ + 1, pageCount_);
  // Shows the buttons that Calcu serves in the same state: OK under a dialog, back and page
  // buttons otherwise.
  if (dialog_ < 0) {
    if (backButton_) backButton_->Print();
    if (pager_ && upDownBack_) pager_->Print();
  } else if (ok_) {
    ok_->Print();
  }
  return -1;
}

}  // namespace tsumugi
