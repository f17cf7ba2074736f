// The game's mode machine: the disable switches, the mode factory, the current
// mode with the last story mode, the companion modes and the mode steps the
// frame runs. Every lookup by mode number is bounds-checked: numbers outside
// 1-99 (a setup list or a script may name 100-255) have no object, so a mode
// change to one runs no mode logic until something sets a real mode.
#include <array>
#include <string>

#include "app/WindowMessages.h"
#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "core/COmakeClassTable.h"
#include "core/ModeNames.h"
#include "core/OptionalModes.h"
#include "data/CBasicSetup.h"
#include "modes/CCommonNothing.h"
#include "modes/CCommonOpening.h"
#include "modes/CEmptyMode.h"
#include "modes/extras/CCommonListenBGM.h"
#include "modes/extras/CCommonListenVoice.h"
#include "modes/extras/CCommonPrintAchievement.h"
#include "modes/extras/CCommonPrintCG.h"
#include "modes/extras/CCommonPrintHint.h"
#include "modes/extras/CCommonPrintMovie.h"
#include "modes/extras/CCommonPrintResult.h"
#include "modes/extras/CCommonPrintTerm.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "modes/extras/CCommonSelectCG.h"
#include "modes/extras/CCommonSelectCGChara.h"
#include "modes/extras/CCommonSelectHint.h"
#include "modes/extras/CCommonSelectZukan.h"
#include "modes/extras/CCommonSelectScene.h"
#include "modes/extras/CCommonSelectSceneChara.h"
#include "modes/gamesystem/CCommonCardSystem.h"
#include "modes/gamesystem/CCommonPrintItem.h"
#include "modes/gamesystem/CCommonPrintParty.h"
#include "modes/gamesystem/CCommonPrintStatus.h"
#include "modes/gamesystem/CCommonSelectHeroin.h"
#include "modes/gamesystem/CCommonSelectObject.h"
#include "modes/gamesystem/CCommonSelectPlace.h"
#include "modes/gamesystem/CCommonShop.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "modes/story/CCommonBackLog.h"
#include "modes/story/CCommonKanjiInput.h"
#include "modes/story/CCommonNameInput.h"
#include "modes/story/CCommonPrintMessage.h"
#include "modes/story/CCommonSelectMessage.h"
#include "modes/system/CCommonCodecError.h"
#include "modes/system/CCommonConfig.h"
#include "modes/system/CCommonLogo.h"
#include "modes/system/CCommonOmake.h"
#include "modes/system/CCommonSystemMenu.h"
#include "modes/system/CCommonTitle.h"
#include "modes/system/CCommonLoad.h"
#include "modes/system/CCommonSave.h"
#include "platform/CMyKeyStatus.h"

namespace tsumugi {
namespace {

// The setup lists of the screens the factory makes as empty modes until their
// own classes are part of the program; null: the mode has no class.
const char* EmptyModeSetupList(int32_t n) {
  switch (n) {
    case 2: return "logo";
    case 4: return "title";
    case 5: return "load";
    case 6: return "save";
    case 7: return "BackLog";
    case 8: return "ListenBGM";
    case 9: return "SelectMessage";
    case 10: return "PrintMessage";
    case 12: return "Config";
    case 13: return "SystemMenu";
    case 15: return "omake";
    case 16: return "selectcgchara";
    case 17: return "SelectCG";
    case 18: return "SelectScene";
    case 20: return "SelectSceneChara";
    case 22: return "SelectPlace";
    case 23: return "PrintCG";
    case 24: return "selectzukan";
    case 27: return "PrintMovie";
    case 29: return "nameInput";
    case 31: return "SelectHeroin";
    case 32: return "CodecError";
    case 33: return "printResult";
    case 34: return "selectchart";
    case 35: return "SelectPlace2";
    case 36: return "SelectHint";
    case 38: return "PrintStatus";
    case 39: return "PrintHint";
    case 40: return "miniGame";
    case 41: return "SelectObject";
    case 42: return "PrintAchievement";
    case 43: return "PrintTerm";
    case 44: return "ListenVoice";
    case 45: return "cardSystem";
    case 46: return "kanjiInput";
    case 47: return "PrintItem";
    case 48: return "shop";
    case 49: return "PrintParty";
    default: return nullptr;
  }
}

// The factory's fixed order: constructors read lists and pictures and may look
// up objects made before them. 14 and 30 have no class; 27 comes twice.
constexpr int32_t kCreationOrder[] = {1,  2,  4,  3,  12, 10, 22, 35, 41, 42, 43, 38, 39, 36, 49,
                                      44, 46, 47, 48, 7,  14, 9,  13, 32, 27, 31, 30, 27, 29, 33,
                                      34, 24, 45, 15, 16, 17, 20, 18, 8,  23, 5,  6,  40};

constexpr int32_t kMiniGameMode = 40;

// Slot 0 counts as no mode, so 0, negative numbers and anything from kModeCount up are refused.
// Code that indexes modes_ or modeDisabled_ with a number from outside has to pass this test
// first.
bool IsModeNumber(int32_t n) { return n >= 1 && n < CGameCallBack::kModeCount; }

// The companion modes named in the row of a mode (none for a mode without a row).
std::array<bool, CGameCallBack::kModeCount> CompanionSet(const COmakeClassTable* table, int32_t mode) {
  std::array<bool, CGameCallBack::kModeCount> set{};
  // A missing table and a missing row both give the empty set, so callers can compare two modes
  // without checking either.
  const int32_t* row = table ? table->Row(mode) : nullptr;
  if (!row) return set;
  for (int32_t i = 0; i < COmakeClassTable::kEntriesPerRow; ++i) {
    if (row[i] != 0) set[COmakeClassTable::CompanionMode(row[i])] = true;
  }
  // An entry can be nonzero through its flag bits and still name mode 0. That slot is no mode, so
  // it is taken out again.
  set[0] = false;
  return set;
}

}  // namespace

// --- tables and the factory ----------------------------------------------------------------

void CGameCallBack::PrepareModeTables() {
  // The companion table doubles as the mark that this work is done. ReleaseAllModes deletes it and
  // sets it to null, which lets the next call run the whole preparation again.
  if (companionTable_) return;
  for (int32_t row = 0; row < CountOptionalModes(); ++row) {
    const int32_t mode = GetOptionalModeNumber(row);
    if (!IsModeNumber(mode)) continue;
    // An optional mode starts switched off unless the configuration has it on by default; modes
    // outside the optional list are not touched here.
    modeDisabled_[mode] = config_.optionalModeIsDefault[row] ? 0 : 1;
  }
  // This has to follow the loop above, because a ClassDisable value found here replaces the
  // default. An optional mode the loop set to 1 is back at 0 if its key holds 0.
  ReadClassDisable();
  // With the mini-game screen available, its list gives the menus the count of
  // start areas whose buttons come before theirs.
  // A game without mini-games ships no such list and is told nothing.
  if (!modeDisabled_[kMiniGameMode] && !miniGameList_ && SetupListPresent("miniGame")) {
    LoadMiniGameSetupList("miniGame", 1024);
    config_.ReadMiniGame(miniGameList_);
  }
  companionTable_ = new COmakeClassTable(config_.useExtClass);
  companionTable_->Clear();
}

// Builds one key per named mode, the mode's name followed by "ClassDisable". A key that is not
// found leaves the switch as it was; one that is found sets it either way, with any nonzero value
// stored as 1.
void CGameCallBack::ReadClassDisable() {
  for (int32_t n = 0; n < kModeCount; ++n) {
    const char* name = GetModeName(n);
    if (!name[0]) continue;
    const std::string key = std::string(name) + "ClassDisable";
    int32_t value = 0;
    if (GetInitGameInt(&value, key.c_str())) modeDisabled_[n] = value != 0 ? 1 : 0;
  }
}

// A number outside the mode range is reported as not disabled, so a 0 from here does not mean that
// the mode has an object.
int CGameCallBack::IsModeDisabled(int32_t n) const { return IsModeNumber(n) ? modeDisabled_[n] : 0; }

// Returns 1 only when a new object was made and stored. A number out of range, a slot already
// filled, a disabled mode and a mode without a class all give 0, so a second call for the same
// mode is harmless and keeps the first object.
int CGameCallBack::CreateModeObject(int32_t n) {
  if (!IsModeNumber(n) || modes_[n] || modeDisabled_[n]) return 0;
  CCommonGeneral* mode = nullptr;
  // Set before the constructor runs, so that code called from it already finds n as the process
  // mode. It is not put back afterwards, even when no object is made.
  SetProcessModeNumber(n);
  switch (n) {
    case 1:
      mode = new CCommonNothing(this);
      break;
    case 3:
      mode = new CCommonOpening(this);
      break;
    case 2:
      mode = new CCommonLogo(this);
      break;
    case 4:
      mode = new CCommonTitle(this);
      break;
    case 13:
      mode = new CCommonSystemMenu(this);
      break;
    case 5: mode = new CCommonLoad(this); break;
    case 6: mode = new CCommonSave(this); break;
    case 10: mode = new CCommonPrintMessage(this); break;
    case 7: mode = new CCommonBackLog(this); break;
    case 29: mode = new CCommonNameInput(this); break;
    case 46: mode = new CCommonKanjiInput(this); break;
    case 9: mode = new CCommonSelectMessage(this); break;
    case 32: mode = new CCommonCodecError(this); break;
    case 15: mode = new CCommonOmake(this); break;
    case 12: mode = new CCommonConfig(this); break;
    case 16: mode = new CCommonSelectCGChara(this); break;
    case 17: mode = new CCommonSelectCG(this); break;
    case 18: mode = new CCommonSelectScene(this); break;
    case 20: mode = new CCommonSelectSceneChara(this); break;
    case 23: mode = new CCommonPrintCG(this); break;
    case 31: mode = new CCommonSelectHeroin(this); break;
    // Modes 22 and 35 share one class; the second argument tells the two apart.
    case 22: mode = new CCommonSelectPlace(this, 0); break;
    case 35: mode = new CCommonSelectPlace(this, 1); break;
    case 41: mode = new CCommonSelectObject(this); break;
    case 47: mode = new CCommonPrintItem(this); break;
    case 48: mode = new CCommonShop(this); break;
    case 34: mode = new CCommonChartMenu(this); break;
    case 40: mode = new CCommonMiniGame(this); break;
    case 24: mode = new CCommonSelectZukan(this); break;
    case 36: mode = new CCommonSelectHint(this); break;
    case 39: mode = new CCommonPrintHint(this); break;
    case 42: mode = new CCommonPrintAchievement(this); break;
    case 33: mode = new CCommonPrintResult(this); break;
    case 27: mode = new CCommonPrintMovie(this); break;
    case 43: mode = new CCommonPrintTerm(this); break;
    case 44: mode = new CCommonListenVoice(this); break;
    case 8: mode = new CCommonListenBGM(this); break;
    case 38: mode = new CCommonPrintStatus(this); break;
    case 45: mode = new CCommonCardSystem(this); break;
    case 49: mode = new CCommonPrintParty(this); break;
    // Modes 25 and 26 are not in kCreationOrder, so CreateAllModeObjects does not make them; they
    // need a CreateModeObject call of their own.
    case 25:
      mode = new CEmptyMode(this, 25, "SelectMovieChara", 16, 0);
      break;
    case 26:
      mode = new CEmptyMode(this, 26, "SelectMovie", 16, 0);
      break;
    default:
      if (const char* list = EmptyModeSetupList(n)) mode = new CEmptyMode(this, n, list, 128);
      break;
  }
  if (!mode) return 0;
  // The slot is filled only after the constructor has returned. While it runs, GetModeObject(n)
  // still gives null for the mode being made.
  modes_[n] = mode;
  return 1;
}

void CGameCallBack::CreateAllModeObjects() {
  // Results are ignored on purpose of the order alone: a disabled or classless mode is passed over
  // and the rest are still made. Constructors that look up a mode must therefore cope with null.
  for (int32_t n : kCreationOrder) CreateModeObject(n);
}

void CGameCallBack::ReleaseAllModes() {
  // The loop variable is a reference, so setting it to null empties the slot itself. Modes go in
  // ascending number, and one that looks up a lower number during its End finds null instead of a
  // deleted object.
  for (CCommonGeneral*& mode : modes_) {
    if (!mode) continue;
    mode->End();
    delete mode;
    mode = nullptr;
  }
  delete companionTable_;
  companionTable_ = nullptr;
}

// Null covers both a bad number and an empty slot. Callers that dynamic_cast the result need just
// one null test, since casting null gives null.
CCommonGeneral* CGameCallBack::GetModeObject(int32_t n) const { return IsModeNumber(n) ? modes_[n] : nullptr; }

// Takes ownership of the object in every case. With a number out of range, such as 100, the object
// is deleted at once, so the caller must not use its pointer afterwards. Passing null empties the
// slot.
void CGameCallBack::SetModeObject(int32_t n, CCommonGeneral* mode) {
  if (!IsModeNumber(n)) {
    delete mode;
    return;
  }
  // Storing the object that is already there must not end and delete it, hence the comparison.
  if (modes_[n] && modes_[n] != mode) {
    modes_[n]->End();
    delete modes_[n];
  }
  modes_[n] = mode;
}

// --- current mode and companions -------------------------------------------------------

void CGameCallBack::SetCurrentMode(int32_t n) {
  SetProcessModeNumber(n);
  SetCurrentModeNumber(n);
  switch (n) {
    case 9: case 10: case 22: case 31: case 35: case 36: case 37: case 41: case 43:
      lastStoryMode_ = n;
      break;
    default:
      if (n >= 50 && n <= 99) lastStoryMode_ = n;
      break;
  }
}

// Only companions that the new mode's row no longer names are left. If the old row names 7 and 13
// and the new one 12 and 13, then 7 gets ExitMode here, StartNewCompanionModes gives 12 its Init,
// and 13 runs on undisturbed.
void CGameCallBack::EndOldCompanionModes(int32_t oldMode, int32_t newMode) {
  const auto before = CompanionSet(companionTable_, oldMode);
  const auto after = CompanionSet(companionTable_, newMode);
  for (int32_t n = 1; n < kModeCount; ++n) {
    if (before[n] && !after[n] && modes_[n]) modes_[n]->ExitMode();
  }
}

void CGameCallBack::StartNewCompanionModes(int32_t oldMode, int32_t newMode) {
  const auto before = CompanionSet(companionTable_, oldMode);
  const auto after = CompanionSet(companionTable_, newMode);
  for (int32_t n = 1; n < kModeCount; ++n) {
    if (after[n] && !before[n] && modes_[n]) modes_[n]->Init();
  }
}

// Unlike StartNewCompanionModes, this compares with no earlier mode: each companion of the current
// mode gets Init, even one that is already running.
void CGameCallBack::StartCompanionModes() {
  if (!companionTable_ || !companionTable_->useExtClass) return;
  const auto set = CompanionSet(companionTable_, CurrentModeNumber());
  for (int32_t n = 1; n < kModeCount; ++n) {
    if (set[n] && modes_[n]) modes_[n]->Init();
  }
}

// --- the frame's mode steps --------------------------------------------------------------

int32_t CGameCallBack::RunModeLogic() {
  const int32_t current = CurrentModeNumber();
  SetNextMode(-1);
  // The result is stored after ClassCalcu returns, so it replaces a next mode set during that
  // call. One set later by a companion's Calcu stands, because NextMode is read at the end.
  if (CCommonGeneral* mode = GetModeObject(current)) SetNextMode(mode->ClassCalcu());
  if (const int32_t* row = companionTable_ ? companionTable_->Row(current) : nullptr) {
    for (int32_t i = 0; i < COmakeClassTable::kEntriesPerRow; ++i) {
      const int32_t entry = row[i];
      if (entry == 0 || !(entry & COmakeClassTable::kRunLogic)) continue;
      CCommonGeneral* companion = GetModeObject(COmakeClassTable::CompanionMode(entry));
      if (!companion) continue;
      // Without the kLogicInFade flag a companion's logic rests while it fades.
      if (!(entry & COmakeClassTable::kLogicInFade) && companion->IsFading()) continue;
      companion->Calcu();
    }
  }
  return NextMode();
}

bool CGameCallBack::AnyFreePrintOverdraws(int32_t current) {
  // The same condition under which RunModePrint leaves out the free prints: what will not be drawn
  // cannot overdraw anything. The two tests must stay in step.
  if (const CCommonGeneral* mode = GetModeObject(current); mode && mode->HidesFreePrints()) return false;
  for (int32_t n = 1; n < kModeCount; ++n) {
    if (modes_[n] && modes_[n]->FreePrintOverdraws(current)) return true;
  }
  return false;
}

void CGameCallBack::PutBackUnderFreePrints(int32_t current) {
  // Runs from the highest number down, the reverse of the order in which RunModePrint calls
  // FreePrintCheck. Where two prints overlap, the later one lies on top and has to come off first.
  for (int32_t n = kModeCount - 1; n >= 1; --n) {
    if (modes_[n]) modes_[n]->PutBackUnderFreePrint(current);
  }
}

// The order of the steps is the order of the layers: the current mode, the free prints, the trace
// lines, then the companions in row order. Without a current mode object the free prints are still
// checked.
void CGameCallBack::RunModePrint() {
  const int32_t current = CurrentModeNumber();
  CCommonGeneral* mode = GetModeObject(current);
  if (mode) mode->ClassPrint();
  if (!mode || !mode->HidesFreePrints()) {
    for (int32_t n = 1; n < kModeCount; ++n) {
      if (modes_[n]) modes_[n]->FreePrintCheck(current);
    }
  }
  PrintTraceLines();
  if (const int32_t* row = companionTable_ ? companionTable_->Row(current) : nullptr) {
    for (int32_t i = 0; i < COmakeClassTable::kEntriesPerRow; ++i) {
      const int32_t entry = row[i];
      if (entry == 0 || !(entry & COmakeClassTable::kRunPrint)) continue;
      CCommonGeneral* companion = GetModeObject(COmakeClassTable::CompanionMode(entry));
      if (!companion) continue;
      const int32_t phase = companion->FadePhase();
      if (!(entry & COmakeClassTable::kPrintInFade) && (phase == 1 || phase == 2)) continue;
      companion->Print();
    }
  }
}

// Works on the current mode, so it has to run before ApplyModeChange moves the number on. The mark
// is cleared last, and without that the exit steps would run again on the next call.
void CGameCallBack::FinishModeExit() {
  CCommonGeneral* mode = GetModeObject(CurrentModeNumber());
  if (!mode || !mode->ExitDoneMark()) return;
  SetBackScriptMode(0);
  mode->ExitDone();
  mode->ReturnResult();
  mode->ClearExitDoneMark();
}

void CGameCallBack::ApplyModeChange() {
  const int32_t next = NextMode();
  if (next <= 0) return;
  // Cleared before any mode code runs, so a request made by the ExitMode, ClassInit or Init calls
  // below is kept for the next change.
  SetNextMode(-1);
  const int32_t oldMode = CurrentModeNumber();
  if (CCommonGeneral* mode = GetModeObject(oldMode)) mode->ExitMode();
  // Only the low byte is the mode number: 0x10A gives mode 10, and 0x100 gives 0, which has no
  // object.
  const int32_t newMode = next & 0xFF;
  SetCurrentMode(newMode);
  // Old companions leave before the new mode's ClassInit, and new ones start after it. A change to
  // the same mode exits and starts that mode again but leaves its companions alone, as both sets
  // are equal.
  EndOldCompanionModes(oldMode, newMode);
  if (CCommonGeneral* mode = GetModeObject(newMode)) mode->ClassInit();
  StartNewCompanionModes(oldMode, newMode);
}

// Clears the stored state of the arrow, return and space keys. The two latches are separate fields
// and are cleared even when there is no key status object.
void CGameCallBack::DropKeyLatches() {
  if (keyStatus_) {
    for (int32_t key : {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_RETURN, VK_SPACE}) keyStatus_->keys[key] = 0;
  }
  returnLatch_ = 0;
  spaceLatch_ = 0;
}

}  // namespace tsumugi
