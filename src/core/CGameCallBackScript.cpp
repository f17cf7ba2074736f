// The game's script runner: the four script machines as a stack of call
// depths, the frame's script step and the actions on every yield, the start of
// a new game, the end of the game, the case jump of the choice mode, and the
// back-script operations of the modes.
#include <algorithm>
#include <string>

#include "base/Text.h"
#include "core/CChoiceRecorder.h"
#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "modes/story/CCommonPrintMessage.h"
#include "script/CBackScript.h"
#include "script/CScript.h"
#include "script/ScriptFormat.h"

namespace tsumugi {

namespace {

// The code words of a machine from its size setting (kilobytes of code): the
// low 22 bits times 256. A first buffer is capped so an odd setting cannot ask
// for gigabytes up front; the machine grows its buffer for a larger script.
int32_t MachineWords(int32_t setting) {
  constexpr int32_t kMostFirstWords = 0x1000000;
  const int64_t words = int64_t{setting & 0x3FFFFF} * 256;
  return static_cast<int32_t>(std::min<int64_t>(words, kMostFirstWords));
}

constexpr int32_t Code(uint32_t c) { return static_cast<int32_t>(c); }

}  // namespace

// --- the machines -------------------------------------------------------------------------

void CGameCallBack::CreateScriptMachines() {
  ReleaseScriptMachines();
  if (config_.noScriptFlag) return;
  const int32_t sizes[4] = {config_.controlScriptSize, config_.execScriptSize, config_.subScriptSize,
                            config_.subSubScriptSize};
  for (int i = 0; i < 4; ++i) scripts_[i] = new CScript(this, MachineWords(sizes[i]));
  if (scripts_[0]->LoadScript("spt\\sys.spt") != 1) AddErrorLine("Err LoadScript:spt\\sys.spt");
  const int32_t number = projectList_ ? projectList_->SearchAll("sys") : -1;
  SetDepthScript(0, number < 0 ? 0 : number);
  callDepth_ = 0;
  SnapshotForSave();
}

void CGameCallBack::ReleaseScriptMachines() {
  for (int i = 3; i >= 0; --i) {
    if (!scripts_[i]) continue;
    scripts_[i]->Release();
    delete scripts_[i];
    scripts_[i] = nullptr;
  }
}

CScript* CGameCallBack::DepthMachine(int32_t depth) const {
  switch (depth) {
    case 0: return scripts_[0];
    case 2: return scripts_[2];
    case 3: return scripts_[3];
    default: return scripts_[1];
  }
}

int CGameCallBack::StepScript(int32_t start) {
  CScript* machine = DepthMachine(callDepth_);
  return machine ? machine->Exec(start) : spt::kExecError;
}

int CGameCallBack::JumpScript(int32_t value) {
  CScript* machine = DepthMachine(callDepth_);
  if (!machine) return -1;
  const int32_t position = machine->SearchCase(value);
  if (position != -1) machine->SetPosition(position);
  return position;
}

// --- the frame's script step ------------------------------------------------------------

void CGameCallBack::RunScript() {
  for (int32_t steps = 0; scriptRun_; ++steps) {
    // A script that keeps yielding while skipping gives the frame back; the
    // run flag stays, so it goes on next frame.
    if (steps >= kRunnerStepLimit) return;
    // The machine that runs this step (a call or an end of call moves the depth).
    const CScript* machine = DepthMachine(callDepth_);
    const int32_t r = StepScript(-1);
    const bool budgetSpent = machine && machine->BudgetSpent();
    switch (r) {
      case Code(spt::kCtrlNextScene):
        if (IsSceneMode()) {
          if (!StepScene()) {
            // The replay has played its last entry: back to the scene selection.
            if (CCommonPrintMessage* message = GetPrintMessageMode()) message->PrepareSceneExit();
            scriptRun_ = 0;
            SetNextMode(18);
            return;
          }
        } else if (skipFlags_.filmSkip) {
          // The skipped film ends here.
          skipFlags_.filmSkip = 0;
          skipFlags_.fastForward = 0;
          skipFlags_.companion = 0;
          skipFlags_.sceneSkip = 0;
        }
        break;
      case Code(spt::kCtrlYield):
      case Code(spt::kCtrlYield2):
      case Code(spt::kCtrlCallScript):
      case Code(spt::kCtrlCallScript2):
      case Code(spt::kCtrlChangeScript):
        break;
      case Code(spt::kCtrlEndCall):
        if (callDepth_ > 0) --callDepth_;
        break;
      case Code(spt::kCtrlRestart):
        callDepth_ = 0;
        if (scripts_[0]) {
          scripts_[0]->SetPosition(0);
          scripts_[0]->SetDepth(0);
        }
        break;
      case Code(spt::kCtrlEndGame):
        EndOfGame();
        return;
      case spt::kExecEnd:
      case spt::kExecError:
        // The script stays where it stopped; nothing more this frame.
        if (!skipFlags_.fastForward) scriptRun_ = 0;
        return;
      case spt::kYieldUserCommand:
        ScriptEndHook();
        [[fallthrough]];
      default:
        // Messages, choices, waits, user commands: the mode that serves them
        // lets the script run again. Fast-forward goes on through them.
        if (!skipFlags_.fastForward) scriptRun_ = 0;
        break;
    }
    if (budgetSpent) return;
  }
}

void CGameCallBack::EndOfGame() {
  RestoreLayerBuffers();
  if (fadePictures_[0]) fadePictures_[0]->GetScreen();
  StoreSystemVars();
  for (int32_t n = 0; n < kModeCount; ++n) {
    if (modes_[n]) modes_[n]->ExitGame();
  }
  SaveSystemData();
  SetScriptWait();
  SetNextMode(4);
  scriptRun_ = 0;
  if (choiceRecorder_) choiceRecorder_->WriteChoices();
}

// --- new game ----------------------------------------------------------------------------------

int CGameCallBack::StartGame(int32_t, int32_t flag, int32_t varNumber, int32_t value) {
  auto storyValue = [this](int32_t i) -> int32_t {
    if (!config_.varInitFlag || !varInitList_ || i >= varInitList_->Count()) return 0;
    const char* token = varInitList_->GetName(i);
    return token ? TextToInt(token) : 0;
  };
  for (int32_t i = 1200; i < 2200; ++i) vars_[i] = storyValue(i);
  for (int32_t i = 100; i < 200; ++i) vars_[i] = storyValue(i);
  if (varNumber != -1) SetVar(varNumber, value);

  commandState_.messageKind = 0;
  commandState_.fontSizeType = 0;
  savedMessageNumber_ = 0;
  // The special voice names are matched against the player's name once per game.
  MarkSpecialVoiceUnchecked();
  SetBackScriptMode(0);
  SetAutoMode(0);
  ClearTextCache();

  if (effectHolder_ && effectHolder_->manager) {
    const int32_t layers = std::clamp(layerCount_, 0, CAllEffect::kLayerCount);
    for (int32_t i = 0; i < layers; ++i) effectHolder_->manager->shown[i] = 1;
  }
  layerOffMask_ = 0;
  commandState_.cutinSetting = 0;
  if (choiceRecorder_) choiceRecorder_->count = 0;

  SetAutoVar(flag);
  SetResetMarkA(0);
  SetResetMarkB(0);
  if (effectHolder_ && effectHolder_->manager) effectHolder_->manager->ResetAll();

  skipFlags_ = SScriptSkipFlags{};
  SetSceneMode(0);
  commandState_.layerRenameMask = 0;
  std::fill(std::begin(layerSwitches_), std::end(layerSwitches_), int16_t{0});

  OnNewGame(0, 0);
  for (int32_t n = 0; n < kModeCount; ++n) {
    if (modes_[n]) modes_[n]->ResetModeData();
  }
  if (scripts_[0]) {
    scripts_[0]->SetPosition(0);
    scripts_[0]->SetDepth(0);
  }
  callDepth_ = 0;
  if (flag) StopBGM(-1);
  UseSkipFrame(-1);
  SetScriptRun(1);
  return -1;
}

int CGameCallBack::ResetGame(int32_t varNumber, int32_t value) {
  for (int32_t i = 100; i < 200; ++i) vars_[i] = 0;
  for (int32_t i = 1200; i < 2200; ++i) vars_[i] = 0;
  SetClickToTitleFlag(1);
  if (varNumber != -1) SetVar(varNumber, value);
  commandState_.messageKind = 0;
  SetResetMarkA(0);
  SetResetMarkB(0);
  if (effectHolder_ && effectHolder_->manager) effectHolder_->manager->ResetAll();
  skipFlags_.fastForward = 0;
  skipFlags_.companion = 0;
  skipFlags_.filmSkip = 0;
  SetSceneMode(0);
  OnNewGame(0, 0);
  for (int32_t n = 0; n < kModeCount; ++n) {
    if (modes_[n]) modes_[n]->ResetModeData();
  }
  int32_t result = spt::kExecError;
  if (scripts_[1]) scripts_[1]->SetPosition(0);
  callDepth_ = 0;
  if (scripts_[0]) {
    scripts_[0]->SetPosition(0);
    scripts_[0]->SetDepth(0);
    result = scripts_[0]->Exec(-1);
  }
  UseSkipFrame(-1);
  return result;
}

void CGameCallBack::SetAutoVar(int32_t state) {
  autoState_ = state;
  if (autoVar_ != -1) SetVar(autoVar_, state != 0 ? 1 : 0);
}

// --- back scripts ---------------------------------------------------------------------------

void CGameCallBack::CreateBackScript() {
  ReleaseBackScript();
  backScript_ = new CBackScript(this, this);
}

void CGameCallBack::ReleaseBackScript() {
  delete backScript_;
  backScript_ = nullptr;
}

int CGameCallBack::IsBackScriptMode() { return backScriptMode_; }

int CGameCallBack::LoadBackScript(const char* name) { return backScript_ ? backScript_->Load(name) : 0; }

void CGameCallBack::RestartBackScript() {
  if (backScript_) backScript_->Restart();
}

int CGameCallBack::CallBackScript(int32_t, int32_t loop) {
  if (!backScript_) return 0;
  const int result = backScript_->Step(0, loop);
  backScript_->Calc();
  return result;
}

void CGameCallBack::DrawBackScript() {
  if (backScript_) backScript_->Print();
}

bool CGameCallBack::BackScriptStandsStill() const {
  if (!backScript_ || backScript_->Mode() != CBackScript::kLayerMode || backScript_->Wait() <= 0) return false;
  const CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (!manager) return true;
  auto same = [](const SLayerRect& a, const SLayerRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
  for (int32_t i = 0; i < CAllEffect::kLayerCount; ++i) {
    const CLayerRecord& r = manager->records[i];
    if (!r.active) continue;
    const bool plain = r.effect == 0 || r.effect == 54 || r.effect == 66;
    if (!plain || i == CAllEffect::kTopLayer || !same(r.startDest, r.endDest) || !same(r.startSource, r.endSource)) {
      return false;
    }
  }
  return true;
}

void CGameCallBack::PrintBackScript(int32_t first, int32_t last) {
  SetAllPrintFlag();
  if (!backScript_ || backScript_->Mode() != CBackScript::kLayerMode) return;
  PrintLayerRange(first, last);
  if (last == CAllEffect::kLayerCount - 1) AdvanceEffect(backScript_->SteppedFrames());
}

}  // namespace tsumugi
