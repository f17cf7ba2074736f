// Expressions written in the script text form and evaluated by the machine:
// every operator, on wrapping 32-bit arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "unit/script/AssembledScript.h"

namespace tsumugi {
namespace {

using namespace spt;

// An empty type over the shared fixture, so that gtest lists these tests under their own name.
class AssembledExpression : public testing::AssembledScript {};

TEST_F(AssembledExpression, EveryOperatorGivesItsValue) {
  // Results wrap at 32 bits: 100000 * 100000 is 10000000000, and taking off 2 * 4294967296 leaves
  // 1410065408. Division cuts toward zero, so -7 / 2 is -3 with remainder -1. In v32778 the number
  // is 32768 + 10, which reads as 10.
  struct {
    const char* expression;
    int32_t value;
  } cases[] = {
      {"v1 + v2", 10},  // v1 = 7, v2 = 3
      {"v1 - v2", 4},
      {"v2 - v1", -4},
      {"v1 * v2", 21},
      {"v1 / v2", 2},
      {"v1 % v2", 1},
      {"-7 / 2", -3},
      {"-7 % 2", -1},
      {"7 / 0", 7},  // a divisor of 0 counts as 1
      {"7 % 0", 0},
      {"-2147483648 / -1", INT_MIN},
      {"-2147483648 % -1", 0},
      {"2147483647 + 1", INT_MIN},
      {"-2147483648 - 1", INT_MAX},
      {"65536 * 65536", 0},
      {"100000 * 100000", 1410065408},
      {"40000 + 0", 40000},  // kept in a temporary
      {"300 * 200", 60000},
      {"300 * 200 - 59999", 1},
      {"v1 & 6", 6},
      {"v1 ^ 6", 1},
      {"v1 | 8", 15},
      {"v2 < 3", 0},
      {"v2 > 2", 1},
      {"v2 <= 3", 1},
      {"v2 >= 4", 0},
      {"v2 == 3", 1},
      {"v2 != 3", 0},
      {"v1 && 0", 0},
      {"v1 && -1", 1},
      {"0 || v2", 1},
      {"0 || 0", 0},
      {"v1 ^^ v2", 0},
      {"v1 ^^ 0", 1},
      {"[v1, 7, @0xA300003D]", 1},  // (reverse Polish) equality of the logical group
      {"[v1, 8, @0xA200003D]", 0},  // equality of the compound group (no assignment)
      {"!0", 1},
      {"!v9", 1},  // v9 = 0; it becomes 1 as well
      {"-v1", -7},
      {"1 + 2 * 3 - 8 / 4", 5},
      {"(1 + 2) * 3", 9},
      {"v1 & 3 == 3", 1},
      {"v32778", 10},  // a reference with bit 15 stands for the number itself
      {"-600000000", -600000000},
  };
  std::string source = "v1 = 7\nv2 = 3\n";
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string e = cases[i].expression, v = "v" + std::to_string(200 + i);
    // Case i stores its value in variable 200 + i. A bracketed case loses its brackets and gets
    // the target in front and the assignment at the end: case 34 becomes "[v234, v1, 7,
    // @0xA300003D, =]". The cases must therefore leave v1 and v2 unchanged, as they all run in one
    // script.
    source += e[0] == '[' ? "[" + v + ", " + e.substr(1, e.size() - 2) + ", =]\n" : v + " = " + e + "\n";
  }
  source += "endcall\n";
  ASSERT_NO_FATAL_FAILURE(Load(source));
  EXPECT_EQ(Run().back(), static_cast<int>(kCtrlEndCall));
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(owner.vars[200 + i], cases[i].value) << cases[i].expression;
  EXPECT_EQ(owner.vars[9], 1) << "'!' writes its result back into the variable on top";
}

TEST_F(AssembledExpression, AssignmentsWriteTheirVariables) {
  // Operands stay references until an operator reads them: in "v2 = v1 + (v1 = 1)" the sum sees v1
  // as 1 on both sides and gives 2, not 8. "=!" stores the negation and leaves v2 at 3, while "=
  // !v2" also writes the 0 back into v2.
  struct {
    const char* statement;
    int32_t v1, v2;  // before: v1 = 7, v2 = 3
  } cases[] = {
      {"v1 += v2", 10, 3},    {"v1 -= v2", 4, 3},   {"v1 *= v2", 21, 3},
      {"v1 /= v2", 2, 3},     {"v1 %= v2", 1, 3},   {"v1 &= 6", 6, 3},
      {"v1 ^= 6", 1, 3},      {"v1 |= 8", 15, 3},   {"v1 /= 0", 7, 3},
      {"v1 %= 0", 0, 3},      {"v1 =! v2", 0, 3},   {"v1 =! 0", 1, 3},
      {"v1 = v2 = 5", 5, 5},  {"v1 = !v2", 0, 0},   {"v2 = v1 + (v1 = 1)", 1, 2},
      {"v1 = v2 == 3", 1, 3}, {"v32778 = 5", 7, 3},
  };
  for (const auto& c : cases) {
    // Each script sets both variables again, so no case depends on the one before it.
    ASSERT_NO_FATAL_FAILURE(Load(std::string("v1 = 7\nv2 = 3\n") + c.statement + "\nendcall\n"));
    Run();
    EXPECT_EQ(owner.vars[1], c.v1) << c.statement;
    EXPECT_EQ(owner.vars[2], c.v2) << c.statement;
  }
  // Assigning to a literal reference is handed to the owner, which ignores it.
  EXPECT_EQ(Trace().back(), "set 32778 5");
}

TEST_F(AssembledExpression, FaultyExpressionsGiveZeroAndTheScriptGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Load(R"(
  v1 = 5
  [1, 2, 3, +]
  [@0x91000000, 4, =]
  [v1, @0xA0000040]
  v5 = 9
  endcall
)"));
  // The run still reaches endcall. The first faulty line adds 2 and 3 and leaves two values, 1 and
  // 5, where one result is expected; the second assigns to something that is no variable; the
  // third uses an unknown operator. Each gives one error line, in script order.
  EXPECT_EQ(Run().back(), static_cast<int>(kCtrlEndCall));
  EXPECT_EQ(owner.vars[1], 5);
  EXPECT_EQ(owner.vars[5], 9);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"ポーランド演算スタックがへんです",
                                                "代入演算エラー(変数以外に代入しています)", "不当な演算子エラー1"}));
}

TEST_F(AssembledExpression, OperandsOfCommandsAndConditionsAreEvaluated) {
  ASSERT_NO_FATAL_FAILURE(Load(R"(
  if -600000000 {
    msg "no"
  }
  usercmd 3 v100 * 2, 70000, -600000000, v32778, 1 < 2 id 2
  userfn 4 [v100, 1, +], -1
  endcall
)"));
  owner.vars[100] = 21;
  std::vector<int> results = Run();
  // The first result is the user command, so the if did not run its message: -600000000 is not 0,
  // yet does not count as true in a condition, unlike the -1 after && in the operator table.
  EXPECT_EQ(results.front(), kYieldUserCommand);
  EXPECT_EQ(machine.LastUserCommandId(), 2);
  // With v100 = 21 the product is 42 and the bracketed sum 22. The comparison 1 < 2 arrives as the
  // plain value 1.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"cmd 3 [42,70000,-600000000,10,1]", "fn 4 [22,-1]"}));
}

}  // namespace
}  // namespace tsumugi
