/*
 * Runs the slot grid shared by the save and load screens: it builds the cells and page controls
 * from a setup list, follows the pointer and carries a choice through to the derived screen's
 * hooks. Init reads the headers of the current page, Calcu advances one frame and Print draws what
 * Calcu left in the shared hover, decision and dialog fields. A clicked cell goes to a hook, which
 * may set decided_ and chosen_; Calcu then counts the click-wait before acting. On the load screen
 * the wait ends in an exit request, and the load itself follows in ReturnResult. Cells are reused
 * for every page, so a page change has to go through Init.
 */
#include "modes/system/CCommonLoadSave.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Ownership.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/CCommonDataFile.h"
#include "modes/system/CDataFileLayout.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CTextInput.h"
#include "ui/ButtonResult.h"
#include "ui/CAnimePart.h"
#include "ui/CCommonBackButton.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CUpDownPager.h"
#include "graphics/CommonPictures.h"
#include "ui/CPagePrint.h"

namespace tsumugi {

// Setup values are read in dependency order: the page count decides the default page mode, and the
// background and back script settings decide what the cells get as their background. The cells
// come after all of these because they take the values as constructor arguments.
CCommonLoadSave::CCommonLoadSave(CGameCallBack* game, const char* setupName) : CCommonGeneral(game) {
  // Mode number and setup list.
  modeNumber_ = 6;
  // The cells and controls put back what lies under them before they draw;
  // the dialogs are drawn over whole frames.
  drawsByDirtyRects_ = 1;
  const char* name = setupName ? setupName : "save";
  LoadSetupListIfShipped(this, name, 500);
  // The layout and the game's quick settings.
  layout_ = game_ ? game_->GetDataFileLayout() : nullptr;
  // Quick load follows the quick save setting unless it has a key of its own, so a game that sets
  // only "quickSaveEnable" switches both.
  if (game_) {
    int32_t value = 0;
    if (game_->GetInitGameInt(&value, "quickSaveEnable")) quickSaveEnable_ = value;
    quickLoadEnable_ = quickSaveEnable_;
    if (game_->GetInitGameInt(&value, "quickLoadEnable")) quickLoadEnable_ = value;
  }
  // Without a layout the header's defaults stay: 132 by 100 thumbnails and quick slot 0.
  if (layout_) {
    thumbnailWidth_ = layout_->picSizeX;
    thumbnailHeight_ = layout_->picSizeY;
    loadQuickSlot_ = saveQuickSlot_ = layout_->quickSlotNumber;
  }
  // The back script and the screen's keys.
  ReadBackScriptSetup();
  // The value passed in is the default; it comes back unchanged when GetSetupInt does not
  // overwrite it.
  auto readInt = [this](const char* key, int32_t value) {
    GetSetupInt(&value, key);
    return value;
  };
  mustAllPrintFlag_ = readInt("mustAllPrintFlag", 0);
  // With the name "save" this gives "save_bg". The text is built in a member because bgName_
  // points into it and Init reads it again on later entries.
  std::snprintf(defaultBgName_, sizeof defaultBgName_, "%s_bg", name);
  bgName_ = defaultBgName_;
  // Only the pointer is kept, so the setup string has to live as long as this screen uses bgName_.
  if (const char* text = nullptr; GetSetupString(&text, "fileNameBG") && text) bgName_ = text;
  // At least one page is kept, or SetPage would clamp to an upper bound below its lower bound of
  // 0.
  pageCount_ = std::clamp(readInt("page", 10), 1, 1000);
  // Mode 0 has the back button alone, 1 adds the page pair and 2 has one tab per page. With no
  // key, several pages give mode 1 and a single page gives mode 0.
  pageMode_ = std::clamp(readInt("pageMode", pageCount_ > 1 ? 1 : 0), 0, 2);
  lastSelectFlag_ = readInt("lastSelectFlag", 0);
  warningUpDownBackPrintFlag_ = readInt("warningUpDownBackPrintFlag", 1);
  // The lower bound of 1 also protects the division and remainder by blockNumberX_ in the cell
  // loop.
  blockNumberX_ = std::clamp(readInt("blockNumberX", 4), 1, 64);
  blockNumberY_ = std::clamp(readInt("blockNumberY", 3), 1, 64);
  printX_ = readInt("printX", 85);
  printY_ = readInt("printY", 113);
  nextX_ = readInt("nextX", 166);
  nextY_ = readInt("nextY", 124);
  dataPrintCustomFlag_ = readInt("dataPrintCustomFlag", 0);
  clickTime_ = std::max(readInt("clickTime", 8), 0);
  // What lies under the cells.
  slotBackground_ = mustAllPrintFlag_ || backScriptFlag_ ? nullptr : screenPicture_;
  // The cells, and the hidden quick-slot object.
  const int32_t n = blockNumberX_ * blockNumberY_;
  // Cells run left to right, then down. With the default grid, i = 5 is column 1, row 1, so it
  // lands at x = 85 + 166 = 251 and y = 113 + 124 = 237.
  for (int32_t i = 0; i < n; ++i) {
    int32_t x = printX_ + nextX_ * (i % blockNumberX_);
    int32_t y = printY_ + nextY_ * (i / blockNumberX_);
    // Custom position keys count from 1, and a missing one falls back to the grid position, so a
    // list may move single cells only.
    if (dataPrintCustomFlag_) {
      char key[32];
      std::snprintf(key, sizeof key, "dataPrintX%d", i + 1);
      x = readInt(key, x);
      std::snprintf(key, sizeof key, "dataPrintY%d", i + 1);
      y = readInt(key, y);
    }
    CCommonDataFile* cell = new CCommonDataFile(game_, x, y, slotBackground_);
    cell->quickSaveEnable = quickSaveEnable_;
    cell->quickLoadEnable = quickLoadEnable_;
    slots_.push_back(cell);
  }
  quickSlot_ = new CCommonDataFile(game_, 0, 0, nullptr);
  // Browsing state.
  hovered_ = previousHovered_ = -1;
  currentPage_ = 0;
  dialogState_ = 0;
  pagePrint_ = new CPagePrint();
  pagePrint_->Load(setupList_, slotBackground_);
  // The page controls.
  CreateBackButton();
  if (pageMode_ == 1) {
    CreateUpDownButton();
    CreateUpDownBack();
    if (upDownBack_) upDownBack_->pressedPart = -1;
  } else if (pageMode_ == 2) {
    for (int32_t p = 0; p < pageCount_; ++p) {
      char key[32];
      std::snprintf(key, sizeof key, "tab%d", p + 1);
      // The "PrintX" key alone decides whether a tab has its own entry. Tabs built from the common
      // "tab" entry would all share one place, so each is shifted by its page number: with a width
      // of 40, page 2 moves 80 to the right.
      int32_t probe = 0;
      // One button per page: "tab%d" when the list has it, else "tab" stepped by its width.
      CCommonButton* tab = new CCommonButton(setupList_, GetSetupInt(&probe, (std::string(key) + "PrintX").c_str()) ? key : "tab",
                                             slotBackground_);
      if (!GetSetupInt(&probe, (std::string(key) + "PrintX").c_str())) tab->printX += p * tab->sizeX;
      tab->id = p;
      tab->picture = GetCommonPicture(7 + p);
      tabs_.push_back(tab);
    }
  }
  // The music keys; the load screen's special exit goes to the title with
  // the exit screen captured unless its keys say otherwise; then the fade and
  // voice keys.
  ReadBGMSetup();
  // The name is compared because IsLoadScreen() is still false here: modeNumber_ is 6 until the
  // CCommonLoad constructor body sets it to 5. These values must be set before ReadFadeSetup and
  // the reads after it, so that the keys can override them.
  if (std::string(name) == "load") {
    specialExitMode_ = 4;
    createExitScreenFlagSpecial_ = 1;
  }
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  ReadDialogVoiceSetup();
  // The marker is borrowed from the layout and is not freed in End. It stays null when the flag is
  // off, which is what the later tests rely on.
  if (lastSelectFlag_ && layout_) lastSaveMarker_ = layout_->lastSaveMarker;
}

// When a CCommonLoad is destroyed, End has already run through its own destructor and runs again
// here, so whatever End frees must be left empty for a second pass.
CCommonLoadSave::~CCommonLoadSave() { CCommonLoadSave::End(); }

void CCommonLoadSave::End() {
  for (CCommonButton*& tab : tabs_) ReleaseAndDelete(tab);
  tabs_.clear();
  for (CCommonDataFile*& cell : slots_) DeleteAndClear(cell);
  slots_.clear();
  DeleteAndClear(quickSlot_);
  ReleaseAndDelete(warningButtons_);
  ReleaseAndDelete(commentButtons_);
  DeleteAndClear(commentDialogPicture_);
  ReleaseAndDelete(pagePrint_);
}

// The stored number is the slot number plus one, as the comparison in Print shows. The 0 returned
// without a system file therefore marks no slot.
int32_t CCommonLoadSave::LastSavedSlot() const {
  const CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr;
  return file ? file->GetInt(CCommonSystemFile::kLastSavedSlotOffset) : 0;
}

// Expects the slot number plus one, to match Print; without a system file the value is dropped.
void CCommonLoadSave::SetLastSavedSlot(int32_t value) {
  if (CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr)
    file->SetInt(CCommonSystemFile::kLastSavedSlotOffset, value);
}

// --- operations ---------------------------------------------------------------------------

void CCommonLoadSave::SetPage(int32_t page) {
  // The page must be set before Init, which works out the slot numbers to read from currentPage_.
  currentPage_ = std::clamp(page, 0, pageCount_ - 1);
  RequestFullRedraw();
  Init();
}

// Tests only presence and version, from what the cell holds since its header was read. The
// whole-file check waits until the load, so a slot that passes here can still be refused there.
int CCommonLoadSave::IsSlotLoadable(int32_t cell) const {
  const CCommonDataFile* slot = Cell(cell);
  if (!slot || !slot->exists) return 0;
  const int v = slot->CheckVersion();
  return v == 0 || v == 1 ? 1 : 0;
}

void CCommonLoadSave::ResetSlotAnimations() {
  for (CCommonDataFile* cell : slots_) cell->ResetAnimeCount();
}

// The slot objects take the extension sizes from the game at every write and
// read, so a changed size reaches them without being copied here.
void CCommonLoadSave::SetExtValueAll(int32_t, int32_t) {}

// The defaults return -1, which keeps the screen where it is; a screen that opens dialogs
// overrides them.
int CCommonLoadSave::OnWarningDialog() { return -1; }
int CCommonLoadSave::OnCommentDialog() { return -1; }
void CCommonLoadSave::PrintCommentBox() {}

// --- Init -----------------------------------------------------------------------------------

// The pictures of the controls: shared pictures may have been reused by other
// modes meanwhile, so every entry loads them again.
void CCommonLoadSave::ReloadControlPictures() {
  auto reload = [](CCommonButton* button) {
    if (button && button->picture && button->pictureName)
      button->picture->LoadDWQ((std::string("sys\\") + button->pictureName).c_str(), 0);
  };
  reload(backButton_);
  SetBackButtonOffset();
  if (pageMode_ == 1) ReloadUpDownButtonPicture();
  for (CCommonButton* tab : tabs_) reload(tab);
  // The dialogs' buttons draw from shared pictures that other screens reuse.
  for (CCommonButtonGroup* dialog : {warningPrintFlag_ ? warningButtons_ : nullptr,
                                     commentInputFlag_ ? commentButtons_ : nullptr}) {
    if (dialog)
      for (CCommonButton* b : dialog->buttons) reload(b);
  }
}

void CCommonLoadSave::ResetPageControlsBase() {
  if (upDownBack_) {
    upDownBack_->SetPageCount(pageCount_);
    upDownBack_->SetPage(currentPage_);
    upDownBack_->pressedPart = -1;
  }
  if (backButton_) backButton_->Init();
  if (pager_) pager_->Init();
  for (CCommonButton* tab : tabs_) tab->Init();
}

// Puts the screen back to plain browsing. Besides a normal entry, it runs after each page change
// and after a refused load in CCommonLoad::ReturnResult.
int CCommonLoadSave::Init() {
  loadPending_ = 0;
  if (lastSaveMarker_) lastSaveMarker_->counter = 0;
  if (game_) game_->StopAllSound();
  if (!backScriptFlag_ && screenPicture_ && bgName_) screenPicture_->LoadDWQ((std::string("sys\\") + bgName_).c_str());
  if (warningPrintFlag_ && workPicture_ && warningDialogName_)
    workPicture_->LoadDWQ((std::string("sys\\") + warningDialogName_).c_str());
  // SlotOfCell depends on the current page: with 12 cells, cell 5 of page 2 reads slot 2 * 12 + 5
  // = 29.
  for (int32_t i = 0; i < CellCount(); ++i) {
    slots_[static_cast<size_t>(i)]->LoadHeader(SlotOfCell(i));
    slots_[static_cast<size_t>(i)]->ResetAnimeCount();
  }
  ReloadControlPictures();
  ResetPageControlsBase();
  if (warningButtons_)
    for (CCommonButton* b : warningButtons_->buttons) b->Init();
  if (commentButtons_)
    for (CCommonButton* b : commentButtons_->buttons) b->Init();
  // These indexes belong to the page shown before; kept, they would point at different slots now.
  hovered_ = previousHovered_ = pointed_ = -1;
  decided_ = 0;
  decisionCounter_ = 0;
  dialogState_ = 0;
  chosen_ = -1;
  return -1;
}

// --- Calcu ----------------------------------------------------------------------------------

int CCommonLoadSave::StepPageControls(bool withInput, bool pressTest) {
  // Without input the controls are still stepped but cannot be clicked.
  CInputStatus* input = withInput ? input_ : nullptr;
  auto pressed = [](ButtonResult r) { return r != kButtonNothing && ButtonEvent(r) == kButtonPressed; };
  // The result is raised to at least -1 so that a lower value from ExitToMode cannot be mistaken
  // for the -2 and -3 codes of this method.
  auto leave = [this] {
    if (game_) game_->RequestReloadAfterLoad();
    return std::max(ExitToMode(returnMode_), -1);
  };
  bool anyPressed = false;
  if (pageMode_ == 1 && upDownBack_) {
    // Back and the page pair as one trio: id 0 back, id p + 1 moved to page p.
    const ButtonResult r = upDownBack_->Calcu(input);
    const int id = DecodeButtonResult(r);
    if (id == 0) return leave();
    if (id > 0) {
      SetPage(id - 1);
      return -2;
    }
    anyPressed = pressed(r);
  } else {
    // All tabs are stepped before any result is acted on, because SetPage runs Init, which resets
    // the tabs and must not happen halfway through the loop.
    std::vector<ButtonResult> tabResults;
    for (CCommonButton* tab : tabs_) tabResults.push_back(tab->Calcu(input));
    for (size_t t = 0; t < tabResults.size(); ++t) {
      if (DecodeButtonResult2(tabResults[t]) >= 0) {
        SetPage(static_cast<int32_t>(t));
        return -2;
      }
      anyPressed = anyPressed || pressed(tabResults[t]);
    }
    const ButtonResult back = backButton_ ? backButton_->Calcu(input) : kButtonNothing;
    if (DecodeButtonResult3(back) >= 0) return leave();
    anyPressed = anyPressed || pressed(back);
  }
  // The -2 in chosen_ says that a page control, not a cell, holds the decision. Calcu then steps
  // only the controls and leaves the cells alone.
  if (pressTest && anyPressed) {
    decisionCounter_ = 0;
    decided_ = 1;
    chosen_ = -2;
    return -3;
  }
  return -1;
}

int CCommonLoadSave::Calcu() {
  // An open dialog has the frame.
  if (dialogState_ == 1) {
    RequestFullRedraw();
    return OnWarningDialog();
  }
  if (dialogState_ == 2) {
    RequestFullRedraw();
    return OnCommentDialog();
  }
  // A decision in progress.
  if (decided_) {
    // The codes -2 and -3 are internal to the page controls, so the caller sees them as -1.
    if (chosen_ == -2) {
      const int r = StepPageControls(true, false);
      return r >= 0 ? r : -1;
    }
    if (chosen_ < 0) {
      decided_ = 0;
      return -1;
    }
    // Input is withheld during the wait because a page change would make chosen_ stand for another
    // slot.
    StepPageControls(false, false);
    // The counter starts at 0 on the click, so with clickTime_ 8 seven calls return here and the
    // eighth acts; with 0 the first one acts.
    ++decisionCounter_;
    if (decisionCounter_ < clickTime_) return -1;
    // Nothing is loaded yet: loadPending_ tells ReturnResult to do it after the exit, and chosen_
    // must keep its value until then.
    if (IsLoadScreen()) {
      loadPending_ = 1;
      decided_ = 0;
      ExitToMode(-1);
      return -1;
    }
    // decided_ is still set here, so the hook has to clear it or open a dialog; otherwise it is
    // called again on the next frame.
    return OnSlotDecided(chosen_);
  }
  // Browsing.
  if (lastSaveMarker_) lastSaveMarker_->Advance();
  const int r = StepPageControls(true, true);
  if (r >= 0) return r;
  // After a page change or a press on a control, the frame's click is used up and must not reach a
  // cell as well.
  if (r != -1) return -1;
  // The hit test.
  const int32_t px = mouse_ ? mouse_->x : -1;
  const int32_t py = mouse_ ? mouse_->y : -1;
  int32_t hovered = -1;
  pointed_ = -1;
  for (int32_t i = 0; i < CellCount(); ++i) {
    const CCommonDataFile* cell = slots_[static_cast<size_t>(i)];
    // The right and bottom edges are outside: a cell at x 85 with width 132 takes 85 to 216.
    if (px - cell->x < 0 || px - cell->x >= cell->w || py - cell->y < 0 || py - cell->y >= cell->h) continue;
    const int32_t s = SlotOfCell(i);
    // On the save screen an empty cell can be hovered too. The quick slot cannot while quick save
    // is enabled, unless quickSaveSelectOk_ is set.
    if (!IsLoadScreen()) {
      if (!(quickSaveEnable_ && s == saveQuickSlot_ && !quickSaveSelectOk_)) hovered = i;
      break;
    }
    // pointed_ is set even for a cell that cannot be loaded, so a click there still gets its
    // refusal. The search goes on past such a cell, and a loadable one overlapping it can still be
    // hovered.
    pointed_ = i;
    if (cell->exists && IsSlotLoadable(i)) {
      if (!(quickLoadEnable_ && s == loadQuickSlot_ && !quickLoadSelectOk_)) hovered = i;
      break;
    }
  }
  // A change of the hovered cell restarts both cells' cursors.
  previousHovered_ = hovered_;
  if (hovered != hovered_) {
    if (CCommonDataFile* old = Cell(hovered_)) old->ResetAnimeCount();
    if (CCommonDataFile* now = Cell(hovered)) now->ResetAnimeCount();
  }
  // Print redraws both the hovered and the previously hovered cell, which removes the cursor from
  // the one just left.
  hovered_ = hovered;
  // A click.
  const bool click = mouse_ && mouse_->leftClicked;
  if (!click) return -1;
  if (hovered_ >= 0) {
    const CCommonDataFile* cell = Cell(hovered_);
    // On the load screen a hovered cell has already passed this test, so the other branch is taken
    // only for an empty cell on the save screen.
    const bool data = cell->exists && (!IsLoadScreen() || IsSlotLoadable(hovered_));
    return data ? OnDataSlotClicked(hovered_) : OnOtherSlotClicked(hovered_);
  }
  if (IsLoadScreen() && pointed_ >= 0) return OnOtherSlotClicked(pointed_);
  return -1;
}

// --- Print ----------------------------------------------------------------------------------

void CCommonLoadSave::PrintPageControls(bool plain) {
  if (plain) {
    // The controls shown un-hovered while a dialog is open.
    if (upDownBack_) upDownBack_->ResetOn();
    else if (backButton_) backButton_->Calcu(nullptr);
    for (CCommonButton* tab : tabs_) tab->Calcu(nullptr);
  }
  if (pageMode_ == 1 && pager_) pager_->Print();
  if (backButton_) backButton_->Print();
  for (CCommonButton* tab : tabs_) tab->Print();
}

int CCommonLoadSave::Print() {
  // The background: a configured back script's frame, else the screen
  // picture when the frame is drawn whole.
  if (dialogState_ != 0) RequestFullRedraw();
  // Read after the request above, so an open dialog counts towards a full redraw in this same
  // frame.
  const bool full = FullRedrawPending();
  if (backScriptFlag_) {
    PrintBackground();
  } else if (full && screenPicture_) {
    screenPicture_->PutAll(0, 0, 0);
  }
  // What lies under an open dialog.
  if (!full && !backScriptFlag_ && screenPicture_) {
    if (dialogState_ == 1) screenPicture_->Put(dialogX_, dialogY_, dialogX_, dialogY_, dialogSizeX_, dialogSizeY_, 0);
    if (dialogState_ == 2) screenPicture_->Put(dialogX2_, dialogY2_, dialogX2_, dialogY2_, dialogSizeX2_, dialogSizeY2_, 0);
  }
  // The cells.
  if (dialogState_ == 0 || full || backScriptFlag_ || mustAllPrintFlag_) {
    const int32_t lastSaved = LastSavedSlot();
    for (int32_t i = 0; i < CellCount(); ++i) {
      CCommonDataFile* cell = slots_[static_cast<size_t>(i)];
      const int32_t s = SlotOfCell(i);
      int32_t kind = 0;
      // Kind 0 is a cell without a cursor. A chosen or hovered cell gets 2 on the load screen; on
      // the save screen it gets 3 over an existing save and 1 over an empty slot.
      if ((decided_ && i == chosen_) || i == hovered_) kind = IsLoadScreen() ? 2 : (cell->exists ? 3 : 1);
      if (IsLoadScreen() && !cell->exists) kind = 0;
      // One is added so that the chosen cell differs from the 0 of the others even while the
      // counter is still 0.
      int32_t blink = decided_ && i == chosen_ ? decisionCounter_ + 1 : 0;
      if (dialogState_ != 0) blink = 0;
      const int32_t mark = lastSaveMarker_ && s + 1 == lastSaved ? 1 : 0;
      // On a partial redraw only cells whose look may have changed are drawn. A back script
      // repaints the background each time, so every cell must follow it.
      if (full || backScriptFlag_ || i == hovered_ || i == previousHovered_ || i == chosen_ || mark)
        cell->Print(kind, blink, s, IsLoadScreen() ? 0 : 1, mark);
    }
  }
  // The controls or the dialog.
  if (dialogState_ == 0) {
    PrintPageControls(false);
  } else {
    if (dialogState_ == 1) {
      // Init loaded the warning dialog into the work picture, so it is copied from that picture's
      // top left corner.
      if (workPicture_ && warningPrintFlag_) workPicture_->Put(dialogX_, dialogY_, 0, 0, dialogSizeX_, dialogSizeY_, 1);
      if (warningButtons_) warningButtons_->Print();
      AddDirtyRect(dialogX_, dialogY_, dialogSizeX_, dialogSizeY_);
    } else {
      if (commentButtons_) commentButtons_->Print();
      if (commentDialogPicture_) commentDialogPicture_->PutAll(dialogX2_, dialogY2_, 1);
      if (commentButtons_) commentButtons_->Print();
      AddDirtyRect(dialogX2_, dialogY2_, dialogSizeX2_, dialogSizeY2_);
      PrintCommentBox();
      if (textInput_) textInput_->Draw();
    }
    if (warningUpDownBackPrintFlag_) PrintPageControls(true);
  }
  // The page display, always last.
  if (pagePrint_) pagePrint_->Print(currentPage_ + 1, pageCount_);
  return -1;
}

}  // namespace tsumugi
