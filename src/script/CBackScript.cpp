#include "script/CBackScript.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/ErrorReport.h"
#include "data/CNameList.h"
#include "graphics/FullRedraw.h"
#include "script/CBackScriptCallBack.h"
#include "script/CScript.h"
#include "script/ScriptFormat.h"

namespace tsumugi {

CBackScript::CBackScript(CScriptCallBack* machineOwner, CBackScriptCallBack* game)
    : game_(game), machine_(new CScript(machineOwner, kMachineWords)) {}

CBackScript::~CBackScript() { Release(); }

void CBackScript::Release() {
  if (!machine_) return;
  machine_->Release();
  delete machine_;
  machine_ = nullptr;
}

void CBackScript::Restart() {
  if (machine_) {
    machine_->SetPosition(0);
    machine_->SetDepth(0);
  }
  wait_ = 0;
  wipeFrame_ = wipeTotal_;
}

int32_t CBackScript::Run(int32_t loop) {
  int32_t r = machine_->Exec(-1);
  if (r == static_cast<int32_t>(spt::kCtrlEndCall) && loop) {
    Restart();
    r = machine_->Exec(-1);
  }
  return r;
}

int CBackScript::Load(const char* name) {
  if (!machine_ || !name) return 0;
  CNameList* projects = game_ ? game_->GetProjectList() : nullptr;
  const int32_t number = projects ? projects->SearchAll(name) : -1;
  if (number < 0) {
    ReportError(name, "LOAD BACK SCRIPT ERROR");
    return 0;
  }
  if (number != currentScript_ || !machine_->IsLoaded()) {
    const std::string file = std::string("spt\\") + projects->GetName(number) + ".spt";
    if (machine_->LoadScript(file.c_str()) != 1 || !machine_->IsLoaded()) {
      // A missing script never leaves the previous one running under its number.
      machine_->Unload();
      currentScript_ = -1;
      if (game_) game_->AddBackScriptErrorLine(("back script not loaded: " + file).c_str());
      return 0;
    }
    currentScript_ = number;
  }
  Restart();
  // What the script does may change any layer.
  SetAllPrintFlag();
  Run(1);
  Calc();
  return 1;
}

int CBackScript::Step(int32_t force, int32_t loop) {
  if (!machine_) return 0;
  const bool due = mode_ == kLayerMode ? wait_ <= 0 : wipeFrame_ >= wipeTotal_;
  if (!due && !force) return 0;
  // What the script does may change any layer: the frame is drawn whole. While
  // it waits, its layers change only as their effects say.
  SetAllPrintFlag();
  const int32_t r = machine_->Exec(-1);
  if (r != static_cast<int32_t>(spt::kCtrlEndCall)) return 0;
  if (!loop) return 1;
  Restart();
  machine_->Exec(-1);
  return 0;
}

void CBackScript::Calc() {
  if (!game_) return;
  game_->CalcuEffect();
  if (mode_ == kLayerMode) {
    int32_t n = game_->UseBackScriptSkipFrame(std::max(wait_, 1));
    if (n < 1) n = 1;
    wait_ = std::max(wait_ - n, 0);
    steppedFrames_ = n;
  } else {
    int32_t n = game_->UseBackScriptSkipFrame(std::max(wipeTotal_ - wipeFrame_, 1));
    if (n < 1) n = 1;
    wipeFrame_ = std::min(wipeFrame_ + n, wipeTotal_);
    steppedFrames_ = n;
  }
}

void CBackScript::Print() {
  if (!game_) return;
  // The layers draw themselves again when they changed (or the frame is drawn
  // whole); a wipe changes the whole frame.
  if (mode_ == kLayerMode) {
    game_->PrintEffect(0);
    game_->PrintEffect(1);
    game_->AdvanceEffect(steppedFrames_);
  } else {
    SetAllPrintFlag();
    game_->PrintWipe(wipeFrame_);
  }
}

void CBackScript::SetWait(int32_t frames) {
  mode_ = kLayerMode;
  wait_ = frames;
  if (frames == 0) Print();
}

void CBackScript::StartWipe(int32_t kind, int32_t frames) {
  mode_ = kWipeMode;
  wipeFrame_ = 0;
  wipeKind_ = kind;
  wipeTotal_ = frames;
}

}  // namespace tsumugi
