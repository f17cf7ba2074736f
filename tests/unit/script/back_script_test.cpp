/*
 * Runs the game's back script step by step and watches it through variable 100, its mode and its
 * wait and wipe counters. The fixture registers the script names and creates the back script; a
 * test then writes a script file and loads it by name, which already runs the first step, and
 * CallBackScript runs each further one. Variables belong to the game and not to the script, so a
 * script that adds to variable 100 counts its own runs across restarts.
 */
#include <gtest/gtest.h>

#include "core/CFrameSkipState.h"
#include "unit/script/ScriptGameFixture.h"

namespace tsumugi::testing {
namespace {

class BackScripts : public ScriptGameTest {
 protected:
  // The list has to be written before it is loaded. A script's number is its line, counted from 0:
  // "sys" is 0, "back" 1 and "other" 2.
  BackScripts() {
    folder.Write("spt/project.xtx", "sys\r\nback\r\nother\r\n");
    game.LoadScriptCommandLists();
    game.CreateBackScript();
    game.SetBackScriptMode(1);
  }
  CBackScript& Back() { return *game.GetBackScript(); }
  // Each step takes frames frames of the catch-up counter.
  void FramesPerStep(int32_t frames) {
    game.frameSkip_ = new CFrameSkipState();
    game.frameSkip_->skipCount = frames;
    game.config_.maxSkipFrameBackScript = 10;
  }
  ~BackScripts() override {
    // Runs before the game itself is destroyed, so the game is not left with a pointer to the
    // deleted counter. In tests that never set one this deletes null, which does nothing.
    delete game.frameSkip_;
    game.frameSkip_ = nullptr;
  }
};

TEST_F(BackScripts, ANameMissingFromTheListOrAMissingFileLoadsNothing) {
  EXPECT_EQ(game.LoadBackScript("nosuch"), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "nosuch");
  EXPECT_EQ(Boxes()[0].caption, "LOAD BACK SCRIPT ERROR");
  EXPECT_EQ(Back().CurrentScript(), -1);
  // Listed, but no file: the number is not taken and nothing runs.
  ASSERT_NO_FATAL_FAILURE(Write("v100 = 1\n", "back"));
  ASSERT_EQ(game.LoadBackScript("back"), 1);
  EXPECT_EQ(Back().CurrentScript(), 1);
  const int32_t errors = game.ErrorLines().Count();
  // "back" is running at this point. The failed load also ends that script: no number is current,
  // the machine is empty, and a further step returns 0.
  EXPECT_EQ(game.LoadBackScript("other"), 0);
  EXPECT_EQ(Back().CurrentScript(), -1);
  EXPECT_FALSE(Back().Machine()->IsLoaded());
  EXPECT_GT(game.ErrorLines().Count(), errors);
  EXPECT_EQ(game.CallBackScript(0, 1), 0);
}

TEST_F(BackScripts, LoadingTheSameScriptAgainRestartsItWithoutReadingIt) {
  ASSERT_NO_FATAL_FAILURE(Write("v100 += 1\nwait 5\nv100 += 10\n", "back"));
  ASSERT_EQ(game.LoadBackScript("back"), 1);
  EXPECT_EQ(game.GetVar(100), 1);
  ASSERT_NO_FATAL_FAILURE(Write("v100 = 500\n", "back"));
  ASSERT_EQ(game.LoadBackScript("back"), 1);
  // The file now says 500, but the words already loaded run again from the top: 1 + 1 = 2. Going
  // on behind the wait would have given 11.
  EXPECT_EQ(game.GetVar(100), 2);
  EXPECT_EQ(Back().Mode(), CBackScript::kLayerMode);
}

TEST_F(BackScripts, AWaitOfFiveFramesAtTwoFramesAStepResumesOnTheThirdStep) {
  ASSERT_NO_FATAL_FAILURE(Write("wait 5\nv100 = 1\nwait 5\n", "back"));
  FramesPerStep(2);
  ASSERT_EQ(game.LoadBackScript("back"), 1);  // the load's Calc takes the first two frames
  EXPECT_EQ(Back().Wait(), 3);
  std::vector<int32_t> seen;
  for (int step = 0; step < 3; ++step) {
    game.CallBackScript(0, 1);
    seen.push_back(game.GetVar(100));
  }
  // The load takes the wait from 5 to 3, the first call from 3 to 1, and the second uses up the
  // rest. Only the third call gets to the assignment.
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(Back().SteppedFrames(), 2);
}

TEST_F(BackScripts, TheEndOfTheScriptRestartsItWithTheLoopFlag) {
  ASSERT_NO_FATAL_FAILURE(Write("v100 += 1\nendcall\n", "back"));
  ASSERT_EQ(game.LoadBackScript("back"), 1);
  EXPECT_EQ(game.GetVar(100), 2);  // ended at once: run once more from the top
  EXPECT_EQ(game.CallBackScript(0, 1), 0);
  EXPECT_EQ(game.GetVar(100), 3);
  // With the loop flag 0 an ended script is left alone and the call returns 1. After a restart the
  // same call runs it once more and again reports the end.
  EXPECT_EQ(game.CallBackScript(0, 0), 1);
  EXPECT_EQ(game.GetVar(100), 3);
  game.RestartBackScript();
  EXPECT_EQ(game.CallBackScript(0, 0), 1);
  EXPECT_EQ(game.GetVar(100), 4);
}

TEST_F(BackScripts, AWipeRunsItsFramesBeforeTheScriptGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Write(
      "transition 3, 4\n"
      "v100 = 1\n"
      "transition 5, 0\n"
      "v100 = 2\n"
      "wait 1\n",
      "back"));
  ASSERT_EQ(game.LoadBackScript("back"), 1);
  EXPECT_EQ(Back().Mode(), CBackScript::kWipeMode);
  EXPECT_EQ(Back().WipeKind(), 3);
  EXPECT_EQ(Back().WipeTotal(), 4);
  // The step that meets the transition already counts as its first frame, so a wipe of 4 frames
  // stands at 1 after the load.
  EXPECT_EQ(Back().WipeFrame(), 1);
  std::vector<int32_t> seen;
  for (int step = 0; step < 4; ++step) {
    game.CallBackScript(0, 1);
    game.DrawBackScript();
    seen.push_back(game.GetVar(100));
  }
  // Three more frames of the wipe, then the script goes on; a wipe of 0
  // frames is due at once, so the next step runs on to the wait.
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 0, 0, 1}));
  game.CallBackScript(0, 1);
  EXPECT_EQ(game.GetVar(100), 2);
  EXPECT_EQ(Back().Mode(), CBackScript::kLayerMode);
}

}  // namespace
}  // namespace tsumugi::testing
