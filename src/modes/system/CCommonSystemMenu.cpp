/*
 * Runs an item menu over the game: an opening animation, clicks on items, and an optional
 * ok/cancel dialog before leaving for the title. The constructor turns the setup list into a
 * button grid, a dialog and item targets; Init then builds the background, copies it into
 * screenPicture_ and decides which items are enabled. Calcu moves through opening, items and
 * dialog and returns -1 while the menu stays, and Print draws that same state. Without a back
 * script the items are restored from screenPicture_, while workPicture_ holds first the menu base
 * and later the dialog, so the order of loading, putting and copying matters. Close marks a plain
 * return, which ReturnResult then acts on once.
 */
#include "modes/system/CCommonSystemMenu.h"

#include <algorithm>
#include <string>

#include "base/Ownership.h"
#include "base/SystemRandom.h"
#include "core/CGameCallBack.h"
#include "effects/SavedScreen.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"
#include "modes/story/CCommonSelectMessage.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMenuButtonSetup.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kSystemMenuMode = 13;
constexpr int32_t kTitleMode = 4;
constexpr int32_t kSceneSelectMode = 18;
constexpr int32_t kSaveMode = 6;
constexpr int32_t kLoadMode = 5;
constexpr int32_t kConfigMode = 12;
constexpr int32_t kBackLogMode = 7;
constexpr int32_t kMessageMode = 10;
constexpr int32_t kChoiceMode = 9;
constexpr int32_t kQuickLoadCommand = 5;
// Shared pictures 3 and 4 go to the two dialog buttons, so item slot 0 starts at 5, slot 1 at 6
// and so on. Moving this below 5 would make items overwrite the dialog's pictures.
constexpr int32_t kFirstItemPicture = 5;
constexpr int32_t kFullProgress = 10000;

// The items' default accelerator keys: S, L, C, Space, Shift, Up, A.
constexpr int32_t kDefaultKeys[10] = {83, 76, 67, 32, 16, 38, 65, 0, 0, 0};

// The format must take exactly one int. A result longer than 63 characters is cut off by snprintf,
// not written past the buffer.
std::string Numbered(const char* format, int32_t n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// A null or empty name returns before any load, so an unset file name leaves the picture with
// whatever it held before.
void LoadSystemPicture(CPicture* picture, const char* name) {
  if (picture && name && name[0]) picture->LoadDWQ((std::string("sys\\") + name).c_str(), 0);
}

}  // namespace

CCommonSystemMenu::CCommonSystemMenu(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kSystemMenuMode;
  LoadSetupListIfShipped(this, "SystemMenu", 128);
  mustAllPrintFlag_ = SetupIntOr(this, "mustAllPrintFlag", 1);
  ReadBackScriptSetup();
  // The items put back what lies under them before they draw, so the menu
  // draws by its changes; its opening, the dialog and a back script draw
  // whole frames (see Print).
  drawsByDirtyRects_ = 1;
  // The setting moves to dialogOverScreen_ and the inherited flag is cleared, so here it decides
  // only how the dialog is drawn, not the whole menu.
  dialogOverScreen_ = mustAllPrintFlag_;
  mustAllPrintFlag_ = 0;
  // The opening tables hold kMaxItems entries: more items would run past them.
  optionNumber_ = std::clamp(SetupIntOr(this, "optionNumber", 9), 0, kMaxItems);
  // The setup must be loaded before the grid is built from it, and End deletes the two in the
  // reverse order.
  setup_ = new CMenuButtonSetup();
  setup_->Load(setupList_, optionNumber_);
  grid_ = new CMenuButtonGrid(setup_, backScriptFlag_ ? nullptr : screenPicture_);
  for (int32_t p = 0; p < grid_->PageCount(); ++p) {
    for (int32_t i = 0; i < grid_->buttonsPerPage; ++i) {
      // The picture depends on the slot alone, not on the page: slot 2 uses picture 7 on each
      // page. That is why Init loads files through page 0 only.
      if (CCommonButton* button = grid_->Button(p, i)) button->picture = GetCommonPicture(kFirstItemPicture + i);
    }
  }
  sceneBackFileName_ = SetupTextOr(this, "systemMenuSceneBackFileName", nullptr);
  sceneEndFileName_ = SetupTextOr(this, "systemMenuSceneEndFileName", nullptr);
  warningPrintFlag_ = SetupIntOr(this, "warningPrintFlag", 1);
  menuPrintType_ = SetupIntOr(this, "menuPrintType", 1);
  menuPrintTime_ = SetupIntOr(this, "menuPrintTime", 20);
  warningMenuPrintFlag_ = SetupIntOr(this, "warningMenuPrintFlag", 1);
  fileNameDialog_ = SetupTextOr(this, "fileNameDialog", "ta_dialog3");
  dialogX_ = SetupIntOr(this, "dialogX", 236);
  dialogY_ = SetupIntOr(this, "dialogY", 160);
  dialogSizeX_ = SetupIntOr(this, "dialogSizeX", 340);
  dialogSizeY_ = SetupIntOr(this, "dialogSizeY", 145);
  outClickReturnFlag_ = SetupIntOr(this, "outClickReturnFlag", 0);
  basePrintX_ = SetupIntOr(this, "basePrintX", 536);
  basePrintY_ = SetupIntOr(this, "basePrintY", 10);
  baseSizeX_ = SetupIntOr(this, "baseSizeX", 205);
  baseSizeY_ = SetupIntOr(this, "baseSizeY", 300);
  nega_ = SetupIntOr(this, "backScreenEffectNega", 0);
  grey_ = SetupIntOr(this, "backScreenEffectGrey", 0);
  multi_ = SetupIntOr(this, "backScreenEffectMulti", 0);
  addSub_ = SetupIntOr(this, "backScreenEffectAddSub", 0);
  if (addSub_) {
    colour_[0] = SetupIntOr(this, "backScreenColorR", 0);
    colour_[1] = SetupIntOr(this, "backScreenColorG", 0);
    colour_[2] = SetupIntOr(this, "backScreenColorB", 0);
  }
  if (multi_) {
    multiPercent_[0] = SetupIntOr(this, "backScreenMultiR", 100);
    multiPercent_[1] = SetupIntOr(this, "backScreenMultiG", 100);
    multiPercent_[2] = SetupIntOr(this, "backScreenMultiB", 100);
  }
  backScreenType_ = SetupIntOr(this, "backScreenType", 2);
  // A back script overrides the setting with 3, which neither the picture branch (1) nor the plain
  // filter branch (2) in Init takes. With a script, filtering depends on screenToGetPutFlag_
  // instead.
  if (backScriptFlag_) backScreenType_ = 3;
  if (backScreenType_ == 1) backScreenFileName_ = SetupTextOr(this, "backScreenFileName", "bg_sysmenu");
  screenToGetPutFlag_ = SetupIntOr(this, "screenToGetPutFlag", 0);
  getWithMessageFlag_ = SetupIntOr(this, "getWithMessageFlag", 1);

  // Without this flag dialog_ stays null, and Calcu then leaves for the title at once instead of
  // asking.
  if (warningPrintFlag_) {
    static const char* const kDialogNames[2] = {"dialogOk", "dialogCancel"};
    // The buttons put back what lies under them only where the screen picture
    // holds the dialog (it is copied in when the dialog opens). When the whole
    // screen is drawn every frame (a back script, or "mustAllPrintFlag") the
    // dialog is put over the screen picture each frame, and the picture under
    // the buttons would show the story through the rectangles round them.
    CPicture* dialogBack = backScriptFlag_ || dialogOverScreen_ ? nullptr : screenPicture_;
    dialog_ = new CCommonButtonGroup(setupList_, 2, dialogBack, nullptr, kDialogNames);
    for (int32_t i = 0; i < 2; ++i) {
      if (CCommonButton* button = dialog_->Button(i)) {
        // Button positions in the setup are relative to the dialog. They are shifted to screen
        // coordinates once, here; shifting them again on a later Init would move them further each
        // time.
        button->printX += dialogX_;
        button->printY += dialogY_;
        button->picture = GetCommonPicture(3 + i);
      }
    }
    if (CCommonButton* cancel = dialog_->Button(1)) cancel->cancelFlag = 1;
  }

  // Both tables are indexed by the full item number, so the fixed items keep unused zeros at the
  // front. The setup keys count from 1: item index i reads the key ending in i + 1.
  itemModes_.assign(static_cast<size_t>(optionNumber_), 0);
  itemCommands_.assign(static_cast<size_t>(optionNumber_), 0);
  for (int32_t item = kFixedItemCount; item < optionNumber_; ++item) {
    itemModes_[static_cast<size_t>(item)] = SetupIntOr(this, Numbered("expOptionMode%d", item + 1).c_str(), 0);
    itemCommands_[static_cast<size_t>(item)] = SetupIntOr(this, Numbered("expOptionCommand%d", item + 1).c_str(), 0);
  }
  setDefaultShortCutFlag_ = SetupIntOr(this, "setDefaultShortCutFlag", 1);
  if (setDefaultShortCutFlag_) {
    // Default keys are only added: a button that already has the key is skipped, configured keys
    // are not replaced, and a button with no free place gets none. The limit of 10 is the length
    // of kDefaultKeys.
    for (int32_t item = 0; item < std::min(optionNumber_, 10); ++item) {
      const int32_t key = kDefaultKeys[item];
      if (key <= 0) continue;
      for (int32_t p = 0; p < grid_->PageCount(); ++p) {
        CCommonButton* button = grid_->Button(p, item);
        if (!button) continue;
        int32_t* keys = button->accelKey;
        if (std::find(keys, keys + CCommonButton::kAccelKeys, key) != keys + CCommonButton::kAccelKeys) continue;
        // A free place holds no key (0, or -1 in a button made without settings).
        int32_t* free = std::find_if(keys, keys + CCommonButton::kAccelKeys, [](int32_t k) { return k <= 0; });
        if (free != keys + CCommonButton::kAccelKeys) *free = key;
      }
    }
  }
  exitWarningSound_ = SetupIntOr(this, "exitWarningSound", -1);
  filenameMenuBase_ = SetupTextOr(this, "filenameMenuBase", "ta_menulistbase");
  ReadFadeSetup();
}

// A virtual call in a destructor runs this class's own End, even when the object was of a derived
// type.
CCommonSystemMenu::~CCommonSystemMenu() { End(); }

// The grid goes before the setup it was built from. Clearing the tables makes ItemMode and
// ItemCommand answer 0 for any item afterwards.
void CCommonSystemMenu::End() {
  ReleaseAndDelete(dialog_);
  ReleaseAndDelete(grid_);
  ReleaseAndDelete(setup_);
  itemModes_.clear();
  itemCommands_.clear();
}

// Answers 0, meaning no mode, for fixed items, for negative or too large numbers, and after End.
int32_t CCommonSystemMenu::ItemMode(int32_t item) const {
  return item >= kFixedItemCount && item < static_cast<int32_t>(itemModes_.size()) ? itemModes_[static_cast<size_t>(item)]
                                                                                      : 0;
}

int32_t CCommonSystemMenu::ItemCommand(int32_t item) const {
  return item >= kFixedItemCount && item < static_cast<int32_t>(itemCommands_.size())
             ? itemCommands_[static_cast<size_t>(item)]
             : 0;
}

// Reports only the first key place on page 0, or -1 when there is none. Default keys fill the
// first free place, so a key configured in the first place is the one reported.
int32_t CCommonSystemMenu::ItemKey(int32_t item) const {
  const CCommonButton* button = grid_ ? grid_->Button(0, item) : nullptr;
  return button && button->accelKey[0] > 0 ? button->accelKey[0] : -1;
}

int32_t CCommonSystemMenu::ItemSound(int32_t item) const {
  const CCommonButton* button = grid_ ? grid_->Button(0, item) : nullptr;
  return button && button->clickSound > 0 ? button->clickSound : 0;
}

// Captures the screen that FilterBackScreen later restores, so it has to run before Init. It does
// work only for a back script with screenToGetPutFlag_; with getWithMessageFlag_ off, two effect
// passes are run before the capture.
void CCommonSystemMenu::BeforeInit() {
  if (!backScriptFlag_ || !screenToGetPutFlag_ || !game_) return;
  game_->RestoreLayerBuffers();
  RequestFullRedraw();
  if (!getWithMessageFlag_) {
    game_->PrintEffect(0);
    game_->PrintEffect(1);
  }
  SaveScreen();
}

// With a back script the filters work on the saved screen, which is restored first and saved again
// afterwards; otherwise they change the current screen, which Init copies later. Each filter works
// on the result of the one before, so their order affects the final colours.
void CCommonSystemMenu::FilterBackScreen() {
  if (!(nega_ || grey_ || multi_ || addSub_)) return;
  if (backScriptFlag_) RestoreScreen();
  if (nega_ && TheNega) TheNega->Apply();
  if (grey_ && TheGrey) TheGrey->Apply();
  if (multi_ && TheMulti) TheMulti->Apply(multiPercent_[0], multiPercent_[1], multiPercent_[2]);
  if (addSub_ && TheAddSub) TheAddSub->Apply(colour_[0], colour_[1], colour_[2]);
  if (backScriptFlag_) SaveScreen();
}

int CCommonSystemMenu::Init() {
  closing_ = 0;
  SystemScreenTrace(game_, "[SystemMenu::Init()]");
  // The request is used up here, so scene mode lasts for one opening and must be asked for again
  // before the next Init.
  sceneMode_ = sceneModeRequest_;
  sceneModeRequest_ = 0;
  if (sceneMode_) SystemScreenTrace(game_, "[SystemMenu::sceneMode]");
  if (!game_ || !grid_) return 0;
  game_->StopAllSound();

  grid_->currentPage = 0;
  openingDone_ = 0;
  totalProgress_ = 0;
  // The default time of 20 gives steps of 10000 / 20 = 500. A time above 10000 would divide to 0,
  // so the step is held at 1 or more; it is also a divisor in the delays below. No time or no
  // animation type finishes the total in one step.
  progressStep_ = (menuPrintTime_ > 0 && menuPrintType_ > 0) ? std::max(kFullProgress / menuPrintTime_, 1) : kFullProgress;
  const int32_t n = std::max(optionNumber_, 1);
  for (int32_t i = 0; i < optionNumber_; ++i) {
    const int32_t d = SystemRandom().Next();
    const int32_t d2 = SystemRandom().Next();
    // Items start one after another with a little jitter. With step 500 and 9 items, item 4 waits
    // 20 * 4 / 9 = 8 frames plus the random remainder, which is below 3.
    delay_[i] = ((kFullProgress / progressStep_) * i) / n + d % 3;
    progress_[i] = 0;
    speed_[i] = d2 % 1800 + 900;
  }

  if (screenPicture_) screenPicture_->Resize(ScreenPixels.width, ScreenPixels.height);
  game_->RestoreLayerBuffers();
  if (backScreenType_ == 2 || (backScriptFlag_ && screenToGetPutFlag_)) FilterBackScreen();
  // A picture chosen as the back screen is put under the menu base, so that it
  // is what the copy of the screen below takes.
  if (backScreenType_ == 1 && screenPicture_) {
    LoadSystemPicture(screenPicture_, backScreenFileName_);
    if (screenPicture_->loaded) screenPicture_->Put(0, 0, 0, 0, screenPicture_->width, screenPicture_->height, 0);
  }
  // The base is put on the screen before the copy is taken, so screenPicture_ holds background and
  // base but no items. Buttons drawn from it therefore restore a clean panel. OpenDialog later
  // loads the dialog over this work picture.
  if (workPicture_) {
    LoadSystemPicture(workPicture_, filenameMenuBase_);
    if (workPicture_->loaded) workPicture_->PutAll(basePrintX_, basePrintY_, 1);
  }
  if (screenPicture_) screenPicture_->GetScreen();

  if (dialog_) {
    for (int32_t i = 0; i < dialog_->Count(); ++i) {
      CCommonButton* button = dialog_->Button(i);
      if (button && button->picture) LoadSystemPicture(button->picture, button->pictureName);
    }
  }
  for (int32_t i = 0; i < grid_->buttonsPerPage; ++i) {
    CCommonButton* button = grid_->Button(0, i);
    if (!button || !button->picture) continue;
    const char* name = button->pictureName;
    // In scene mode these two items lead elsewhere, so they may show other pictures. Without a
    // configured name they keep their normal ones.
    if (sceneMode_ && i == kItemClose && sceneBackFileName_) name = sceneBackFileName_;
    if (sceneMode_ && i == kItemTitle && sceneEndFileName_) name = sceneEndFileName_;
    LoadSystemPicture(button->picture, name);
  }

  // Every override starts at 1 so that nothing disabled in an earlier opening carries over. The
  // checks below then disable items, and the quick load check, coming last, can set its item
  // either way.
  grid_->SetAllOverrides(1);
  auto disable = [this](int32_t item) {
    for (int32_t p = 0; p < grid_->PageCount(); ++p) grid_->SetEnableOverride(p, item, 0);
  };
  auto enableAs = [this](int32_t item, int32_t on) {
    for (int32_t p = 0; p < grid_->PageCount(); ++p) grid_->SetEnableOverride(p, item, on);
  };
  for (int32_t item = kFixedItemCount; item < optionNumber_; ++item) {
    const int32_t m = ItemMode(item);
    if (m > 0 && !game_->IsModeEnabledByVar(m)) disable(item);
  }
  const bool story = returnMode_ == kMessageMode || returnMode_ == kChoiceMode;
  if (!story) {
    disable(kItemHideWindow);
    disable(kItemSkip);
    disable(kItemAuto);
  }
  // The backlog flag is asked only for mode numbers up to 255; a larger return mode simply has no
  // backlog item.
  if (!(returnMode_ <= 255 && game_->IsBackLogModeFlag(returnMode_))) disable(kItemBacklog);
  if (sceneMode_) {
    disable(kItemLoad);
    disable(kItemSave);
    for (int32_t item = kFixedItemCount; item < optionNumber_; ++item) disable(item);
  } else if (game_->Config().quickLoadEnable) {
    // Only the first item carrying the quick load command is set, on when a quick save exists and
    // off otherwise. With quickLoadEnable off, the item keeps the state decided above.
    for (int32_t item = kFixedItemCount; item < optionNumber_; ++item) {
      if (ItemCommand(item) != kQuickLoadCommand) continue;
      enableAs(item, game_->HasQuickSave() ? 1 : 0);
      break;
    }
  }

  grid_->Init();
  if (dialog_) {
    dialog_->Init();
    dialog_->CalcuIfEnabled(nullptr);
  }
  dialogOpen_ = 0;
  return 0;
}

// Judges the click against totalProgress_ as last drawn, so it must be called before the progress
// advances. The type is passed less one because the setting counts animations from 1 and uses 0
// for none.
bool CCommonSystemMenu::ClickOnItemShownWhole() const {
  if (!mouse_ || !mouse_->leftClicked || !grid_) return false;
  const int32_t slot = grid_->SlotAt(mouse_->x, mouse_->y);
  if (slot < 0) return false;
  // Without an animation the items stand as they are from the first frame.
  return menuPrintType_ <= 0 || grid_->AppearsWhole(totalProgress_, kFullProgress, menuPrintType_ - 1, slot);
}

// Returns true only when the click that ended the opening also hit a fully shown item; Calcu then
// goes on to the items in the same frame. Otherwise it returns false, even on the step that
// finishes the opening.
bool CCommonSystemMenu::StepOpening() {
  // The player clicked on the frame drawn at the progress before this step.
  const bool onItem = ClickOnItemShownWhole();
  totalProgress_ = std::min(totalProgress_ + progressStep_, kFullProgress);
  // The total alone does not end the opening: each item must fill up too. At step 500 the total
  // takes 20 frames, but an item with delay 19 and speed 900 starts on frame 19 and needs 12
  // frames, so it ends on frame 30.
  bool done = totalProgress_ >= kFullProgress;
  for (int32_t i = 0; i < optionNumber_; ++i) {
    if (delay_[i] > 0) --delay_[i];
    if (delay_[i] == 0) progress_[i] = std::min(progress_[i] + speed_[i], kFullProgress);
    if (progress_[i] < kFullProgress) done = false;
  }
  if (ClickedThisFrame()) done = true;
  if (!done) return false;
  openingDone_ = 1;
  RequestFullRedraw();
  // A click on an item that stood whole on the screen is that item's click:
  // the items take it in this frame. Any other click only ends the opening.
  if (onItem) return true;
  // The grid gets one step with a null input, so the click that merely ended the opening is not
  // handed to it as input.
  if (grid_ && grid_->enabled) grid_->Calcu(nullptr);
  return false;
}

int CCommonSystemMenu::LeaveTo(int32_t mode) { return ExitToMode(mode); }

// Sets closing_ before leaving so that ReturnResult asks for the reload. Exits that call LeaveTo
// directly, such as to save or title, do not.
int CCommonSystemMenu::Close() {
  closing_ = 1;
  return LeaveTo(returnMode_);
}

// Loading the dialog replaces the menu base in workPicture_, so from here the base survives only
// in copies of the screen. With dialogOverScreen_ at 0 the dialog is put on the screen before the
// copy, and Print later takes it from there; otherwise the copy is made without it.
int CCommonSystemMenu::OpenDialog() {
  // The setting counts sounds from 1: a value of 1 plays system sound 0, while 0 and the default
  // -1 stay silent.
  if (exitWarningSound_ > 0 && game_) game_->PlaySystemSound(exitWarningSound_ - 1, 0);
  dialogOpen_ = 1;
  RequestFullRedraw();
  if (game_) game_->RestoreLayerBuffers();
  if (!backScriptFlag_ && dialogOverScreen_ == 1 && screenPicture_) {
    screenPicture_->Put(0, 0, 0, 0, screenPicture_->width, screenPicture_->height, 0);
  }
  LoadSystemPicture(workPicture_, fileNameDialog_);
  if (dialogOverScreen_ == 0 && workPicture_ && workPicture_->loaded) workPicture_->PutAll(dialogX_, dialogY_, 1);
  if (screenPicture_) screenPicture_->GetScreen();
  return -1;
}

int CCommonSystemMenu::Calcu() {
  if (!game_ || !grid_) return -1;
  if (!openingDone_ && !dialogOpen_ && !StepOpening()) return -1;
  // While the dialog is open the items are not asked at all, so the grid cannot react behind it.
  if (dialogOpen_) {
    const ButtonResult word = dialog_ ? dialog_->CalcuIfEnabled(input_) : kButtonNothing;
    if (word == kButtonNothing) return -1;
    switch (DecodeButtonResult(word)) {
      case 0:
        CreateExitScreen();
        return LeaveTo(sceneMode_ ? kSceneSelectMode : kTitleMode);
      // Cancel closes the whole menu and returns to the calling mode; it does not go back to the
      // item list.
      case 1:
        return Close();
      default:
        return -1;
    }
  }
  const ButtonResult word = grid_->enabled ? grid_->Calcu(input_) : kButtonNothing;
  if (word == kButtonNothing) {
    if (outClickReturnFlag_ && mouse_ && mouse_->leftClicked) {
      // The edges are inclusive, hence the - 1: with the defaults, x from 536 to 740 and y from 10
      // to 309 count as inside, and a click at x 741 closes the menu.
      const bool inside = mouse_->x >= basePrintX_ && mouse_->x <= basePrintX_ + baseSizeX_ - 1 &&
                          mouse_->y >= basePrintY_ && mouse_->y <= basePrintY_ + baseSizeY_ - 1;
      if (!inside) return Close();
    }
    return -1;
  }
  const int32_t item = DecodeButtonResult(word);
  if (item < 0 || item >= optionNumber_) return -1;
  grid_->Init();
  switch (item) {
    case kItemSave:
    case kItemLoad:
    case kItemConfig: {
      const int32_t target = item == kItemSave ? kSaveMode : item == kItemLoad ? kLoadMode : kConfigMode;
      // The target screen receives the menu's own return mode, not the menu's number. Opened over
      // mode 10, the save screen is given 10 to return to, not 13.
      game_->SetModeReturnMode(target, returnMode_);
      CreateExitScreen();
      return LeaveTo(target);
    }
    case kItemHideWindow:
      game_->ShowMessageWindow(0);
      // A choice draws a window of its own: it comes back with that one hidden.
      if (returnMode_ == kChoiceMode) {
        if (CCommonSelectMessage* choice = game_->GetSelectMessageMode()) choice->HideWindowOnEntry();
      }
      return Close();
    case kItemSkip:
      game_->SetSkipMode(1);
      return Close();
    case kItemBacklog:
      game_->SetModeReturnMode(kBackLogMode, returnMode_);
      // The backlog is entered by returning its number directly, without an exit screen and
      // without LeaveTo.
      return kBackLogMode;
    case kItemAuto:
      game_->SetSystemParam(6, 1);
      return Close();
    case kItemClose:
      return Close();
    case kItemTitle:
      // In scene mode, or when no dialog was built, the menu leaves without asking.
      if (sceneMode_ || !dialog_) {
        CreateExitScreen();
        return LeaveTo(sceneMode_ ? kSceneSelectMode : kTitleMode);
      }
      return OpenDialog();
    default:
      break;
  }
  // For the extra items a mode takes priority: a command configured on the same item is not
  // reached. An item with neither does nothing and the menu stays open.
  const int32_t m = ItemMode(item);
  if (m > 0) {
    game_->SetModeReturnMode(m, returnMode_);
    CreateExitScreen();
    return LeaveTo(m);
  }
  const int32_t command = ItemCommand(item);
  if (command < 1) return -1;
  // A delayed quick load is only marked as pending here, and the menu keeps running.
  if (command == kQuickLoadCommand && game_->Config().quickLoadDelay) {
    game_->SetQuickLoadPending();
    return -1;
  }
  // A quick load that took place keeps the loaded game running; anything else
  // (a quick save, a refused command) closes the menu.
  if (game_->QuickSaveLoad(command) != 0) return Close();
  return -1;
}

int CCommonSystemMenu::Print() {
  if (!grid_) return 0;
  // The opening is drawn over whole frames. With the dialog held in the
  // screen picture its buttons put back what lies under them; a dialog put
  // over the screen at every frame has what lies under it put back first, and
  // is drawn whole when its buttons leave it.
  const bool dialogOver = dialogOpen_ && dialogOverScreen_;
  const bool holds = dialogOver && DialogHoldsButtons();
  if ((!openingDone_ && !dialogOpen_ && menuPrintType_ > 0) || (dialogOver && !holds)) RequestFullRedraw();
  PrintScreenBackground(game_, backScriptFlag_, screenPicture_);
  // The dialog's area is put back first so that it is not drawn on top of its own previous frame.
  // The size is that of the loaded picture, not dialogSizeX_ and dialogSizeY_; workPicture_ needs
  // no check because holds is true only when it is loaded.
  if (holds && !backScriptFlag_ && !FullRedrawPending() && screenPicture_) {
    screenPicture_->Put(dialogX_, dialogY_, dialogX_, dialogY_, workPicture_->width, workPicture_->height, 0);
    AddDirtyRect(dialogX_, dialogY_, workPicture_->width, workPicture_->height);
  }
  if (!dialogOpen_) {
    if (!openingDone_ && menuPrintType_ > 0) {
      grid_->PrintAppear(totalProgress_, kFullProgress, menuPrintType_ - 1);
    } else {
      grid_->Print();
    }
    return 0;
  }
  if (warningMenuPrintFlag_) grid_->Print();
  // A dialog laid over the screen is drawn from its picture; one already copied into
  // screenPicture_ is taken from there, using the configured size, and that area is marked as
  // changed.
  if ((backScriptFlag_ && warningMenuPrintFlag_) || dialogOverScreen_) {
    if (workPicture_ && workPicture_->loaded) workPicture_->PutAll(dialogX_, dialogY_, 1);
  } else if (screenPicture_) {
    screenPicture_->Put(dialogX_, dialogY_, dialogX_, dialogY_, dialogSizeX_, dialogSizeY_, 0);
    AddDirtyRect(dialogX_, dialogY_, dialogSizeX_, dialogSizeY_);
  }
  if (warningMenuPrintFlag_ && dialog_) dialog_->Print();
  return 0;
}

// Tells Print whether restoring the dialog's rectangle also covers all its buttons; if not, the
// whole screen must be redrawn. For a dialog at x 236 and 340 wide the right edge is 576, so a
// button at 500 that is 80 wide reaches 580 and gives false. Buttons that do not exist are
// ignored, and the 64-bit sums keep large positions from overflowing.
bool CCommonSystemMenu::DialogHoldsButtons() const {
  if (!workPicture_ || !workPicture_->loaded) return false;
  for (int32_t i = 0; dialog_ && i < dialog_->Count(); ++i) {
    const CCommonButton* b = dialog_->Button(i);
    if (!b || !b->exists) continue;
    if (b->printX < dialogX_ || b->printY < dialogY_ || int64_t{b->printX} + b->sizeX > int64_t{dialogX_} + workPicture_->width ||
        int64_t{b->printY} + b->sizeY > int64_t{dialogY_} + workPicture_->height) {
      return false;
    }
  }
  return true;
}

int CCommonSystemMenu::PrintAll() { return Print(); }

// Acts only after Close, and clears the mark so that a second call does not request another
// reload.
void CCommonSystemMenu::ReturnResult() {
  if (!closing_) return;
  closing_ = 0;
  if (game_) game_->RequestReloadAfterLoad();
}

}  // namespace tsumugi
