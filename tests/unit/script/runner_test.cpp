/*
 * Runs small scripts, mostly written as source text, through the game's script runner and checks
 * what a frame does with them. Scripts are written first, because Start loads the control script
 * "sys" into the machine at depth 0; Run then plays a frame, and a called script gets the machine
 * one level deeper. The outcome is read back from the messages, the run flag, the call depth and
 * the variables of one game object. Setting fastForward lets a single frame go on past messages,
 * so a longer script can reach its end in one Run.
 */
#include <gtest/gtest.h>

#include "base/ByteOrder.h"
#include "core/CChoiceRecorder.h"
#include "unit/script/ScriptGameFixture.h"

namespace tsumugi::testing {
namespace {

using Runner = ScriptGameTest;
using Texts = std::vector<std::string>;

TEST_F(Runner, AMessageStopsTheRunnerUnlessFastForwarding) {
  ASSERT_NO_FATAL_FAILURE(Write("msg \"a\"\nmsg \"b\"\nyield\nmsg \"c\"\n", "sys"));
  Start();
  Run();
  EXPECT_EQ(game.Messages(), Texts{"a"});
  EXPECT_EQ(game.ScriptRunFlag(), 0);
  // Nothing runs while the run flag is off; the mode that served the message sets it.
  game.RunScript();
  EXPECT_EQ(game.Messages(), Texts{"a"});
  game.skipFlags_.fastForward = 1;
  // Run gets going although the run flag is 0, which the direct RunScript call above did not. With
  // fastForward on, neither msg "b" nor the yield behind it ends the frame.
  Run();
  // The next instructions run in the same frame, up to the end of the code.
  EXPECT_EQ(game.Messages(), (Texts{"a", "b", "c"}));
  // The end stops the frame; fast-forward keeps the run flag.
  EXPECT_EQ(game.ScriptRunFlag(), 1);
}

TEST_F(Runner, CallsGoDownToDepthThreeAndEndsComeBack) {
  ASSERT_NO_FATAL_FAILURE(Write("call \"sub1\"\nmsg \"back in sys\"\n", "sys"));
  ASSERT_NO_FATAL_FAILURE(Write("msg \"in 1\"\ncall \"sub2\"\nmsg \"back in 1\"\nendcall\n", "sub1"));
  ASSERT_NO_FATAL_FAILURE(Write("call2 \"sub3\"\nmsg \"back in 2\"\nendcall\n", "sub2"));
  ASSERT_NO_FATAL_FAILURE(Write("msg \"in 3\"\nendcall\n", "sub3"));
  Start();
  game.skipFlags_.fastForward = 1;
  Run();
  std::vector<std::pair<std::string, int32_t>> seen;
  // Entries without a text are left out. The depths trace the path: sys at 0 calls sub1 at 1, that
  // calls sub2 at 2, and call2 puts sub3 at 3; each endcall then goes up one level and the caller
  // continues behind its call.
  for (const auto& c : game.commands)
    if (!c.text.empty()) seen.push_back({c.text, c.depth});
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"in 1", 1}, {"in 3", 3}, {"back in 2", 2}, {"back in 1", 1}, {"back in sys", 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(game.CallDepth(), 0);
}

TEST_F(Runner, RestartGoesBackToTheTopOfTheControlScript) {
  ASSERT_NO_FATAL_FAILURE(Write(
      "v100 += 1\n"
      "msg \"pass\"\n"
      "if v100 < 3 {\n"
      "  call \"sub1\"\n"
      "}\n"
      "msg \"done\"\n",
      "sys"));
  // The called script restarts the game from the top of the control script.
  ASSERT_NO_FATAL_FAILURE(Write("msg \"in 1\"\nrestart\n", "sub1"));
  Start();
  game.skipFlags_.fastForward = 1;
  Run();
  // v100 survives the restart and counts the passes. It is 1 and then 2 on the first two, so sub1
  // is called and restarts; on the third it is 3, the condition fails and the script reaches
  // "done". The restart also has to drop from depth 1 to 0, or sub1's machine would stay the
  // running one.
  EXPECT_EQ(game.Messages(), (Texts{"pass", "in 1", "pass", "in 1", "pass", "done"}));
  EXPECT_EQ(game.CallDepth(), 0);
  EXPECT_EQ(game.GetVar(100), 3);
}

TEST_F(Runner, AnEndOfCallAtDepthZeroStaysThereWithoutHoldingTheFrame) {
  // The end of a called script yields without moving, so at depth 0 the
  // control machine meets it again and again: the frame must still end.
  ASSERT_NO_FATAL_FAILURE(Write("endcall\nmsg \"never\"\n", "sys"));
  Start();
  game.skipFlags_.fastForward = 1;
  Run();
  EXPECT_EQ(game.CallDepth(), 0);
  EXPECT_EQ(game.ScriptRunFlag(), 1);
  EXPECT_TRUE(game.Messages().empty());
}

TEST_F(Runner, ALoopWhileSkippingEndsTheFrameAndGoesOnNextFrame) {
  struct {
    const char* source;
    const char* what;
  } cases[] = {
      {"top:\nv100 += 1\nwait 1\njump top\n", "a loop that waits"},
      {"top:\nv100 += 1\njump top\n", "a loop that never yields"},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Write(c.source, "sys"));
    game.SetVar(100, 0);
    // The machine of the previous case still holds a script named sys, and a machine does not read
    // a name again that it already holds. Without the release the second source would not be
    // loaded.
    game.ReleaseScriptMachines();
    Start();
    game.DepthMachine(0)->SetInstructionBudget(1000);
    game.skipFlags_.fastForward = 1;
    Run();
    const int32_t first = game.GetVar(100);
    EXPECT_GT(first, 0) << c.what;
    // v100 counts the rounds of the loop. The waiting loop yields in each round and is resumed
    // while skipping, so a limit on the runner's steps has to end its frame; the other loop leaves
    // Exec through the instruction budget.
    EXPECT_LE(first, CGameCallBack::kRunnerStepLimit) << c.what;
    EXPECT_EQ(game.ScriptRunFlag(), 1) << c.what;
    // The run flag is still 1, so RunScript can be called directly and continues inside the loop.
    game.RunScript();
    EXPECT_GT(game.GetVar(100), first) << c.what;
  }
}

TEST_F(Runner, UserCommandsCallTheHookAndStopEvenWhileSkipping) {
  ASSERT_NO_FATAL_FAILURE(Write("usercmd 3 1, 2\nmsg \"after\"\n", "sys"));
  Start();
  game.skipFlags_ = {1, 1, 1, 1, 0};
  Run();
  EXPECT_EQ(game.endHooks, 1);
  EXPECT_EQ(game.defaultCommands, std::vector<int32_t>{3});
  EXPECT_EQ(game.ScriptRunFlag(), 0);
  EXPECT_EQ(game.skipFlags_.fastForward + game.skipFlags_.companion + game.skipFlags_.filmSkip +
                game.skipFlags_.stopAtUnread,
            0);
  // The message stays unshown although fast-forward was on when the command was met: the command
  // clears the run flag as well as the skip flags.
  EXPECT_TRUE(game.Messages().empty());
}

TEST_F(Runner, NextSceneEndsASkippedFilmOrTheReplay) {
  ASSERT_NO_FATAL_FAILURE(Write("nextscene\nmsg \"a\"\nnextscene\nmsg \"b\"\n", "sys"));
  Start();
  // Outside a replay: the skipped film ends at the code.
  game.skipFlags_ = {1, 1, 1, 0, 1};
  Run();
  EXPECT_EQ(game.skipFlags_.fastForward + game.skipFlags_.companion + game.skipFlags_.filmSkip +
                game.skipFlags_.sceneSkip,
            0);
  // The skip flags are cleared before the message is reached, so "a" stops the frame. Had
  // fastForward stayed on, the script would have run on to the second nextscene and "b".
  EXPECT_EQ(game.Messages(), Texts{"a"});
  // In a replay with no entry left: back to the scene selection.
  game.SetSceneMode(1);
  game.sceneEntriesLeft = 0;
  Run();
  EXPECT_EQ(game.ScriptRunFlag(), 0);
  EXPECT_EQ(game.NextMode(), 18);
  EXPECT_EQ(game.Messages(), Texts{"a"});
}

TEST_F(Runner, JumpScriptContinuesAtTheChosenCaseBody) {
  ASSERT_NO_FATAL_FAILURE(Write(
      "choice \"go\", \"stay\"\n"
      "{\n"
      "  case 1 {\n"
      "    msg \"went\"\n"
      "  }\n"
      "  case 2\n"
      "    msg \"stayed\"\n"
      "}\n"
      "msg \"end\"\n",
      "sys"));
  Start();
  Run();
  ASSERT_EQ(game.commands.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(game.commands[0].code), spt::kMsgChoice);
  EXPECT_EQ(game.ScriptRunFlag(), 0);
  // The choice left the position in front of the block, and the search for case 2 starts there.
  // Without this jump the case labels would be met in sequence and stepped over with their bodies,
  // so just "end" would show.
  EXPECT_GT(game.JumpScript(2), 0);
  game.skipFlags_.fastForward = 1;
  Run();
  EXPECT_EQ(game.Messages(), (Texts{"stayed", "end"}));
}

TEST_F(Runner, TheEndOfTheGameSavesAndGoesToTheTitle) {
  ASSERT_NO_FATAL_FAILURE(Write("v300 = 7\nendgame\nmsg \"never\"\n", "sys"));
  // The pass without a recorder comes first, because the log file written by the other pass would
  // still be in the folder.
  for (bool withLog : {false, true}) {
    game.ReleaseScriptMachines();
    Start();
    if (withLog) {
      game.MakeChoiceRecorder();
      game.GetChoiceRecorder()->Record(0, 1);
      game.GetChoiceRecorder()->Record(0, 0);
    }
    game.skipFlags_.fastForward = 1;
    Run();
    EXPECT_EQ(game.ScriptRunFlag(), 0);
    EXPECT_EQ(game.NextMode(), 4);
    EXPECT_EQ(game.skipFlags_.fastForward, 0);
    EXPECT_TRUE(game.Messages().empty());
    // Variable 300 is entry 300 - 200 = 100 of the stored block, so its four bytes start 400 bytes
    // behind the header.
    EXPECT_EQ(ReadLE32(systemFile.Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize + 4 * (300 - 200)), 7) << withLog;
    const std::string log = folder.Exists("selectlog.txt") ? folder.Read("selectlog.txt") : "";
    // The second argument of Record is counted from 0 and the log from 1: the recorded 1 and 0
    // appear as [2] and [1].
    EXPECT_EQ(log.find("\r\nSELECT:-[2] -[1] ") != std::string::npos, withLog) << log;
  }
}

TEST_F(Runner, AMissingControlScriptOrNoScriptsStopWithAnError) {
  Start();  // no "spt/sys.spt"
  EXPECT_FALSE(game.DepthMachine(0)->IsLoaded());
  ASSERT_GE(game.ErrorLines().Count(), 1);
  game.skipFlags_.fastForward = 1;
  Run();  // -1 stops the frame at once
  EXPECT_TRUE(game.commands.empty());
  game.ReleaseScriptMachines();
  game.config_.noScriptFlag = 1;
  game.CreateScriptMachines();
  EXPECT_EQ(game.DepthMachine(0), nullptr);
  Run();
  // With no machine at depth 0, a step gives the same result as a script error instead of using
  // the null pointer.
  EXPECT_EQ(game.StepScript(-1), spt::kExecError);
}

// A control script stuck on damaged code meets the same error every frame; the
// error line is given once, and again only after another one.
TEST_F(Runner, AnErrorMetEveryFrameIsReportedOnce) {
  // These are raw zero bytes, not the scrambled form of a script, so the 16 words that come out of
  // loading are not valid code.
  folder.Write("spt/sys.spt", std::string(64, '\0'));
  Start();
  const int32_t before = game.ErrorLines().Count();
  for (int frame = 0; frame < 5; ++frame) {
    Run();
    game.ReportScriptErrors();
  }
  EXPECT_EQ(game.ErrorLines().Count(), before + 1);
  CScript* machine = game.DepthMachine(0);
  ASSERT_GE(machine->ErrorCount(), 1);
  const std::string stuck = machine->GetError(machine->ErrorCount() - 1);
  machine->AddError("another");
  machine->AddError(stuck.c_str());
  game.ReportScriptErrors();
  // One line came from the five frames. "another" adds the second, and the stuck text counts as
  // new again because a different error came between, which makes three.
  EXPECT_EQ(game.ErrorLines().Count(), before + 3);
}

TEST_F(Runner, StartGameClearsTheStoryAndRunsFromTheTop) {
  ASSERT_NO_FATAL_FAILURE(Write("msg \"top\"\nmsg \"second\"\n", "sys"));
  Start();
  Run();
  // 100 and 199, and 1200 and 2199, are the ends of the two ranges that a new game clears; 250
  // lies between them and has to keep its 9.
  for (int32_t v : {100, 199, 250, 1200, 2199}) game.SetVar(v, 9);
  game.skipFlags_ = {1, 1, 1, 1, 1};
  game.SetSceneMode(1);
  // The flag is turned off so that the 1 expected below can come from StartGame alone.
  game.SetScriptRun(0);
  EXPECT_EQ(game.StartGame(0, 0, 150, 4), -1);
  EXPECT_EQ(game.ScriptRunFlag(), 1);
  EXPECT_EQ(game.IsSceneMode(), 0);
  EXPECT_EQ(game.GetVar(100), 0);
  EXPECT_EQ(game.GetVar(199), 0);
  EXPECT_EQ(game.GetVar(1200), 0);
  EXPECT_EQ(game.GetVar(2199), 0);
  EXPECT_EQ(game.GetVar(250), 9);  // the persistent variables stay
  // 150 lies inside a cleared range, so StartGame has to write the 4 after the clearing.
  EXPECT_EQ(game.GetVar(150), 4);
  EXPECT_EQ(game.skipFlags_.fastForward + game.skipFlags_.companion + game.skipFlags_.filmSkip +
                game.skipFlags_.sceneSkip,
            0);
  game.RunScript();
  EXPECT_EQ(game.Messages(), (Texts{"top", "top"}));
}

TEST_F(Runner, ACallToAMissingScriptStopsWithAnErrorLineAndRunsNothingStale) {
  ASSERT_NO_FATAL_FAILURE(Write("call \"sub1\"\ncall \"sub2\"\nmsg \"sys\"\n", "sys"));
  ASSERT_NO_FATAL_FAILURE(Write("msg \"old sub1\"\nendcall\n", "sub1"));
  Start();
  game.skipFlags_.fastForward = 1;
  Run();  // sub1 runs and ends; sub2 is missing
  EXPECT_EQ(game.Messages(), Texts{"old sub1"});
  EXPECT_EQ(game.CallDepth(), 1);
  // A failed load leaves the previous script in a machine, and the one at depth 1 still held sub1.
  // It has to be emptied, or the call to sub2 would show "old sub1" a second time.
  EXPECT_FALSE(game.DepthMachine(1)->IsLoaded());
  EXPECT_GE(game.ErrorLines().Count(), 1);
  game.RunScript();
  EXPECT_EQ(game.Messages(), Texts{"old sub1"});
}

}  // namespace
}  // namespace tsumugi::testing
