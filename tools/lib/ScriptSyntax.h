// The vocabulary of the script text form, shared by the assembler and the
// disassembler so that both read and write the same names: the system-command
// mnemonics with their argument forms, and the expression operators with their
// spellings and binding strengths.
#pragma once

#include <cstdint>
#include <string_view>

#include "script/ScriptFormat.h"

namespace tsumugi::tools::script_syntax {

// One named system command (kind 0x66660007). minArgs/maxArgs count the words
// the script writes (maxArgs -1: no upper bound); the forms that carry a text
// (named, named-one, message text) count the text as one argument.
struct SSystemCommandName {
  std::string_view name;
  uint32_t code;
  spt::ESystemForm form;
  int minArgs;
  int maxArgs;
};

inline constexpr SSystemCommandName kSystemCommands[] = {
    // counted: [4 + n, kind, code, n, a0 ... a(n-1)]
    {"music", 0x33330007u, spt::ESystemForm::kCounted, 1, 5},
    {"se", 0x33330009u, spt::ESystemForm::kCounted, 1, 12},
    {"effect", 0x33330013u, spt::ESystemForm::kCounted, 2, -1},
    {"rect", 0x33330016u, spt::ESystemForm::kCounted, 9, 9},
    {"cgflag", 0x33330018u, spt::ESystemForm::kCounted, 2, 3},
    {"curmsg", 0x3333001Bu, spt::ESystemForm::kCounted, 1, 2},
    {"facemsg", 0x3333001Cu, spt::ESystemForm::kCounted, 0, 3},
    {"cgflagif", 0x33330061u, spt::ESystemForm::kCounted, 5, 5},
    {"setvar", 0x33330062u, spt::ESystemForm::kCounted, 2, 2},
    {"layervar", 0x33330063u, spt::ESystemForm::kCounted, 2, 2},
    {"face", 0x33330064u, spt::ESystemForm::kCounted, 2, 2},
    {"faceset", 0x33330065u, spt::ESystemForm::kCounted, 1, 1},
    {"sefade", 0x33330066u, spt::ESystemForm::kCounted, 1, 1},
    {"voicefade", 0x33330067u, spt::ESystemForm::kCounted, 1, 1},
    {"sevolume", 0x33330068u, spt::ESystemForm::kCounted, 2, 2},
    {"voicevolume", 0x33330069u, spt::ESystemForm::kCounted, 2, 2},
    {"musicvolume", 0x3333006Au, spt::ESystemForm::kCounted, 1, 2},
    {"voiceflag", 0x3333006Cu, spt::ESystemForm::kCounted, 1, 1},
    {"termflag", 0x3333006Du, spt::ESystemForm::kCounted, 1, 1},
    {"msgvalue1", 0x3333006Eu, spt::ESystemForm::kCounted, 1, 1},
    {"msgvalue2", 0x3333006Fu, spt::ESystemForm::kCounted, 1, 1},
    // named: [5, kind, code, layer, string]
    {"loaddwq", 0x33330015u, spt::ESystemForm::kNamed, 2, 2},
    {"preloaddwq", 0x3333001Fu, spt::ESystemForm::kNamed, 2, 2},
    // one word: [5, kind, code, 1, a0]
    {"clearlayer", 0x33330014u, spt::ESystemForm::kOneWord, 1, 1},
    {"nothing", 0x33330019u, spt::ESystemForm::kOneWord, 1, 1},
    {"filmflag", 0x3333001Au, spt::ESystemForm::kOneWord, 1, 1},
    {"frametime", 0x33330028u, spt::ESystemForm::kOneWord, 1, 1},
    // named, one: [5, kind, code, 1, string]
    {"title1", 0x33330050u, spt::ESystemForm::kNamedOne, 1, 1},
    {"title2", 0x33330051u, spt::ESystemForm::kNamedOne, 1, 1},
    // message text: [4, kind, code, message]
    {"debugline", 0x33330042u, spt::ESystemForm::kMessageText, 1, 1},
    // value: [5, kind, code, 1, v]
    {"automode", 0x3333001Eu, spt::ESystemForm::kValue, 1, 1},
    {"nothing2", 0x33330052u, spt::ESystemForm::kValue, 1, 1},
    {"autovalue", 0x33330053u, spt::ESystemForm::kValue, 1, 1},
    {"windowdesign", 0x33330054u, spt::ESystemForm::kValue, 1, 1},
    {"mousecursor", 0x33330055u, spt::ESystemForm::kValue, 1, 1},
    {"msgcursor", 0x33330056u, spt::ESystemForm::kValue, 1, 1},
    {"automessage", 0x33330057u, spt::ESystemForm::kValue, 1, 1},
    {"noclick", 0x33330058u, spt::ESystemForm::kValue, 1, 1},
    {"cannotskip", 0x33330059u, spt::ESystemForm::kValue, 1, 1},
    {"buttonoff", 0x3333005Au, spt::ESystemForm::kValue, 1, 1},
    {"cutin", 0x3333005Bu, spt::ESystemForm::kValue, 1, 1},
    {"cutinshow", 0x3333005Cu, spt::ESystemForm::kValue, 1, 1},
    {"sceneskip", 0x3333005Du, spt::ESystemForm::kValue, 1, 1},
    {"scripthook", 0x3333005Eu, spt::ESystemForm::kValue, 1, 1},
    {"fontsize", 0x3333005Fu, spt::ESystemForm::kValue, 1, 1},
    {"renamemask", 0x33330060u, spt::ESystemForm::kValue, 1, 1},
    // bare: [3, kind, code]
    {"capture", 0x33330011u, spt::ESystemForm::kBare, 0, 0},
    {"resetlayers", 0x33330012u, spt::ESystemForm::kBare, 0, 0},
    {"msgkind", 0x33330017u, spt::ESystemForm::kBare, 0, 0},
    {"restoreframetime", 0x33330029u, spt::ESystemForm::kBare, 0, 0},
    // voice: [4 + n (+ 1 with the extra word), kind, code, n, name, a1 ..., extra]
    {"voice", 0x33330008u, spt::ESystemForm::kVoice, 1, -1},
};

inline const SSystemCommandName* FindSystemCommand(std::string_view name) {
  for (const auto& c : kSystemCommands)
    if (c.name == name) return &c;
  return nullptr;
}
inline const SSystemCommandName* FindSystemCommand(uint32_t code) {
  for (const auto& c : kSystemCommands)
    if (c.code == code) return &c;
  return nullptr;
}

// Expression operators. Levels bind from 1 (loosest) to 10; assignments are
// right-associative, every other binary operator left-associative.
enum class EOperatorShape { kBinary, kAssign, kUnary };
struct SOperatorName {
  std::string_view spelling;
  uint32_t word;
  EOperatorShape shape;
  int level;
};

inline constexpr int kAssignLevel = 1;
inline constexpr int kUnaryLevel = 11;

inline constexpr SOperatorName kOperators[] = {
    {"=", spt::Operator(spt::kOpArith, '='), EOperatorShape::kAssign, kAssignLevel},
    {"+=", spt::Operator(spt::kOpCompound, '+'), EOperatorShape::kAssign, kAssignLevel},
    {"-=", spt::Operator(spt::kOpCompound, '-'), EOperatorShape::kAssign, kAssignLevel},
    {"*=", spt::Operator(spt::kOpCompound, '*'), EOperatorShape::kAssign, kAssignLevel},
    {"/=", spt::Operator(spt::kOpCompound, '/'), EOperatorShape::kAssign, kAssignLevel},
    {"%=", spt::Operator(spt::kOpCompound, '%'), EOperatorShape::kAssign, kAssignLevel},
    {"&=", spt::Operator(spt::kOpCompound, '&'), EOperatorShape::kAssign, kAssignLevel},
    {"^=", spt::Operator(spt::kOpCompound, '^'), EOperatorShape::kAssign, kAssignLevel},
    {"|=", spt::Operator(spt::kOpCompound, '|'), EOperatorShape::kAssign, kAssignLevel},
    {"=!", spt::Operator(spt::kOpCompound, '!'), EOperatorShape::kAssign, kAssignLevel},
    {"||", spt::Operator(spt::kOpLogical, '|'), EOperatorShape::kBinary, 2},
    {"^^", spt::Operator(spt::kOpLogical, '^'), EOperatorShape::kBinary, 3},
    {"&&", spt::Operator(spt::kOpLogical, '&'), EOperatorShape::kBinary, 4},
    {"<", spt::Operator(spt::kOpLess, '<'), EOperatorShape::kBinary, 5},
    {">", spt::Operator(spt::kOpLess, '>'), EOperatorShape::kBinary, 5},
    {"<=", spt::Operator(spt::kOpLessEq, '<'), EOperatorShape::kBinary, 5},
    {">=", spt::Operator(spt::kOpLessEq, '>'), EOperatorShape::kBinary, 5},
    {"==", spt::Operator(spt::kOpLessEq, '='), EOperatorShape::kBinary, 5},
    {"!=", spt::Operator(spt::kOpLessEq, '!'), EOperatorShape::kBinary, 5},
    {"|", spt::Operator(spt::kOpArith, '|'), EOperatorShape::kBinary, 6},
    {"^", spt::Operator(spt::kOpArith, '^'), EOperatorShape::kBinary, 7},
    {"&", spt::Operator(spt::kOpArith, '&'), EOperatorShape::kBinary, 8},
    {"+", spt::Operator(spt::kOpArith, '+'), EOperatorShape::kBinary, 9},
    {"-", spt::Operator(spt::kOpArith, '-'), EOperatorShape::kBinary, 9},
    {"*", spt::Operator(spt::kOpArith, '*'), EOperatorShape::kBinary, 10},
    {"/", spt::Operator(spt::kOpArith, '/'), EOperatorShape::kBinary, 10},
    {"%", spt::Operator(spt::kOpArith, '%'), EOperatorShape::kBinary, 10},
    {"!", spt::Operator(spt::kOpArith, '!'), EOperatorShape::kUnary, kUnaryLevel},
};

inline const SOperatorName* FindOperator(std::string_view spelling) {
  for (const auto& o : kOperators)
    if (o.spelling == spelling) return &o;
  return nullptr;
}
inline const SOperatorName* FindOperator(uint32_t word) {
  for (const auto& o : kOperators)
    if (o.word == word) return &o;
  return nullptr;
}

// Literals that a single operand word holds: 16-bit numbers, and the words with
// top nibble 0xC or 0xD, which stand for themselves.
inline constexpr bool FitsNumberWord(int64_t v) { return v >= -32768 && v <= 32767; }
inline constexpr bool IsSelfWord(uint32_t w) { return (w >> 28) == 0xC || (w >> 28) == 0xD; }

}  // namespace tsumugi::tools::script_syntax
