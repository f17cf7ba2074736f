/*
 * Tests the script machine one instruction group at a time: branches and cases, gosubs and
 * returns, yields, user commands, messages, system commands and the error ring. The scripts are
 * assembled word by word with a builder and loaded into one machine. Exec then runs until an
 * instruction yields, the code ends or an error stops it, and a further Exec continues from the
 * position that was left. Commands reach the owner, which records them as text lines, so a
 * comparison with the expected lines shows which instructions ran, in what order and with what
 * operands.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Cp932.h"
#include "unit/script/ScriptFixture.h"

namespace tsumugi {
namespace {

using namespace spt;
using testing::CScriptBuilder;
using testing::Expr;
using testing::Num;
using testing::Op;
using testing::Var;
using testing::Words;
using Lines = std::vector<std::string>;

std::string Cp(const char* utf8) { return Utf8ToCp932(utf8).value(); }

// A user function call that marks where the script went ("fn n []").
void Mark(CScriptBuilder& b, int32_t n) { b.UserFunction(n, {}); }

class ScriptMachine : public testing::ScriptFixture {
 protected:
  // Runs until the script yields something other than a plain continue.
  int Run() { return machine.Exec(); }
};

// --- control flow ------------------------------------------------------------------------

struct SChain {
  const char* name;
  // A condition holds when it is above zero, so -1 and -5 count as false just like 0.
  int32_t ifValue, elsifValue;
  // blocks chooses between bodies in braces and bodies of a single instruction; both have to be
  // stepped over correctly.
  bool withElsif, withElse, blocks;
  // The lines are given as for single-instruction bodies; the test doubles them for blocks.
  Lines trace;
};

TEST_F(ScriptMachine, IfElsifElseRunsExactlyOneBranch) {
  const SChain cases[] = {
      {"if -1 takes the else", -1, 0, false, true, true, {"fn 2 []", "fn 9 []"}},
      {"if 0, elsif 1 runs the elsif only", 0, 1, true, true, true, {"fn 3 []", "fn 9 []"}},
      {"if 1 steps over elsif and else", 1, 1, true, true, true, {"fn 1 []", "fn 9 []"}},
      {"all false runs the else", 0, 0, true, true, true, {"fn 2 []", "fn 9 []"}},
      {"all false without an else runs nothing", 0, -5, true, false, true, {"fn 9 []"}},
      {"single-instruction bodies", 0, 1, true, true, false, {"fn 3 []", "fn 9 []"}},
      {"single-instruction if taken", 7, 1, true, true, false, {"fn 1 []", "fn 9 []"}},
  };
  for (const auto& c : cases) {
    CScriptBuilder b;
    auto body = [&](int32_t n) {
      // Without braces exactly one instruction belongs to the branch, so a second mark here would
      // run whatever the condition is.
      if (!c.blocks) return Mark(b, n);
      const int32_t open = b.Open();
      Mark(b, n);
      Mark(b, n);  // a block of two runs both
      b.Close(open);
    };
    // The marks tell the branches apart: 1 for the if, 3 for the elsif, 2 for the else, and 9 for
    // the code behind the chain, which runs in each case.
    b.If({Num(c.ifValue)});
    body(1);
    if (c.withElsif) {
      b.Elsif({Num(c.elsifValue)});
      body(3);
    }
    if (c.withElse) {
      b.Else();
      body(2);
    }
    Mark(b, 9);
    b.Control(kCtrlEndCall);
    owner.calls.clear();
    Load(b);
    EXPECT_EQ(Run(), static_cast<int>(kCtrlEndCall)) << c.name;
    Lines expected;
    for (const auto& line : c.trace) {
      expected.push_back(line);
      // A block marks twice, so its line is expected twice; the closing "fn 9" stands outside the
      // chain and comes once. A block left after its first instruction would show up here.
      if (c.blocks && line != "fn 9 []") expected.push_back(line);
    }
    EXPECT_EQ(Trace(), expected) << c.name;
  }
}

TEST_F(ScriptMachine, ConditionalEntryRunsItsBodyOnlyAboveZero) {
  CScriptBuilder b;
  b.When({Num(0)});
  Mark(b, 1);
  b.When({Num(3)});
  Mark(b, 2);
  b.Else();  // no else chain: an else reached in sequence is stepped over with its body
  Mark(b, 3);
  Mark(b, 9);
  b.Control(kCtrlEndCall);
  Load(b);
  Run();
  EXPECT_EQ(Trace(), (Lines{"fn 2 []", "fn 9 []"}));
}

class ScriptCases : public ScriptMachine {
 protected:
  // { case 1 {fn 1} case 2 fn 2  case 0xFFFF {fn 3} } fn 9 end
  void SetUp() override {
    CScriptBuilder b;
    block_ = b.Open();
    b.Case(1);
    const int32_t open1 = b.Open();
    Mark(b, 1);
    b.Close(open1);
    b.Case(2);
    // This case has a body without braces, so its position is directly the instruction to run.
    body2_ = b.Here();
    Mark(b, 2);
    // 0xFFFF is what -1 becomes when it is cut to 16 bits, which lets a search for -1 end here.
    b.Case(0xFFFF);
    const int32_t open3 = b.Open();
    Mark(b, 3);
    b.Close(open3);
    b.Close(block_);
    after_ = b.Here();
    Mark(b, 9);
    b.Control(kCtrlEndCall);
    Load(b);
  }
  Lines RunFrom(int32_t position) {
    owner.calls.clear();
    // The position is set by hand because SearchCase just returns where the body is. Exec without
    // an argument starts from the position set.
    machine.SetPosition(position);
    machine.Exec();
    return Trace();
  }
  int32_t block_ = 0, body2_ = 0, after_ = 0;
};

TEST_F(ScriptCases, LabelsReachedInSequenceAreSteppedOverWithTheirBodies) {
  // Starting at the block without a search runs none of the bodies; only the code behind the block
  // is left.
  EXPECT_EQ(RunFrom(block_), (Lines{"fn 9 []"}));
}

TEST_F(ScriptCases, SearchFindsTheBodyOfTheMatchingLabelAcrossBlocks) {
  struct {
    int32_t value;
    Lines trace;
  } cases[] = {
      {1, {"fn 1 []", "fn 9 []"}},
      {2, {"fn 2 []", "fn 9 []"}},
      {0x10002, {"fn 2 []", "fn 9 []"}},  // the low 16 bits count
      {-1, {"fn 3 []", "fn 9 []"}},       // compared as unsigned 16-bit numbers
  };
  for (const auto& c : cases) {
    machine.SetPosition(block_);
    const int32_t found = machine.SearchCase(c.value);
    EXPECT_GT(found, block_) << c.value;
    // After the chosen body the script goes on in sequence, so the later labels are stepped over
    // with their bodies. From case 1 that leaves "fn 1" and then "fn 9".
    EXPECT_EQ(RunFrom(found), c.trace) << c.value;
  }
  machine.SetPosition(block_);
  EXPECT_EQ(machine.SearchCase(2), body2_);
  EXPECT_EQ(machine.ErrorCount(), 0);
}

TEST_F(ScriptCases, ASearchWithoutAMatchRecordsWhyAndGivesItsFallback) {
  // Past the last body the search meets the instruction after the block.
  machine.SetPosition(block_);
  // The fallback is a usable position: a value without a case continues behind the block, and the
  // error line is the sign that nothing matched.
  EXPECT_EQ(machine.SearchCase(7), after_);
  EXPECT_EQ(LastError(), Cp("case以外発見"));
  // Started on something that is no case label: that instruction.
  machine.SetPosition(after_);
  EXPECT_EQ(machine.SearchCase(1), after_);
  machine.SetPosition(machine.CodeLength());
  // The position right at the end of the code is still accepted and gives 0.
  EXPECT_EQ(machine.SearchCase(1), 0);
}

TEST_F(ScriptMachine, TheCaseSearchReportsTheEndOfTheCode) {
  CScriptBuilder b;
  b.Case(1);
  Mark(b, 1);
  Load(b);
  machine.SetPosition(32);
  // The search steps over the label that does not match and its body, then meets the word 0 that
  // ends the code.
  EXPECT_EQ(machine.SearchCase(5), 0);  // the end word after the body
  EXPECT_EQ(LastError(), Cp("これ以上のスクリプトはありません"));
  CScriptBuilder c;
  c.Case(1);
  // Here the end word stands where the body should be, which gives a text of its own.
  c.Raw({0});
  Load(c);
  machine.SetPosition(32);
  EXPECT_EQ(machine.SearchCase(5), 0);
  EXPECT_EQ(LastError(), Cp("case発見できずA"));
  Words w = c.Build();
  // A label takes 4 words, so cutting behind it leaves no body and no end word either; the search
  // must notice the length instead of reading on.
  w.resize(32 + 4);  // the code ends right after the label
  Load(w);
  machine.SetPosition(32);
  EXPECT_EQ(machine.SearchCase(5), 0);
  EXPECT_EQ(LastError(), Cp("case発見できずB"));
}

TEST_F(ScriptMachine, GosubsNestTo249LevelsAndThe250thFails) {
  CScriptBuilder b;
  b.Label(0);
  // The gosub stands right at its own target, so it calls itself until the stack is full.
  const int32_t site = b.Gosub(0, 7);
  Load(b);
  EXPECT_EQ(Run(), kExecError);
  EXPECT_EQ(machine.Depth(), 249);
  EXPECT_EQ(LastError(), Cp("サブルーチンコールが250段を超えました"));
  // Levels are counted from 0, so 248 is the last of the 249. The return position is the word
  // behind the gosub, which is 5 words long.
  EXPECT_EQ(machine.ReturnPosition(248), site + 5);
  EXPECT_EQ(machine.CallSiteId(248), 7);
  // The failed gosub pushes nothing and stays the current instruction.
  EXPECT_EQ(machine.Position(), site);
}

TEST_F(ScriptMachine, ReturnsComeBackAfterTheirGosubAndFailAtDepthZero) {
  CScriptBuilder b;
  b.Gosub(1, 0);
  b.Gosub(1, 1);
  Mark(b, 9);
  b.Return();
  b.Label(1);
  Mark(b, 1);
  b.Gosub(2, 2);
  b.Return();
  b.Label(2);
  Mark(b, 2);
  b.Return();
  Load(b);
  // Both calls of label 1 run it with its nested call of label 2. The return behind mark 9 then
  // finds an empty stack, and that is the error that ends the run.
  EXPECT_EQ(Run(), kExecError);
  EXPECT_EQ(Trace(), (Lines{"fn 1 []", "fn 2 []", "fn 1 []", "fn 2 []", "fn 9 []"}));
  EXPECT_EQ(machine.Depth(), 0);
  EXPECT_EQ(LastError(), Cp("return without subエラー"));
}

TEST_F(ScriptMachine, RestoreCallStackTurnsCallSiteIdsIntoReturnPositions) {
  CScriptBuilder b;
  const int32_t first = b.Gosub(1, 0);
  const int32_t second = b.Gosub(1, 1);
  Mark(b, 9);
  b.Control(kCtrlEndCall);
  b.Label(1);
  b.Return();
  Load(b);
  ASSERT_EQ(machine.SetDepth(2), 1);
  // The ids are given in the opposite order of the gosubs in the code, so the expected positions
  // show that the lookup goes by id and not by level.
  machine.SetCallSiteId(0, 1);
  machine.SetCallSiteId(1, 0);
  EXPECT_EQ(machine.RestoreCallStack(), 1);
  EXPECT_EQ(machine.ReturnPosition(0), second + 5);
  EXPECT_EQ(machine.ReturnPosition(1), first + 5);
  EXPECT_EQ(machine.CallSiteId(0), 1);
  // An id the table does not hold is refused and nothing changes.
  machine.SetCallSiteId(1, 5);
  EXPECT_EQ(machine.RestoreCallStack(), 0);
  // Level 1 keeps the position from the successful restore above, although its id is now invalid.
  EXPECT_EQ(machine.ReturnPosition(1), first + 5);
  EXPECT_EQ(machine.SetDepth(250), 0);
  EXPECT_EQ(machine.SetDepth(-1), 0);
  // The refused depths 250 and -1 leave the old depth; 0 to 249 is the accepted range.
  EXPECT_EQ(machine.Depth(), 2);
}

// --- yields --------------------------------------------------------------------------------

TEST_F(ScriptMachine, EachYieldGivesItsCodeAndLeavesThePositionWhereItSays) {
  struct {
    uint32_t code;
    // False means that the position stays on the instruction itself, so another Exec meets the
    // same code again unless the owner moves the machine. The other codes end behind their three
    // words.
    bool advances;
  } cases[] = {
      {kCtrlRestart, false}, {kCtrlEndCall, false}, {kCtrlEndGame, true},
      {kCtrlNextScene, true}, {kCtrlYield, true},   {kCtrlYield2, true},
  };
  for (const auto& c : cases) {
    CScriptBuilder b;
    Mark(b, 1);
    const int32_t at = b.Control(c.code);
    Load(b);
    EXPECT_EQ(Run(), static_cast<int>(c.code));
    EXPECT_EQ(machine.Position(), c.advances ? at + 3 : at) << std::hex << c.code;
    // 0 tells a yield asked for by the script from one forced by the instruction budget, since
    // both can return kCtrlYield.
    EXPECT_EQ(machine.BudgetSpent(), 0);
  }
}

TEST_F(ScriptMachine, ScriptCallsHandTheNameOverAndKeepTheCallSiteId) {
  CScriptBuilder b;
  b.Call("ev01", 4);
  b.Call("ev02", 5, kCtrlCallScript2);
  // Changing the script carries a name but no call-site id, so the instruction is 4 words long,
  // and LastScriptCallId keeps the 5 of the call before it.
  const int32_t change = b.Control(kCtrlChangeScript, {static_cast<uint32_t>(b.String("ev03"))});
  Load(b);
  EXPECT_EQ(Run(), static_cast<int>(kCtrlCallScript));
  EXPECT_EQ(machine.LastScriptCallId(), 4);
  EXPECT_EQ(Run(), static_cast<int>(kCtrlCallScript2));
  EXPECT_EQ(machine.LastScriptCallId(), 5);
  EXPECT_EQ(Run(), static_cast<int>(kCtrlChangeScript));
  EXPECT_EQ(machine.LastScriptCallId(), 5);
  EXPECT_EQ(machine.Position(), change + 4);
  EXPECT_EQ(Trace(), (Lines{"sys 5556000a 0 'ev01' 0", "sys 55560016 0 'ev02' 0", "sys 55560015 0 'ev03' 0"}));
}

TEST_F(ScriptMachine, AScriptLoadedIntoTheRunningMachineStartsAtItsTop) {
  CScriptBuilder next;
  Mark(next, 5);
  next.Control(kCtrlEndCall);
  WriteScript(next.Build(), "next");
  CScriptBuilder b;
  b.Control(kCtrlChangeScript, {static_cast<uint32_t>(b.String("next"))});
  Load(b);
  // The owner loads the new script while Exec is still inside the command that named it. Exec must
  // not add the length of the old instruction to the new position, which is why 0 is expected
  // below and not 4.
  owner.onCall = [&](const testing::SScriptCall& call) {
    if (call.code == static_cast<int32_t>(kCtrlChangeScript)) machine.LoadScript("spt\\next.spt");
  };
  EXPECT_EQ(Run(), static_cast<int>(kCtrlChangeScript));
  EXPECT_EQ(machine.Position(), 0);
  EXPECT_EQ(Run(), static_cast<int>(kCtrlEndCall));
  EXPECT_EQ(Trace().back(), "fn 5 []");
  // An owner that empties the machine during a command stops it.
  CScriptBuilder c;
  // This command does not yield, so Exec would go straight on to the next instruction and has to
  // notice that the code is gone.
  c.System(0x33330011);
  Mark(c, 6);
  Load(c);
  owner.onCall = [&](const testing::SScriptCall& call) {
    if (call.code == 0x33330011) machine.Unload();
  };
  EXPECT_EQ(Run(), kExecError);
}

TEST_F(ScriptMachine, TheInstructionBudgetYieldsOutOfALoopThatNeverYields) {
  CScriptBuilder b;
  Mark(b, 1);
  // This is the builder's jump label, not the Mark function above; it emits no function call.
  b.Mark("loop");
  const int32_t loop = b.Jump("loop");
  Load(b);
  machine.SetInstructionBudget(50);
  EXPECT_EQ(Run(), static_cast<int>(kCtrlYield));
  // Exec returns the code of an ordinary yield here, so this flag is the way to see that the
  // budget ran out.
  EXPECT_EQ(machine.BudgetSpent(), 1);
  EXPECT_EQ(machine.Position(), loop);
  // The next call gets a new budget and starts again at the jump, so "fn 1" is not repeated.
  EXPECT_EQ(Run(), static_cast<int>(kCtrlYield));
  EXPECT_EQ(Trace(), (Lines{"fn 1 []"}));
  EXPECT_EQ(CScript::kDefaultInstructionBudget, 1000000);
}

TEST_F(ScriptMachine, ExecStartsWhereItIsToldAndStopsAtTheEnd) {
  CScriptBuilder b;
  Mark(b, 1);
  const int32_t second = b.Here();
  Mark(b, 2);
  Load(b);
  EXPECT_EQ(machine.Exec(second), kExecEnd);  // the 0 end word after the code
  EXPECT_EQ(Trace(), (Lines{"fn 2 []"}));
  EXPECT_EQ(LastError(), Cp("これ以上のスクリプトはありません"));
  machine.SetPosition(7);
  // An explicit start at the end of the code returns at once and leaves the stored position at 7.
  EXPECT_EQ(machine.Exec(machine.CodeLength()), kExecEnd);
  EXPECT_EQ(machine.Position(), 7);
  CScript empty(&owner, -1);
  EXPECT_EQ(empty.Capacity(), CScript::kDefaultCapacity);
  // A machine that has loaded nothing already has its buffer, but gives an error and not the end
  // of the code.
  EXPECT_EQ(empty.Exec(), kExecError);
  EXPECT_EQ(empty.SearchCase(0), -1);
}

// --- user commands and functions ------------------------------------------------------

TEST_F(ScriptMachine, UserCommandsEvaluateAtMost256OperandsAndYield) {
  std::vector<Words> many;
  for (int i = 0; i < 300; ++i) many.push_back({Num(i)});
  CScriptBuilder b;
  // The call-site id stands behind the operands. It has to be found after the full 300 although
  // just 256 are evaluated, or 77 would not come out.
  b.UserCommand(12, many, 77);
  // The four operands take the four ways to a value: variable 5 is read from the owner as 55, the
  // number word gives -3, 0xC0000001 is used whole as -1073741823, and the expression gives 2 + 3
  // = 5.
  b.UserFunction(3, {{Var(5)}, {Num(-3)}, {0xC0000001u}, Expr({Num(2), Num(3), Op(kOpArith, '+')})});
  b.Control(kCtrlEndCall);
  Load(b);
  owner.systemVars[5] = 55;
  EXPECT_EQ(Run(), kYieldUserCommand);
  ASSERT_EQ(owner.calls.size(), 1u);
  // The list is cut after operand 255, which is also the last value passed on.
  EXPECT_EQ(owner.calls[0].value, 256);
  EXPECT_EQ(owner.calls[0].words.front(), 0);
  EXPECT_EQ(owner.calls[0].words.back(), 255);
  EXPECT_EQ(machine.LastUserCommandId(), 77);
  // The function runs and the script goes on.
  EXPECT_EQ(Run(), static_cast<int>(kCtrlEndCall));
  EXPECT_EQ(Trace().back(), "fn 3 [55,-3,-1073741823,5]");
}

// --- messages and choices ----------------------------------------------------------------

TEST_F(ScriptMachine, MessagesPassTheirTextIdAndExtraAndAllYieldAsPrint) {
  CScriptBuilder b;
  b.Message(kMsgPrint, "hello", 5);  // length 5: extra 0
  // This instruction is one word longer than the message above, and its last word, 99, is passed
  // on as the extra.
  b.Ins(kKindMessage, kMsgPrintPlain, {static_cast<uint32_t>(b.MessageText("two")), 6, 99});
  b.Message(kMsgPrintKeep, "three", 7);
  b.Ins(kKindMessage, kMsgWait, {1, 0});  // 0 frames: no yield
  b.Ins(kKindMessage, kMsgWait, {1, 12});
  b.Ins(kKindMessage, kMsgTransition, {2, 4, 30});
  b.Ins(kKindMessage, kMsgTransition, {9, 4});  // the count reaches past the instruction
  // An unknown message code is stepped over: it adds neither a yield nor a line to the trace.
  b.Ins(kKindMessage, 0x22220077, {1});
  b.Control(kCtrlEndCall);
  Load(b);
  // Seven calls of Exec meet seven trace lines, but they do not match one to one. The wait of 0
  // frames reaches the owner without a yield, and the last code belongs to the endcall, which
  // leaves no line.
  const int expected[] = {static_cast<int>(kMsgPrint), static_cast<int>(kMsgPrint), static_cast<int>(kMsgPrint),
                          static_cast<int>(kMsgWait),  static_cast<int>(kMsgTransition),
                          static_cast<int>(kMsgTransition), static_cast<int>(kCtrlEndCall)};
  for (int code : expected) EXPECT_EQ(Run(), code);
  EXPECT_EQ(Trace(), (Lines{"sys 22220001 5 'hello' 0", "sys 22220002 6 'two' 99", "sys 22220003 7 'three' 0",
                            "sys 22220004 1 [0] 0", "sys 22220004 1 [12] 0", "sys 22220005 2 [4,30] 0",
                            "sys 22220005 1 [4] 0"}));
}

TEST_F(ScriptMachine, ChoiceRecordsTakeTheirTrailerFromTheInstructionsEnd) {
  struct {
    const char* name;
    // The first operand is n and, in the longer form, the last one is x; together they give the
    // number of strings m. In the first case 2 + 1 = 3 strings follow n, then C = 3, B = 2, A =
    // 900 and x = 1. The owner gets n, x, the strings and then A, B, C, so the trailer arrives
    // turned round: 900, 2, 3.
    Words operands;  // words 3 onward
    Lines trace;
  } cases[] = {
      // [m + 8, ..., n, s0..s(m-1), C, B, A, x]
      {"full form, n 2 x 1", {2, 10, 11, 12, 3, 2, 900, 1}, {"sys 22220006 7 [2,1,10,11,12,900,2,3] 0"}},
      // [n + 5, ..., n, s0, s1, pad]: no extras, no trailer
      {"short form", {2, 10, 11, 0}, {"sys 22220006 6 [2,0,10,11,0,0,0] 0"}},
      // length m + 6: B is read from the last string number
      {"length m + 6", {2, 10, 11, 900, 0}, {"sys 22220006 6 [2,0,10,11,900,11,0] 0"}},
  };
  for (const auto& c : cases) {
    CScriptBuilder b;
    b.Ins(kKindMessage, kMsgChoice, c.operands);
    owner.calls.clear();
    Load(b);
    EXPECT_EQ(Run(), static_cast<int>(kMsgChoice)) << c.name;
    EXPECT_EQ(Trace(), c.trace) << c.name;
  }
}

// --- system commands -------------------------------------------------------------------------

TEST_F(ScriptMachine, SystemCommandsAreHandedOverInTheirArgumentForms) {
  CScriptBuilder b;
  // Strings and message texts are registered before the commands because their numbers are the
  // operands.
  const uint32_t bg = static_cast<uint32_t>(b.String("bg01"));
  const uint32_t voice = static_cast<uint32_t>(b.String("v001"));
  const uint32_t note = static_cast<uint32_t>(b.MessageText("note"));
  b.System(0x33330009, {2, 5, 6});          // counted
  // Nine words are announced but one is there. The count is cut to what the instruction holds, so
  // no neighbouring word is taken as an argument.
  b.System(0x33330013, {9, 1});             // counted, count past the end: cut to 1
  b.System(0x3333006F, {0xFFFFFFFFu, 1});   // counted, negative count: 0
  b.System(0x33330015, {3, bg});            // named
  b.System(0x33330014, {1, 7});             // one word
  b.System(0x33330050, {1, bg});            // named, one
  b.System(0x33330042, {note});             // message text
  b.System(0x3333001E, {1, 4});             // value
  b.System(0x33330060, {1, 8});             // value
  b.System(0x33330011);                     // bare
  // The machine knows no argument form for this code and goes on without telling the owner, so the
  // expected trace has no line for it.
  b.System(0x3333006B, {1, 2});             // no form: no call
  // A voice makes two calls: first the name is handed over, then the counted words. The word
  // behind the counted ones, here 1, becomes the extra.
  b.System(0x33330008, {2, voice, 3, 1});   // voice with its extra
  // For a voice -1 is a valid number meaning no name, shown as "-" in the trace; a named command
  // like 0x33330015 stops with an error on the same number.
  b.System(0x33330008, {2, 0xFFFFFFFFu, 1});  // voice stop, no extra
  b.System(0x33330008, {9, voice, 2});      // voice, count cut to 2
  b.Control(kCtrlEndCall);
  Load(b);
  EXPECT_EQ(Run(), static_cast<int>(kCtrlEndCall));
  EXPECT_EQ(Trace(), (Lines{
                         "sys 33330009 2 [5,6] 0",
                         "sys 33330013 1 [1] 0",
                         "sys 3333006f 0 - 0",
                         "sys 33330015 3 'bg01' 0",
                         "sys 33330014 1 [7] 0",
                         "sys 33330050 1 'bg01' 0",
                         "sys 33330042 1 'note' 0",
                         "sys 3333001e 4 - 0",
                         "sys 33330060 8 - 0",
                         "sys 33330011 0 - 0",
                         "str 33330008 1 'v001'",
                         "sys 33330008 2 [" + std::to_string(voice) + ",3] 1",
                         "str 33330008 1 -",
                         "sys 33330008 2 [-1,1] 0",
                         "str 33330008 1 'v001'",
                         "sys 33330008 2 [" + std::to_string(voice) + ",2] 0",
                     }));
}

// --- the error ring --------------------------------------------------------------------------

TEST_F(ScriptMachine, TheErrorRingKeepsTheNewest15TextsCutAt255Bytes) {
  EXPECT_EQ(machine.ErrorFlag(), 0);
  for (int i = 0; i < 20; ++i) machine.AddError(("e" + std::to_string(i)).c_str());
  EXPECT_EQ(machine.ErrorFlag(), 1);
  EXPECT_EQ(machine.ErrorCount(), 15);
  // Index 0 is the oldest text still kept: of e0 to e19 the last 15 remain, so e0 to e4 are gone.
  EXPECT_STREQ(machine.GetError(0), "e5");
  EXPECT_STREQ(machine.GetError(14), "e19");
  EXPECT_EQ(machine.GetError(15), nullptr);
  machine.ClearErrorFlag();
  machine.AddError(std::string(300, 'x').c_str());
  EXPECT_EQ(std::string(machine.GetError(14)), std::string(255, 'x'));
  // A double-byte character that would straddle the cut is left out whole.
  machine.AddError((std::string(254, 'y') + Cp("表")).c_str());
  // The 254 bytes and the two of the character would make 256, one more than fits. Keeping its
  // first byte alone would leave a broken character at the end, so 254 bytes remain.
  EXPECT_EQ(std::string(machine.GetError(14)), std::string(254, 'y'));
}

}  // namespace
}  // namespace tsumugi
