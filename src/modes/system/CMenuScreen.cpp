/*
 * Runs the button menu behind the title and extras screens. ReadMenuSetup builds the button setup
 * from the mode's list, and MakeGrid turns it into pages of picture buttons, so it has to come
 * second. OpenPage then selects the page, and LoadPageSheets reloads the sheets of that page
 * alone. While the buttons come in, StepComingIn counts calls and makes the mini-game areas live
 * at the end. MenuTarget translates a chosen button into a mode or a story entry.
 */
#include "modes/system/CMenuScreen.h"

#include <algorithm>
#include <string>

#include "base/Ownership.h"
#include "core/CGameCallBack.h"
#include "core/CMiniGameStartAreas.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "ui/CCommonButton.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMenuButtonSetup.h"

namespace tsumugi {
namespace {

constexpr int32_t kFirstPicture = 3;

}  // namespace

void CMenuScreen::End() {
  // The grid was constructed with setup_, so it goes first, the reverse of the order in which the
  // two are made.
  ReleaseAndDelete(grid_);
  ReleaseAndDelete(setup_);
}

void CMenuScreen::ReadMenuSetup(int32_t basicDefault) {
  const int32_t basic = SetupIntOr(this, "basicButtonNumber", basicDefault);
  setup_ = new CMenuButtonSetup();
  setup_->Load(setupList_, basic);
  ReadBackScriptSetup();
  mustAllPrintFlag_ = SetupIntOr(this, "mustAllPrintFlag", 0);
  miniGameFlag_ = SetupIntOr(this, "miniGameFlag", 0);
  // The screen draws by its changes: its buttons put their background back
  // before they draw, and the mini-game start buttons have theirs put back by
  // the mode base; a back script or the menu's start draw whole frames.
  drawsByDirtyRects_ = 1;
  menuStart_ = ReadMenuStart(this);
  extModeNumber_ = setup_->extModeNumber;
  basicCount_ = setup_->basicButtonNumber;
  extCount_ = setup_->extButtonNumber;
}

void CMenuScreen::MakeGrid() {
  grid_ = new CMenuButtonGrid(setup_, backScriptFlag_ ? nullptr : screenPicture_);
  const int32_t first = FirstPicture();
  for (int32_t p = 0; p < grid_->PageCount(); ++p) {
    for (int32_t j = 0; j < grid_->buttonsPerPage; ++j) {
      // Buttons in the same place on different pages share one picture, so that picture can hold
      // the sheet of only one page at a time. LoadPageSheets fills it for the page in page_. A
      // place without a button is skipped.
      if (CCommonButton* button = grid_->Button(p, j)) button->picture = GetCommonPicture(first + j);
    }
  }
}

void CMenuScreen::ReadMenuTailSetup() {
  // Set before ReadBGMSetup, so that the list's own values win; set after it, they would overwrite
  // them.
  bgmNumber_ = 1;
  bgmRestartFlag_ = 1;
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
}

int32_t CMenuScreen::FirstPicture() const { return FirstMenuPicture(game_, kFirstPicture); }

void CMenuScreen::OpenPage() {
  page_ = 0;
  // The variable may hold a page this grid does not have, so the value is clamped: with lastPage
  // 2, a stored 7 opens page 2 and a stored -1 opens page 0.
  if (extModeNumber_ > 0 && extCheckVar_ >= 0) page_ = std::clamp(game_->GetVar(extCheckVar_), 0, grid_->lastPage);
  grid_->currentPage = page_;
}

void CMenuScreen::LoadBackground() {
  if (!backScriptFlag_ && screenPicture_) screenPicture_->LoadDWQ((std::string("sys\\") + filenameBG_).c_str(), 0);
}

void CMenuScreen::LoadSheet(CCommonButton* button) {
  if (button && button->picture && button->pictureName && button->pictureName[0]) {
    button->picture->LoadDWQ((std::string("sys\\") + button->pictureName).c_str(), 0);
  }
}

void CMenuScreen::LoadPageSheets() {
  for (int32_t j = 0; j < grid_->buttonsPerPage; ++j) LoadSheet(grid_->Button(page_, j));
}

void CMenuScreen::ShowMiniGameAreas() {
  CMiniGameStartAreas* areas = miniGameFlag_ && game_ ? game_->GetMiniGameStartAreas() : nullptr;
  if (areas) areas->CheckAppearButton(modeNumber_);
}

void CMenuScreen::ShowMiniGameAreasUnlessComingIn() {
  // Covers the case StepComingIn cannot: with an end of 0 or less it returns false on its first
  // call and never reaches ShowMiniGameAreas.
  if (0 >= menuStart_.waitTime && 0 >= menuStart_.waitTime + menuStart_.effectTime) ShowMiniGameAreas();
}

bool CMenuScreen::StepComingIn() {
  // The maximum keeps a negative effect time from ending the wait early. With wait 10 and effect
  // 20 the end is 30: the 30th call makes the areas live and still returns true, and the 31st
  // returns false.
  const int32_t animationEnd = std::max(menuStart_.waitTime, menuStart_.waitTime + menuStart_.effectTime);
  if (startCounter_ >= animationEnd) return false;
  ++startCounter_;
  if (startCounter_ < animationEnd) {
    if (ClickedThisFrame()) {
      startCounter_ = animationEnd;
      ShowMiniGameAreas();
    }
  } else {
    startCounter_ = animationEnd;
    ShowMiniGameAreas();
  }
  return true;
}

bool CMenuScreen::MenuTarget(int32_t item, int32_t firstEntry, int32_t* mode, int32_t* entry) {
  // Items are numbered with the basic buttons first and the extra ones directly after. With 5
  // basic and 3 extra buttons, item 6 is extra button 1 and gets entry 2, while item 8 is refused.
  if (item < basicCount_) {
    *mode = setup_->BasicSpecialMode(item);
    *entry = firstEntry - item;
  } else if (item < basicCount_ + extCount_) {
    const int32_t k = item - basicCount_;
    *mode = extModeNumber_ >= 1 ? setup_->ExtSpecialMode(k) : 0;
    *entry = k + 1;
  } else {
    // Leaves *mode, *entry and the scene mode untouched, so the caller must not read the outputs
    // after false.
    return false;
  }
  game_->SetSceneMode(0);
  return true;
}

}  // namespace tsumugi
