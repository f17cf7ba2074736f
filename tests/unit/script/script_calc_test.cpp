/*
 * Checks the expression evaluator of the script machine. An expression is a list of postfix
 * tokens: numbers, table constants and variables are pushed, and operators take their operands
 * from the stack. Eval wraps such a list in a one-instruction script, loads it and calls Calc on
 * the operand, giving back the value and the number of words used. Reads and writes of variables
 * go through the owner, whose trace shows their order. The last test runs expressions through Exec
 * to see how the machine carries on after an error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "unit/script/ScriptFixture.h"

namespace tsumugi {
namespace {

using namespace spt;
using testing::CScriptBuilder;
using testing::Const;
using testing::Expr;
using testing::Num;
using testing::Op;
using testing::Var;
using testing::Words;
using Lines = std::vector<std::string>;

// The machine's error texts are CP932 bytes while this source is UTF-8, so expected texts are
// converted before they are compared.
std::string Cp(const char* utf8) { return Utf8ToCp932(utf8).value(); }

// An operator token is a group plus a character, and the group decides what the character means:
// '=' assigns in this group but compares in the compound, logical and LessEq groups.
uint32_t A(char c) { return Op(kOpArith, c); }
// Despite the short name this is the group of the compound assignments: Cmp('+') is +=, and
// Cmp('!') stores the negated operand. Cmp('=') is the exception that compares.
uint32_t Cmp(char c) { return Op(kOpCompound, c); }
uint32_t Logic(char c) { return Op(kOpLogical, c); }
uint32_t Less(char c) { return Op(kOpLess, c); }
// This group also holds the plain tests for equal, '=', and unequal, '!'.
uint32_t LessEq(char c) { return Op(kOpLessEq, c); }

class ScriptCalc : public testing::ScriptFixture {
 protected:
  // Loads a script holding the operand (constants first) as an expression
  // instruction and evaluates it through Calc; *words gets its word count. The
  // error flag is cleared first, so it tells whether this evaluation failed.
  int32_t Eval(const Words& operand, const std::vector<int32_t>& constants = {}, int32_t* words = nullptr) {
    CScriptBuilder b;
    // Constants are numbered in the order they are added, so Const(0) in a token list means the
    // first entry of the vector.
    for (int32_t c : constants) b.Constant(c);
    const int32_t at = b.Expression(operand);
    // Clearing the calls here limits a later Trace to this one evaluation.
    owner.calls.clear();
    Load(b);
    machine.ClearErrorFlag();
    int32_t used = 0;
    // The operand starts behind the three words that open an instruction: its length, its kind and
    // its code.
    const int32_t value = machine.Calc(at + 3, &used);
    if (words) *words = used;
    return value;
  }
};

TEST_F(ScriptCalc, OperatorsComputeOnWrappingThirtyTwoBitIntegers) {
  struct {
    const char* name;
    Words tokens;
    int32_t value;
  } cases[] = {
      {"7 / 0", {Num(7), Num(0), A('/')}, 7},
      {"7 % 0", {Num(7), Num(0), A('%')}, 0},
      {"-7 / 2", {Num(-7), Num(2), A('/')}, -3},
      {"-7 % 2", {Num(-7), Num(2), A('%')}, -1},
      {"INT_MIN / -1", {Const(0), Num(-1), A('/')}, INT32_MIN},
      {"INT_MIN % -1", {Const(0), Num(-1), A('%')}, 0},
      {"INT_MAX + 1 wraps", {Const(1), Num(1), A('+')}, INT32_MIN},
      {"INT_MIN - 1 wraps", {Const(0), Num(1), A('-')}, INT32_MAX},
      {"INT_MAX * 2 wraps", {Const(1), Num(2), A('*')}, -2},
      {"40000 + 0 in a temporary", {Const(2), Num(0), A('+')}, 40000},
      {"300 * 200 in a temporary", {Num(300), Num(200), A('*')}, 60000},
      {"temporaries of two stack slots", {Num(1), Const(2), Num(0), A('+'), A('+')}, 40001},
      {"(40000 + 0) * -2", {Const(2), Num(0), A('+'), Num(-2), A('*')}, -80000},
      {"-32768 is no number word", {Num(-32767), Num(1), A('-'), Num(0), A('+')}, -32768},
      {"12 & 10", {Num(12), Num(10), A('&')}, 8},
      {"12 ^ 10", {Num(12), Num(10), A('^')}, 6},
      {"12 | 10", {Num(12), Num(10), A('|')}, 14},
      {"!0", {Num(0), A('!')}, 1},
      {"!5", {Num(5), A('!')}, 0},
      {"5 == 5 in the compound group", {Num(5), Num(5), Cmp('=')}, 1},
      {"3 && 0", {Num(3), Num(0), Logic('&')}, 0},
      {"3 || 0", {Num(3), Num(0), Logic('|')}, 1},
      {"3 xor 4", {Num(3), Num(4), Logic('^')}, 0},
      {"3 xor 0", {Num(3), Num(0), Logic('^')}, 1},
      {"3 = 3 logical", {Num(3), Num(3), Logic('=')}, 1},
      {"3 < 3", {Num(3), Num(3), Less('<')}, 0},
      {"2 < 3", {Num(2), Num(3), Less('<')}, 1},
      {"3 > 3", {Num(3), Num(3), Less('>')}, 0},
      {"3 <= 3", {Num(3), Num(3), LessEq('<')}, 1},
      {"4 <= 3", {Num(4), Num(3), LessEq('<')}, 0},
      {"3 >= 3", {Num(3), Num(3), LessEq('>')}, 1},
      {"3 == 4", {Num(3), Num(4), LessEq('=')}, 0},
      {"3 != 4", {Num(3), Num(4), LessEq('!')}, 1},
  };
  for (const auto& c : cases) {
    int32_t words = 0;
    // The list makes Const(0) INT32_MIN, Const(1) INT32_MAX and Const(2) 40000. These do not fit
    // the signed 16 bits of a number word, so they need the table, and results of that size need a
    // temporary. In the two-slot case 40000 + 0 becomes a temporary on top of the 1, and the last
    // '+' has to find the 1 beneath it to give 40001.
    EXPECT_EQ(Eval(Expr(c.tokens), {INT32_MIN, INT32_MAX, 40000}, &words), c.value) << c.name;
    // The two extra words are the expression marker and the token count in front of the tokens.
    EXPECT_EQ(words, static_cast<int32_t>(c.tokens.size()) + 2) << c.name;
    EXPECT_EQ(machine.ErrorFlag(), 0) << c.name;
  }
}

TEST_F(ScriptCalc, AssignmentsWriteThroughTheOwnerAndLeaveTheVariable) {
  struct {
    const char* name;
    int32_t before;
    Words tokens;
    int32_t value;
    // An assignment leaves the variable on the stack, not the value it stored, so the variable is
    // read again when its value is needed: v = 5 gives a set followed by a get. The literal 10 is
    // word 0x8000 + 10 = 32778; the owner sees the assignment to it, but it still reads as 10.
    Lines trace;  // with variable reads
  } cases[] = {
      {"v = 5", 1, {Var(100), Num(5), A('=')}, 5, {"set 100 5", "get 100 = 5"}},
      {"!v writes back", 7, {Var(100), A('!')}, 0, {"get 100 = 7", "set 100 0", "get 100 = 0"}},
      {"v += 3", 4, {Var(100), Num(3), Cmp('+')}, 7, {"get 100 = 4", "set 100 7", "get 100 = 7"}},
      {"v /= 0", 9, {Var(100), Num(0), Cmp('/')}, 9, {"get 100 = 9", "set 100 9", "get 100 = 9"}},
      {"v := !3", 4, {Var(100), Num(3), Cmp('!')}, 0, {"set 100 0", "get 100 = 0"}},
      {"v = 2 then v * 10", 0, {Var(100), Num(2), A('='), Num(10), A('*')}, 20,
       {"set 100 2", "get 100 = 2"}},
      {"a variable below 100 reads as a system variable", 0, {Var(7), Num(1), A('+')}, 1, {"sysvar 7 = 0"}},
      {"literal 10 reads as 10, its assignment is ignored", 0, {Var(0x8000 | 10), Num(1), A('=')}, 10,
       {"set 32778 1"}},
  };
  for (const auto& c : cases) {
    owner.vars[100] = c.before;
    EXPECT_EQ(Eval(Expr(c.tokens)), c.value) << c.name;
    EXPECT_EQ(Trace(true), c.trace) << c.name;
    EXPECT_EQ(machine.ErrorFlag(), 0) << c.name;
  }
}

TEST_F(ScriptCalc, OneWordOperandsAreReadWithoutTables) {
  struct {
    uint32_t word;
    int32_t value;
  } cases[] = {
      {0x91000003u, 3},       // not constant 3
      {0x92000005u, 5},       // not temporary 5
      {0x9000FFFFu, -1},
      {0xC0000000u, static_cast<int32_t>(0xC0000000u)},
      {0xD0000001u, static_cast<int32_t>(0xD0000001u)},
      {0x80000064u, 42},      // variable 100, through the system-variable read
  };
  owner.vars[100] = 42;
  for (const auto& c : cases) {
    int32_t words = 0;
    // The six constants of 77 make a wrong lookup visible: if 0x91000003 were taken as constant 3,
    // the result would be 77 instead of 3.
    EXPECT_EQ(Eval({c.word}, {77, 77, 77, 77, 77, 77}, &words), c.value) << std::hex << c.word;
    // A single word has no marker and no count, so exactly one word is used.
    EXPECT_EQ(words, 1);
  }
  // Eval clears the calls each time, so this is the trace of the last case.
  EXPECT_EQ(Trace(true), (Lines{"sysvar 100 = 42"}));
}

TEST_F(ScriptCalc, ErrorsRecordTheirTextAndGiveZero) {
  // 256 operands without an operator are more than the evaluation stack takes, which gives the
  // "too complex" text of the last case.
  Words full;
  for (int i = 0; i < 256; ++i) full.push_back(Num(1));
  struct {
    const char* text;
    Words tokens;
  } cases[] = {
      {"ポーランド演算スタックがへんです", {Num(1), Num(2), Num(3), A('+')}},
      {"代入演算エラー(変数以外に代入しています)", {Num(1), Num(2), A('=')}},
      {"代入演算エラー(変数以外に代入しています)", {Num(1), Num(2), Cmp('+')}},
      {"単項演算エラー(パラメータ不足)", {A('!')}},
      {"代入演算エラー(パラメータ不足)", {Num(1), A('+')}},
      {"代入演算エラー(パラメータ不足)", {Var(100), Cmp('=')}},
      {"不当な演算子エラー1", {Num(1), Num(2), A('?')}},
      {"不当な演算子エラー2", {Var(100), Num(2), Cmp('<')}},
      {"不当な演算子エラー3", {Num(1), Num(2), Logic('<')}},
      {"不当な演算子エラー4", {Num(1), Num(2), Less('=')}},
      {"不当な演算子エラー5", {Num(1), Num(2), LessEq('&')}},
      {"演算エラー(パラメータ不足)4", {Num(1), Logic('&')}},
      {"演算エラー(パラメータ不足)5", {Num(1), Less('<')}},
      {"演算エラー(パラメータ不足)6", {Num(1), LessEq('<')}},
      {"存在しにゃいかつかえない演算子です", {Num(1), Num(2), Op(0xA100, '+')}},
      {"計算式につかえないものがあります", {Num(1), 0x12345678u}},
      {"変数でも数値でもにゃいのに・・・", {0x81234567u, Num(1), A('+')}},
      {"計算式が複雑すぎますにゃ", full},
  };
  for (const auto& c : cases) {
    int32_t words = 0;
    EXPECT_EQ(Eval(Expr(c.tokens), {}, &words), 0) << c.text;
    // Even a failed expression reports its full length, so the caller can find the next operand:
    // three tokens give 5 words although the evaluation stopped early.
    EXPECT_EQ(words, static_cast<int32_t>(c.tokens.size()) + 2) << c.text;
    EXPECT_EQ(machine.ErrorFlag(), 1) << c.text;
    EXPECT_EQ(LastError(), Cp(c.text));
  }
}

TEST_F(ScriptCalc, AnErrorStopsTheExpressionButNotTheMachine) {
  CScriptBuilder b;
  // The error comes first: the assignment after it never runs.
  b.Expression(Expr({Num(1), Num(2), A('='), Var(100), Num(9), A('=')}));
  b.If(Expr({Num(1), A('?')}));  // an error counts as 0: the body is stepped over
  b.UserFunction(1, {});
  b.UserFunction(2, {Expr({})});  // no tokens: 0
  b.Control(kCtrlEndCall);
  Load(b);
  EXPECT_EQ(machine.Exec(), static_cast<int>(kCtrlEndCall));
  // Function 1 is missing because it is the body of the failed condition. The empty token list
  // gives 0 without an error, which is why the count below is 2 and not 3.
  EXPECT_EQ(Trace(), (Lines{"fn 2 [0]"}));
  EXPECT_EQ(owner.vars[100], 0);
  EXPECT_EQ(machine.ErrorCount(), 2);
}

}  // namespace
}  // namespace tsumugi
