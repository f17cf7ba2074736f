// Messages, choices, system commands, user commands and the kinds the machine
// steps over, written in the script text form: what the owner receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/script/AssembledScript.h"

namespace tsumugi {
namespace {

using namespace spt;
using Lines = std::vector<std::string>;

// Adds nothing to the shared fixture, which brings the loading, running and recording; the
// separate type only gives these tests their own suite name.
class AssembledCommand : public testing::AssembledScript {};

TEST_F(AssembledCommand, MessagesWaitsTransitionsAndChoicesReachTheOwner) {
  ASSERT_NO_FATAL_FAILURE(Load(R"(
  msg "a"
  msg2 "b" id 9 extra 3
  msg3 "c" extra 0
  wait 0
  wait 5
  transition 5, 30
  choice "x", "y" extra "*h" limit 300 timeout 2 layout 1
  choice "z"
  endcall
)"));
  std::vector<int> results = Run();
  // Nine statements give eight results. The two waits share one kMsgWait, although the trace below
  // holds both [0] and [5], so a wait can reach the owner without stopping the run.
  EXPECT_EQ(results, (std::vector<int>{static_cast<int>(kMsgPrint), static_cast<int>(kMsgPrint),
                                       static_cast<int>(kMsgPrint), static_cast<int>(kMsgWait),
                                       static_cast<int>(kMsgTransition), static_cast<int>(kMsgChoice),
                                       static_cast<int>(kMsgChoice), static_cast<int>(kCtrlEndCall)}));
  // A choice record: [n, x, the strings (extras first), limit, timeout, layout];
  // "x" is string 0, "y" 1, "*h" 2, "z" 3.
  EXPECT_EQ(Trace(), (Lines{"sys 22220001 0 'a' 0", "sys 22220002 9 'b' 3", "sys 22220003 2 'c' 0",
                            "sys 22220004 1 [0] 0", "sys 22220004 1 [5] 0", "sys 22220005 2 [5,30] 0",
                            "sys 22220006 7 [2,1,2,0,1,300,2,1] 0", "sys 22220006 5 [1,0,3,0,0,0] 0"}));
}

TEST_F(AssembledCommand, SystemCommandsArriveInTheirArgumentForms) {
  ASSERT_NO_FATAL_FAILURE(Load(R"(
.var hp = 150
  music 1, 0
  se 3, 1, -101
  effect 2, 40, 10
  loaddwq 3, "bg01"
  preloaddwq 4, "ev01a"
  clearlayer 2
  title1 "タイトル"
  debugline "oops"
  automode 2
  capture
  facemsg
  setvar hp, 7
  voice "v001", 1 extra 1
  voice -1, 0
  sys 0x3333006B 1
  sys 0x33330009 100, 1
  sys 0x33330008 9, -1
  endcall
)"));
  // Two forms differ from what the script text suggests. "setvar hp, 7" hands over the number of
  // the variable, 150, and not its value. A voice comes as two calls, first "str" with its text or
  // "-" for none, then the words, where "v001" is string number 3 and -1 stays -1. The title
  // arrives as Shift-JIS bytes.
  EXPECT_EQ(Run().back(), static_cast<int>(kCtrlEndCall));
  // "bg01", "ev01a", "タイトル" and "v001" are strings 0 to 3.
  EXPECT_EQ(Trace(),
            (Lines{"sys 33330007 2 [1,0] 0", "sys 33330009 3 [3,1,-101] 0", "sys 33330013 3 [2,40,10] 0",
                   "sys 33330015 3 'bg01' 0", "sys 3333001f 4 'ev01a' 0", "sys 33330014 1 [2] 0",
                   "sys 33330050 1 '\x83\x5E\x83\x43\x83\x67\x83\x8B' 0", "sys 33330042 1 'oops' 0",
                   "sys 3333001e 2 - 0", "sys 33330011 0 - 0", "sys 3333001c 0 - 0", "sys 33330062 2 [150,7] 0",
                   "str 33330008 1 'v001'", "sys 33330008 2 [3,1] 1", "str 33330008 1 -", "sys 33330008 2 [-1,0] 0",
                   // counts past the instruction are cut to its words; 0x3333006B is no command
                   "sys 33330009 1 [1] 0", "str 33330008 1 -", "sys 33330008 1 [-1] 0"}));
}

TEST_F(AssembledCommand, UserCommandsYieldAndUserFunctionsDoNot) {
  std::string many = "usercmd 7";
  // Builds one command with the values 0 to 299. The first value follows a space and the others a
  // comma, as the command number 7 is not part of the list.
  for (int i = 0; i < 300; ++i) many += (i ? ", " : " ") + std::to_string(i);
  ASSERT_NO_FATAL_FAILURE(Load("usercmd 3 v100 + 1, 2 id 6\nuserfn 2, 5\nuserfn 1\n" + many + "\nendcall\n"));
  owner.vars[100] = 4;
  std::vector<int> results = Run();
  // Three commands and two functions run, but only the two user commands and endcall appear here:
  // a function is called within the step.
  EXPECT_EQ(results, (std::vector<int>{kYieldUserCommand, kYieldUserCommand, static_cast<int>(kCtrlEndCall)}));
  Lines trace = Trace();
  // With v100 = 4 the first value is 4 + 1 = 5, worked out before the owner is called. The long
  // command comes fourth.
  ASSERT_EQ(trace.size(), 4u);
  EXPECT_EQ(trace[0], "cmd 3 [5,2]");
  EXPECT_EQ(trace[1], "fn 2 [5]");
  EXPECT_EQ(trace[2], "fn 1 []");
  ASSERT_EQ(owner.calls.back().words.size(), 256u) << "at most 256 values";
  EXPECT_EQ(owner.calls.back().words[255], 255);
  EXPECT_EQ(machine.LastUserCommandId(), 0) << "the second command took the first free id";
}

// The first word of an instruction counts all its words, itself included: ".raw 5" is followed by
// four more. That length alone lets the machine step over a kind it cannot read, without an error
// line.
TEST_F(AssembledCommand, KindsTheMachineDoesNotKnowAreSteppedOver) {
  ASSERT_NO_FATAL_FAILURE(Load(R"(
  skip
  skip 1, 2
  nop
  .raw 5, 0x66669999, 1, 2, 3
  .raw 4, 0x66660002, 0x5556007F, 9
  .raw 4, 0x66660006, 0x22220099, 1
  let v3
  msg "end"
  endcall
)"));
  EXPECT_EQ(Run().back(), static_cast<int>(kCtrlEndCall));
  EXPECT_EQ(Trace(), Lines{"sys 22220001 0 'end' 0"});
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace tsumugi
