// Control flow written in the script text form and run on the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/script/AssembledScript.h"

namespace tsumugi {
namespace {

using namespace spt;
using Lines = std::vector<std::string>;

// An empty type over the shared fixture, so that gtest lists these tests under their own name.
class AssembledControl : public testing::AssembledScript {};

TEST_F(AssembledControl, IfElsifElseChainsRunOneBranch) {
  // The first two branches have braces; the last two have none and cover just the one statement
  // after them. The two messages under "A" show that a block runs whole, and "end" that every
  // branch comes out at the same place.
  const std::string chain = R"(
  if v100 > 0 {
    msg "A"
    msg "A2"
  } elsif v100 == 0 {
    msg "B"
  } elsif v100 == -5
    msg "C"
  else
    msg "D"
  msg "end"
  endcall
)";
  struct {
    int32_t value;
    Lines messages;
  } cases[] = {{1, {"A", "A2", "end"}}, {0, {"B", "end"}}, {-5, {"C", "end"}}, {-1, {"D", "end"}}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Load(chain));
    // The variable is set between Load and Run, because the conditions are worked out while the
    // script runs.
    owner.vars[100] = c.value;
    std::vector<int> results = Run();
    EXPECT_EQ(results.back(), static_cast<int>(kCtrlEndCall)) << c.value;
    EXPECT_EQ(Messages(), c.messages) << c.value;
  }
  // A false condition steps over the whole block and lands on the else.
  ASSERT_NO_FATAL_FAILURE(Load("if 0 {\n  msg \"A\"\n  { \n  }\n} else {\n  msg \"B\"\n}\nendcall"));
  // The inner empty braces put a '}' inside the block, so the skip has to pair the braces to find
  // the outer one and the else behind it.
  Run();
  EXPECT_EQ(Messages(), Lines{"B"});
  // Nested chains; "when" has no else chain: an else after it is stepped over.
  ASSERT_NO_FATAL_FAILURE(Load(R"(
  if v1 {
    if v2 {
      msg "11"
    } else {
      msg "10"
    }
  } else {
    msg "0"
  }
  when v2 {
    msg "w"
  } else {
    msg "never"
  }
  endcall
)"));
  // Only v1 is set. The outer if is taken, v2 is 0 and picks the inner else, and the when fails
  // too. Its else still does not run, which leaves "10" as the only message.
  owner.vars[1] = 1;
  Run();
  EXPECT_EQ(Messages(), Lines{"10"});
  ASSERT_NO_FATAL_FAILURE(Load("when 1\n  msg \"w\"\nelse\n  msg \"never\"\nendcall"));
  Run();
  EXPECT_EQ(Messages(), Lines{"w"});
}

TEST_F(AssembledControl, CaseBlocksRunTheChosenBodyOnly) {
  const std::string script = R"(
  choice "one", "two", "three"
  {
    case 1 {
      msg "1"
    }
    case 0x10002 {
      msg "2a"
      msg "2b"
    }
    case 3
      msg "3"
  }
  msg "after"
  endcall
)";
  // Answer 2 finds the label written as 0x10002, whose low 16 bits are 2.
  struct {
    int32_t answer;
    Lines messages;
  } cases[] = {{1, {"1", "after"}}, {2, {"2a", "2b", "after"}}, {3, {"3", "after"}}};
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Load(script));
    ASSERT_EQ(machine.Exec(), static_cast<int>(kMsgChoice));
    // SearchCase gets nothing but the answer, so the choice must have been executed before it. It
    // returns the position of the body, and the caller has to move there with SetPosition.
    int32_t body = machine.SearchCase(c.answer);
    ASSERT_GT(body, 0) << c.answer;
    machine.SetPosition(body);
    // Drops the record of the choice, so that the calls checked below come from the body onward.
    owner.calls.clear();
    EXPECT_EQ(Run().back(), static_cast<int>(kCtrlEndCall));
    EXPECT_EQ(Messages(), c.messages) << c.answer;
  }
  // No label matches: the search stops at the '}' with an error, and the
  // script goes on after the block.
  ASSERT_NO_FATAL_FAILURE(Load(script));
  machine.Exec();
  // A failed search still returns a usable position, not a negative number; the error line is what
  // tells the two outcomes apart.
  int32_t stop = machine.SearchCase(9);
  ASSERT_GT(stop, 0);
  EXPECT_EQ(Errors().back(), "case以外発見");
  machine.SetPosition(stop);
  owner.calls.clear();
  Run();
  EXPECT_EQ(Messages(), Lines{"after"});
  // Reached in sequence, every case label is stepped over with its body.
  ASSERT_NO_FATAL_FAILURE(Load("case 1\n  msg \"1\"\ncase 2 {\n  msg \"2\"\n}\nmsg \"after\"\nendcall"));
  Run();
  EXPECT_EQ(Messages(), Lines{"after"});
}

TEST_F(AssembledControl, GosubsNestTo249LevelsAndTheNextOneFails) {
  const std::string deep = R"(
.var count = 100
  gosub down
  msg "back"
  endcall
down:
  count += 1
  if count < LIMIT
    gosub down
  return
)";
  // Puts the limit in place of the five letters LIMIT, so that both runs share one script and
  // differ in that number alone.
  auto withLimit = [&](const char* limit) {
    std::string s = deep;
    s.replace(s.find("LIMIT"), 5, limit);
    return s;
  };
  // Each level adds 1 to variable 100 and calls itself while the count is below the limit. With
  // 249 the count reaches 249 on level 249, the condition fails, and all levels return, so the
  // depth is 0 again and "back" is shown.
  ASSERT_NO_FATAL_FAILURE(Load(withLimit("249")));
  EXPECT_EQ(Run().back(), static_cast<int>(kCtrlEndCall));
  EXPECT_EQ(owner.vars[100], 249);
  EXPECT_EQ(machine.Depth(), 0);
  EXPECT_EQ(Messages(), Lines{"back"});

  ASSERT_NO_FATAL_FAILURE(Load(withLimit("250")));
  // The count has to start from 0. From the 249 of the first run, level one would make it 250,
  // find 250 < 250 false and return without nesting at all.
  owner.vars[100] = 0;
  EXPECT_EQ(Run().back(), kExecError);
  EXPECT_EQ(owner.vars[100], 249) << "the gosub from depth 249 fails";
  // The failed call leaves the stack as it was: the depth stays at 249, nothing returns, and
  // "back" is not reached.
  EXPECT_EQ(machine.Depth(), 249);
  EXPECT_EQ(Errors().back(), "サブルーチンコールが250段を超えました");
  EXPECT_TRUE(Messages().empty());

  // A return at depth 0 has no place to go back to. The message before it has been delivered, the
  // one after it is not.
  ASSERT_NO_FATAL_FAILURE(Load("msg \"x\"\nreturn\nmsg \"never\""));
  EXPECT_EQ(Run().back(), kExecError);
  EXPECT_EQ(Errors().back(), "return without subエラー");
  EXPECT_EQ(Messages(), Lines{"x"});
}

TEST_F(AssembledControl, JumpsYieldsAndScriptCalls) {
  ASSERT_NO_FATAL_FAILURE(Load(R"(
  jump over
  msg "skipped"
over:
  yield
  yield2
  nextscene
  call "second" id 4
  call2 "third"
  chain "fourth"
  endgame
  restart
)"));
  struct {
    int result;
    bool advances;
  } steps[] = {{static_cast<int>(kCtrlYield), true},       {static_cast<int>(kCtrlYield2), true},
               {static_cast<int>(kCtrlNextScene), true},   {static_cast<int>(kCtrlCallScript), true},
               {static_cast<int>(kCtrlCallScript2), true}, {static_cast<int>(kCtrlChangeScript), true},
               {static_cast<int>(kCtrlEndGame), true},     {static_cast<int>(kCtrlRestart), false}};
  for (const auto& s : steps) {
    // Neighbouring rows expect different results, so a step that failed to advance would show up
    // in the next row as the old result again. Restart has no next row and is executed twice
    // instead.
    EXPECT_EQ(machine.Exec(), s.result);
    int32_t at = machine.Position();
    if (!s.advances) {
      EXPECT_EQ(machine.Exec(), s.result) << "stays at the instruction";
    }
    EXPECT_EQ(machine.Position(), at);
  }
  EXPECT_EQ(machine.LastScriptCallId(), 0) << "call2 took the next free id";
  EXPECT_EQ(Trace(), (Lines{"sys 5556000a 0 'second' 0", "sys 55560016 0 'third' 0", "sys 55560015 0 'fourth' 0"}));
  EXPECT_TRUE(Messages().empty());
  // endcall stays where it is, too.
  ASSERT_NO_FATAL_FAILURE(Load("endcall"));
  EXPECT_EQ(machine.Exec(), static_cast<int>(kCtrlEndCall));
  EXPECT_EQ(machine.Exec(), static_cast<int>(kCtrlEndCall));
  // The code begins right behind the 32 header words, so an endcall that is the first instruction
  // leaves the position at 32.
  EXPECT_EQ(machine.Position(), 32);
}

// Call-site ids survive a rebuilt script: a saved gosub, script call or user
// command finds its way back through the tables even after instructions were
// added in front of it.
TEST_F(AssembledControl, CallSiteIdsResumeInARebuiltScript) {
  const std::string tail = R"(
  gosub sub id 3
  msg "after the gosub"
  call "other" id 1
  msg "after the call"
  usercmd 2 id 5
  msg "after the command"
  endcall
sub:
  return
)";
  // The second version puts a message, a gosub without an id and an assignment in front of the
  // same tail. Every position in the tail moves, while the written ids 3, 1 and 5 stay.
  const std::string versions[] = {tail, "  msg \"new\"\n  gosub sub\n  v100 = 70000\n" + tail};
  for (const auto& v : versions) {
    ASSERT_NO_FATAL_FAILURE(Load(v, &v == &versions[0] ? "one" : "two"));
    // As after loading a save made inside the gosub.
    ASSERT_EQ(machine.SetDepth(1), 1);
    // Level 0 of the stack gets only the id of its gosub. RestoreCallStack then turns the id into
    // a return position in the script now loaded, so it has to come after the depth and the id are
    // set.
    machine.SetCallSiteId(0, 3);
    ASSERT_EQ(machine.RestoreCallStack(), 1);
    // "sub" is the only label in either version, so the last label is its body. The return there
    // uses the restored stack, and the next message shows where it led.
    machine.SetPosition(machine.LabelPosition(machine.LabelCount() - 1));
    EXPECT_EQ(machine.Exec(), static_cast<int>(kMsgPrint));
    int32_t call = machine.ScriptCallResumePosition(1);
    ASSERT_GT(call, 0);
    machine.SetPosition(call);
    // The resume position lies behind the call: the next thing executed is the message after it,
    // not the call again.
    EXPECT_EQ(machine.Exec(), static_cast<int>(kMsgPrint));
    int32_t command = machine.UserCommandResumePosition(5);
    ASSERT_GT(command, 0);
    machine.SetPosition(command);
    EXPECT_EQ(machine.Exec(), static_cast<int>(kMsgPrint));
    EXPECT_EQ(Messages(), (Lines{"after the gosub", "after the call", "after the command"}));
    EXPECT_EQ(machine.ScriptCallResumePosition(0), -1) << "no call has id 0";
  }
}

}  // namespace
}  // namespace tsumugi
