// A whole game object on the headless host for the tests of the script's
// system commands: the setup list "game", a project list and the files a test
// writes first, four script machines owned by the game, and scripts written in
// the assembler's text form. The music workers run in lockstep with the test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CStartUp.h"
#include "core/CGame.h"
#include "lib/ScriptAssembler.h"
#include "platform/CMusicPlayer.h"
#include "script/CScript.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"
#include "unit/platform/MusicTestRig.h"

namespace tsumugi::testing {

class CScriptTestGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::autoMessageFlag_;
  using CGameCallBack::commandTexts_;
  using CGameCallBack::config_;
  using CGameCallBack::debugMode_;
  using CGameCallBack::debugTrace_;
  using CGameCallBack::frameSkip_;
  using CGameCallBack::currentMusic_;
  using CGameCallBack::nextMusic_;
  using CGameCallBack::layerOffMask_;
  using CGameCallBack::layerSwitches_;
  using CGameCallBack::messageVoiceFlag_;
  using CGameCallBack::musicPlayer_;
  using CGameCallBack::renameLayerVarNumber_;
  using CGameCallBack::savedChoiceNumber_;
  using CGameCallBack::savedMessageNumber_;
  using CGameCallBack::sceneCompletion_;
  using CGameCallBack::sceneList_;
  using CGameCallBack::scripts_;
  using CGameCallBack::specialVoiceIndex_;

  int IsBackScriptMode() override { return backScript; }
  void AddBackLog(const char* text, int32_t, int32_t, int32_t) override { backlog.push_back(text ? text : ""); }
  int backScript = 0;
  std::vector<std::string> backlog;
};

class CScriptGameRig : public CHeadlessGame<CScriptTestGame> {
 public:
  explicit CScriptGameRig(const std::string& game = "",
                          const std::function<void(CTempGameFolder&)>& files = {}) {
    MusicTickEvent(0).Reset();
    MusicTickEvent(1).Reset();
    CWaveMusic::SetWorkerWait(&SteppedMusicWait);
    Open(game, "sys\r\nstart\r\nsub\r\nsubsub\r\n", files);
    game_->LoadScriptCommandLists();
    for (int i = 0; i < 4; ++i) {
      if (game_->scripts_[i]) continue;
      owned[i] = std::make_unique<CScript>(game_.get(), -1);
      game_->scripts_[i] = owned[i].get();
    }
  }
  ~CScriptGameRig() {
    for (int i = 0; i < 4; ++i) {
      if (owned[i]) game_->scripts_[i] = nullptr;
    }
    game_->ReleaseScriptCommandLists();
    game_.reset();
    for (auto& m : owned) m.reset();
    Close();
    CWaveMusic::SetWorkerWait(nullptr);
  }

  CScriptTestGame& Game() { return *game_; }
  CScript& Machine(int depth) { return *game_->scripts_[depth]; }
  CCommonSystemFile& SystemFile() { return *startUp->SystemFile(); }

  // Assembles the script text and writes it as "spt/<name>.spt".
  void WriteScript(const std::string& source, const std::string& name) {
    tools::SAssembled a = tools::AssembleScript(source, name + ".sps");
    ASSERT_TRUE(a.Ok()) << a.errors[0];
    folder.Write("spt/" + name + ".spt", tools::ScriptFileBytes(a));
  }

  // A system command with counted words, as the machine hands it over.
  int Command(int32_t code, std::vector<int32_t> words) {
    return game_->SystemCommand(code, static_cast<int32_t>(words.size()),
                                reinterpret_cast<const char*>(words.data()), 0);
  }
  int Value(int32_t code, int32_t v) { return game_->SystemCommand(code, v, nullptr, 0); }

  std::unique_ptr<CScript> owned[4];
};

}  // namespace tsumugi::testing
