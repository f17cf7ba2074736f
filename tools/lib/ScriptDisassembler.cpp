/*
 * Turns the words of a compiled script into source text that assembles back to the same words and
 * the same byte count. CDisassembler::Run tries the most readable form first and accepts a
 * candidate only after AssembleScript has reproduced the input from it, dropping to word-by-word
 * forms when that fails. Managed and Fixed find the instruction starts with Walk and fill an
 * SContext; Code then asks CPrinter for the text of each instruction and collects SLine entries.
 * An instruction that CPrinter can't express becomes a ".raw" line, so an odd instruction costs
 * readability but no words. The words are only read, and everything works on positions counted in
 * words from the start of the file.
 */
#include "lib/ScriptDisassembler.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "base/Cp932.h"
#include "lib/ScriptAssembler.h"
#include "lib/ScriptSyntax.h"
#include "script/ScriptFormat.h"

namespace tsumugi::tools {
namespace {

namespace ss = script_syntax;
using namespace spt;

std::string Hex(uint32_t w) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08X", w);
  return b;
}

// Small values read best in decimal, codes and bit patterns in hexadecimal.
std::string WordText(uint32_t w) {
  // The range is tested on the signed value, so 0xFFFFFFFF is written as -1, while 0x80010000 lies
  // far below -65536 and is written in hexadecimal.
  int32_t v = static_cast<int32_t>(w);
  if (v >= -65536 && v <= 1048576) return std::to_string(v);
  return Hex(w);
}

std::string Join(const std::vector<std::string>& parts, const char* sep = ", ") {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::vector<uint32_t> TextWords(const std::string& bytes) {
  // Room for the bytes and one zero byte, rounded up to whole words: 3 bytes fit in one word, 4
  // bytes need two. The rest of the last word stays zero, which Data relies on when it compares
  // the result with the file.
  std::vector<uint32_t> words((bytes.size() + 1 + 3) / 4, 0);
  for (size_t i = 0; i < bytes.size(); ++i)
    words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
  return words;
}

// How much the listing leaves to the assembler. kManaged leaves out the tables and ids and quotes
// texts in place; kManagedExplicit keeps the managed layout but writes the tables and ids out and
// refers to texts by index; kFixed uses no table contents at all.
enum class EMode { kManaged, kManagedExplicit, kFixed };

// What the instruction printer needs to know about the file around it.
struct SContext {
  EMode mode = EMode::kFixed;
  std::vector<std::string> messages, strings;  // managed: the texts by index
  std::vector<uint32_t> constants;
  std::map<size_t, std::string> positionNames;  // managed: jump targets
  std::vector<std::string> labelNames;          // managed: gosub targets by label index ("" = by number)
};

struct SPrinted {
  std::string text;
  // Set for the instructions that govern what follows them (if, elsif, when, else, case).
  // FormatManaged uses it to pull a following "{" onto the same line or to indent a single
  // governed instruction.
  bool takesBody = false;
};

constexpr uint64_t kMaxInfixTokens = 100;
// Longer texts are left as raw words.
constexpr size_t kMaxTextBytes = 65536;

// Turns one instruction into text without changing any state. Each form checks that the length and
// the fixed words are exactly those its text implies; anything left over gives nullopt, because
// the text would have no place for the extra words.
class CPrinter {
 public:
  CPrinter(const std::vector<uint32_t>& w, const SContext& ctx) : w_(w), ctx_(ctx) {}

  // The text of the instruction at pos (length len), or nullopt when it has no
  // form but raw words. rpn writes every expression in bracket form.
  std::optional<SPrinted> Instruction(size_t pos, size_t len, bool rpn) const {
    // An instruction is its length, its kind, its code and then the arguments. The caller must
    // have made sure that pos + len stays inside the words, as Walk does; the length tests here
    // only keep the reads inside the instruction.
    if (len < 2) return std::nullopt;
    uint32_t kind = w_[pos + 1];
    if (len < 3) return std::nullopt;
    uint32_t code = w_[pos + 2];
    size_t end = pos + len;
    auto word = [&](size_t i) { return w_[pos + i]; };
    switch (kind) {
      case kKindSkip: {
        // The text has no place for the code word, so a skip with any code but 0 can't be written
        // this way.
        if (code != 0) return std::nullopt;
        std::vector<std::string> args;
        for (size_t i = 3; i < len; ++i) args.push_back(WordText(word(i)));
        return SPrinted{args.empty() ? "skip" : "skip " + Join(args)};
      }
      case kKindControl:
        return Control(pos, len, code, rpn);
      case kKindUserCommand:
      case kKindUserFunction: {
        if (len < 4) return std::nullopt;
        bool command = kind == kKindUserCommand;
        uint32_t n = word(3);
        size_t at = pos + 4;
        // A user command ends with an id word after its operands and a user function does not, so
        // the operands of a command must stop one word earlier.
        size_t stop = command ? end - 1 : end;
        if (command && len < 5) return std::nullopt;
        std::vector<std::string> args;
        // The count n comes from the file and may be huge, but Operand fails as soon as at reaches
        // stop, so the loop ends early when the operands run out.
        for (uint32_t k = 0; k < n; ++k) {
          size_t used = 0;
          auto op = Operand(at, stop, &used, rpn);
          if (!op) return std::nullopt;
          args.push_back(*op);
          at += used;
        }
        // Words between the last operand and the stop can't be expressed, so the instruction is
        // given up instead of losing them.
        if (at != stop) return std::nullopt;
        std::string text = std::string(command ? "usercmd " : "userfn ") + WordText(code);
        if (!args.empty()) text += " " + Join(args);
        // In kManaged the id is left out of the text. A file whose ids differ from those the
        // assembler gives then fails the comparison in Run, and the next mode is tried.
        if (command && ExplicitIds()) text += " id " + std::to_string(static_cast<int32_t>(w_[end - 1]));
        return SPrinted{text};
      }
      case kKindExpression: {
        if (code != 0 || len < 4) return std::nullopt;
        size_t used = 0;
        auto op = Operand(pos + 3, end, &used, rpn);
        if (!op || pos + 3 + used != end) return std::nullopt;
        // A statement that starts like an instruction or a label needs "let".
        return SPrinted{(*op)[0] == 'v' || (*op)[0] == '[' ? *op : "let " + *op};
      }
      case kKindMessage:
        return Message(pos, len, code);
      case kKindSystemCommand:
        return System(pos, len, code);
      default:
        return std::nullopt;
    }
  }

  // The "sys CODE words..." form of a system command.
  std::optional<SPrinted> SysForm(size_t pos, size_t len) const {
    // Accepts every system command of at least three words, whatever its arguments, which makes it
    // the fallback when the named form doesn't fit.
    if (len < 3 || w_[pos + 1] != kKindSystemCommand) return std::nullopt;
    std::vector<std::string> args;
    for (size_t i = 3; i < len; ++i) args.push_back(WordText(w_[pos + i]));
    std::string text = "sys " + Hex(w_[pos + 2]);
    if (!args.empty()) text += " " + Join(args);
    return SPrinted{text};
  }

 private:
  bool ExplicitIds() const { return ctx_.mode != EMode::kManaged; }

  // Texts are quoted in place only in kManaged. The other modes, and an index past the table, give
  // "#" and the index, so the exact table entry is kept even when two entries hold the same text.
  std::string MessageRef(uint32_t k) const {
    if (ctx_.mode == EMode::kManaged && k < ctx_.messages.size()) return QuoteScriptText(ctx_.messages[k]);
    return "#" + std::to_string(k);
  }
  std::string StringRef(uint32_t k) const {
    if (ctx_.mode == EMode::kManaged && k < ctx_.strings.size()) return QuoteScriptText(ctx_.strings[k]);
    return "#" + std::to_string(k);
  }

  std::optional<SPrinted> Control(size_t pos, size_t len, uint32_t code, bool rpn) const {
    auto word = [&](size_t i) { return w_[pos + i]; };
    struct SBare {
      uint32_t code;
      const char* name;
      bool body;
    };
    // The codes that take no arguments. The third field tells whether the instruction governs what
    // follows it, which here is true for "else" alone.
    static constexpr SBare kBare[] = {
        {kCtrlElse, "else", true},        {kCtrlReturn, "return", false},   {kCtrlRestart, "restart", false},
        {kCtrlEndCall, "endcall", false}, {kCtrlEndGame, "endgame", false}, {kCtrlNextScene, "nextscene", false},
        {kCtrlYield, "yield", false},     {kCtrlYield2, "yield2", false},   {kCtrlNothing, "nop", false},
    };
    // A code found in the table is settled here: with a length other than 3 it gives nullopt and
    // does not go on to the switch below.
    for (const auto& b : kBare)
      if (code == b.code) return len == 3 ? std::optional<SPrinted>(SPrinted{b.name, b.body}) : std::nullopt;
    switch (code) {
      case kCtrlIf:
      case kCtrlElsif:
      case kCtrlWhen: {
        size_t used = 0;
        auto op = Operand(pos + 3, pos + len, &used, rpn);
        if (!op || 3 + used != len) return std::nullopt;
        const char* name = code == kCtrlIf ? "if " : code == kCtrlElsif ? "elsif " : "when ";
        return SPrinted{name + *op, true};
      }
      case kCtrlCase:
        if (len != 4) return std::nullopt;
        return SPrinted{"case " + WordText(word(3)), true};
      case kCtrlJump: {
        if (len != 4) return std::nullopt;
        // The argument of a jump is a word position. The fixed form has no names, so there it is
        // written as a number.
        auto it = ctx_.positionNames.find(word(3));
        return SPrinted{"jump " + (it != ctx_.positionNames.end() ? it->second : WordText(word(3)))};
      }
      case kCtrlGosub: {
        if (len != 5) return std::nullopt;
        // Unlike a jump, a gosub holds an index into the label table, not a position. An empty
        // name means that the label has none of its own, and the index is written instead.
        uint32_t k = word(3);
        std::string target =
            k < ctx_.labelNames.size() && !ctx_.labelNames[k].empty() ? ctx_.labelNames[k] : WordText(k);
        std::string text = "gosub " + target;
        if (ExplicitIds()) text += " id " + std::to_string(static_cast<int32_t>(word(4)));
        return SPrinted{text};
      }
      case kCtrlCallScript:
      case kCtrlCallScript2: {
        if (len != 5) return std::nullopt;
        std::string text = std::string(code == kCtrlCallScript ? "call " : "call2 ") + StringRef(word(3));
        if (ExplicitIds()) text += " id " + std::to_string(static_cast<int32_t>(word(4)));
        return SPrinted{text};
      }
      case kCtrlChangeScript:
        if (len != 4) return std::nullopt;
        return SPrinted{"chain " + StringRef(word(3))};
      default:
        return std::nullopt;
    }
  }

  std::optional<SPrinted> Message(size_t pos, size_t len, uint32_t code) const {
    auto word = [&](size_t i) { return w_[pos + i]; };
    switch (code) {
      case kMsgPrint:
      case kMsgPrintPlain:
      case kMsgPrintKeep: {
        if (len != 5 && len != 6) return std::nullopt;
        const char* name = code == kMsgPrint ? "msg " : code == kMsgPrintPlain ? "msg2 " : "msg3 ";
        std::string text = name + MessageRef(word(3));
        // The id is written only when it differs from the message index: message 7 with id 7 gets
        // no suffix, with id 9 it gets " id 9".
        if (word(4) != word(3)) text += " id " + WordText(word(4));
        if (len == 6) text += " extra " + WordText(word(5));
        return SPrinted{text};
      }
      case kMsgWait:
        // Word 3 must be 1 here, and 2 for the transition below. The text doesn't show it, so
        // another value has to stay raw.
        if (len != 5 || word(3) != 1) return std::nullopt;
        return SPrinted{"wait " + WordText(word(4))};
      case kMsgTransition:
        if (len != 6 || word(3) != 2) return std::nullopt;
        return SPrinted{"transition " + WordText(word(4)) + ", " + WordText(word(5))};
      case kMsgChoice: {
        // [m + 8, kind, code, n, extras..., answers..., layout, timeout, limit, x]
        if (len < 9) return std::nullopt;
        // Widened to 64 bits so that n + x + 8 can't wrap around for large words in the file and
        // match len by accident. With 2 answers and 1 extra the length is 11: the extra is word 4,
        // the answers are words 5 and 6, and words 7 to 10 are layout, timeout, limit and x.
        uint64_t n = word(3), x = word(len - 1);
        if (n < 1 || n + x + 8 != len) return std::nullopt;
        std::vector<std::string> answers, extras;
        for (uint64_t i = 0; i < x; ++i) extras.push_back(StringRef(word(4 + i)));
        for (uint64_t i = 0; i < n; ++i) answers.push_back(StringRef(word(4 + x + i)));
        std::string text = "choice " + Join(answers);
        if (x) text += " extra " + Join(extras);
        // The three settings are read back from the end of the instruction, and a zero is left out
        // of the text. The extras stand before the answers in the words but after them in the
        // text.
        if (uint32_t a = word(len - 2)) text += " limit " + WordText(a);
        if (uint32_t b = word(len - 3)) text += " timeout " + WordText(b);
        if (uint32_t c = word(len - 4)) text += " layout " + WordText(c);
        return SPrinted{text};
      }
      default:
        return std::nullopt;
    }
  }

  std::optional<SPrinted> System(size_t pos, size_t len, uint32_t code) const {
    auto word = [&](size_t i) { return w_[pos + i]; };
    const ss::SSystemCommandName* cmd = ss::FindSystemCommand(code);
    std::optional<SPrinted> named;
    // Reads cmd, so it may be called only once cmd is known not to be null. A negative maxArgs
    // means no upper limit.
    auto countOk = [&](size_t n) {
      return static_cast<int>(n) >= cmd->minArgs && (cmd->maxArgs < 0 || static_cast<int>(n) <= cmd->maxArgs);
    };
    if (cmd) {
      std::string name(cmd->name);
      switch (cmd->form) {
        case ESystemForm::kCounted: {
          // The count in word 3 must agree with the real length. A break out of any case leaves
          // named empty, which leads to the "sys" form at the end.
          if (len < 4 || word(3) != len - 4 || !countOk(len - 4)) break;
          std::vector<std::string> args;
          for (size_t i = 4; i < len; ++i) args.push_back(WordText(word(i)));
          named = SPrinted{args.empty() ? name : name + " " + Join(args)};
          break;
        }
        case ESystemForm::kNamed:
          if (len == 5) named = SPrinted{name + " " + WordText(word(3)) + ", " + StringRef(word(4))};
          break;
        case ESystemForm::kOneWord:
        case ESystemForm::kValue:
          if (len == 5 && word(3) == 1) named = SPrinted{name + " " + WordText(word(4))};
          break;
        case ESystemForm::kNamedOne:
          if (len == 5 && word(3) == 1) named = SPrinted{name + " " + StringRef(word(4))};
          break;
        case ESystemForm::kMessageText:
          if (len == 4) named = SPrinted{name + " " + MessageRef(word(3))};
          break;
        case ESystemForm::kBare:
          if (len == 3) named = SPrinted{name};
          break;
        case ESystemForm::kVoice: {
          if (len < 5) break;
          uint64_t n = word(3);
          // The n arguments may be followed by one more word, which is written as "extra". With n
          // = 2 the length is 6 without it and 7 with it.
          if (n < 1 || (n + 4 != len && n + 5 != len)) break;
          std::vector<std::string> args;
          // As a string reference, -1 would come out as "#4294967295", so it is kept as a number
          // of its own.
          args.push_back(static_cast<int32_t>(word(4)) == -1 ? "-1" : StringRef(word(4)));
          for (uint64_t i = 1; i < n; ++i) args.push_back(WordText(word(4 + i)));
          std::string text = name + " " + Join(args);
          if (n + 5 == len) text += " extra " + WordText(word(len - 1));
          named = SPrinted{text};
          break;
        }
        case ESystemForm::kNone:
          break;
      }
    }
    if (named) return named;
    // A code without a name, or one whose arguments don't fit its form, is still written as "sys";
    // Instruction has already checked that there are at least three words, so this gives a text.
    return SysForm(pos, len);
  }

  // ---- operands ----

  bool ConstantLiteral(uint32_t k, int32_t* value) const {
    // Decides whether entry k of the constant table may be written as its plain value. The fixed
    // form doesn't read the table, so there the answer is no.
    if (ctx_.mode == EMode::kFixed || k >= ctx_.constants.size()) return false;
    int32_t v = static_cast<int32_t>(ctx_.constants[k]);
    // A value that fits into a number word would be read back as that word and not as a reference
    // to the table.
    if (ss::FitsNumberWord(v)) return false;
    if (ctx_.mode == EMode::kManagedExplicit) {
      auto first = std::find(ctx_.constants.begin(), ctx_.constants.end(), ctx_.constants[k]);
      // With the table written out, only the first entry holding a value may be written as a
      // number. If 70000 stands at index 0 and again at index 2, index 2 keeps its token in
      // hexadecimal, so that the index isn't lost.
      if (static_cast<size_t>(first - ctx_.constants.begin()) != k) return false;
    }
    *value = v;
    return true;
  }

  // An operand token of an expression (top nibble 8 or 9), nullopt otherwise.
  std::optional<std::string> Leaf(uint32_t t, bool* isVariable) const {
    *isVariable = false;
    uint32_t top16 = t >> 16;
    if (top16 == (kVariable >> 16)) {
      *isVariable = true;
      return "v" + std::to_string(t & 0xFFFF);
    }
    // The low half is signed: 0xFFFF there is -1, 0x0005 is 5.
    if (top16 == (kNumber >> 16)) return std::to_string(static_cast<int16_t>(t & 0xFFFF));
    if (top16 == (kConstant >> 16)) {
      int32_t v;
      if (ConstantLiteral(t & 0xFFFF, &v)) return std::to_string(v);
      // An "@" word is the token itself, taken literally, so a reference that has no plain value
      // is still kept exactly.
      return "@" + Hex(t);
    }
    uint32_t top = t >> 28;
    if (top == 8 || top == 9) return "@" + Hex(t);
    return std::nullopt;
  }

  // Rebuilds infix text from reverse Polish tokens with a stack of finished pieces, each with the
  // binding level of its outermost operator. Any token list that isn't one well-formed expression
  // gives nullopt, and Operand then uses the bracket form.
  std::optional<std::string> Infix(const uint32_t* tokens, size_t n) const {
    struct SItem {
      std::string text;
      int level;
      bool variable;
    };
    constexpr int kLeafLevel = 12;
    std::vector<SItem> stack;
    auto wrap = [](const SItem& item, bool paren) { return paren ? "(" + item.text + ")" : item.text; };
    for (size_t i = 0; i < n; ++i) {
      uint32_t t = tokens[i];
      bool variable;
      if (auto leaf = Leaf(t, &variable)) {
        stack.push_back(SItem{*leaf, kLeafLevel, variable});
        continue;
      }
      const ss::SOperatorName* op = ss::FindOperator(t);
      if (!op) return std::nullopt;
      std::string spelling(op->spelling);
      if (op->shape == ss::EOperatorShape::kUnary) {
        if (stack.empty()) return std::nullopt;
        SItem a = stack.back();
        stack.back() = SItem{spelling + wrap(a, a.level < ss::kUnaryLevel), ss::kUnaryLevel, false};
        continue;
      }
      if (stack.size() < 2) return std::nullopt;
      SItem b = stack.back();
      stack.pop_back();
      SItem a = stack.back();
      if (op->shape == ss::EOperatorShape::kAssign) {
        // Only a bare variable can stand on the left of an assignment. The flag is set by Leaf and
        // is false for everything built from an operator.
        if (!a.variable) return std::nullopt;
        // The right side needs no parentheses, since an assignment takes everything to its right.
        stack.back() = SItem{a.text + " " + spelling + " " + b.text, op->level, false};
      } else {
        // The left side is wrapped only when it binds more loosely, the right side also when it
        // binds equally. So v1 v2 - v3 - becomes "v1 - v2 - v3", while v1 v2 v3 - - becomes "v1 -
        // (v2 - v3)"; without this the grouping would change.
        stack.back() = SItem{wrap(a, a.level < op->level) + " " + spelling + " " + wrap(b, b.level <= op->level),
                             op->level, false};
      }
    }
    // More than one piece left means that the tokens held several values with nothing to join
    // them.
    if (stack.size() != 1) return std::nullopt;
    return stack[0].text;
  }

  // Keeps the tokens in their order and can't fail: a token that is neither operand nor operator
  // is written as an "@" word. That makes it the form that is left when Infix gives up.
  std::string Rpn(const uint32_t* tokens, size_t n) const {
    std::vector<std::string> items;
    for (size_t i = 0; i < n; ++i) {
      bool variable;
      if (auto leaf = Leaf(tokens[i], &variable)) {
        items.push_back(*leaf);
      } else if (const ss::SOperatorName* op = ss::FindOperator(tokens[i])) {
        items.emplace_back(op->spelling);
      } else {
        items.push_back("@" + Hex(tokens[i]));
      }
    }
    return "[" + Join(items) + "]";
  }

  // Reads one operand from pos, which is either a single word or kExpression, a token count and
  // that many tokens. On success *used is the number of words taken; on nullopt it has no meaning.
  std::optional<std::string> Operand(size_t pos, size_t end, size_t* used, bool rpn) const {
    if (pos >= end) return std::nullopt;
    uint32_t first = w_[pos];
    uint32_t top = first >> 28;
    if (top == 8 || top == 9) {
      *used = 1;
      uint32_t top16 = first >> 16;
      if (top16 == (kVariable >> 16)) return "v" + std::to_string(first & 0xFFFF);
      if (top16 == (kNumber >> 16)) return std::to_string(static_cast<int16_t>(first & 0xFFFF));
      // A constant reference standing alone as a word ends up here too and is not turned into its
      // value, because a plain large number is the text of a one-token expression, written below.
      return "@" + Hex(first);
    }
    if (top == 0xC || top == 0xD) {
      *used = 1;
      // These words are their own signed value: 0xC0000000 is written as -1073741824.
      return std::to_string(static_cast<int32_t>(first));
    }
    if (first != kExpression || pos + 1 >= end) return std::nullopt;
    uint64_t n = w_[pos + 1];
    // The test above guarantees pos + 2 <= end, so the subtraction can't wrap, and a count larger
    // than the words left is refused before any token is read.
    if (n == 0 || n > end - pos - 2) return std::nullopt;
    *used = static_cast<size_t>(n + 2);
    const uint32_t* tokens = &w_[pos + 2];
    // Long token lists stay in reverse Polish form: the infix text of a deep
    // tree would take quadratic time to build and nest past the parser's limit.
    if (!rpn && n > 1 && n <= kMaxInfixTokens)
      if (auto infix = Infix(tokens, static_cast<size_t>(n))) return infix;
    // One large literal alone is written as a number: it has no word of its own.
    int32_t v;
    // Values accepted by IsSelfWord keep the bracket form, because written as a plain number they
    // would be read as the single word handled above.
    if (!rpn && n == 1 && (tokens[0] >> 16) == (kConstant >> 16) && ConstantLiteral(tokens[0] & 0xFFFF, &v) &&
        !ss::IsSelfWord(static_cast<uint32_t>(v)))
      return std::to_string(v);
    return Rpn(tokens, static_cast<size_t>(n));
  }

  // Both members are references, so the words and the context must outlive the printer.
  const std::vector<uint32_t>& w_;
  const SContext& ctx_;
};

// ------------------------------------------------------------ the listing --

struct SLine {
  // One entry of the listing before it is laid out. Code makes the entries, and FormatManaged or
  // Fixed adds the indentation; position is the word index that Fixed writes at the end of the
  // line.
  enum EKind { kText, kOpen, kClose, kLabel, kComment } kind = kText;
  int depth = 0;
  std::string text;
  bool takesBody = false;
  size_t position = 0;
};

// Holds the words of one file and tries the forms of the listing on them. It keeps a reference to
// the words, so it may not outlive the caller's vector.
class CDisassembler {
 public:
  CDisassembler(const std::vector<uint32_t>& w, size_t fileBytes) : w_(w), bytes_(fileBytes), n_(w.size()) {
    // For each word, the byte index of the first zero byte at or after its start.
    nulAfter_.assign(n_, SIZE_MAX);
    // Going backwards lets one pass answer for every word: next is the nearest zero byte seen so
    // far. If word 0 holds four nonzero bytes and word 1 is zero, both entries are 4. SIZE_MAX
    // stays where no zero byte follows.
    size_t next = SIZE_MAX;
    for (size_t i = n_ * 4; i-- > 0;) {
      if (static_cast<uint8_t>(w_[i / 4] >> (8 * (i % 4))) == 0) next = i;
      if (i % 4 == 0) nulAfter_[i / 4] = next;
    }
  }

  std::string Run() {
    // The managed listing carries no ".bytes" line, so a file that ends inside a word goes
    // straight to the fixed form.
    if (bytes_ == n_ * 4) {
      for (EMode mode : {EMode::kManaged, EMode::kManagedExplicit}) {
        std::optional<std::string> text = Managed(mode);
        // Managed may return a text that looks right but differs in ids, table contents or
        // padding. This comparison decides, and a mismatch moves on to the more explicit mode.
        if (text && Same(*text)) return *text;
      }
    }
    std::string text = Fixed();
    if (Same(text)) return text;
    return AllRaw();
  }

 private:
  // The byte count is compared as well as the words, because a cut file and a full one can have
  // equal words.
  bool Same(const std::string& text) const {
    SAssembled a = AssembleScript(text, "disassembly");
    return a.Ok() && a.words == w_ && a.fileBytes == bytes_;
  }

  // The NUL-terminated text from word p; nullopt when it runs past the file
  // or past kMaxTextBytes.
  std::optional<std::string> ReadText(size_t p) const {
    if (p >= n_) return std::nullopt;
    size_t end = nulAfter_[p];
    // SIZE_MAX must be tested first, as the length would otherwise be computed from it. The length
    // leaves out the zero byte.
    if (end == SIZE_MAX || end - p * 4 > kMaxTextBytes) return std::nullopt;
    std::string out;
    out.reserve(end - p * 4);
    for (size_t i = p * 4; i < end; ++i) out += static_cast<char>(w_[i / 4] >> (8 * (i % 4)));
    return out;
  }

  // The instruction starts from pos up to the first zero length word (*end), or
  // nullopt when an instruction runs past limit first.
  std::optional<std::vector<size_t>> Walk(size_t pos, size_t limit, size_t* end) const {
    // Reaching limit without meeting a zero word also gives nullopt. In that case *end is where
    // the walk stopped, and the starts found so far are not returned.
    std::vector<size_t> starts;
    while (pos < limit) {
      uint32_t len = w_[pos];
      if (len == 0) {
        *end = pos;
        return starts;
      }
      // Comparing with the words left, not adding len to pos, keeps a huge length from mattering.
      // As len isn't zero here, each step moves forward.
      if (len > limit - pos) break;
      starts.push_back(pos);
      pos += len;
    }
    *end = pos;
    return std::nullopt;
  }

  // Matches the block markers; the pairs whose '{' length is right become
  // blocks, every other marker is left for raw words.
  std::map<size_t, size_t> Blocks(const std::vector<size_t>& starts) const {
    std::map<size_t, size_t> pairs;
    std::vector<size_t> open;
    for (size_t p : starts) {
      uint32_t len = w_[p];
      if (len == 4 && w_[p + 1] == kKindControl && w_[p + 2] == kBlockOpen) open.push_back(p);
      if (len == 3 && w_[p + 1] == kKindControl && w_[p + 2] == kBlockClose && !open.empty()) {
        size_t o = open.back();
        open.pop_back();
        // The length in the "{" runs from its own start through the end of the "}": an opening at
        // 40 and a closing at 50 need 13, as the closing marker is 3 words long. A pair with
        // another value is taken off the stack but not recorded, so both markers end up as raw
        // lines.
        if (w_[o + 3] == p + 3 - o) pairs[o] = p;
      }
    }
    return pairs;
  }

  // The code as lines: labels, instructions, blocks; verify checks each
  // instruction's text alone (the fixed form, where every line stands alone).
  std::vector<SLine> Code(const std::vector<size_t>& starts, const SContext& ctx,
                          const std::map<size_t, std::vector<std::string>>& labels, bool verify) const {
    std::vector<SLine> lines;
    CPrinter printer(w_, ctx);
    std::map<size_t, size_t> pairs = Blocks(starts);
    std::set<size_t> closes;
    // Each recorded "{" has its "}" in this set, so depth goes up and down in step and can't fall
    // below zero.
    for (auto& [o, c] : pairs) closes.insert(c);
    int depth = 0;
    for (size_t p : starts) {
      auto l = labels.find(p);
      if (l != labels.end())
        for (const auto& name : l->second) lines.push_back(SLine{SLine::kLabel, depth, name + ":", false, p});
      size_t len = w_[p];
      if (pairs.count(p)) {
        lines.push_back(SLine{SLine::kOpen, depth, "{", false, p});
        ++depth;
        continue;
      }
      if (closes.count(p)) {
        --depth;
        lines.push_back(SLine{SLine::kClose, depth, "}", false, p});
        continue;
      }
      std::optional<SPrinted> printed;
      if (!verify) {
        // Without verify the first text is taken as it is, since the whole listing is assembled
        // and compared later.
        printed = printer.Instruction(p, len, false);
      } else {
        // Tries the normal text, then bracket expressions, then the "sys" form, and keeps the
        // first one that assembles to exactly these words. If none does, the instruction is
        // written raw.
        for (int attempt = 0; attempt < 3 && !printed; ++attempt) {
          std::optional<SPrinted> candidate =
              attempt == 2 ? printer.SysForm(p, len) : printer.Instruction(p, len, attempt == 1);
          if (candidate && AloneGives(candidate->text, p, len)) printed = candidate;
        }
      }
      if (printed)
        lines.push_back(SLine{SLine::kText, depth, printed->text, printed->takesBody, p});
      else
        lines.push_back(SLine{SLine::kText, depth, RawLine(p, len), false, p});
    }
    return lines;
  }

  bool AloneGives(const std::string& line, size_t p, size_t len) const {
    // The directives make the assembler take the line on its own, without a managed layout around
    // it, so the result can be compared directly with the len words at p.
    SAssembled a = AssembleScript(".fixed\n.unchecked\n" + line + "\n", "line");
    return a.Ok() && a.words.size() == len && std::equal(a.words.begin(), a.words.end(), w_.begin() + p);
  }

  std::string RawLine(size_t p, size_t len) const {
    std::vector<std::string> parts;
    for (size_t i = 0; i < len; ++i) parts.push_back(WordText(w_[p + i]));
    return ".raw " + Join(parts);
  }

  // The managed form: the file as the assembler lays it out.
  std::optional<std::string> Managed(EMode mode) const {
    // Builds the readable form, or gives nullopt as soon as something in the file can't come from
    // the assembler's own layout. The steps depend on each other: table bounds first, then texts
    // and constants, then label names, and only then the code, whose text uses all of them.
    const bool ex = mode == EMode::kManagedExplicit;
    if (n_ < static_cast<size_t>(kHeaderWords) + 1) return std::nullopt;
    size_t codeEnd = 0;
    auto walked = Walk(kHeaderWords, n_, &codeEnd);
    if (!walked) return std::nullopt;
    const std::vector<size_t>& starts = *walked;
    std::set<size_t> startSet(starts.begin(), starts.end());
    // A label may also point at the end word, where no instruction starts.
    startSet.insert(codeEnd);
    auto h = [&](int i) -> size_t { return w_[i]; };

    // The tables follow the end word in the assembler's order.
    if (h(kLabelTable) != codeEnd + 1 || h(kLabelTable) > n_ || h(kLabelCount) > n_ - h(kLabelTable) ||
        h(kConstantTable) != h(kLabelTable) + h(kLabelCount))
      return std::nullopt;
    // The remaining tables must follow each other in this order. Two equal positions are allowed
    // and mean that the first of the two tables is empty.
    const int order[] = {kConstantTable,         kGosubSiteTable, kUserCommandResumeTable,
                         kScriptCallResumeTable, kMessageTable,   kStringTable};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
      if (h(order[i]) > h(order[i + 1])) return std::nullopt;
    if (h(kStringTable) > n_) return std::nullopt;

    SContext ctx;
    ctx.mode = mode;
    size_t labelCount = h(kLabelCount), labelTable = h(kLabelTable);
    size_t msgTable = h(kMessageTable), strTable = h(kStringTable);
    if (msgTable > strTable || strTable > n_) return std::nullopt;
    // No header word is read for the number of messages; it is the distance between the two
    // tables.
    size_t msgCount = strTable - msgTable, strCount = 0;
    if (msgCount > 0 || strTable < n_) {
      // The texts start right after the string table, so the first text position marks the table's
      // end. With the message table at 100, the string table at 103 and the first text at 105,
      // there are 3 messages and 2 strings. The first string entry is used when there are no
      // messages.
      size_t firstText = w_[msgCount > 0 ? msgTable : strTable];
      if (firstText < strTable || firstText > n_) return std::nullopt;
      strCount = firstText - strTable;
    }
    for (size_t k = 0; k < msgCount; ++k) {
      auto t = ReadText(w_[msgTable + k]);
      if (!t) return std::nullopt;
      ctx.messages.push_back(*t);
    }
    for (size_t k = 0; k < strCount; ++k) {
      auto t = ReadText(w_[strTable + k]);
      if (!t) return std::nullopt;
      ctx.strings.push_back(*t);
    }
    size_t constTable = h(kConstantTable), gosubTable = h(kGosubSiteTable);
    if (constTable > gosubTable || gosubTable > n_) return std::nullopt;
    ctx.constants.assign(w_.begin() + constTable, w_.begin() + gosubTable);

    // Labels: named after their table index.
    std::map<size_t, std::vector<std::string>> labels;
    std::vector<std::string> labelList;  // the .labels entries
    ctx.labelNames.assign(labelCount, "");
    size_t previous = 0;
    for (size_t i = 0; i < labelCount; ++i) {
      size_t p = w_[labelTable + i];
      if (!ex) {
        // In kManaged the table isn't written out, so every label must stand at an instruction or
        // the end word, and the positions must not go down from one entry to the next.
        if (!startSet.count(p) || p < previous) return std::nullopt;
        previous = p;
        std::string name = "L" + std::to_string(i);
        labels[p].push_back(name);
        // emplace keeps the first name for a position. Further labels there still get their own
        // line and their own name for gosub, but a jump uses the first.
        ctx.positionNames.emplace(p, name);
        ctx.labelNames[i] = name;
        continue;
      }
      if (!startSet.count(p)) {
        // A label that points into the middle of an instruction can't have a line of its own, so
        // its position goes into the ".labels" list as a number.
        labelList.push_back(WordText(static_cast<uint32_t>(p)));
        continue;
      }
      // Entries that share a position share the name of the first. If entries 1 and 4 both hold
      // the same position, the list shows L1 twice, and a gosub to entry 4 is written with the
      // number because labelNames[4] stays empty.
      auto named = ctx.positionNames.find(p);
      if (named == ctx.positionNames.end()) {
        std::string name = "L" + std::to_string(i);
        labels[p].push_back(name);
        named = ctx.positionNames.emplace(p, name).first;
        ctx.labelNames[i] = name;
      }
      labelList.push_back(named->second);
    }
    for (size_t p : starts) {
      if (w_[p] == 4 && w_[p + 1] == kKindControl && w_[p + 2] == kCtrlJump) {
        size_t target = w_[p + 3];
        if (ctx.positionNames.count(target)) continue;
        // In kManaged every name belongs to a table entry. A jump to a place without one therefore
        // needs the explicit mode, where a name starting with "J" is defined outside the ".labels"
        // list.
        if (!ex) return std::nullopt;
        if (startSet.count(target)) {
          std::string name = "J" + std::to_string(target);
          labels[target].push_back(name);
          ctx.positionNames.emplace(target, name);
        }
      }
    }

    std::vector<SLine> lines = Code(starts, ctx, labels, false);
    // Code only visits instruction starts, so labels on the end word have to be added here.
    auto atEnd = labels.find(codeEnd);
    if (atEnd != labels.end())
      for (const auto& name : atEnd->second) lines.push_back(SLine{SLine::kLabel, 0, name + ":", false, codeEnd});
    std::string body = FormatManaged(lines);

    std::string pre;
    // Zero gives no ".scenes" line. In kManaged neither does an index without a name; the header
    // comparison below then writes the word as an override.
    if (size_t scene = h(kFirstSceneLabel)) {
      if (scene < labelCount && !ctx.labelNames[scene].empty())
        pre += ".scenes " + ctx.labelNames[scene] + "\n";
      else if (ex)
        pre += ".scenes " + WordText(static_cast<uint32_t>(scene)) + "\n";
    }
    if (ex) {
      // The order of the entries is their index, and gosub, "#" references and constant tokens
      // depend on it, so duplicates are written out again and not merged.
      if (labelCount) pre += ".labels " + Join(labelList) + "\n";
      if (!ctx.constants.empty()) {
        std::vector<std::string> values;
        for (uint32_t c : ctx.constants) values.push_back(WordText(c));
        pre += ".constants " + Join(values) + "\n";
      }
      for (size_t k = 0; k < ctx.messages.size(); ++k)
        pre += ".message " + QuoteScriptText(ctx.messages[k]) + "  ; #" + std::to_string(k) + "\n";
      for (size_t k = 0; k < ctx.strings.size(); ++k)
        pre += ".string " + QuoteScriptText(ctx.strings[k]) + "  ; #" + std::to_string(k) + "\n";
    }

    // Header words the layout does not give are set explicitly.
    std::string unchecked = ex ? ".unchecked\n" : "";
    // A trial run without overrides shows which header words the assembler produces by itself.
    // Only the differing ones get a ".header" line.
    SAssembled probe = AssembleScript(unchecked + pre + body, "disassembly");
    // With another length the layout differs, and comparing single header words would tell
    // nothing.
    if (!probe.Ok() || probe.words.size() != n_) return std::nullopt;
    std::string overrides;
    for (int i = 0; i < kHeaderWords; ++i) {
      if (probe.words[i] == w_[i]) continue;
      // Tables elsewhere than the assembler puts them: not its layout.
      for (int t : order)
        if (i == t) return std::nullopt;
      if (i == kLabelTable || i == kLabelCount) return std::nullopt;
      // An override of any header word but these two also puts ".unchecked" at the top, even in
      // kManaged.
      if (i != kHeaderKept4 && i != kHeaderKept6) unchecked = ".unchecked\n";
      overrides += ".header " + std::to_string(i) + " = " + WordText(w_[i]) + "\n";
    }
    char summary[160];
    std::snprintf(summary, sizeof summary, "; %zu words: %zu labels, %zu messages, %zu strings, %zu constants\n", n_,
                  labelCount, msgCount, strCount, ctx.constants.size());
    return summary + unchecked + overrides + pre + (pre.empty() && overrides.empty() ? "" : "\n") + body;
  }

  // Lays out the lines for reading. Labels stand in the first column and code starts at the third.
  // Joined lines are consumed by moving i forward, so lines[i - 1] in the next round is the last
  // line that was joined.
  static std::string FormatManaged(const std::vector<SLine>& lines) {
    std::string out;
    auto indent = [](int depth) { return std::string(2 + 2 * depth, ' '); };
    for (size_t i = 0; i < lines.size(); ++i) {
      const SLine& l = lines[i];
      if (l.kind == SLine::kLabel) {
        out += l.text + "\n";
        continue;
      }
      std::string text = indent(l.depth) + l.text;
      // A body of one plain instruction is indented under its condition.
      if (l.kind == SLine::kText && !l.takesBody && i > 0 && lines[i - 1].kind == SLine::kText &&
          lines[i - 1].takesBody)
        text = "  " + text;
      // "} else", "} elsif ...": the close and the branch after it on one line.
      if (l.kind == SLine::kClose && i + 1 < lines.size() && lines[i + 1].kind == SLine::kText &&
          (lines[i + 1].text == "else" || lines[i + 1].text.rfind("elsif ", 0) == 0)) {
        text += " " + lines[++i].text;
        if (i + 1 < lines.size() && lines[i + 1].kind == SLine::kOpen) {
          text += " {";
          ++i;
        }
      } else if (l.takesBody && i + 1 < lines.size() && lines[i + 1].kind == SLine::kOpen) {
        text += " {";
        ++i;
      }
      out += text + "\n";
    }
    return out;
  }

  // The fixed form: every word where it stands.
  std::string Fixed() const {
    std::string out = "; " + std::to_string(n_) + " words, not in the assembler's own layout\n.fixed\n.unchecked\n";
    // Reads zero past the end, so files shorter than a header need no special case.
    auto h = [&](int i) -> size_t { return i < static_cast<int>(n_) ? w_[i] : 0; };
    size_t headerEnd = std::min<size_t>(n_, kHeaderWords);
    // When word 0 names a place past the usual header and inside the file, the words up to it are
    // treated as header too.
    if (n_ > 0 && h(0) > static_cast<size_t>(kHeaderWords) && h(0) <= n_) headerEnd = h(0);
    if (headerEnd) out += "; header\n" + RawBlock(0, headerEnd);

    // The code runs to its end word, or to the first table the header names.
    size_t limit = n_;
    for (int t : {kMessageTable, kStringTable, kLabelTable, kConstantTable, kGosubSiteTable, kUserCommandResumeTable,
                  kScriptCallResumeTable})
      if (h(t) > headerEnd && h(t) < limit) limit = h(t);
    size_t end = headerEnd;
    std::vector<size_t> starts;
    if (auto walked = Walk(headerEnd, limit, &end))
      starts = *walked;
    else {
      // Walk gives no starts when it fails, so the walk is repeated here to keep the instructions
      // that do fit. What follows the last of them is printed as data.
      size_t pos = headerEnd;
      while (pos < limit && w_[pos] != 0 && w_[pos] <= limit - pos) {
        starts.push_back(pos);
        pos += w_[pos];
      }
      end = pos;
    }
    SContext ctx;
    ctx.mode = EMode::kFixed;
    if (!starts.empty() || end > headerEnd) out += "; code\n";
    // Each line is verified alone, and no labels are passed, so jumps keep their numbers and every
    // word stays where it is.
    for (const SLine& l : Code(starts, ctx, {}, true))
      out += Commented(std::string(2 + 2 * l.depth, ' ') + l.text, l.position);
    size_t pos = end;
    // The end word of the code is printed by itself, so that the data begins on a line of its own.
    if (pos < n_ && w_[pos] == 0) {
      out += Commented(".raw 0", pos) + "; data\n";
      ++pos;
    } else if (pos < n_) {
      out += "; data\n";
    }
    out += Data(pos);
    // The words are rounded up to whole ones, so a file cut inside its last word needs its true
    // length written down.
    if (bytes_ != n_ * 4) out += ".bytes " + std::to_string(bytes_) + "\n";
    return out;
  }

  static std::string Commented(const std::string& line, size_t position) {
    std::string out = line;
    if (out.size() < 40) out.resize(40, ' ');
    return out + " ; " + std::to_string(position) + "\n";
  }

  std::string RawBlock(size_t from, size_t to) const {
    std::string out;
    // Up to eight words to a line; the comment at the end gives the position of the first.
    for (size_t p = from; p < to; p += 8) {
      std::vector<std::string> parts;
      for (size_t i = p; i < std::min(to, p + 8); ++i) parts.push_back(WordText(w_[i]));
      out += Commented(".raw " + Join(parts), p);
    }
    return out;
  }

  // Tables and texts: texts where the words are exactly one text, raw words
  // elsewhere, with a note where the header says a table starts.
  std::string Data(size_t from) const {
    auto h = [&](int i) -> size_t { return i < static_cast<int>(n_) ? w_[i] : 0; };
    std::map<size_t, std::string> notes;
    struct {
      int word;
      const char* name;
    } tables[] = {{kLabelTable, "label table"},
                  {kConstantTable, "constant table"},
                  {kGosubSiteTable, "gosub-site table"},
                  {kUserCommandResumeTable, "user-command table"},
                  {kScriptCallResumeTable, "script-call table"},
                  {kMessageTable, "message table"},
                  {kStringTable, "string table"}};
    if (n_ >= static_cast<size_t>(kHeaderWords))
      for (const auto& t : tables)
        if (h(t.word) >= from && h(t.word) < n_)
          notes[h(t.word)] += notes[h(t.word)].empty() ? t.name : std::string(", ") + t.name;
    std::set<size_t> textStarts;
    if (n_ >= static_cast<size_t>(kHeaderWords)) {
      size_t lo = std::min(h(kMessageTable), h(kStringTable));
      // Collects every word from the first text table on, within 65536 words, whose value is a
      // position in the data. Some are not text positions at all; the comparison below decides.
      for (size_t p = std::max(lo, from); p < n_ && p < lo + 65536; ++p)
        if (w_[p] >= from && w_[p] < n_) textStarts.insert(w_[p]);
    }
    std::string out;
    size_t pos = from;
    while (pos < n_) {
      auto note = notes.find(pos);
      if (note != notes.end()) out += "; " + note->second + "\n";
      if (textStarts.count(pos)) {
        if (auto text = ReadText(pos)) {
          std::vector<uint32_t> words = TextWords(*text);
          // The text is used only if its words, with the zero padding, are the very words in the
          // file. Nonzero bytes after the closing zero byte make it fall through to raw words.
          if (words.size() <= n_ - pos && std::equal(words.begin(), words.end(), w_.begin() + pos)) {
            out += Commented(".text " + QuoteScriptText(*text), pos);
            pos += words.size();
            continue;
          }
        }
      }
      // A raw line stops early before a noted table or a possible text, so that each of these
      // starts a new line.
      size_t stop = std::min(n_, pos + 8);
      for (size_t p = pos + 1; p < stop; ++p)
        if (notes.count(p) || textStarts.count(p)) {
          stop = p;
          break;
        }
      out += RawBlock(pos, stop);
      pos = stop;
    }
    return out;
  }

  // Uses neither the header nor any instruction, so the file's structure plays no part here. It is
  // what remains when the fixed listing doesn't reproduce the file.
  std::string AllRaw() const {
    std::string out = "; " + std::to_string(n_) + " words\n.fixed\n.unchecked\n" + RawBlock(0, n_);
    if (bytes_ != n_ * 4) out += ".bytes " + std::to_string(bytes_) + "\n";
    return out;
  }

  const std::vector<uint32_t>& w_;
  size_t bytes_;
  size_t n_;
  std::vector<size_t> nulAfter_;
};

// The first byte of a two-byte character in code page 932. The gap from 0xA0 to 0xDF lies between
// the two ranges because the half-width katakana there are single bytes.
bool IsCp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

}  // namespace

std::string QuoteScriptText(const std::string& cp932) {
  std::string out = "\"";
  auto escapeByte = [&](unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", b);
    out += buf;
  };
  for (size_t i = 0; i < cp932.size();) {
    unsigned char b = static_cast<unsigned char>(cp932[i]);
    // A lead byte at the very end has no partner and is handled as a single byte.
    size_t n = IsCp932Lead(b) && i + 1 < cp932.size() ? 2 : 1;
    std::string ch = cp932.substr(i, n);
    // i moves on before the cases below, so each continue goes straight to the next character.
    i += n;
    // Only single bytes are compared with the quote and the backslash. The second byte of a
    // two-byte character can be 0x5C as well, as in 0x83 0x5C, and escaping it there would tear
    // the character apart.
    if (n == 1) {
      switch (b) {
        case '"':
          out += "\\\"";
          continue;
        case '\\':
          out += "\\\\";
          continue;
        case '\n':
          out += "\\n";
          continue;
        case '\r':
          out += "\\r";
          continue;
        case '\t':
          out += "\\t";
          continue;
        default:
          break;
      }
      if (b < 0x20 || b == 0x7F) {
        escapeByte(b);
        continue;
      }
    }
    // Kept as UTF-8 only when it converts back to the very same bytes.
    std::optional<std::string> utf8 = Cp932ToUtf8(ch);
    // Several code page 932 codes can stand for the same Unicode character, so converting there
    // and back may give other bytes. Such characters are written byte by byte as \x escapes.
    std::optional<std::string> back = utf8 ? Utf8ToCp932(*utf8) : std::nullopt;
    if (utf8 && back && *back == ch && utf8->find_first_of("\"\\") == std::string::npos) {
      out += *utf8;
    } else {
      for (char c : ch) escapeByte(static_cast<unsigned char>(c));
    }
  }
  return out + "\"";
}

std::string DisassembleWords(const std::vector<uint32_t>& plainWords, size_t fileBytes) {
  return CDisassembler(plainWords, fileBytes).Run();
}

std::string DisassembleScript(const std::vector<uint8_t>& fileBytes) {
  // The true size is passed along because the words are rounded up: a file of 10 bytes gives 3
  // words, and the listing then needs ".bytes 10".
  return DisassembleWords(ScriptFileWords(fileBytes), fileBytes.size());
}

}  // namespace tsumugi::tools
