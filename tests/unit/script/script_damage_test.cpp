/*
 * Feeds damaged code to the script machine and checks that it stops with an error instead of
 * reading outside the code or passing a bad command on. The first test breaks one instruction at a
 * time, right behind the 32-word header, and compares the error text and the position. The next
 * two check positions set from outside and table lookups with numbers out of range. The last runs
 * pseudo-random words for many rounds, mainly to let the sanitizers watch the reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "unit/script/ScriptFixture.h"

namespace tsumugi {
namespace {

using namespace spt;
using testing::CScriptBuilder;
using testing::Const;
using testing::Expr;
using testing::Num;
using testing::Words;

class ScriptDamage : public testing::ScriptFixture {};

// Each damaged script stops Exec with -1 and an error line at the damaged
// instruction, and keeps doing so; nothing outside the code is read.
TEST_F(ScriptDamage, DamagedScriptsStopWithAnErrorAtTheDamage) {
  struct SCase {
    const char* name;
    // Each case gets a builder of its own and returns the finished words, so a case can also cut
    // or patch the code after building it.
    std::function<Words(CScriptBuilder&)> make;  // builds the script; the damaged instruction comes first
    // The number behind the colon is either the bad value itself, read as signed, or a word
    // position. The target 0xFFFFFFF0 shows as -16, while a jump without its target word shows 32,
    // the place of the instruction.
    std::string error;
  };
  const SCase cases[] = {
      {"jump past the end", [](CScriptBuilder& b) { b.Control(kCtrlJump, {99999}); return b.Build(); },
       "Script jump outside the code:99999"},
      {"jump to a negative position", [](CScriptBuilder& b) { b.Control(kCtrlJump, {0xFFFFFFF0u}); return b.Build(); },
       "Script jump outside the code:-16"},
      {"jump without its target word", [](CScriptBuilder& b) { b.Control(kCtrlJump); return b.Build(); },
       "Script instruction too short:32"},
      {"gosub to a label the table lacks",
       [](CScriptBuilder& b) {
         b.Gosub(7, 0);
         b.Label(0);
         return b.Build();
       },
       "Script label not found:7"},
      {"label table outside the code",
       [](CScriptBuilder& b) {
         b.Gosub(0, 0);
         b.Label(0);
         // The table position is positive but far beyond the code, so even label 0, which was
         // defined, must be refused before its entry is read.
         b.OverrideHeader(kLabelTable, 0x7FFFFF00u);
         return b.Build();
       },
       "Script label not found:0"},
      {"message number past the table", [](CScriptBuilder& b) { b.Ins(kKindMessage, kMsgPrint, {50, 1}); return b.Build(); },
       "Script message not found:50"},
      {"script call with a bad string", [](CScriptBuilder& b) { b.Control(kCtrlCallScript, {9, 0}); return b.Build(); },
       "Script string not found:9"},
      {"named system command with a bad string",
       [](CScriptBuilder& b) { b.System(0x33330015, {1, 0xFFFFFFFFu}); return b.Build(); },
       "Script string not found:-1"},
      {"voice with a bad name", [](CScriptBuilder& b) { b.System(0x33330008, {1, 12}); return b.Build(); },
       "Script string not found:12"},
      {"text not terminated inside the code",
       [](CScriptBuilder& b) {
         // The string is registered properly first, so the table has an entry 0 that can be
         // redirected below.
         b.Control(kCtrlChangeScript, {static_cast<uint32_t>(b.String("abc"))});
         Words w = b.Build();
         // None of the four bytes of this word is zero, so a text that starts here has no end
         // inside the code.
         w.push_back(0x41414141u);
         // The header word gives the position of the string table, and its entry 0 is pointed at
         // the word just added. The lookup itself succeeds; the missing terminator is what has to
         // be noticed.
         w[w[kStringTable]] = static_cast<uint32_t>(w.size() - 1);
         return w;
       },
       "Script string not found:0"},
      {"instruction longer than the code", [](CScriptBuilder& b) { b.Raw({1000, kKindSkip, 0}); return b.Build(); },
       "Script instruction past the end of the code:32"},
      {"block longer than the code",
       [](CScriptBuilder& b) {
         b.If({Num(0)});
         // The condition is 0, so the machine has to step over this block and needs its length.
         // The error names the block at 32 + 4 = 36, while the machine's own position stays on the
         // if at 32.
         b.Control(kBlockOpen, {5000});
         return b.Build();
       },
       "Script block past the end of the code:36"},
      {"expression longer than its instruction",
       [](CScriptBuilder& b) { b.Ins(kKindControl, kCtrlIf, {kExpression, 50, Num(1)}); return b.Build(); },
       "Script operand past its instruction:35"},
      {"user command counting operands it lacks",
       [](CScriptBuilder& b) { b.Ins(kKindUserCommand, 1, {5, Num(1), 0}); return b.Build(); },
       "Script operand past its instruction:37"},
      {"constant past the table", [](CScriptBuilder& b) { b.Expression(Expr({Const(40)})); return b.Build(); },
       "Script constant not found:40"},
      {"choice counting more strings than it holds",
       [](CScriptBuilder& b) { b.Ins(kKindMessage, kMsgChoice, {2, 10, 11, 12, 3, 2, 900, 70}); return b.Build(); },
       "Script choice damaged:32"},
      {"truncated file",
       [](CScriptBuilder& b) {
         b.Message(kMsgPrint, "text", 1);
         Words w = b.Build();
         // Two words remain behind the header: the instruction still states its length, but the
         // rest of it is gone.
         w.resize(34);
         return w;
       },
       "Script instruction past the end of the code:32"},
  };
  for (const auto& c : cases) {
    CScriptBuilder b;
    Load(c.make(b));
    owner.calls.clear();
    EXPECT_EQ(machine.Exec(), kExecError) << c.name;
    EXPECT_EQ(LastError(), c.error) << c.name;
    EXPECT_EQ(machine.Position(), 32) << c.name;
    EXPECT_EQ(machine.Depth(), 0) << c.name;
    // The second Exec has to meet the same error, because a failed instruction does not move the
    // position.
    EXPECT_EQ(machine.Exec(), kExecError) << c.name;
    // The owner saw no call in either run: operands are checked before a command is handed over.
    EXPECT_TRUE(owner.Trace().empty()) << c.name;
  }
}

TEST_F(ScriptDamage, PositionsTheOwnerSetsAreCheckedToo) {
  CScriptBuilder b;
  b.Return();
  Load(b);
  ASSERT_EQ(machine.SetDepth(1), 1);
  // The setter takes the value as it is; the check comes when the return uses it. 1 << 20 is the
  // 1048576 in the error text.
  machine.SetReturnPosition(0, 1 << 20);
  EXPECT_EQ(machine.Exec(), kExecError);
  EXPECT_EQ(LastError(), "Script return outside the code:1048576");
  // The failed return leaves its level on the stack.
  EXPECT_EQ(machine.Depth(), 1);
  machine.SetPosition(-5);
  EXPECT_EQ(machine.Exec(), kExecError);
  // A position outside the code gives -1, which differs from the 0 a search gives when it runs
  // into the end of the code.
  EXPECT_EQ(machine.SearchCase(1), -1);
  EXPECT_EQ(LastError(), "Script position outside the code:-5");
}

TEST_F(ScriptDamage, TablesAndTextsAreLookedUpOnlyInsideTheCode) {
  CScriptBuilder b;
  b.String("name");
  b.MessageText("line");
  b.Constant(-8);
  b.Label(0);
  b.Control(kCtrlEndCall);
  Load(b);
  EXPECT_STREQ(machine.GetString(0), "name");
  EXPECT_STREQ(machine.GetMessage(0), "line");
  int32_t value = 0;
  EXPECT_TRUE(machine.GetConstant(0, &value));
  EXPECT_EQ(value, -8);
  EXPECT_EQ(machine.LabelPosition(0), 32);
  EXPECT_EQ(machine.LabelCount(), 1);
  // INT32_MAX is included because adding it to a table position would overflow a 32-bit integer,
  // so the number has to be checked before the sum is used.
  for (int32_t k : {-1, 1 << 24, INT32_MAX}) {
    EXPECT_EQ(machine.GetString(k), nullptr) << k;
    EXPECT_EQ(machine.GetMessage(k), nullptr) << k;
    EXPECT_FALSE(machine.GetConstant(k, &value)) << k;
    EXPECT_EQ(machine.LabelPosition(k), -1) << k;
    EXPECT_EQ(machine.UserCommandResumePosition(k), -1) << k;
    EXPECT_EQ(machine.ScriptCallResumePosition(k), -1) << k;
  }
  // The table holds one label, so 1 is the first number past its end.
  EXPECT_EQ(machine.LabelPosition(1), -1);
}

// Random word arrays run as scripts: every run ends in a known result and the
// sanitizers see no read outside the code.
TEST_F(ScriptDamage, RandomScriptsNeverReadOutsideTheirCode) {
  // The fixed seed gives the same scripts in every run, so a failure can be repeated.
  uint32_t state = 12345;
  auto next = [&] {
    // The unsigned arithmetic wraps at 32 bits, which is well defined and is what the generator
    // relies on.
    state = state * 1664525u + 1013904223u;
    return state;
  };
  // Words biased towards the forms the machine knows, so runs go deep.
  const uint32_t kinds[] = {kKindSkip,    kKindControl,  kKindUserCommand,  kKindUserFunction,
                            kKindExpression, kKindMessage, kKindSystemCommand};
  // Random jumps can form loops that never yield; the budget makes Exec return from them.
  machine.SetInstructionBudget(2000);
  owner.recordReads = false;
  for (int script = 0; script < 300; ++script) {
    // The size is 16 to 215 words, so some scripts are shorter than a full header of 32 words.
    Words w(16 + next() % 200);
    for (size_t i = 0; i < w.size(); ++i) {
      const uint32_t r = next();
      // The low three bits choose the form of the word and the bits from 8 up fill it in most
      // cases. Case 0 gives 3 to 10, which are plausible instruction lengths, and case 5 gives 0
      // to 63, small enough for table numbers and positions.
      switch (r % 8) {
        case 0: w[i] = 3 + (r >> 8) % 8; break;
        case 1: w[i] = kinds[(r >> 8) % 7]; break;
        case 2: w[i] = 0x55560000u | ((r >> 8) % 0x22); break;
        case 3: w[i] = 0x33330000u | ((r >> 8) % 0x70); break;
        case 4: w[i] = 0x22220000u | ((r >> 8) % 7); break;
        case 5: w[i] = (r >> 8) % 64; break;
        case 6: w[i] = 0x80000000u | (r >> 4); break;
        default: w[i] = r; break;
      }
    }
    // Exec starts at word 0 and takes it as a length, so a fully random value would nearly always
    // end the run at once. 0 to 39 lets runs get to the words behind it.
    w[0] = static_cast<uint32_t>(next() % 40);
    owner.calls.clear();
    Load(w);
    // 0 to 249 are the depths SetDepth accepts, so returns are also tried from a full stack whose
    // entries no gosub of this script wrote.
    machine.SetDepth(static_cast<int32_t>(next() % 250));
    for (int run = 0; run < 20; ++run) {
      // The first run starts at word 0; -1 continues from where the last one stopped.
      const int result = machine.Exec(run == 0 ? 0 : -1);
      if (result == kExecError || result == kExecEnd) break;
      if (run % 5 == 0) machine.SearchCase(static_cast<int32_t>(next()));
    }
    machine.RestoreCallStack();
  }
}

}  // namespace
}  // namespace tsumugi
