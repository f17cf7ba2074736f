/*
 * Steps and draws the controls of a paged list screen: tabs, page buttons and back button. The
 * derived screen keeps page_ and pageCount_, which ResetPageButtons copies into the buttons and
 * StepPageButtons changes when a page is turned. StepTabs only reports the decided tab; the screen
 * itself has to call SelectTab to show it. Tab sheets live in pictures shared with other code, so
 * ReloadPictures fills them again from the members' current buttons.
 */
#include "modes/extras/CCommonExtrasList.h"

#include <algorithm>
#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

CCommonExtrasList::CCommonExtrasList(CGameCallBack* game) : CCommonGeneral(game) {
  if (game_) printer_ = game_->GetMessagePrinter();
}

CCommonExtrasList::~CCommonExtrasList() { CCommonExtrasList::End(); }

void CCommonExtrasList::End() {
  // The pointer is cleared after the delete, so the destructor can run this again after an earlier
  // End.
  if (tabs_) {
    tabs_->Release();
    delete tabs_;
    tabs_ = nullptr;
  }
}

int CCommonExtrasList::PrintAll() { return Print(); }

void CCommonExtrasList::CreateTabs(const char* prefix, int32_t count) {
  if (count <= 1) return;
  // Shared pictures run to 199.
  count = std::min(count, 200 - kFirstTabPicture);
  tabs_ = new CCommonRadioButtonGroup(setupList_, prefix, Backdrop(), count);
  for (int32_t i = 0; i < tabs_->Count(); ++i) tabs_->SetPicture(GetCommonPicture(kFirstTabPicture + i), i, -1);
}

void CCommonExtrasList::ReloadPictures() {
  for (int32_t i = 0; tabs_ && i < tabs_->Count(); ++i) {
    CCommonRadioButton* member = tabs_->Member(i);
    CCommonButton* button = member ? member->CurrentButton() : nullptr;
    if (button) LoadNamedPicture(GetCommonPicture(kFirstTabPicture + i), "sys\\", button->pictureName);
  }
  ReloadUpDownButtonPicture();
  ReloadButtonSheet(backButton_);
}

void CCommonExtrasList::SelectTab(int32_t j) {
  if (!tabs_) {
    ReloadPictures();
    return;
  }
  // The selection comes before the reload because ReloadPictures takes each sheet name from the
  // member's current button.
  tabs_->SetSelect(j);
  ReloadPictures();
  tabs_->SetSelect(j);
}

int32_t CCommonExtrasList::PagesOf(int32_t entries, int32_t perPage) {
  if (perPage < 1) return 0;
  // Rounds up, in 64 bits so that the sum cannot overflow: 21 entries at 10 a page give 30 / 10 =
  // 3 pages, 20 give 2 and none give 0.
  return static_cast<int32_t>((int64_t{std::max(entries, 0)} + perPage - 1) / perPage);
}

void CCommonExtrasList::ResetPageButtons() {
  if (!upDownBack_) return;
  upDownBack_->SetPageCount(pageCount_);
  upDownBack_->SetPage(page_);
  upDownBack_->Init();
}

int CCommonExtrasList::StepPageButtons() {
  if (!upDownBack_) return -1;
  const int item = DecodeButtonResult(upDownBack_->Calcu(input_));
  if (item == 0) return 0;
  if (item < 0) return -1;
  // Item 0 is the back button, so page buttons report the page plus 1: item 3 means page 2. With a
  // page count of 0 the page is held at 0.
  page_ = std::clamp(item - 1, 0, std::max(pageCount_ - 1, 0));
  ResetPageButtons();
  return 1;
}

int32_t CCommonExtrasList::StepTabs(int32_t count) {
  if (!tabs_) return -1;
  const int j = DecodeButtonResult(tabs_->Calcu(input_));
  return j >= 0 && j < count ? j : -1;
}

void CCommonExtrasList::FindHover(int32_t entries, int32_t perPage) {
  // Only rows that exist on this page can be hit: with 25 entries at 10 a page, page 2 has 25 - 20
  // = 5. A page past the end gives a negative rest, held to 0.
  const int64_t left = int64_t{entries} - int64_t{perPage} * page_;
  const int32_t shown = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(perPage, left), 0, 1 << 20));
  hover_ = mouse_ ? ListBoxAt(mouse_->x, mouse_->y, shown) : -1;
}

void CCommonExtrasList::PrintButtons() {
  if (tabs_) tabs_->Print();
  if (pager_) pager_->Print();
  if (backButton_) backButton_->Print();
}

}  // namespace tsumugi
