/*
 * Exercises how a game object registers user commands and user functions by name for modes, then
 * dispatches their numbers. The fixture writes the two name lists, CreateUserCommandLists turns
 * them into numbers, and a registration ties a number to a mode. A dispatched number ends in a
 * recording mode, in a built-in action or in the default hooks, and the tests read the outcome
 * from whichever of these it reached. The lists have to be created before names are registered,
 * and the effect or result services before the lists in the tests that use them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/CCommonGeneral.h"
#include "data/CResultData.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "unit/script/ScriptGameFixture.h"

namespace tsumugi::testing {
namespace {

// A screen that records the user commands and functions it is handed.
class CRecordingMode : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  int Calcu() override { return -1; }
  int Print() override { return 0; }
  int Init() override { return 0; }
  // Copies the argc values into a vector of its own, so the record outlives the caller's array. A
  // call without values is recorded as an empty vector.
  void UserCommand(int32_t argc, const int32_t* argv) override { commands.emplace_back(argv, argv + argc); }
  // What is recorded is the value given at registration, such as 11 or 22, and not the function's
  // number in the list. The argc test keeps a null argv with count 0 from being read.
  int UserFunction(int32_t type, int32_t argc, const int32_t* argv) override {
    functions.push_back(type);
    if (argc > 0) lastFirstValue = argv[0];
    return 0;
  }
  std::vector<std::vector<int32_t>> commands;
  std::vector<int32_t> functions;
  // Keeps the value of an earlier call when a later one brings no values.
  int32_t lastFirstValue = 0;
};

// Writes the name lists in its constructor, so a test body only has to create the lists. The modes
// are made separately, because some tests register names without having any mode object.
class UserCommands : public ScriptGameTest {
 protected:
  UserCommands() {
    // Command numbers are pair numbers: "config" 0, "gallery" 1, "extra" 2.
    folder.Write("spt/command.xtx", "config\r\n0\r\ngallery\r\n0\r\nextra\r\n0\r\n");
    // Functions are numbered by pair as well: "stopf5" 0, "layer" 1, "setachievement" 2, "shake"
    // 3, "check" 4, "setresult" 5, "getresult" 6. Moving a pair changes the literal numbers used
    // below.
    folder.Write("spt/function.xtx",
                 "stopf5\r\n0\r\nlayer\r\n0\r\nsetachievement\r\n0\r\nshake\r\n0\r\ncheck\r\n0\r\n"
                 "setresult\r\n0\r\ngetresult\r\n0\r\n");
  }
  // Modes 60 and 61 record what they are handed.
  void MakeModes() {
    a = new CRecordingMode(&game);
    b = new CRecordingMode(&game);
    game.SetModeObject(60, a);
    game.SetModeObject(61, b);
  }

  // Both stay null until MakeModes runs.
  CRecordingMode* a = nullptr;
  CRecordingMode* b = nullptr;
};

TEST_F(UserCommands, RegistrationFindsNamesAndIsRefusedBeyondItsLimits) {
  game.CreateUserCommandLists();
  struct {
    const char* name;
    int expected;
    int32_t number;
  } commands[] = {
      {"gallery", 1, 1}, {"extra", 1, 2}, {"Gallery", 0, 0}, {"nothing", 0, 0}, {"0", 1, 0},
  };
  for (const auto& c : commands) {
    // A new entry is appended, so the count before the call is its index. "Gallery" fails because
    // command names are matched by case, while "0", the value in the "config" pair, is accepted
    // and gives number 0.
    const int32_t before = game.UserCommandCount();
    EXPECT_EQ(game.RegisterUserCommand(60, c.name), c.expected) << c.name;
    if (c.expected) {
      EXPECT_EQ(game.UserCommandEntry(before).command, c.number) << c.name;
    }
  }
  // Function names are keys, found without regard to case.
  EXPECT_EQ(game.RegisterUserFunction(60, "SHAKE", 7), 1);
  // Functions have a table of their own: this is entry 0 although three commands are already
  // registered. The number 3 is the place of "shake" among the pairs.
  EXPECT_EQ(game.UserFunctionEntry(0).function, 3);
  EXPECT_EQ(game.UserFunctionEntry(0).value, 7);
  EXPECT_EQ(game.RegisterUserFunction(60, "0", 1), 0);  // values are no names
  EXPECT_EQ(game.RegisterUserFunction(60, nullptr, 1), 0);
  while (game.UserCommandCount() < CGameCallBack::kUserEntryLimit) ASSERT_EQ(game.RegisterUserCommand(60, "extra"), 1);
  // The loop above has filled the table to its limit, so one more entry is refused. The function
  // table is filled and checked in the same way.
  EXPECT_EQ(game.RegisterUserCommand(60, "extra"), 0);
  while (game.UserFunctionCount() < CGameCallBack::kUserEntryLimit) ASSERT_EQ(game.RegisterUserFunction(60, "shake", 0), 1);
  EXPECT_EQ(game.RegisterUserFunction(60, "shake", 0), 0);
}

TEST_F(UserCommands, ADisabledModeCannotRegister) {
  game.PrepareModeTables();  // the optional modes start disabled
  game.CreateUserCommandLists();
  // Searches modes 1 to 49 for a disabled one, so the test does not depend on a particular mode
  // number.
  int32_t disabled = -1;
  for (int32_t n = 1; n < 50 && disabled < 0; ++n)
    if (game.IsModeDisabled(n)) disabled = n;
  ASSERT_GE(disabled, 0);
  EXPECT_EQ(game.RegisterUserCommand(disabled, "gallery"), 0);
  EXPECT_EQ(game.RegisterUserFunction(disabled, "shake", 0), 0);
  // The same name is accepted for mode 60, so the refusals above are due to the mode and not to
  // the name.
  EXPECT_EQ(game.RegisterUserCommand(60, "gallery"), 1);
}

TEST_F(UserCommands, ACommandGoesToTheFirstModeAndAFunctionToEveryMode) {
  game.CreateUserCommandLists();
  MakeModes();
  ASSERT_EQ(game.RegisterUserCommand(70, "gallery"), 1);  // mode 70 has no object
  // Registration order decides who gets the command. Mode 70 comes first but is passed over for
  // want of an object, then 61 wins over 60 because it was registered earlier.
  ASSERT_EQ(game.RegisterUserCommand(61, "gallery"), 1);
  ASSERT_EQ(game.RegisterUserCommand(60, "gallery"), 1);
  ASSERT_EQ(game.RegisterUserFunction(60, "shake", 11), 1);
  ASSERT_EQ(game.RegisterUserFunction(61, "shake", 22), 1);
  const int32_t values[] = {5, 6};
  game.skipFlags_ = {1, 1, 1, 1, 1};
  game.UserCommand(1, 2, values);
  EXPECT_EQ(b->commands, (std::vector<std::vector<int32_t>>{{5, 6}}));
  EXPECT_TRUE(a->commands.empty());
  EXPECT_EQ(game.NextMode(), 61);
  EXPECT_EQ(b->UserCommandMark(), 1) << "the mode knows a script opened it";
  EXPECT_EQ(a->UserCommandMark(), 0);
  EXPECT_EQ(game.skipFlags_.fastForward + game.skipFlags_.companion + game.skipFlags_.filmSkip +
                game.skipFlags_.stopAtUnread,
            0);
  // Opening a mode by command clears the other four skip flags but leaves this one set.
  EXPECT_EQ(game.skipFlags_.sceneSkip, 1);
  game.UserFunction(3, 1, values);
  EXPECT_EQ(a->functions, std::vector<int32_t>{11});
  EXPECT_EQ(b->functions, std::vector<int32_t>{22});
  // Unregistered numbers reach the default hooks.
  game.UserCommand(2, 0, values);
  game.UserFunction(9, 0, values);
  // Command 2, "extra", is in the list but was registered for no mode. Function 9 lies beyond the
  // seven listed names.
  EXPECT_EQ(game.defaultCommands, std::vector<int32_t>{2});
  EXPECT_EQ(game.defaultFunctions, std::vector<int32_t>{9});
}

TEST_F(UserCommands, TheLayerFunctionShowsAndHidesOnlyLayers0To31) {
  // The layer function works on the effect manager, so the services are created first and released
  // only after the last look at the shown table.
  game.CreateEffectServices();
  game.CreateUserCommandLists();
  const int32_t layer = game.BuiltInFunctionNumber(CGameCallBack::kFunctionLayer);
  ASSERT_EQ(layer, 1);
  const int32_t* shown = game.GetEffectHolder()->manager->shown;
  // The values are the layer and whether to show it. A missing second value or any other than 0
  // shows the layer, as {2} and {31, 5} do.
  struct {
    std::vector<int32_t> values;
    int32_t mask;
    int32_t shown2;
  } cases[] = {
      {{2, 0}, 1 << 2, 0}, {{2}, 0, 1}, {{31, 0}, int32_t(1u << 31), 1}, {{31, 5}, 0, 1},
      {{-1, 0}, 0, 1},     {{32, 0}, 0, 1}, {{}, 0, 1},
  };
  // The rows build on each other: {2, 0} hides layer 2, and {2} must bring it back. By the time
  // -1, 32 and the empty list are tried the mask is 0 again, so a stray bit would be noticed.
  for (const auto& c : cases) {
    game.UserFunction(layer, static_cast<int32_t>(c.values.size()), c.values.data());
    EXPECT_EQ(game.LayerOffMask(), c.mask) << c.values.size();
    EXPECT_EQ(shown[2], c.shown2);
  }
  game.ReleaseEffectServices();
}

TEST_F(UserCommands, BuiltInFunctionsActOnTheGame) {
  game.config_.compareResultVarName = nullptr;
  game.CreateUserCommandLists();
  MakeModes();
  // Registered on purpose, so that the empty record of mode 60 below proves the built-in took the
  // call first.
  ASSERT_EQ(game.RegisterUserFunction(60, "stopf5", 1), 1);
  const int32_t stop = game.BuiltInFunctionNumber(CGameCallBack::kFunctionStopF5);
  game.skipFlags_ = {1, 1, 1, 1, 1};
  game.UserFunction(stop, 0, nullptr);
  EXPECT_EQ(game.skipFlags_.fastForward + game.skipFlags_.companion + game.skipFlags_.filmSkip +
                game.skipFlags_.stopAtUnread,
            0);
  EXPECT_TRUE(a->functions.empty());  // a built-in never reaches the modes

  const int32_t achievement = game.BuiltInFunctionNumber(CGameCallBack::kFunctionSetAchievement);
  // Without a second value an achievement is set to 100, otherwise to the value given, here 40 for
  // number 6. A single -1 later puts both back to 0.
  const int32_t set5[] = {5};
  const int32_t set6[] = {6, 40};
  const int32_t outside[] = {1024, 1};
  game.UserFunction(achievement, 1, set5);
  game.UserFunction(achievement, 2, set6);
  game.UserFunction(achievement, 2, outside);
  EXPECT_EQ(systemFile.GetAchievement(5), 100);
  EXPECT_EQ(systemFile.GetAchievement(6), 40);
  const int32_t clear[] = {-1};
  game.UserFunction(achievement, 1, clear);
  EXPECT_EQ(systemFile.GetAchievement(5), 0);
  EXPECT_EQ(systemFile.GetAchievement(6), 0);

  // Without the result table the result functions are not bound.
  EXPECT_EQ(game.BuiltInFunctionNumber(CGameCallBack::kFunctionSetResult), -1);
  EXPECT_EQ(game.BuiltInFunctionNumber(CGameCallBack::kFunctionNotice), -1);
}

TEST_F(UserCommands, SetResultChangesOnlyAnUnsetResult) {
  // The flag is set before the table is made, and the table before the lists, since "setresult" is
  // bound only when the table exists.
  game.config_.resultFlag = 1;
  game.CreateResultData();
  game.CreateUserCommandLists();
  const int32_t set = game.BuiltInFunctionNumber(CGameCallBack::kFunctionSetResult);
  ASSERT_GE(set, 0);
  const int32_t first[] = {3, 7};
  const int32_t again[] = {3, 9};
  const int32_t plain[] = {4};
  // Result 3 takes 7 and then keeps it against the 9. Result 4 gets 1 because no value is given.
  game.UserFunction(set, 2, first);
  game.UserFunction(set, 2, again);
  game.UserFunction(set, 1, plain);
  EXPECT_EQ(game.GetResultData()->Get(3), 7);
  EXPECT_EQ(game.GetResultData()->Get(4), 1);
  game.ReleaseResultData();
}

TEST_F(UserCommands, CheckWithoutAReplacementStringGivesZero) {
  game.config_.answerStringNumber = 2;
  game.config_.answerString = {"yes", "no"};
  game.CreateUserCommandLists();
  const int32_t check = game.BuiltInFunctionNumber(CGameCallBack::kFunctionCheck);
  ASSERT_GE(check, 0);
  const int32_t values[] = {1, 2};
  EXPECT_EQ(game.UserFunction(check, 2, values), 0);
  // Shows that the 0 came from the built-in check and not from the default hook.
  EXPECT_TRUE(game.defaultFunctions.empty());
}

TEST_F(UserCommands, AScriptReachesTheRegisteredModes) {
  // Function 3 is "shake" and command 0 is "config". The argument is an expression worked out when
  // the script runs: variable 100 holds 41, so the mode receives 42. The message after the command
  // must not appear.
  ASSERT_NO_FATAL_FAILURE(Write("userfn 3 v100 + 1\nusercmd 0 4\nmsg \"after\"\n", "sys"));
  Start();
  game.CreateUserCommandLists();
  MakeModes();
  ASSERT_EQ(game.RegisterUserFunction(61, "shake", 8), 1);
  ASSERT_EQ(game.RegisterUserCommand(60, "config"), 1);
  game.SetVar(100, 41);
  game.skipFlags_.fastForward = 1;
  Run();
  EXPECT_EQ(b->functions, std::vector<int32_t>{8});
  EXPECT_EQ(b->lastFirstValue, 42);
  EXPECT_EQ(a->commands, (std::vector<std::vector<int32_t>>{{4}}));
  EXPECT_EQ(game.NextMode(), 60);
  EXPECT_EQ(game.ScriptRunFlag(), 0);  // the command stops the script for its mode
  EXPECT_TRUE(game.Messages().empty());
}

}  // namespace
}  // namespace tsumugi::testing
