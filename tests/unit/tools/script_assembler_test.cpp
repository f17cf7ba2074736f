/*
 * Checks that script source text turns into the expected 32-bit words, and that those words turn
 * back into text which assembles to the same file. The first tests pass a source to AssembleScript
 * and compare its words, tables or errors with values written out by hand. The later ones carry
 * the result further: ScriptFileBytes makes file bytes of it, DisassembleScript makes text of
 * those, and a second AssembleScript must lead to identical bytes. The tests share helpers but no
 * state, and the generated inputs use fixed seeds, so a failure shows up again on the next run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lib/ScriptAssembler.h"
#include "lib/ScriptDisassembler.h"
#include "lib/ToolFiles.h"
#include "script/ScriptFormat.h"

namespace tsumugi {
namespace {

using namespace spt;
using tools::AssembleScript;
using Words = std::vector<uint32_t>;

constexpr uint32_t Var(uint32_t n) { return kVariable | n; }
// The mask keeps the low 16 bits of the two's complement form, so -3 becomes kNumber | 0xFFFD and
// its sign bits do not spill into the tag.
constexpr uint32_t Num(int32_t x) { return kNumber | (static_cast<uint32_t>(x) & 0xFFFF); }
constexpr uint32_t Op(uint32_t group, char c) { return Operator(group, c); }
constexpr uint32_t Const(uint32_t k) { return kConstant | k; }

// The plain words of an assembled source; the source must assemble.
Words Assemble(const std::string& source) {
  tools::SAssembled a = AssembleScript(source, "t.sps");
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
  // that returns words. After a failure the caller still gets a.words, which is empty, and must
  // cope with that.
  EXPECT_TRUE(a.Ok()) << source << "\n" << (a.errors.empty() ? "" : a.errors[0]);
  return a.words;
}

// The instruction words of a source: from the end of the header up to the end
// word (the label table follows the end word directly).
Words Code(const std::string& source) {
  Words w = Assemble(source);
  // A failed assembly has no header to read; without this check w[kLabelTable] would be read past
  // the end.
  if (w.size() < static_cast<size_t>(kHeaderWords)) return {};
  // The label table starts one word after the code, and the -1 drops the zero end word between
  // them.
  return Words(w.begin() + kHeaderWords, w.begin() + w[kLabelTable] - 1);
}

// Reads a zero-terminated text that starts at a word position, lowest byte of each word first: the
// word 0x6261 gives "ab". It also stops at the end of the words, so a text without its zero byte
// cannot run past them.
std::string Text(const Words& w, uint32_t position) {
  std::string out;
  for (size_t i = position * 4; i < w.size() * 4; ++i) {
    char c = static_cast<char>(w[i / 4] >> (8 * (i % 4)));
    if (!c) break;
    out += c;
  }
  return out;
}

TEST(ScriptAssembler, InstructionsHaveTheirWordLayout) {
  const uint32_t K1 = kKindSkip, K2 = kKindControl, K3 = kKindUserCommand, K4 = kKindUserFunction, K5 = kKindExpression,
                 K6 = kKindMessage, K7 = kKindSystemCommand;
  // Each instruction starts with its own length in words, then its kind. "wait 10" is 5 words:
  // length, kind, code, the argument count 1 and the 10. A number within -32768..32767 fits into
  // the operand word itself; 40000 does not, so it becomes an expression of one token that refers
  // to constant 0.
  struct {
    const char* source;
    Words words;
  } cases[] = {
      {"if v100", {4, K2, kCtrlIf, Var(100)}},
      {"elsif -1", {4, K2, kCtrlElsif, Num(-1)}},
      {"when -32768", {4, K2, kCtrlWhen, Num(-32768)}},
      // Words with top nibble 0xC or 0xD stand for themselves.
      {"if -600000000", {4, K2, kCtrlIf, 0xDC3CBA00u}},
      {"if 40000", {6, K2, kCtrlIf, kExpression, 1, Const(0)}},
      {"if [5]", {6, K2, kCtrlIf, kExpression, 1, Num(5)}},
      {"if @0x91000003", {4, K2, kCtrlIf, 0x91000003u}},
      {"else", {3, K2, kCtrlElse}},
      {"case 0x10002", {4, K2, kCtrlCase, 0x10002}},
      {"nop", {3, K2, kCtrlNothing}},
      {"return", {3, K2, kCtrlReturn}},
      {"restart", {3, K2, kCtrlRestart}},
      {"endcall", {3, K2, kCtrlEndCall}},
      {"endgame", {3, K2, kCtrlEndGame}},
      {"nextscene", {3, K2, kCtrlNextScene}},
      {"yield", {3, K2, kCtrlYield}},
      {"yield2", {3, K2, kCtrlYield2}},
      {"{\n}", {4, K2, kBlockOpen, 7, 3, K2, kBlockClose}},
      {"skip", {3, K1, 0}},
      {"skip 7, -1", {5, K1, 0, 7, 0xFFFFFFFFu}},
      {"v100 = 5", {8, K5, 0, kExpression, 3, Var(100), Num(5), Op(kOpArith, '=')}},
      {"let v7", {4, K5, 0, Var(7)}},
      {"usercmd 5 v1, 3", {7, K3, 5, 2, Var(1), Num(3), 0}},
      {"usercmd 9", {5, K3, 9, 0, 0}},
      {"userfn 2, 70000", {7, K4, 2, 1, kExpression, 1, Const(0)}},
      {"wait 10", {5, K6, kMsgWait, 1, 10}},
      {"transition 5, 30", {6, K6, kMsgTransition, 2, 5, 30}},
      {"msg #0 id 9", {5, K6, kMsgPrint, 0, 9}},
      {"msg2 #0 extra 3", {6, K6, kMsgPrintPlain, 0, 0, 3}},
      {"msg3 #0", {5, K6, kMsgPrintKeep, 0, 0}},
      // Full choice record: answers after the extra entries, then layout, timeout, limit, x.
      {"choice #1, #2 extra #0 limit -150 timeout 2 layout 1", {11, K6, kMsgChoice, 2, 0, 1, 2, 1, 2, 0xFFFFFF6Au, 1}},
      {"choice #0", {9, K6, kMsgChoice, 1, 0, 0, 0, 0, 0}},
      {"music 1", {5, K7, 0x33330007u, 1, 1}},
      {"se 3, 1, -101", {7, K7, 0x33330009u, 3, 3, 1, 0xFFFFFF9Bu}},
      {"effect 2, 40, 10", {7, K7, 0x33330013u, 3, 2, 40, 10}},
      {"facemsg", {4, K7, 0x3333001Cu, 0}},
      {"loaddwq 3, #0", {5, K7, 0x33330015u, 3, 0}},
      {"clearlayer 2", {5, K7, 0x33330014u, 1, 2}},
      {"title1 #0", {5, K7, 0x33330050u, 1, 0}},
      {"debugline #0", {4, K7, 0x33330042u, 0}},
      {"automode 2", {5, K7, 0x3333001Eu, 1, 2}},
      {"capture", {3, K7, 0x33330011u}},
      {"voice #0, 1", {6, K7, 0x33330008u, 2, 0, 1}},
      {"voice -1, 0 extra 1", {7, K7, 0x33330008u, 2, 0xFFFFFFFFu, 0, 1}},
      {"setvar v150, 7", {6, K7, 0x33330062u, 2, 150, 7}},
      {"sys 0x33339999 1, 2", {5, K7, 0x33339999u, 1, 2}},
      {"sys 0x33330012", {3, K7, 0x33330012u}},
      {".raw 4, 0x66669999, 0, 7", {4, 0x66669999u, 0, 7}},
  };
  for (const auto& c : cases) {
    // The rows refer to texts such as #0 and #2 that their one-line sources never define; without
    // .unchecked these would be errors.
    std::string source = std::string(".unchecked\n") + c.source + "\n";
    EXPECT_EQ(Code(source), c.words) << c.source;
  }
}

// Expressions compile to reverse Polish tokens by the binding strengths of the
// text form: unary, * / %, + -, &, ^, |, comparisons, &&, ^^, ||, assignments.
TEST(ScriptAssembler, ExpressionsFollowTheBindingStrengths) {
  const uint32_t kAssign = Op(kOpArith, '=');
  // Order and grouping both show in the tokens. "8 - 2 - 1" gives 8 2 - 1 -, grouped from the
  // left, while "v1 = v2 = 3" ends in two assignments, grouped from the right. A minus before a
  // number is part of that number, but -v2 is computed as 0 - v2. The number 100000, used twice,
  // takes a single constant.
  struct {
    const char* source;
    Words tokens;
  } cases[] = {
      {"v1 = 1 + 2 * 3", {Var(1), Num(1), Num(2), Num(3), Op(kOpArith, '*'), Op(kOpArith, '+'), kAssign}},
      {"v1 = (1 + 2) * 3", {Var(1), Num(1), Num(2), Op(kOpArith, '+'), Num(3), Op(kOpArith, '*'), kAssign}},
      {"v1 = 8 - 2 - 1", {Var(1), Num(8), Num(2), Op(kOpArith, '-'), Num(1), Op(kOpArith, '-'), kAssign}},
      {"v1 = v2 & 1 == 1", {Var(1), Var(2), Num(1), Op(kOpArith, '&'), Num(1), Op(kOpLessEq, '='), kAssign}},
      {"v1 = 1 | 2 ^ 3 & 4",
       {Var(1), Num(1), Num(2), Num(3), Num(4), Op(kOpArith, '&'), Op(kOpArith, '^'), Op(kOpArith, '|'), kAssign}},
      {"v1 = v2 < 3 || v3 >= 4 && v4 != 0",
       {Var(1), Var(2), Num(3), Op(kOpLess, '<'), Var(3), Num(4), Op(kOpLessEq, '>'), Var(4), Num(0),
        Op(kOpLessEq, '!'), Op(kOpLogical, '&'), Op(kOpLogical, '|'), kAssign}},
      {"v1 = v2 > 1 ^^ v3 <= 2",
       {Var(1), Var(2), Num(1), Op(kOpLess, '>'), Var(3), Num(2), Op(kOpLessEq, '<'), Op(kOpLogical, '^'), kAssign}},
      {"v1 = v2 = 3", {Var(1), Var(2), Num(3), kAssign, kAssign}},
      {"v1 = -v2", {Var(1), Num(0), Var(2), Op(kOpArith, '-'), kAssign}},
      {"v1 = 5 - -3", {Var(1), Num(5), Num(-3), Op(kOpArith, '-'), kAssign}},
      {"v1 = !v2", {Var(1), Var(2), Op(kOpArith, '!'), kAssign}},
      {"v1 = 100000 + 0x7FFFFFFF + 100000",
       {Var(1), Const(0), Const(1), Op(kOpArith, '+'), Const(0), Op(kOpArith, '+'), kAssign}},
      {"v1 += 2", {Var(1), Num(2), Op(kOpCompound, '+')}},
      {"v1 |= 2", {Var(1), Num(2), Op(kOpCompound, '|')}},
      {"v1 =! v2", {Var(1), Var(2), Op(kOpCompound, '!')}},
      {"v1 % 3 == 0", {Var(1), Num(3), Op(kOpArith, '%'), Num(0), Op(kOpLessEq, '=')}},
      {"v32778 = 1", {Var(0x800A), Num(1), kAssign}},
      {"[v1, 2, @0xA200003D, -3, -, !]",
       {Var(1), Num(2), Op(kOpCompound, '='), Num(-3), Op(kOpArith, '-'), Op(kOpArith, '!')}},
  };
  for (const auto& c : cases) {
    Words code = Code(c.source);
    // Must stop here on a short result, since the lines below index up to word 4 and start an
    // iterator at word 5. The words are length, kind, 0, kExpression and token count, then the
    // tokens: "v1 += 2" has 5 + 3 = 8 words.
    ASSERT_GE(code.size(), 5u) << c.source;
    EXPECT_EQ(code[1], kKindExpression) << c.source;
    EXPECT_EQ(code[3], kExpression) << c.source;
    EXPECT_EQ(Words(code.begin() + 5, code.end()), c.tokens) << c.source;
    EXPECT_EQ(code[4], c.tokens.size()) << c.source;
  }
  // Named variables stand for their numbers, in expressions and in command words.
  EXPECT_EQ(Code(".var hp = 150\nhp -= 3\nsetvar hp, 1"),
            (Words{8, kKindExpression, 0, kExpression, 3, Var(150), Num(3), Op(kOpCompound, '-'), 6, kKindSystemCommand,
                   0x33330062u, 2, 150, 1}));
}

TEST(ScriptAssembler, FileHasItsHeaderTablesAndTexts) {
  // The labels get the indices top 0, first 1 and sub 2, in the order of their definition. The
  // checks below depend on these numbers and on the order of the instructions, so a change to this
  // source has to be followed through all of them.
  Words w = Assemble(R"(
.scenes first
top:
  msg "あ"
  gosub sub
  call "next" id 2
  usercmd 4, 1
  gosub sub id 0
  gosub sub
  if v1 > 100000
  msg "あ"
  loaddwq 0, "next"
  jump top
first:
  nextscene
sub:
  return
)");
  ASSERT_GE(w.size(), 40u);
  EXPECT_EQ(w[kHeaderLength], 32u);
  for (int i : {1, 2, 3, 4, 6, 11, 17, 19, 21, 31}) EXPECT_EQ(w[i], 0u) << "header word " << i;
  // Labels in the order they are defined; the first scene label by its index.
  ASSERT_EQ(w[kLabelCount], 3u);
  const uint32_t labels = w[kLabelTable];
  EXPECT_EQ(w[labels - 1], 0u) << "the code ends with a zero word";
  // "top" stands before the first instruction, so its position is the first word after the 32-word
  // header.
  EXPECT_EQ(w[labels], 32u);
  EXPECT_EQ(w[kFirstSceneLabel], 1u);
  const uint32_t sub = w[labels + 2];
  EXPECT_EQ(w[sub + 1], kKindControl);
  EXPECT_EQ(w[sub + 2], kCtrlReturn);
  // The jump goes to the position of "top".
  const uint32_t first = w[labels + 1];
  // "jump top" is the last instruction before "first" and takes 4 words (length, kind, code,
  // target), so it starts at first - 4.
  EXPECT_EQ(w[first - 4 + 2], kCtrlJump);
  EXPECT_EQ(w[first - 4 + 3], 32u);
  // Constants hold values; the expression refers to constant 0.
  EXPECT_EQ(w[w[kConstantTable]], 100000u);
  // Gosub sites by id: the explicit id 0 keeps its number, the others take 1 and 2.
  const uint32_t gosubs = w[kGosubSiteTable];
  // The tables lie directly behind one another, so the start of the next table less the start of
  // this one is the number of entries.
  ASSERT_EQ(w[kUserCommandResumeTable] - gosubs, 3u);
  auto gosubAt = [&](uint32_t id) { return w[gosubs + id]; };
  for (uint32_t id = 0; id < 3; ++id) {
    // Each entry is the position of a gosub instruction, whose words are length, kind, code, label
    // index and id.
    EXPECT_EQ(w[gosubAt(id) + 2], kCtrlGosub);
    EXPECT_EQ(w[gosubAt(id) + 4], id);
    EXPECT_EQ(w[gosubAt(id) + 3], 2u) << "label index of sub";
  }
  // In the source the gosubs stand in the order id 1, id 0, id 2: the first one takes 1 because
  // the explicit 0 further down is already reserved. The table is ordered by id, so its positions
  // do not rise from entry to entry.
  EXPECT_LT(gosubAt(1), gosubAt(0));
  EXPECT_LT(gosubAt(0), gosubAt(2));
  // One user-command site with id 0 (its last word).
  const uint32_t commands = w[kUserCommandResumeTable];
  ASSERT_EQ(w[kScriptCallResumeTable] - commands, 1u);
  EXPECT_EQ(w[w[commands] + 1], kKindUserCommand);
  // The instruction's first word is its length, so position + length - 1 is its last word, where
  // the id is kept.
  EXPECT_EQ(w[w[commands] + w[w[commands]] - 1], 0u);
  // Script-call ids 0 and 1 are unused: their entries are -1.
  const uint32_t calls = w[kScriptCallResumeTable];
  // The only call has the explicit id 2, so the table must reach up to index 2 and has 3 entries.
  ASSERT_EQ(w[kMessageTable] - calls, 3u);
  EXPECT_EQ(w[calls], 0xFFFFFFFFu);
  EXPECT_EQ(w[calls + 1], 0xFFFFFFFFu);
  EXPECT_EQ(w[w[calls + 2] + 2], kCtrlCallScript);
  // Messages are not shared; strings are: "next" once for the call and the picture.
  ASSERT_EQ(w[kStringTable] - w[kMessageTable], 2u);
  // The source is UTF-8, but the file holds the two bytes that code page 932 uses for the same
  // character.
  EXPECT_EQ(Text(w, w[w[kMessageTable]]), "\x82\xA0");
  EXPECT_EQ(Text(w, w[w[kMessageTable] + 1]), "\x82\xA0");
  EXPECT_EQ(w[w[kMessageTable]], w[kStringTable] + 1) << "texts follow the string table";
  EXPECT_EQ(Text(w, w[w[kStringTable]]), "next");
  // "next" and its zero byte are 5 bytes, which are padded to two words.
  EXPECT_EQ(w[w[kStringTable]] + 2, w.size()) << "one string of two words ends the file";
}

TEST(ScriptAssembler, BlockLengthsStepOverTheWholeBlock) {
  // The .message at the end defines message 0, which both msg lines use; a definition may follow
  // its use, and .unchecked is not needed.
  Words c = Code("if 0 {\n  msg #0\n  { \n  }\n} else {\n  msg #0\n}\n.message \"m\"");
  // if (4) { (4) msg (5) { (4) } (3) } (3) else (3) { ...
  EXPECT_EQ(c[4 + 2], kBlockOpen);
  // The length word counts from the block's own first word, so that position + length is the
  // instruction after the '}'. Here the block starts at word 4 and is 4 + 5 + 4 + 3 + 3 = 19 words
  // long, which puts the else at word 23.
  EXPECT_EQ(c[4 + 3], 4u + 5 + 4 + 3 + 3) << "from the '{' through its '}'";
  EXPECT_EQ(c[4 + 4 + 5 + 3], 7u) << "an empty block";
  EXPECT_EQ(c[4 + 19 + 2], kCtrlElse);
}

TEST(ScriptAssembler, TextsAreCodePage932) {
  Words w = Assemble("msg \"表示\\\\「\\x81\\x40」\\n\"\nmsg \"ｱ~\"");
  EXPECT_EQ(Text(w, w[w[kMessageTable]]), "\x95\x5C\x8E\xA6\\\x81\x75\x81\x40\x81\x76\n");
  EXPECT_EQ(Text(w, w[w[kMessageTable] + 1]), "\xB1~");
}

TEST(ScriptAssembler, ErrorsNameFileAndLine) {
  // The line named is the one to correct, even where the fault shows only later: an unclosed '{'
  // is reported at the brace, not at the end of the source.
  struct {
    const char* source;
    const char* error;
  } cases[] = {
      {"msg \"ok\"\nmsg \"a ☃\"", "t.sps:2: the character U+2603 '☃' has no code page 932 form"},
      {"\n\nfrobnicate 3", "t.sps:3: unknown instruction 'frobnicate'"},
      {"if", "t.sps:1: an expression expected at the end of the line"},
      {"if []", "t.sps:1: an expression needs at least one token"},
      {"v1 = (2", "t.sps:1: ')' expected at the end of the line"},
      {"5 = v1", "t.sps:1: the left side of '=' must be a variable"},
      {"v1 = v70000", "t.sps:1: variable numbers go up to 65535"},
      {"v1 = hp", "t.sps:1: 'hp' is not a variable (write v123 or name it with .var)"},
      {"jump nowhere", "t.sps:1: the label 'nowhere' is not defined"},
      {"a:\nb:\na:", "t.sps:3: the label 'a' is already defined on line 1"},
      {"if:", "t.sps:1: 'if' cannot name a label"},
      {"\n{\n", "t.sps:2: '{' without its '}'"},
      {"}", "t.sps:1: '}' without its '{'"},
      {"music", "t.sps:1: music takes 1 to 5 arguments, not 0"},
      {"rect 1, 2", "t.sps:1: rect takes 9 arguments, not 2"},
      {"capture 1", "t.sps:1: unexpected the number 1 at the end of the line"},
      {"msg \"a\" id 1 id 2", "t.sps:1: 'id' given twice"},
      {"jump 40", "t.sps:1: jump to a position number needs .unchecked; jump to a label"},
      {"gosub 0", "t.sps:1: there is no label 0 (write .unchecked to refer to it anyway)"},
      {"call #3", "t.sps:1: there is no string 3 (write .unchecked to refer to it anyway)"},
      {"s:\ngosub s id 4\n\ngosub s id 4", "t.sps:4: gosub id 4 is already used on line 2"},
      {"gosub s id 70000\ns:", "t.sps:1: gosub id 70000 lies outside 0..65535"},
      {".header 0 = 24", "t.sps:1: setting header word 0 needs .unchecked (only words 4 and 6 are free)"},
      {"nop\n.unchecked", "t.sps:2: .unchecked must come before the first instruction"},
      {".raw 5, 1", "t.sps:1: .raw in the code must start with its own length (2); other words need .unchecked"},
      {".fixed\nmsg \"a\"", "t.sps:2: a .fixed file has no text pool; refer to a message by #number"},
      {".fixed\nv1 = 70000",
       "t.sps:2: the number 70000 needs the constant table, which a .fixed file does not have; write @0x9100nnnn"},
      {"case 4294967296", "t.sps:1: the number 4294967296 does not fit 32 bits"},
      {"msg \"abc", "t.sps:1: the text has no closing '\"'"},
      {"msg \"\\x00\"", "t.sps:1: a text cannot hold a zero byte"},
      {"v1 = 3 $ 4", "t.sps:1: unexpected character '$'"},
      {".var if = 3", "t.sps:1: 'if' cannot name a variable"},
      {".labels x", "t.sps:1: the label 'x' is not defined"},
      {".scenes s\nt:", "t.sps:1: the label 's' is not in the label table"},
      {".oops", "t.sps:1: unknown directive '.oops'"},
  };
  for (const auto& c : cases) {
    tools::SAssembled a = AssembleScript(c.source, "t.sps");
    EXPECT_FALSE(a.Ok()) << c.source;
    // A source with errors gives no words at all, not even those of its good lines.
    EXPECT_TRUE(a.words.empty()) << c.source;
    ASSERT_FALSE(a.errors.empty()) << c.source;
    EXPECT_EQ(a.errors[0], c.error) << c.source;
  }
  // Several faults are all reported, in line order, and a bad line is reported once.
  tools::SAssembled a = AssembleScript("jump away\nmsg \"☃\"\nnop\nmusic\n", "f.sps");
  EXPECT_EQ(a.errors, (std::vector<std::string>{"f.sps:1: the label 'away' is not defined",
                                                "f.sps:2: the character U+2603 '☃' has no code page 932 form",
                                                "f.sps:4: music takes 1 to 5 arguments, not 0"}));
}

// Any text gives words or errors, never a crash; deep nesting is refused.
TEST(ScriptAssembler, SurvivesGarbageAndDeepNesting) {
  // The pieces include quotes and escapes that are never completed, the first two bytes of a
  // three-byte UTF-8 character, and bytes that are not UTF-8.
  const char* pieces[] = {"if", "{",    "}",    "(",      ")",       "[",        "]",        "v1", "=",
                          "+",  "-",    "!",    "msg",    "\"t\"",   "#",        "@",        "0x", "7",
                          ",",  ":",    "a",    "choice", "id",      ".raw",     ".fixed",   "\n", "case",
                          "\"", "\\x4", "jump", "gosub",  ".labels", "\xE3\x81", "\x82\xA0", ";",  "usercmd"};
  uint32_t x = 99;
  for (int round = 0; round < 200; ++round) {
    std::string source;
    for (int i = 0; i < 40; ++i) {
      x = x * 1103515245u + 12345u;
      // The piece is chosen from the upper bits because the low bits of this generator repeat
      // quickly. Bit 0 simply alternates, so a space follows every second piece and the pieces
      // between run together, as in "if{".
      source += pieces[(x >> 16) % std::size(pieces)];
      source += (x & 1) ? " " : "";
    }
    tools::SAssembled a = AssembleScript(source, "g.sps");
    EXPECT_EQ(a.Ok(), a.errors.empty());
  }
  std::string deep = "v1 = " + std::string(5000, '(') + "1" + std::string(5000, ')');
  // at(0) throws when there is no error, so the test fails cleanly where [0] would read past an
  // empty list.
  EXPECT_EQ(AssembleScript(deep, "d.sps").errors.at(0), "d.sps:1: the expression nests too deeply");
  EXPECT_FALSE(AssembleScript("v1 = " + std::string(5000, '!') + "v2", "d.sps").Ok());
  std::string chain = "v1 = 1";
  for (int i = 0; i < 3000; ++i) chain += " + 1";
  Words code = Code(chain);
  // The 3 instruction words, kExpression and the count, then v1, 3001 numbers, 3000 additions and
  // the assignment. A chain grouped from the left does not count as nesting, however long it is.
  ASSERT_EQ(code.size(), 3u + 2 + 1 + 3001 + 3000 + 1);
  // A long chain still comes back exactly (in reverse Polish form).
  tools::SAssembled a = AssembleScript(chain, "c.sps");
  std::vector<uint8_t> bytes = tools::ScriptFileBytes(a);
  EXPECT_EQ(tools::ScriptFileBytes(AssembleScript(tools::DisassembleScript(bytes), "d")), bytes);
}

// Deliberately broken files for the machine's bounds checks come from source.
TEST(ScriptAssembler, UncheckedFilesCarryWhatTheyAreGiven) {
  Words w = Assemble(
      ".unchecked\n.header 0 = 24\njump 99999\ngosub 7 id 70000\n.raw 5, 0x66660007, 0x33330009, 100\n.labels "
      "123456\n");
  EXPECT_EQ(w[kHeaderLength], 24u);
  // The .raw line writes only 4 words though its first word claims 5, so the end word 0 becomes
  // the fifth. The code still starts at word 32 although the header now says 24.
  EXPECT_EQ(Words(w.begin() + 32, w.begin() + 46),
            (Words{4, kKindControl, kCtrlJump, 99999, 5, kKindControl, kCtrlGosub, 7, 70000, 5, kKindSystemCommand,
                   0x33330009u, 100, 0}));
  EXPECT_EQ(w[w[kLabelTable]], 123456u);
  EXPECT_EQ(w[kUserCommandResumeTable], w[kGosubSiteTable]) << "an id past 65535 has no table entry";

  tools::SAssembled fixed = AssembleScript(".fixed\n.raw 1, 2\n.text \"ab\"\n.bytes 10\n", "t.sps");
  ASSERT_TRUE(fixed.Ok());
  // The two raw words and "ab" with its zero padding make 3 words, or 12 bytes. The .bytes line
  // then cuts the file to 10, in the middle of the last word.
  EXPECT_EQ(fixed.words, (Words{1, 2, 0x6261}));
  EXPECT_EQ(fixed.fileBytes, 10u);
  std::vector<uint8_t> bytes = tools::ScriptFileBytes(fixed);
  std::vector<uint8_t> whole = tools::ScriptFileBytes(fixed.words, 12);
  EXPECT_EQ(bytes, std::vector<uint8_t>(whole.begin(), whole.begin() + 10));
}

// ------------------------------------------------------- disassembly ----

void ExpectRoundTrip(const std::vector<uint8_t>& bytes, const std::string& what, bool managed) {
  // The comparison is on the bytes, because the text may differ from the original source in names
  // and layout. The managed flag says which form is expected: true for readable text without
  // .fixed, false for the fallback that lists plain words.
  std::string text = tools::DisassembleScript(bytes);
  tools::SAssembled again = AssembleScript(text, "disassembly");
  ASSERT_TRUE(again.Ok()) << what << "\n" << text << "\n" << (again.errors.empty() ? "" : again.errors[0]);
  EXPECT_EQ(tools::ScriptFileBytes(again), bytes) << what << "\n" << text;
  EXPECT_EQ(text.find(".fixed") == std::string::npos, managed) << what << "\n" << text;
}

// Takes source text instead of bytes, and expects the readable form every time.
void ExpectRoundTrip(const std::string& source, const std::string& what) {
  tools::SAssembled a = AssembleScript(source, what);
  ASSERT_TRUE(a.Ok()) << what << ": " << a.errors[0];
  ExpectRoundTrip(tools::ScriptFileBytes(a), what, true);
}

TEST(ScriptDisassembler, GivesReadableTextThatAssemblesToTheSameBytes) {
  const std::string source = R"(.var hp = 150
top:
  hp = 10
  if hp > 5 && v100 != 0 {
    msg "こんにちは、「世界」。" id 7
  } elsif v101 == 2 {
    msg2 "二番目" extra 3
  } else {
    msg3 "quote \" and \\ and \x01"
  }
  choice "はい", "いいえ" extra "*見出し" limit 300
  {
    case 1
      gosub sub
    case 2 {
      call "start2"
      jump top
    }
  }
  voice "v001", 0 extra 1
  v102 = 100000 + -600000000 * (v1 - -3)
  usercmd 5 v100, 70000
  sys 0x33339999 1, 2
  endcall
sub:
  return
)";
  tools::SAssembled a = AssembleScript(source, "s.sps");
  ASSERT_TRUE(a.Ok());
  std::string text = tools::DisassembleScript(tools::ScriptFileBytes(a));
  // Names are not stored in the file, so hp comes back as v150 and the labels top and sub as L0
  // and L1. Constants return as their numbers, not as references to the table.
  for (const char* line : {"  if v150 > 5 && v100 != 0 {\n", "    msg \"こんにちは、「世界」。\" id 7\n",
                           "  } elsif v101 == 2 {\n", "  } else {\n", "    msg3 \"quote \\\" and \\\\ and \\x01\"\n",
                           "  choice \"はい\", \"いいえ\" extra \"*見出し\" limit 300\n", "      jump L0\n",
                           "  v102 = 100000 + -600000000 * (v1 - -3)\n", "  usercmd 5 v100, 70000\n",
                           "  sys 0x33339999 1, 2\n", "L1:\n  return\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  ExpectRoundTrip(tools::ScriptFileBytes(a), "readable", true);
}

// Table orders, ids and header words that the assembler would not choose by
// itself come back as explicit directives.
TEST(ScriptDisassembler, KeepsOrdersAndIdsThroughDirectives) {
  // Each source holds something that plain assembly would not produce: a label listed twice and
  // out of order, a constant or string stored twice where equal ones are normally shared, ids with
  // gaps, changed header words, or references to things that do not exist.
  const char* sources[] = {
      ".labels b, a, a\na:\n nop\nb:\n gosub 2\n gosub a\n",
      ".constants 70000, 5, 70000\nv1 = 70000 + @0x91000002 + @0x91000001\n",
      ".string \"z\"\n.string \"z\"\n.message \"m0\"\ncall #1 id 5\nmsg #0 id 3\nloaddwq 1, \"z\"\nmsg \"m1\"\n",
      "gosub s id 9\ngosub s id 3\ncall \"x\" id 2\nusercmd 1 id 4\ns:\n return\n",
      ".unchecked\n.header 0 = 24\n.header 4 = 7\n.header 31 = 1\n.scenes 5\nnop\n",
      ".unchecked\njump 40\nmsg #4\ngosub 3\n",
  };
  for (const char* s : sources) ExpectRoundTrip(s, s);
}

// Every demo script and every instruction form survives the round trip in
// the readable form.
TEST(ScriptDisassembler, RoundTripsTheDemoScripts) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TSUMUGI_SOURCE_DIR) + "/demo/game/spt")) {
    if (entry.path().extension() != ".sps") continue;
    auto bytes = tools::ReadWholeFile(entry.path().string());
    ASSERT_TRUE(bytes);
    ExpectRoundTrip(std::string(bytes->begin(), bytes->end()), entry.path().filename().string());
    ++count;
  }
  // Without this, an empty folder would let the loop run zero times and the test pass.
  EXPECT_GE(count, 2);
}

Words Header() {
  // All table positions stay zero, so a file built on this header has code but no tables that
  // could be followed.
  Words w(kHeaderWords, 0);
  w[0] = kHeaderWords;
  return w;
}
Words With(Words w, const Words& tail) {
  w.insert(w.end(), tail.begin(), tail.end());
  return w;
}

TEST(ScriptDisassembler, AnyWordsComeBackExactly) {
  const uint32_t K2 = kKindControl, K7 = kKindSystemCommand;
  // Every row is expected in the .fixed form, even those with sound instructions such as "header
  // only". Most break a single rule: in "count past the length" the instruction has 5 words but
  // claims 100 arguments, and reading them would leave the instruction and the file.
  std::vector<std::pair<const char*, Words>> cases = {
      {"empty", {}},
      {"one word", {0xDEADBEEFu}},
      {"header only", Header()},
      {"header length 24", With([] { Words h = Header(); h[0] = 24; return h; }(), {3, K2, kCtrlReturn, 0})},
      {"unknown kind", With(Header(), {5, 0x66669999u, 1, 2, 3, 0})},
      {"unknown control code", With(Header(), {4, K2, 0x5556007Fu, 9, 0})},
      {"unlisted system command", With(Header(), {4, K7, 0x3333006Bu, 1, 0})},
      {"count past the length", With(Header(), {5, K7, 0x33330009u, 100, 1, 0})},
      {"voice count past the length", With(Header(), {6, K7, 0x33330008u, 9, 0, 1, 0})},
      {"block of the wrong length", With(Header(), {4, K2, kBlockOpen, 99, 3, K2, kBlockClose, 0})},
      {"close without open", With(Header(), {3, K2, kBlockClose, 0})},
      {"jump out of range", With(Header(), {4, K2, kCtrlJump, 0x7FFFFFFFu, 0})},
      {"expression head", With(Header(), {6, K2, kCtrlIf, 0x12345678u, 1, Num(1), 0})},
      {"token count past the end", With(Header(), {6, K2, kCtrlIf, kExpression, 50, Num(1), 0})},
      {"stack underflow", With(Header(), {7, K2, kCtrlIf, kExpression, 2, Num(1), Op(kOpArith, '+'), 0})},
      {"temporaries and odd groups", With(Header(), {8, K2, kCtrlIf, kExpression, 3, 0x92000001u, 0x81230004u,
                                                     Op(0xA700, '+'), 0})},
      {"instruction past the end", With(Header(), {40, K2, kCtrlIf})},
      {"length one", With(Header(), {1, 0})},
      {"message table outside", [] { Words h = Header(); h[kMessageTable] = 999; h[kStringTable] = 1000;
                                     // The two positions claim 1000 - 999 = 1 message, but the
                                     // file is only 32 + 6 = 38 words long.
                                     return With(h, {5, kKindMessage, kMsgPrint, 0, 0, 0}); }()},
      {"short choice", With(Header(), {7, kKindMessage, kMsgChoice, 2, 0, 0, 0, 0})},
      {"no end word", With(Header(), {3, K2, kCtrlReturn, 3, K2, kCtrlReturn})},
  };
  // Random words, some of them shaped like instructions.
  uint32_t x = 12345;
  auto next = [&] { return x = x * 1103515245u + 12345u; };
  for (int n : {5, 40, 300}) {
    Words w = Header();
    for (int i = 0; i < n; ++i) {
      uint32_t r = next();
      switch (r % 5) {
        case 0:
          // A plausible instruction length from 3 to 8; 3 is the length of an instruction without
          // operands, such as nop.
          w.push_back(3 + (r >> 8) % 6);
          break;
        case 1:
          w.push_back(0x66660001u + (r >> 8) % 8);
          break;
        case 2:
          w.push_back(0x55560000u + (r >> 8) % 0x22);
          break;
        case 3:
          w.push_back(0x80000000u + (r >> 8) % 0x30000000u);
          break;
        default:
          // Draws a new number, since r itself would leave the remainder 4 when divided by 5 each
          // time it got here.
          w.push_back(next());
          break;
      }
    }
    cases.emplace_back("random", w);
  }
  for (const auto& [what, words] : cases) {
    ExpectRoundTrip(tools::ScriptFileBytes(words, words.size() * 4), what, false);
    // Three bytes less leaves one byte of the last word. The empty case is skipped because 0 - 3
    // would wrap round to a huge size.
    if (!words.empty()) ExpectRoundTrip(tools::ScriptFileBytes(words, words.size() * 4 - 3), what, false);
  }
  // A file whose length is no multiple of four, cut inside a readable script.
  tools::SAssembled a = AssembleScript("msg \"abc\"\nendcall\n", "t.sps");
  std::vector<uint8_t> bytes = tools::ScriptFileBytes(a);
  // n stays below the full size, so the complete file, which would come back in the readable form,
  // is never among the cuts. The first cut is the empty file.
  for (size_t n = 0; n < bytes.size(); n += 7)
    ExpectRoundTrip(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n), "cut", false);
}

}  // namespace
}  // namespace tsumugi
