// The in-game button bar (the option button, quick save and load, quick
// configuration and backlog, the five free buttons), the scene and skip-film
// buttons of scene replay, and the shortcut keys that leave the story for the
// load, save, configuration and system-menu screens or run a quick save or load.
#include <new>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "ui/ButtonResult.h"
#include "ui/CMouseState.h"
#include "ui/CSceneOptionButton.h"

namespace tsumugi {
namespace {

// Turns clicks on the in-game buttons and presses of the shortcut keys into quick saves and loads,
// or into a word or mode number that tells the caller where to go next. The buttons live in
// gameButtons_, where a null slot means the button does not exist, so creation may leave out any
// of them. Each step collects the buttons' result words, acts on the decided ones in a fixed order
// and hands one word back. The drawing functions ask the current mode the same disable queries as
// the input step, so both have to agree. Whatever may change whether a quick load exists is
// followed by UpdateQuickLoadButton, which sets that button's enabled state.
constexpr int32_t kLoadMode = 5;
constexpr int32_t kSaveMode = 6;
constexpr int32_t kBackLogMode = 7;
constexpr int32_t kMessageMode = 10;
constexpr int32_t kConfigMode = 12;
constexpr int32_t kSystemMenuMode = 13;
// Commands for QuickSaveLoad, numbered apart from the modes above although the values overlap: 5
// is also the load mode and 6 the save mode. The actions of the extra menu entries are compared
// with these two.
constexpr int32_t kQuickLoadCommand = 5;
constexpr int32_t kQuickSaveCommand = 6;

// The free buttons' disable-query indices (kind 1 of the mode's tables).
constexpr int32_t kFreeAutoQuery = 256;
constexpr int32_t kFreeSkipQuery = 257;
constexpr int32_t kFreeWindowOffQuery = 258;

// A decided word of an in-game button: bit 7 set and item 0 (the buttons keep id 0).
bool IsDecided(ButtonResult r) { return r != kButtonNothing && (r & 0x80) != 0 && (r & 0x7F) == 0; }

// The word with a sound (and its volume type) put into bits 8-15 and 21-23.
ButtonResult WithSound(ButtonResult r, int32_t sound, int32_t volumeType) {
  // The old sound and volume type are cleared first, because the new ones are ORed in: sound 2 put
  // over a left-over 5 would otherwise read as 7.
  uint32_t word = static_cast<uint32_t>(r) & ~(0xFF00u | (kButtonVolumeMask << kButtonVolumeShift));
  word |= kButtonSoundFlag | ((static_cast<uint32_t>(sound) & kButtonLowMask) << kButtonSoundShift);
  word |= (static_cast<uint32_t>(volumeType) & kButtonVolumeMask) << kButtonVolumeShift;
  return static_cast<ButtonResult>(word);
}

// Covers a button that has taken a press but has not yet given its decided word.
bool IsPressedOrBusy(ButtonResult r) { return ButtonIs(r, kButtonPressed) || ButtonIs(r, kButtonBusy); }

// One row for each button: its index in gameButtons_, then the name and first save slot handed to
// its constructor.
struct SGameButtonEntry {
  CGameCallBack::EGameButton button;
  const char* name;
  int32_t firstSlot;
};

// Creation order; each button's first save slot leaves room for its decorations.
constexpr SGameButtonEntry kGameButtonEntries[] = {
    {CGameCallBack::kOptionButton, "optionButton", 4},
    {CGameCallBack::kSceneButton, "sceneButton", 8},
    {CGameCallBack::kSkipFilmButton, "skipFilmButton", 12},
    {CGameCallBack::kQuickSaveButton, "quickSaveButton", 14},
    {CGameCallBack::kQuickLoadButton, "quickLoadButton", 15},
    {CGameCallBack::kQuickConfigButton, "quickConfigButton", 16},
    {CGameCallBack::kQuickBacklogButton, "quickBacklogButton", 18},
    {CGameCallBack::kFreeSaveButton, "freeSaveButton", 20},
    {CGameCallBack::kFreeLoadButton, "freeLoadButton", 22},
    {CGameCallBack::kFreeAutoButton, "freeAutoButton", 24},
    {CGameCallBack::kFreeSkipButton, "freeSkipButton", 26},
    {CGameCallBack::kFreeWindowOffButton, "freeWindowOffButton", 28},
};

// Release order at teardown.
constexpr CGameCallBack::EGameButton kReleaseOrder[] = {
    CGameCallBack::kQuickBacklogButton, CGameCallBack::kQuickConfigButton, CGameCallBack::kQuickLoadButton,
    CGameCallBack::kQuickSaveButton,    CGameCallBack::kFreeSaveButton,    CGameCallBack::kFreeLoadButton,
    CGameCallBack::kFreeAutoButton,     CGameCallBack::kFreeSkipButton,    CGameCallBack::kFreeWindowOffButton,
    CGameCallBack::kSkipFilmButton,     CGameCallBack::kSceneButton,       CGameCallBack::kOptionButton,
};

}  // namespace

// --- creation and release -----------------------------------------------------------------

void CGameCallBack::CreateSceneOptionButtons() {
  // The scene button needs bit 0 of its mode value besides its flag, so modes 1 and 3 create it
  // and mode 2 does not. Quick save and quick load need both the feature and their button switched
  // on.
  const CGameConfig& c = config_;
  for (const SGameButtonEntry& entry : kGameButtonEntries) {
    bool create = false;
    switch (entry.button) {
      case kOptionButton: create = c.optionButtonCreateFlag != 0; break;
      case kSceneButton: create = c.sceneButtonCreateFlag != 0 && (c.sceneButtonMode & 1) != 0; break;
      case kSkipFilmButton: create = c.skipFilmButtonCreateFlag != 0; break;
      case kQuickSaveButton: create = c.quickSaveEnable != 0 && c.quickSaveButtonCreateFlag != 0; break;
      case kQuickLoadButton: create = c.quickLoadEnable != 0 && c.quickLoadButtonCreateFlag != 0; break;
      case kQuickConfigButton: create = c.quickConfigButtonCreateFlag != 0; break;
      case kQuickBacklogButton: create = c.quickBacklogButtonCreateFlag != 0; break;
      case kFreeSaveButton: create = c.freeSaveButtonCreateFlag != 0; break;
      case kFreeLoadButton: create = c.freeLoadButtonCreateFlag != 0; break;
      case kFreeAutoButton: create = c.freeAutoButtonCreateFlag != 0; break;
      case kFreeSkipButton: create = c.freeSkipButtonCreateFlag != 0; break;
      case kFreeWindowOffButton: create = c.freeWindowOffButtonCreateFlag != 0; break;
      default: break;
    }
    // A button that already exists is kept, so a second call adds just the missing ones. If the
    // allocation fails the slot stays null, the same as for a button that is switched off.
    if (!create || gameButtons_[entry.button]) continue;
    gameButtons_[entry.button] = new (std::nothrow) CSceneOptionButton(entry.name, layerSaveBuffer_, entry.firstSlot);
  }
  // The quick-load button swallows clicks silently while no quick load is there.
  if (gameButtons_[kQuickLoadButton]) gameButtons_[kQuickLoadButton]->SetNoBadSound(1);
}

// Each button is released before it is deleted, and its slot is cleared so that a later creation
// builds it again and the null checks elsewhere hold.
void CGameCallBack::ReleaseSceneOptionButtons() {
  for (EGameButton b : kReleaseOrder) {
    if (!gameButtons_[b]) continue;
    gameButtons_[b]->Release();
    delete gameButtons_[b];
    gameButtons_[b] = nullptr;
  }
}

// --- queries -----------------------------------------------------------------------------

int CGameCallBack::IsModeEnabledByVar(int32_t mode) {
  // A mode is off as soon as one of its entries names a variable that is 0. With two entries for
  // mode 6 whose variables hold 1 and 0, the result is 0. Entries without a name or with a
  // variable number out of range are passed over, so a mode without a usable entry is enabled.
  for (const CGameConfig::SExpModeCheck& check : config_.expModeCheckByVar) {
    if (check.mode != mode || !check.varName) continue;
    const int32_t var = GetVarNumber(check.varName);
    if (var >= 0 && var < kVarCount && GetVar(var) == 0) return 0;
  }
  return 1;
}

// Where the button is also reset, this runs after its Init, so that the disabled state set here is
// the last one written.
void CGameCallBack::UpdateQuickLoadButton() {
  CSceneOptionButton* quickLoad = gameButtons_[kQuickLoadButton];
  if (!quickLoad || !quickLoad->button) return;
  if (IsQuickLoadAvailable()) {
    quickLoad->button->enabled = 1;
    quickLoad->Init();
  } else {
    quickLoad->button->enabled = 0;
    quickLoad->button->state = CCommonButton::kDisabledState;
  }
}

// --- the bar's steps -------------------------------------------------------------------------

int32_t CGameCallBack::CalcuGameButtons() {
  // Works in stages: step the permitted buttons, run a quick save or load in place, then return
  // the first decided word among configuration, backlog and the free buttons. Failing those, it
  // returns the busy word or the option button's own word.
  CCommonGeneral* mode = GetModeObject(CurrentModeNumber());
  // Without a mode object nothing is disabled. The quick buttons take input at answer 0 alone.
  auto quickAllowed = [&](int32_t index) { return !mode || mode->GetDisableButton(index, 0, 0) == 0; };
  // The free buttons also accept answer 2, at which they are still stepped and drawn, but
  // InitFreeButton has set them disabled.
  auto freeAllowed = [&](int32_t index) {
    const int q = mode ? mode->GetDisableButton(index, 1, 0) : 0;
    return q == 0 || q == 2;
  };
  // A button that is missing or not stepped this time keeps kButtonNothing, so the tests below
  // need no check of their own for it.
  ButtonResult words[kGameButtonCount];
  for (ButtonResult& w : words) w = kButtonNothing;
  auto step = [&](EGameButton b) {
    if (gameButtons_[b]) words[b] = gameButtons_[b]->Calcu(inputStatus_);
  };

  // The buttons' input steps, none while the script switches the buttons off.
  if (!GetButtonOffFlag()) {
    // The option button is stepped in scene mode too and without a disable query, while saving and
    // loading are left out of scene mode.
    step(kOptionButton);
    if (!IsSceneMode()) {
      if (quickAllowed(kSaveMode)) step(kQuickSaveButton);
      if (quickAllowed(kLoadMode)) step(kQuickLoadButton);
      if (freeAllowed(kSaveMode)) step(kFreeSaveButton);
      if (freeAllowed(kLoadMode)) step(kFreeLoadButton);
    }
    if (quickAllowed(kConfigMode)) step(kQuickConfigButton);
    if (quickAllowed(kBackLogMode) && IsBackLogModeFlag(CurrentModeNumber())) step(kQuickBacklogButton);
    if (freeAllowed(kFreeAutoQuery)) step(kFreeAutoButton);
    if (freeAllowed(kFreeSkipQuery)) step(kFreeSkipButton);
    if (freeAllowed(kFreeWindowOffQuery)) step(kFreeWindowOffButton);
  }
  ButtonResult result = words[kOptionButton];

  // The word handed back carries one sound; the sounds of the other buttons'
  // words (a pressed click, a hover sound) are played here so none is lost.
  auto finish = [&](ButtonResult r, int keep) {
    // Sound numbers in a word are one higher than those PlaySystemSound takes, with 0 for none: 3
    // in the word plays sound 2. The button named by keep is passed over because its sound travels
    // in the returned word; -1 plays the sounds of all words here.
    for (int b = 0; b < kGameButtonCount; ++b) {
      if (b == keep) continue;
      const ButtonResult w = words[b];
      if (ButtonHasSound(w) && ButtonSound(w) > 0) PlaySystemSound(ButtonSound(w) - 1, ButtonVolumeType(w));
    }
    return static_cast<int32_t>(r);
  };

  // Quick save or quick load.
  bool quickRan = false;
  // The snapshot, the return mode and the thumbnail are prepared before the save command runs. If
  // both quick buttons are decided in the same step, the save wins and the load is not run.
  if (IsDecided(words[kQuickSaveButton])) {
    SnapshotForSave();
    SetSystemReturnMode(CurrentModeNumber());
    MakeSaveThumbnail();
    QuickSaveLoad(kQuickSaveCommand);
    if (gameButtons_[kQuickSaveButton]) gameButtons_[kQuickSaveButton]->Init();
    // The save may have made a quick load available, so the load button is brought up to date at
    // once.
    UpdateQuickLoadButton();
    quickRan = true;
  } else if (IsDecided(words[kQuickLoadButton])) {
    if (IsQuickLoadAvailable()) {
      QuickSaveLoad(kQuickLoadCommand);
    } else {
      RefuseQuickLoad();
    }
    if (gameButtons_[kQuickLoadButton]) gameButtons_[kQuickLoadButton]->Init();
    UpdateQuickLoadButton();
    quickRan = true;
  }
  // A quick save or load does not end the step. A decided option button is returned right away
  // here, ahead of the others; otherwise the buttons below still get their turn.
  if (quickRan && IsDecided(words[kOptionButton])) {
    gameButtons_[kOptionButton]->Init();
    return finish(words[kOptionButton], kOptionButton);
  }

  // Quick configuration and quick backlog.
  if (IsDecided(words[kQuickConfigButton])) {
    // The returned words have bit 7 set and a number in the low seven bits that tells the buttons
    // apart: 1 for configuration, 2 for backlog and 3 to 7 for the free buttons, while the option
    // button keeps 0. This word is a constant without a sound number, so finish gets -1 and plays
    // the click's sound itself.
    gameButtons_[kQuickConfigButton]->Init();
    return finish(static_cast<ButtonResult>(0xF0000081u), -1);
  }
  if (IsDecided(words[kQuickBacklogButton])) {
    gameButtons_[kQuickBacklogButton]->Init();
    return finish(static_cast<ButtonResult>(0xF0000082u), -1);
  }

  // The free buttons, the first decided one wins.
  struct SFree {
    EGameButton button;
    int32_t kind;
  };
  constexpr SFree kFree[] = {{kFreeSaveButton, 3}, {kFreeLoadButton, 4}, {kFreeAutoButton, 5},
                             {kFreeSkipButton, 6}, {kFreeWindowOffButton, 7}};
  for (const SFree& f : kFree) {
    int32_t out = kButtonNothing;
    int32_t sound = 0;
    // The word in out is built anew and has lost the button's sound, so the sound is put back with
    // the volume type of the original word. finish then skips this button, or its sound would be
    // played here and also be in the returned word.
    if (CalcuFreeButton(gameButtons_[f.button], words[f.button], f.kind, &out, &sound)) {
      if (sound > 0) out = WithSound(out, sound, ButtonVolumeType(words[f.button]));
      return finish(out, f.button);
    }
  }

  // Last, a button waiting out its click time keeps the bar busy.
  bool busy = IsPressedOrBusy(words[kOptionButton]) || IsPressedOrBusy(words[kQuickLoadButton]) ||
              ButtonIs(words[kQuickLoadButton], kButtonBadSound) || IsPressedOrBusy(words[kQuickConfigButton]) ||
              IsPressedOrBusy(words[kQuickBacklogButton]);
  for (const SFree& f : kFree) busy = busy || IsPressedOrBusy(words[f.button]);
  // The busy word takes the place of the option button's word, so -1 makes finish play that
  // button's sound as well.
  if (busy) return finish(kButtonBusyWord, -1);
  // With nothing decided or busy, the option button's word goes back as it is, including its
  // sound.
  return finish(result, kOptionButton);
}

int CGameCallBack::CalcuFreeButton(CSceneOptionButton* button, int32_t result, int32_t kind, int32_t* outResult,
                                   int32_t* outSound) {
  // On a return of 0 neither output is written, so the caller has to set them beforehand.
  if (!button || !IsDecided(result)) return 0;
  button->Init();
  // Kind 3 gives 0xF0000083: bit 7 marks the word as decided and the low seven bits carry the
  // kind. A negative kind gives 0xF0000000, with bit 7 clear.
  if (outResult) {
    *outResult = kind < 0 ? static_cast<int32_t>(0xF0000000u)
                          : static_cast<int32_t>(0xF0000080u | (static_cast<uint32_t>(kind) & 0x7F));
  }
  if (outSound) *outSound = ButtonHasSound(result) ? ButtonSound(result) : 0;
  return 1;
}

int32_t CGameCallBack::CalcuSceneButton() {
  // Without the button the answer is kButtonNothing, the same as for a button with nothing to
  // report.
  CSceneOptionButton* scene = gameButtons_[kSceneButton];
  return scene ? scene->Calcu(inputStatus_) : kButtonNothing;
}

int CGameCallBack::CalcuSceneSkipButton() {
  CSceneOptionButton* skipFilm = gameButtons_[kSkipFilmButton];
  if (!skipFilm || skipFlags_.sceneSkip != 1) return 0;
  // The button is stepped before the mode is checked, so it keeps reacting to input even where its
  // click is not accepted. Returning 1 takes a decided click in the message mode outside scene
  // replay.
  const ButtonResult word = skipFilm->Calcu(inputStatus_);
  if (!ButtonIs(word, kButtonDecided) || CurrentModeNumber() != kMessageMode || IsSceneMode()) return 0;
  // The film is skipped: the story runs on fast-forward to its end.
  skipFlags_.sceneSkip = 0;
  // sceneSkip has just been cleared, so the check at the top turns further calls away until it is
  // set to 1 again.
  skipFlags_.fastForward = 1;
  skipFlags_.companion = 1;
  skipFlags_.filmSkip = 1;
  SetScriptRun(1);
  return 1;
}

// --- resets -----------------------------------------------------------------------------------

void CGameCallBack::InitGameButtons() {
  for (EGameButton b : {kOptionButton, kQuickSaveButton, kQuickLoadButton}) {
    if (gameButtons_[b]) gameButtons_[b]->Init();
  }
  // This has to follow the Init calls above, so that a quick-load button with nothing to load ends
  // up disabled.
  UpdateQuickLoadButton();
  for (EGameButton b : {kQuickConfigButton, kQuickBacklogButton}) {
    if (gameButtons_[b]) gameButtons_[b]->Init();
  }
  InitFreeButton(gameButtons_[kFreeSaveButton], kSaveMode);
  InitFreeButton(gameButtons_[kFreeLoadButton], kLoadMode);
  InitFreeButton(gameButtons_[kFreeAutoButton], kFreeAutoQuery);
  InitFreeButton(gameButtons_[kFreeSkipButton], kFreeSkipQuery);
  InitFreeButton(gameButtons_[kFreeWindowOffButton], kFreeWindowOffQuery);
}

void CGameCallBack::InitFreeButton(CSceneOptionButton* button, int32_t kind) {
  if (!button) return;
  button->Init();
  if (button->button) {
    CCommonGeneral* mode = GetModeObject(CurrentModeNumber());
    // Unlike the stepping and drawing tests, anything but 0 disables here, so answer 2 leaves a
    // button that is visible but not enabled.
    const int disabled = mode ? mode->GetDisableButton(kind, 1, 0) : 0;
    button->button->SetEnabled(disabled == 0 ? 1 : 0);
  }
  // Initialised again so that the reset also runs with the enabled value just set.
  button->Init();
}

void CGameCallBack::InitSceneButton() {
  if (gameButtons_[kSceneButton]) gameButtons_[kSceneButton]->Init();
}

void CGameCallBack::InitSceneSkipButton() {
  if (gameButtons_[kSkipFilmButton]) gameButtons_[kSkipFilmButton]->Init();
}

// --- per-frame draw requests and the draws ---------------------------------------------------

void CGameCallBack::RequestOptionButton() { optionButtonRequest_ = 1; }
// The request functions just raise a flag; the matching Do function clears it and draws.
void CGameCallBack::RequestSceneButton() { sceneButtonRequest_ = 1; }
void CGameCallBack::RequestSceneSkip() { sceneSkipRequest_ = 1; }

void CGameCallBack::DoOptionButton() {
  // The request is cleared before any check, so it is used up even when the buttons are switched
  // off and does not linger until they return.
  optionButtonRequest_ = 0;
  if (GetButtonOffFlag()) return;
  CCommonGeneral* mode = GetModeObject(CurrentModeNumber());
  auto quickAllowed = [&](int32_t index) { return !mode || mode->GetDisableButton(index, 0, 0) == 0; };
  auto draw = [&](EGameButton b) {
    if (gameButtons_[b]) gameButtons_[b]->Print(1);
  };
  const bool scene = IsSceneMode() != 0;
  // These conditions repeat those of the input step in CalcuGameButtons. Change both together, or
  // a button could be visible and dead, or take clicks unseen.
  draw(kOptionButton);
  if (!scene) {
    if (quickAllowed(kLoadMode)) draw(kQuickLoadButton);
    if (quickAllowed(kSaveMode)) draw(kQuickSaveButton);
  }
  if (quickAllowed(kConfigMode)) draw(kQuickConfigButton);
  if (quickAllowed(kBackLogMode) && IsBackLogModeFlag(CurrentModeNumber())) draw(kQuickBacklogButton);
  if (!scene) {
    PrintFreeButton(gameButtons_[kFreeSaveButton], kSaveMode);
    PrintFreeButton(gameButtons_[kFreeLoadButton], kLoadMode);
  }
  PrintFreeButton(gameButtons_[kFreeAutoButton], kFreeAutoQuery);
  PrintFreeButton(gameButtons_[kFreeSkipButton], kFreeSkipQuery);
  PrintFreeButton(gameButtons_[kFreeWindowOffButton], kFreeWindowOffQuery);
}

void CGameCallBack::DoSceneButton() {
  sceneButtonRequest_ = 0;
  // The scene button is drawn in scene mode and the skip-film button outside it, so the two do not
  // appear together.
  if (IsSceneMode() && gameButtons_[kSceneButton]) gameButtons_[kSceneButton]->Print(1);
}

void CGameCallBack::DoSceneSkipButton() {
  sceneSkipRequest_ = 0;
  if (!IsSceneMode() && gameButtons_[kSkipFilmButton]) gameButtons_[kSkipFilmButton]->Print(1);
}

void CGameCallBack::PrintFreeButton(CSceneOptionButton* button, int32_t kind) {
  if (!button) return;
  CCommonGeneral* mode = GetModeObject(CurrentModeNumber());
  const int q = mode ? mode->GetDisableButton(kind, 1, 0) : 0;
  if (q == 0 || q == 2) button->Print(1);
}

// --- shortcut keys -----------------------------------------------------------------------------

int32_t CGameCallBack::CheckShortcutKeys(int32_t m) {
  // Returns the mode to go to, or -1 when no key was pressed or the key was dealt with here. The
  // first match wins, in the order of the checks below. m is the mode being left, and the
  // configured sounds are one higher than the number played, with 0 for silence.
  auto play = [&](int32_t sound) {
    if (sound > 0) PlaySystemSound(sound - 1, 0);
  };
  auto exitScreen = [&]() {
    if (CCommonGeneral* current = GetModeObject(m)) current->CreateExitScreen();
  };
  // The snapshot is taken and m is recorded as the target's return mode before the current mode
  // builds its exit screen.
  auto leave = [&](int32_t target, int32_t sound) {
    SnapshotForSave();
    play(sound);
    SetModeReturnMode(target, m);
    exitScreen();
    return target;
  };
  auto prepareSave = [&]() {
    SnapshotForSave();
    SetSystemReturnMode(m);
    MakeSaveThumbnail();
  };
  const bool scene = IsSceneMode() != 0;

  if (!scene) {
    if (GetModeObject(kLoadMode) && CheckKey('L')) return leave(kLoadMode, config_.shortCutLoadSound);
    if (GetModeObject(kSaveMode) && CheckKey('S')) {
      // leave sets neither the system return mode nor the thumbnail, so both are done here, while
      // the exit screen has not been created yet.
      SetSystemReturnMode(m);
      MakeSaveThumbnail();
      return leave(kSaveMode, config_.shortCutSaveSound);
    }
  }
  if (GetModeObject(kConfigMode) && CheckKey('C')) return leave(kConfigMode, config_.shortCutConfigSound);

  if (!scene) {
    // The extra entries of the system menu with keys of their own.
    const bool table = extraEntryKeys_ && extraEntryModes_ && extraEntryActions_ && extraEntrySounds_;
    // The four arrays are read side by side by the same index, so if one is missing no entry is
    // looked at.
    for (int32_t i = 0; table && i < extraEntryCount_; ++i) {
      const int32_t key = extraEntryKeys_[i];
      // A key below 1 marks an entry without a shortcut.
      if (key < 1 || !CheckKey(key)) continue;
      const int32_t target = extraEntryModes_[i];
      const int32_t action = extraEntryActions_[i];
      const int32_t sound = extraEntrySounds_[i];
      if (target > 0) {
        // An entry whose mode is switched off or does not exist is passed over, so a later entry
        // with the same key can still act.
        if (!IsModeEnabledByVar(target) || !GetModeObject(target)) continue;
        play(sound);
        SnapshotForSave();
        SetModeReturnMode(target, m);
        exitScreen();
        return target;
      }
      // Entries without a target mode run an action instead. A load that is not available is
      // refused before the entry's sound is played.
      if (action == kQuickLoadCommand && !IsQuickLoadAvailable()) {
        RefuseQuickLoad();
        return -1;
      }
      play(sound);
      // A delayed load is just marked as pending here and is not run in this call.
      if (action == kQuickLoadCommand && config_.quickLoadDelay) {
        SetQuickLoadPending();
        return -1;
      }
      // Saving needs the snapshot, return mode and thumbnail first. Other actions go to
      // QuickSaveLoad without them.
      if (action == kQuickSaveCommand) prepareSave();
      QuickSaveLoad(action);
      UpdateQuickLoadButton();
      return -1;
    }
    // The quick-save and quick-load keys.
    if (config_.quickSaveKey > 0 && CheckKey(config_.quickSaveKey)) {
      play(config_.quickSaveSound);
      prepareSave();
      QuickSaveLoad(kQuickSaveCommand);
      UpdateQuickLoadButton();
      return -1;
    }
    if (config_.quickLoadKey > 0 && CheckKey(config_.quickLoadKey)) {
      if (IsQuickLoadAvailable()) {
        // With the delay set, this key marks the load as pending without a sound.
        if (config_.quickLoadDelay) {
          SetQuickLoadPending();
          return -1;
        }
        // The sound comes after the load because the result chooses it: 0 plays the normal sound,
        // any other value the error sound.
        const int loaded = QuickSaveLoad(kQuickLoadCommand);
        play(loaded == 0 ? config_.quickLoadSound : config_.quickLoadErrorSound);
      } else {
        RefuseQuickLoad();
      }
      return -1;
    }
  }

  // The system menu: its keys, or the mouse button chosen for it.
  if (!GetModeObject(kSystemMenuMode)) return -1;
  bool clicked = false;
  if (mouseState_) {
    // Values other than 0, 1 and 2 leave the mouse out, so the menu then opens by key alone.
    switch (config_.optionStartMouseButton) {
      case 0: clicked = mouseState_->leftClicked != 0; break;
      case 1: clicked = mouseState_->rightClicked != 0; break;
      case 2: clicked = mouseState_->middleClicked != 0; break;
      default: break;
    }
  }
  if (!CheckKey('M') && !CheckKey('O') && !clicked) return -1;
  play(config_.shortCutSystemMenuSound);
  prepareSave();
  // The save, load and configuration screens get m as their return mode along with the menu
  // itself, so the record is there whichever of the four is entered next.
  for (int32_t target : {kSaveMode, kLoadMode, kConfigMode, kSystemMenuMode}) SetModeReturnMode(target, m);
  exitScreen();
  return kSystemMenuMode;
}

}  // namespace tsumugi
