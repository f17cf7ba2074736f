// Scene replay: one scene of the story played again from the scene-replay
// screen. The scene's script is loaded into the exec machine (call depth 1) and
// run from its first entry point; each next-scene-entry code moves it to the
// next entry of the scene table's list until the list is used up.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "data/CSceneCompletion.h"
#include "data/CSceneList.h"
#include "graphics/FullRedraw.h"
#include "host/Host.h"
#include "script/CScript.h"
#include "ui/CSceneOptionButton.h"

namespace tsumugi {

namespace {

int32_t Magnitude(int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); }

}  // namespace

int CGameCallBack::StartScene() {
  if (sceneCompletion_) sceneCompletion_->SetReplayStep(0);
  if (!sceneList_ || !sceneCompletion_) return 0;
  commandState_.cutinSetting = 0;
  const int32_t chara = sceneCompletion_->ReplayChara();
  const int32_t scene = sceneCompletion_->ReplayScene();
  const bool known = chara >= 0 && chara < sceneList_->CharaCount();
  const int32_t script = known ? Magnitude(sceneList_->ScriptNumber(chara, scene)) : 0;
  SetDepthScript(1, script);
  for (EGameButton b : {kOptionButton, kSceneButton, kSkipFilmButton}) {
    if (gameButtons_[b]) gameButtons_[b]->Init();
  }
  CScript* exec = scripts_[1];
  const char* name = projectList_ ? projectList_->GetName(script) : nullptr;
  if (!exec || !name) return 0;
  char path[CScript::kNameSize];
  std::snprintf(path, sizeof path, "spt\\%s.spt", name);
  if (!exec->LoadScript(path)) {
    exec->Unload();
    AddErrorLine((std::string("Err LoadScript:") + path).c_str());
    return 0;
  }
  // Entry numbers count from 1; an entry 0 names no label and cannot start.
  const int32_t entry = known ? Magnitude(sceneList_->Entry(chara, scene, 0)) : 0;
  const int64_t label = int64_t{exec->FirstSceneLabel()} + entry - 1;
  const int32_t position = entry >= 1 && label < exec->LabelCount() ? exec->LabelPosition(static_cast<int32_t>(label))
                                                                     : -1;
  if (position < 0) {
    ShowMessageBox(FixedText(EFixedText::kSceneEntryBad), "ERROR");
    return 0;
  }
  exec->SetPosition(position);
  SetCallDepth(1);
  SetScriptRun(1);
  SetAllPrintFlag();
  return 1;
}

int CGameCallBack::StepScene() {
  if (!sceneCompletion_ || !sceneList_) return 0;
  const int32_t chara = sceneCompletion_->ReplayChara();
  const int32_t scene = sceneCompletion_->ReplayScene();
  const bool known = chara >= 0 && chara < sceneList_->CharaCount();
  const int32_t count = known ? sceneList_->EntryCount(chara, scene) : 0;
  const int32_t step = sceneCompletion_->ReplayStep() + 1;
  sceneCompletion_->SetReplayStep(step);
  if (step >= count) return 0;
  const int32_t entry = Magnitude(sceneList_->Entry(chara, scene, step));
  if (entry == 0) return 0;
  CScript* exec = scripts_[1];
  const int64_t label = int64_t{exec ? exec->FirstSceneLabel() : 0} + entry - 1;
  const int32_t position =
      exec && label >= 0 && label < exec->LabelCount() ? exec->LabelPosition(static_cast<int32_t>(label)) : -1;
  if (position >= 0) {
    exec->SetPosition(position);
  } else {
    AddErrorLine(("scene label not found: " + std::to_string(label) + " in " + (exec ? exec->Name() : "no script"))
                     .c_str());
  }
  return 1;
}

}  // namespace tsumugi
