// A game with its script machines on a temporary game folder, for the tests of
// the runner, the user commands and the back scripts. Scripts are written in
// the text form and assembled into "spt/<name>.spt"; the game records the
// system commands it receives with the call depth they came from, and hands
// script calls to the real dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Cp932.h"
#include "core/CGame.h"
#include "data/CCommonSystemFile.h"
#include "lib/ScriptAssembler.h"
#include "script/CBackScript.h"
#include "script/CScript.h"
#include "script/ScriptFormat.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

struct SGameCommand {
  int32_t code = 0;
  int32_t depth = 0;
  std::string text;  // a message's text (UTF-8); empty otherwise
};

class CScriptGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::backScriptMode_;
  using CGameCallBack::config_;
  using CGameCallBack::frameSkip_;
  using CGameCallBack::skipFlags_;

  int SystemCommand(int32_t code, int32_t value, const char* text, int32_t extra) override {
    SGameCommand c{code, CallDepth(), ""};
    const uint32_t u = static_cast<uint32_t>(code);
    if ((u == spt::kMsgPrint || u == spt::kMsgPrintPlain || u == spt::kMsgPrintKeep) && text)
      c.text = Cp932ToUtf8Lossy(text);
    commands.push_back(c);
    const int32_t* w = reinterpret_cast<const int32_t*>(text);
    if (u == spt::kCtrlCallScript || u == spt::kCtrlCallScript2 || u == spt::kCtrlChangeScript)
      return CGameCallBack::SystemCommand(code, value, text, extra);
    // The back script's side of the dispatcher: waits and wipes.
    if (IsBackScriptMode() && GetBackScript() && w) {
      if (u == spt::kMsgWait) GetBackScript()->SetWait(w[0]);
      if (u == spt::kMsgTransition && value >= 2) GetBackScript()->StartWipe(w[0], w[1]);
    }
    return 0;
  }
  void ScriptEndHook() override { ++endHooks; }
  int StepScene() override { return sceneEntriesLeft-- > 0 ? 1 : 0; }
  void DefaultUserCommand(int32_t number, int32_t, const int32_t*) override { defaultCommands.push_back(number); }
  void DefaultUserFunction(int32_t number, int32_t, const int32_t*) override { defaultFunctions.push_back(number); }

  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : commands)
      if (!c.text.empty()) out.push_back(c.text);
    return out;
  }

  std::vector<SGameCommand> commands;
  int endHooks = 0;
  int sceneEntriesLeft = 0;
  std::vector<int32_t> defaultCommands;
  std::vector<int32_t> defaultFunctions;
};

class ScriptGameTest : public ::testing::Test {
 protected:
  ScriptGameTest() { folder.MakeFolder("sav"); }
  ~ScriptGameTest() override { game.ReleaseScriptCommandLists(); }
  // Assembles the source into "spt/<name>.spt"; use with ASSERT_NO_FATAL_FAILURE.
  void Write(const std::string& source, const std::string& name) {
    tools::SAssembled a = tools::AssembleScript(source, name + ".sps");
    ASSERT_TRUE(a.Ok()) << a.errors[0];
    folder.Write("spt/" + name + ".spt", tools::ScriptFileBytes(a));
  }
  // The project list (script numbers) and the four machines with "sys" loaded.
  void Start(const std::string& projects = "sys\r\nsub1\r\nsub2\r\nsub3\r\nback\r\n") {
    folder.Write("spt/project.xtx", projects);
    game.LoadScriptCommandLists();
    game.CreateScriptMachines();
  }
  // The frame's script step with the run flag set first.
  void Run() {
    game.SetScriptRun(1);
    game.RunScript();
  }
  const std::vector<SRecordedMessageBox>& Boxes() const { return folder.host.messageBoxes.Shown(); }

  CTempGameFolder folder;
  CCommonSystemFile systemFile{"sysfile2"};
  CScriptGame game{nullptr, nullptr, &systemFile, 640, 480, 32};
};

}  // namespace tsumugi::testing
