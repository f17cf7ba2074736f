// The compiled script file "spt\%s.spt": an array of 32-bit little-endian words,
// scrambled word by word with a running key. This header is the one place that
// fixes the word layout and the scramble constants; the engine's loader, the
// assembler and the disassembler all take them from here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tsumugi::spt {

// --- scrambling ---------------------------------------------------------------
// plain(i) = addend + (stored(i) ^ key); then key += kKeyStep, addend += kAddStep.
constexpr uint32_t kKeyStart = 0x3C6EF372u;
constexpr uint32_t kAddStart = 0x9E3779B9u;
constexpr uint32_t kKeyStep = 0x6C078965u;
constexpr uint32_t kAddStep = 0x01000193u;

inline void UnscrambleWords(uint32_t* words, size_t count) {
  uint32_t key = kKeyStart, add = kAddStart;
  for (size_t i = 0; i < count; ++i) {
    words[i] = add + (words[i] ^ key);
    key += kKeyStep;
    add += kAddStep;
  }
}

inline void ScrambleWords(uint32_t* words, size_t count) {
  uint32_t key = kKeyStart, add = kAddStart;
  for (size_t i = 0; i < count; ++i) {
    words[i] = (words[i] - add) ^ key;
    key += kKeyStep;
    add += kAddStep;
  }
}

// --- header -------------------------------------------------------------------
// Word 0 is the header's own length, so execution from word 0 steps over it;
// word 1 must not be an instruction kind.
constexpr int kHeaderWords = 32;          // what the assembler writes
constexpr int kHeaderWithTables = 32;     // below this, words 20-23 count as 0
enum EHeaderWord : int {
  kHeaderLength = 0,
  kHeaderKept4 = 4,
  kMessageTable = 5,
  kHeaderKept6 = 6,
  kStringTable = 7,
  kLabelCount = 8,
  kLabelTable = 9,
  kFirstSceneLabel = 10,
  kConstantTable = 18,
  kGosubSiteTable = 20,
  kUserCommandResumeTable = 22,
  kScriptCallResumeTable = 23,
};

// --- instructions: [length, kind, code, operands...]; length 0 ends the code ---
enum EKind : uint32_t {
  kKindSkip = 0x66660001u,
  kKindControl = 0x66660002u,
  kKindUserCommand = 0x66660003u,
  kKindUserFunction = 0x66660004u,
  kKindExpression = 0x66660005u,
  kKindMessage = 0x66660006u,
  kKindSystemCommand = 0x66660007u,
};

enum EControl : uint32_t {
  kCtrlNothing = 0x55560001u,
  kCtrlIf = 0x55560002u,
  kCtrlElsif = 0x55560003u,
  kCtrlElse = 0x55560004u,
  kCtrlRestart = 0x55560005u,
  kCtrlEndCall = 0x55560006u,
  kCtrlReturn = 0x55560007u,
  kCtrlCase = 0x55560008u,
  kCtrlGosub = 0x55560009u,
  kCtrlCallScript = 0x5556000Au,
  kCtrlEndGame = 0x5556000Bu,
  kCtrlNextScene = 0x5556000Cu,
  kCtrlYield = 0x5556000Eu,
  kCtrlWhen = 0x55560011u,       // conditional entry, no else chain
  kCtrlYield2 = 0x55560013u,
  kCtrlChangeScript = 0x55560015u,
  kCtrlCallScript2 = 0x55560016u,
  kCtrlJump = 0x55560020u,
  // Block markers; '{' word 3 is the number of words from the '{' through its
  // matching '}' inclusive, so stepping over a block lands after the '}'.
  kBlockOpen = 0xA000007Bu,
  kBlockClose = 0xA000007Du,
};

enum EMessage : uint32_t {
  kMsgPrint = 0x22220001u,       // sets the message-kind flag
  kMsgPrintPlain = 0x22220002u,  // clears it
  kMsgPrintKeep = 0x22220003u,   // leaves it
  kMsgWait = 0x22220004u,
  kMsgTransition = 0x22220005u,
  kMsgChoice = 0x22220006u,
};

// Yield codes that are not an instruction's own code.
constexpr int32_t kYieldUserCommand = 0x11110001;
constexpr int32_t kExecEnd = 10;
constexpr int32_t kExecError = -1;

// System commands (kind 0x66660007) by argument form; codes not listed are
// stepped over without a call.
enum class ESystemForm {
  kNone,         // not a system command the machine hands over
  kCounted,      // integer = word 3 (count), pointer = word 4 onward
  kNamed,        // integer = word 3, pointer = string (word 4)
  kOneWord,      // integer = 1, pointer = word 4 onward
  kNamedOne,     // integer = 1, pointer = string (word 4)
  kMessageText,  // integer = 1, pointer = message (word 3)
  kValue,        // integer = word 4, pointer = null
  kBare,         // integer = 0, pointer = null
  kVoice,        // integer = word 3 (count n), pointer = word 4 onward, extra = word n + 4
};

constexpr ESystemForm SystemCommandForm(uint32_t code) {
  switch (code) {
    case 0x33330007u: case 0x33330009u: case 0x33330013u: case 0x33330016u:
    case 0x33330018u: case 0x3333001Bu: case 0x3333001Cu:
    case 0x3333006Cu: case 0x3333006Du: case 0x3333006Eu: case 0x3333006Fu:
      return ESystemForm::kCounted;
    case 0x33330015u: case 0x3333001Fu:
      return ESystemForm::kNamed;
    case 0x33330014u: case 0x33330019u: case 0x3333001Au: case 0x33330028u:
      return ESystemForm::kOneWord;
    case 0x33330050u: case 0x33330051u:
      return ESystemForm::kNamedOne;
    case 0x33330042u:
      return ESystemForm::kMessageText;
    case 0x3333001Eu:
      return ESystemForm::kValue;
    case 0x33330011u: case 0x33330012u: case 0x33330017u: case 0x33330029u:
      return ESystemForm::kBare;
    case 0x33330008u:
      return ESystemForm::kVoice;
    default:
      break;
  }
  if (code >= 0x33330061u && code <= 0x3333006Au) return ESystemForm::kCounted;
  if (code >= 0x33330052u && code <= 0x33330060u) return ESystemForm::kValue;
  return ESystemForm::kNone;
}

// --- operands -------------------------------------------------------------------
// Single-word operands: top nibble 8 (system variable), 9 (signed 16-bit
// number), 0xC/0xD (the word itself); anything else starts an expression
// [kExpression, token count, tokens...].
constexpr uint32_t kVariable = 0x80000000u;   // | number; bit 15 makes it the literal number
constexpr uint32_t kLiteralBit = 0x8000u;
constexpr uint32_t kNumber = 0x90000000u;     // | (x & 0xFFFF)
constexpr uint32_t kConstant = 0x91000000u;   // | constant index
constexpr uint32_t kTemporary = 0x92000000u;  // | temporary index (machine-internal)
constexpr uint32_t kExpression = 0xA0000000u;

// Operators: (group << 16) | ASCII character.
constexpr uint32_t kOpArith = 0xA000u;     // = ! + - * / % & ^ |
constexpr uint32_t kOpCompound = 0xA200u;  // compound assignment; '=' is equality
constexpr uint32_t kOpLogical = 0xA300u;   // & | ^ =
constexpr uint32_t kOpLess = 0xA400u;      // < >
constexpr uint32_t kOpLessEq = 0xA500u;    // <= >= == !=
constexpr uint32_t Operator(uint32_t group, char c) {
  return (group << 16) | static_cast<uint8_t>(c);
}

constexpr int kVariableCount = 2200;
constexpr int kMaxGosubDepth = 250;
constexpr int kMaxCommandArgs = 256;
constexpr int kStackSize = 256;

}  // namespace tsumugi::spt
