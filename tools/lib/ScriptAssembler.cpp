/*
 * Turns script source text into the 32-bit words of a script file, and converts such words to and
 * from scrambled file bytes. The lexer makes tokens from the whole source, these are split into
 * statements, and each statement is parsed straight into items of words. What depends on the
 * layout is noted as fixups, id uses and index checks; after the last statement Finish gives each
 * item its position, fills these in and joins code, tables and texts. Parse errors travel as
 * SParseError to the nearest loop, which records them and goes on, so one run can report many.
 */
#include "lib/ScriptAssembler.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "base/Cp932.h"
#include "lib/ScriptSyntax.h"
#include "script/ScriptFormat.h"

namespace tsumugi::tools {
namespace {

namespace ss = script_syntax;
using namespace spt;

// The range takes both readings of a 32-bit word: -1 and 4294967295 are each accepted and both
// become 0xFFFFFFFF.
constexpr int64_t kWordMin = -2147483648LL;
constexpr int64_t kWordMax = 4294967295LL;
constexpr int64_t kMaxId = 65535;  // ids index the resume tables; larger ones would make huge tables
// Lexer and assembler both stop recording at this count; reaching it also ends the parsing of
// statements and skips the layout, so a badly broken source does not flood the output.
constexpr size_t kMaxErrors = 50;

// ---------------------------------------------------------------- tokens ----

enum class ETok { kIdent, kDirective, kNumber, kString, kPunct, kNewline };

// Which fields are filled depends on kind. A number also keeps its spelling in text, so that a
// message can quote 0x1F as it was written.
struct SToken {
  ETok kind;
  std::string text;    // identifier, directive name (without the dot), punctuation
  int64_t number = 0;  // kNumber
  std::string bytes;   // kString: the text in code page 932
  int line = 0;
};

using SError = std::pair<int, std::string>;  // line, message

// Thrown to give up the current line or statement. CLexer::Run and CAssembler::Run catch it and
// carry on with what follows, so it does not leave AssembleScript.
struct SParseError {
  int line;
  std::string message;
};

// Bytes from 0x80 up count as letters, so names may hold UTF-8 characters; Step checks afterwards
// that an identifier is well formed. The parameter is unsigned because std::isalpha is undefined
// for negative character values.
bool IsIdentStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsIdentChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

// Length of the UTF-8 sequence starting at s[i], 0 when it is not valid UTF-8.
size_t Utf8Length(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The top bits of the lead byte give the length: 0xE3 shifted right by 4 is 14, so three bytes
  // are wanted. A continuation byte in this place matches no pattern and yields 0, as does a
  // sequence cut off by the end of the text.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

// Expects one whole sequence that Utf8Length has accepted. The mask keeps the value bits of the
// lead byte, 0x0F for three bytes: E3 81 82 gives 3, then 3 * 64 + 1 = 193, then 193 * 64 + 2 =
// 12354, which is U+3042.
uint32_t CodePoint(std::string_view ch) {
  unsigned char c = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return c;
  uint32_t cp = c & (0x7F >> ch.size());
  for (size_t k = 1; k < ch.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
  return cp;
}

// Converts one run of UTF-8 text to code page 932, naming the first character
// that has no code page 932 form.
std::string ConvertRun(std::string_view run, int line) {
  if (run.empty()) return {};
  // The run is tried as a whole; the walk by character below happens after a failure, to find the
  // character to name in the message.
  if (auto converted = Utf8ToCp932(run)) return *converted;
  for (size_t i = 0; i < run.size();) {
    size_t n = Utf8Length(run, i);
    if (n == 0) throw SParseError{line, "the text is not valid UTF-8"};
    std::string_view ch = run.substr(i, n);
    if (!Utf8ToCp932(ch)) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "the character U+%04X '%.*s' has no code page 932 form", CodePoint(ch),
                    static_cast<int>(ch.size()), ch.data());
      throw SParseError{line, buf};
    }
    i += n;
  }
  // Reached when each character converts alone but the run as a whole does not.
  throw SParseError{line, "the text cannot be converted to code page 932"};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Keeps one read position and one line count; a call of Step reads one token or skips one blank or
// comment. The source is only viewed and errors go to the caller's containers, so all of these
// must outlive the lexer.
class CLexer {
 public:
  // Lines with an error are put into *badLines, so that the statements on them
  // are not read again with tokens missing.
  CLexer(std::string_view src, std::vector<SError>* errors, std::set<int>* badLines)
      : src_(src), errors_(errors), badLines_(badLines) {}

  std::vector<SToken> Run() {
    // The bytes of a leading byte order mark are above 0x7F and would otherwise be read as the
    // start of a name.
    if (src_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    while (pos_ < src_.size()) {
      try {
        Step();
      } catch (const SParseError& e) {
        Error(e.line, e.message);
        // Skip the rest of the line; the newline itself is kept.
        while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
      }
    }
    Push(ETok::kNewline, "");
    return std::move(tokens_);
  }

 private:
  void Error(int line, const std::string& message) {
    if (errors_->size() < kMaxErrors) errors_->emplace_back(line, message);
    // Tokens pushed before the error stay in the list; this mark is what keeps CAssembler::Run
    // from parsing the statement they belong to.
    badLines_->insert(line);
  }
  void Push(ETok kind, std::string text) {
    SToken t;
    t.kind = kind;
    t.text = std::move(text);
    t.line = line_;
    tokens_.push_back(std::move(t));
  }

  // The order of the cases matters: a newline comes before the blanks because it is a token, a
  // directive's dot before the punctuation, and digits before names, so that a name cannot start
  // with a digit. What no case accepts ends in an error.
  void Step() {
    char c = src_[pos_];
    if (c == '\n') {
      Push(ETok::kNewline, "");
      ++line_;
      ++pos_;
      return;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
      return;
    }
    if (c == ';') {
      while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
      return;
    }
    if (c == '"') {
      String();
      return;
    }
    unsigned char u = static_cast<unsigned char>(c);
    // A dot counts only with the first character of a name right behind it; otherwise it falls
    // through to the unexpected character error.
    if (c == '.' && pos_ + 1 < src_.size() && IsIdentStart(static_cast<unsigned char>(src_[pos_ + 1]))) {
      size_t start = ++pos_;
      while (pos_ < src_.size() && IsIdentChar(static_cast<unsigned char>(src_[pos_]))) ++pos_;
      Push(ETok::kDirective, std::string(src_.substr(start, pos_ - start)));
      return;
    }
    if (std::isdigit(u)) {
      Number();
      return;
    }
    if (IsIdentStart(u)) {
      size_t start = pos_;
      while (pos_ < src_.size() && IsIdentChar(static_cast<unsigned char>(src_[pos_]))) ++pos_;
      std::string_view name = src_.substr(start, pos_ - start);
      for (size_t i = 0; i < name.size();) {
        size_t n = Utf8Length(name, i);
        if (n == 0) throw SParseError{line_, "the name is not valid UTF-8"};
        i += n;
      }
      Push(ETok::kIdent, std::string(name));
      return;
    }
    // Two-character operators are tried before single ones, else v1 <= 3 would be read with '<'
    // and '=' as two tokens. The match is greedy, so v1=!v2 holds the one token '=!'.
    static constexpr std::string_view kTwo[] = {
        "&&", "||", "^^", "==", "!=", "<=", ">=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "=!"};
    for (std::string_view p : kTwo) {
      if (src_.substr(pos_, 2) == p) {
        Push(ETok::kPunct, std::string(p));
        pos_ += 2;
        return;
      }
    }
    static constexpr std::string_view kOne = "=!+-*/%&|^<>()[]{},:#@";
    if (kOne.find(c) != std::string_view::npos) {
      Push(ETok::kPunct, std::string(1, c));
      ++pos_;
      return;
    }
    char buf[64];
    if (u >= 0x20 && u < 0x7F)
      std::snprintf(buf, sizeof buf, "unexpected character '%c'", c);
    else
      std::snprintf(buf, sizeof buf, "unexpected byte 0x%02X", u);
    ++pos_;
    throw SParseError{line_, buf};
  }

  // Reads digits without a sign; a minus is a token of its own that the parser applies. The value
  // pushed therefore lies in 0..4294967295.
  void Number() {
    size_t start = pos_;
    int64_t value = 0;
    bool overflow = false;
    if (src_[pos_] == '0' && pos_ + 1 < src_.size() && (src_[pos_ + 1] == 'x' || src_[pos_ + 1] == 'X')) {
      pos_ += 2;
      size_t digits = 0;
      while (pos_ < src_.size() && HexDigit(src_[pos_]) >= 0) {
        value = value * 16 + HexDigit(src_[pos_++]);
        // Clamping keeps a number of any length from overflowing int64. The flag remembers it, and
        // the error waits until all digits are read so that the message quotes the whole number.
        if (value > kWordMax) overflow = true, value = kWordMax;
        ++digits;
      }
      if (digits == 0) throw SParseError{line_, "a hexadecimal number needs digits after 0x"};
    } else {
      while (pos_ < src_.size() && std::isdigit(static_cast<unsigned char>(src_[pos_]))) {
        value = value * 10 + (src_[pos_++] - '0');
        if (value > kWordMax) overflow = true, value = kWordMax;
      }
    }
    // A letter right behind the digits is an error and does not start a new token: 12ab is
    // reported as bad number '12a'.
    if (pos_ < src_.size() && IsIdentChar(static_cast<unsigned char>(src_[pos_])))
      throw SParseError{line_, "bad number '" + std::string(src_.substr(start, pos_ - start + 1)) + "'"};
    if (overflow)
      throw SParseError{line_, "the number " + std::string(src_.substr(start, pos_ - start)) + " does not fit 32 bits"};
    SToken t;
    t.kind = ETok::kNumber;
    t.text = std::string(src_.substr(start, pos_ - start));
    t.number = value;
    t.line = line_;
    tokens_.push_back(std::move(t));
  }

  // Plain characters gather in run and are converted when an escape or the closing quote ends it.
  // Escaped bytes go to out unconverted, so \x82\xA0 puts exactly those two bytes into the text.
  void String() {
    int line = line_;
    ++pos_;
    std::string out, run;
    while (true) {
      if (pos_ >= src_.size() || src_[pos_] == '\n') throw SParseError{line, "the text has no closing '\"'"};
      char c = src_[pos_];
      if (c == '"') {
        ++pos_;
        break;
      }
      if (c != '\\') {
        run += c;
        ++pos_;
        continue;
      }
      if (pos_ + 1 >= src_.size()) throw SParseError{line, "the text has no closing '\"'"};
      char e = src_[pos_ + 1];
      pos_ += 2;
      char byte;
      switch (e) {
        case '\\':
          byte = '\\';
          break;
        case '"':
          byte = '"';
          break;
        case 'n':
          byte = '\n';
          break;
        case 'r':
          byte = '\r';
          break;
        case 't':
          byte = '\t';
          break;
        case 'x': {
          // Exactly two digits belong to the escape: \x414 is the byte 0x41 followed by the
          // character 4.
          int hi = pos_ < src_.size() ? HexDigit(src_[pos_]) : -1;
          int lo = pos_ + 1 < src_.size() ? HexDigit(src_[pos_ + 1]) : -1;
          if (hi < 0 || lo < 0) throw SParseError{line, "\\x needs two hexadecimal digits"};
          pos_ += 2;
          byte = static_cast<char>(hi * 16 + lo);
          break;
        }
        default:
          throw SParseError{line, std::string("unknown escape \\") + e};
      }
      // Texts are stored with a zero byte at the end (see TextWords), so a zero inside would end
      // the text early for its reader.
      if (byte == 0) throw SParseError{line, "a text cannot hold a zero byte"};
      // The pending run must go out before the escaped byte, or the text would change its order.
      out += ConvertRun(run, line);
      run.clear();
      out += byte;
    }
    out += ConvertRun(run, line);
    SToken t;
    t.kind = ETok::kString;
    t.bytes = std::move(out);
    t.line = line;
    tokens_.push_back(std::move(t));
  }

  std::string_view src_;
  std::vector<SError>* errors_;
  std::set<int>* badLines_;
  size_t pos_ = 0;
  int line_ = 1;
  std::vector<SToken> tokens_;
};

// ------------------------------------------------------------ statements ----

struct SStatement {
  std::vector<SToken> tokens;
  int line = 0;
};

// One statement per line; '{' and '}' stand alone, "name:" at the start of a
// statement is a label; a line that ends with ',' goes on on the next line.
std::vector<SStatement> SplitStatements(std::vector<SToken>& tokens) {
  std::vector<SStatement> out;
  SStatement cur;
  // Empty statements are dropped here, so blank and comment lines produce nothing and
  // CAssembler::Statement may look at the first token without a check.
  auto flush = [&] {
    if (!cur.tokens.empty()) out.push_back(std::move(cur));
    cur = SStatement{};
  };
  for (auto& t : tokens) {
    if (t.kind == ETok::kNewline) {
      // Blank and comment lines add no token, so the comma is still the last one after them and
      // the statement goes on across them too.
      if (!cur.tokens.empty() && cur.tokens.back().kind == ETok::kPunct && cur.tokens.back().text == ",") continue;
      flush();
      continue;
    }
    if (t.kind == ETok::kPunct && (t.text == "{" || t.text == "}")) {
      flush();
      cur.line = t.line;
      cur.tokens.push_back(t);
      flush();
      continue;
    }
    // Just a single identifier before the colon makes a label. What follows on the same line
    // starts a new statement, so "loop: jump loop" is two statements.
    if (t.kind == ETok::kPunct && t.text == ":" && cur.tokens.size() == 1 && cur.tokens[0].kind == ETok::kIdent) {
      cur.tokens.push_back(t);
      flush();
      continue;
    }
    if (cur.tokens.empty()) cur.line = t.line;
    cur.tokens.push_back(t);
  }
  flush();
  return out;
}

// Walks the tokens of one statement. Peek does not check for the end, so callers must know that a
// token is left; Next does check. The references returned point into the statement and stay valid
// while the cursor moves on.
class CCursor {
 public:
  explicit CCursor(const SStatement& s) : s_(s) {}
  bool AtEnd() const { return i_ >= s_.tokens.size(); }
  const SToken& Peek() const { return s_.tokens[i_]; }
  const SToken& Next() {
    if (AtEnd()) Fail("the line ends too early");
    return s_.tokens[i_++];
  }
  // At the end this is the line of the last token, so an error in a statement continued over
  // several lines points to where the input ran out.
  int Line() const { return AtEnd() ? (s_.tokens.empty() ? s_.line : s_.tokens.back().line) : Peek().line; }
  bool PeekIs(ETok kind) const { return !AtEnd() && Peek().kind == kind; }
  bool IsPunct(std::string_view p) const { return !AtEnd() && Peek().kind == ETok::kPunct && Peek().text == p; }
  bool IsIdent(std::string_view p) const { return !AtEnd() && Peek().kind == ETok::kIdent && Peek().text == p; }
  bool TakePunct(std::string_view p) {
    if (!IsPunct(p)) return false;
    ++i_;
    return true;
  }
  bool TakeIdent(std::string_view p) {
    if (!IsIdent(p)) return false;
    ++i_;
    return true;
  }
  void ExpectPunct(std::string_view p) {
    if (!TakePunct(p)) Fail("'" + std::string(p) + "' expected" + Found());
  }
  void ExpectEnd() {
    if (!AtEnd()) Fail("unexpected " + Describe(Peek()) + " at the end of the line");
  }
  // Methods with a return value, such as Primary and RpnToken, end in this call without a return
  // of their own, which noreturn makes legitimate.
  [[noreturn]] void Fail(const std::string& message) const { throw SParseError{Line(), message}; }
  std::string Found() const { return AtEnd() ? " at the end of the line" : ", found " + Describe(Peek()); }
  static std::string Describe(const SToken& t) {
    switch (t.kind) {
      case ETok::kIdent:
        return "'" + t.text + "'";
      case ETok::kDirective:
        return "'." + t.text + "'";
      case ETok::kNumber:
        return "the number " + t.text;
      case ETok::kString:
        return "a text";
      case ETok::kPunct:
        return "'" + t.text + "'";
      default:
        return "the end of the line";
    }
  }

 private:
  const SStatement& s_;
  size_t i_ = 0;
};

// These words cannot name labels or variables. Modifiers such as id and extra are among them,
// since a variable called id would make "usercmd 5 id 3" ambiguous.
bool IsKeyword(std::string_view name) {
  static const std::set<std::string_view> kWords = {
      "if",      "elsif",   "else",      "when",  "case",   "jump",    "gosub",      "return", "restart",
      "endcall", "endgame", "nextscene", "yield", "yield2", "call",    "call2",      "chain",  "nop",
      "skip",    "let",     "msg",       "msg2",  "msg3",   "wait",    "transition", "choice", "usercmd",
      "userfn",  "sys",     "id",        "extra", "limit",  "timeout", "layout"};
  return kWords.count(name) > 0 || ss::FindSystemCommand(name) != nullptr;
}

// "v123": the variable reference number 123 (0..65535).
std::optional<uint32_t> PlainVariable(std::string_view name) {
  // At most five digits follow the v, so n stays below 100000 and cannot overflow. Leading zeros
  // are accepted: v00012 is variable 12.
  if (name.size() < 2 || name[0] != 'v' || name.size() > 6) return std::nullopt;
  uint32_t n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  if (n > 0xFFFF) return std::nullopt;
  return n;
}

// Tells a variable with too large a number, such as v70000, from an unknown name; it serves to
// pick the better message.
bool LooksLikeVariable(std::string_view name) {
  return name.size() >= 2 && name[0] == 'v' && name.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

std::vector<uint32_t> TextWords(const std::string& bytes) {
  // Room for the text and one zero byte, rounded up to whole words: 3 bytes take 1 word, 4 bytes
  // take 2, an empty text takes 1. The first byte is the lowest, so ABC becomes 0x00434241.
  std::vector<uint32_t> words((bytes.size() + 1 + 3) / 4, 0);
  for (size_t i = 0; i < bytes.size(); ++i)
    words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i % 4));
  return words;
}

// ------------------------------------------------------------- assembler ----

struct SFixup {
  // kPosition asks for the label's position in words, kLabelIndex for its index in the label
  // table. The word number counts within the item that owns the fixup.
  enum EKind { kPosition, kLabelIndex } kind;
  size_t word;
  std::string name;
  int line;
};

// One piece of the code, in source order. A label holds no words, so it shares the position of
// whatever follows it. Positions count 32-bit words from the start of the file and are set in
// Finish.
struct SItem {
  enum EKind { kWords, kLabel, kOpen, kClose } kind = kWords;
  std::vector<uint32_t> words;
  std::vector<SFixup> fixups;
  std::string label;
  int line = 0;
  size_t position = 0;
  size_t match = 0;  // '{': the index of its '}'
};

enum EIdTable { kGosubIds, kUserCommandIds, kCallIds, kIdTableCount };

// A place that takes an id. It names its item by index because items_ still grows, and may move,
// while uses are collected. An empty id leaves the choice to AssignIds.
struct SIdUse {
  size_t item;
  size_t word;
  std::optional<int64_t> id;
  int line;
};

// A reference written as a number. Its check waits for the layout because the pools and the label
// table may still grow after the line that uses it.
struct SIndexCheck {
  int pool;  // 0 messages, 1 strings, 2 label table
  int64_t index;
  int line;
};

// An expression tree node: leaves are variables, numbers and raw tokens.
struct SNode {
  enum EKind { kVar, kNumber, kRaw, kUnary, kBinary } kind;
  int64_t value = 0;  // kVar: number; kNumber: value; kRaw: word
  uint32_t op = 0;
  // Indexes into nodes_, -1 for no operand. Unlike pointers they survive a reallocation of the
  // vector.
  int a = -1, b = -1;
};

// Holds the state of one assembly: the items, the text and constant pools and the references still
// open. Nothing is reset at the end, so an object serves for a single Run.
class CAssembler {
 public:
  CAssembler(std::string_view source, std::string_view file) : source_(source), file_(file) {}

  SAssembled Run() {
    SAssembled out;
    std::set<int> badLines;
    CLexer lexer(source_, &errors_, &badLines);
    std::vector<SToken> tokens = lexer.Run();
    std::vector<SStatement> statements = SplitStatements(tokens);
    for (const auto& s : statements) {
      if (errors_.size() >= kMaxErrors) break;
      bool bad = false;
      // One bad line drops the whole statement, also when commas carry it over several lines.
      for (const auto& t : s.tokens) bad = bad || badLines.count(t.line);
      if (bad) continue;
      try {
        Statement(s);
      } catch (const SParseError& e) {
        Error(e.line, e.message);
      }
    }
    // The layout runs even after parse errors, so that undefined labels are reported in the same
    // run; Finish then stops before it writes words.
    if (errors_.size() < kMaxErrors) Finish(&out);
    // Messages arrive from the lexer first, then the parser, then the layout. Sorting puts them in
    // source order, and the stable sort keeps their order within a line.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const SError& a, const SError& b) { return a.first < b.first; });
    for (const auto& [line, message] : errors_)
      out.errors.push_back(std::string(file_) + ":" + std::to_string(line) + ": " + message);
    // Finish can still find an error after it has begun to fill the words, so they are dropped
    // here: a result with errors has no words.
    if (!out.errors.empty()) {
      out.words.clear();
      out.fileBytes = 0;
    }
    return out;
  }

 private:
  void Error(int line, const std::string& message) {
    if (errors_.size() < kMaxErrors) errors_.emplace_back(line, message);
  }

  // ---- statements ----

  void Statement(const SStatement& s) {
    CCursor c(s);
    const SToken& first = c.Peek();
    if (first.kind == ETok::kDirective) {
      c.Next();
      Directive(first.text, c);
      return;
    }
    if (first.kind == ETok::kPunct && first.text == "{") {
      SItem item;
      item.kind = SItem::kOpen;
      // The last word is the distance to the end of the block, which Finish fills in once
      // positions are known.
      item.words = {4, kKindControl, kBlockOpen, 0};
      item.line = first.line;
      // The current size is the index the item is about to get, so it must be taken before
      // AddItem.
      open_.push_back(items_.size());
      AddItem(std::move(item));
      return;
    }
    if (first.kind == ETok::kPunct && first.text == "}") {
      if (open_.empty()) throw SParseError{first.line, "'}' without its '{'"};
      // The innermost open block is on top of the stack and gets this brace as its partner; here
      // too the index is taken before the item is added.
      items_[open_.back()].match = items_.size();
      open_.pop_back();
      SItem item;
      item.kind = SItem::kClose;
      item.words = {3, kKindControl, kBlockClose};
      item.line = first.line;
      AddItem(std::move(item));
      return;
    }
    if (s.tokens.size() == 2 && first.kind == ETok::kIdent && s.tokens[1].kind == ETok::kPunct &&
        s.tokens[1].text == ":") {
      if (IsKeyword(first.text) || PlainVariable(first.text))
        throw SParseError{first.line, "'" + first.text + "' cannot name a label"};
      // emplace leaves an existing entry alone, so the message can name the line of the first
      // definition.
      if (!labelLines_.emplace(first.text, first.line).second)
        throw SParseError{first.line, "the label '" + first.text + "' is already defined on line " +
                                          std::to_string(labelLines_[first.text])};
      SItem item;
      item.kind = SItem::kLabel;
      item.label = first.text;
      item.line = first.line;
      AddItem(std::move(item));
      return;
    }
    if (first.kind == ETok::kIdent && IsKeyword(first.text) && first.text != "let") {
      c.Next();
      Instruction(first.text, first.line, c);
      return;
    }
    // The word let is optional: "let v1 = 2" and "v1 = 2" give the same words. Without it an
    // unknown first name is reported as an unknown instruction.
    if (first.kind == ETok::kIdent && first.text == "let") {
      c.Next();
    } else if (first.kind == ETok::kIdent && !Variable(first.text)) {
      throw SParseError{first.line, LooksLikeVariable(first.text) ? "variable numbers go up to 65535"
                                                                  : "unknown instruction '" + first.text + "'"};
    }
    // An expression evaluated for its effects.
    std::vector<uint32_t> words = {0, kKindExpression, 0};
    Operand(c, &words);
    c.ExpectEnd();
    Emit(std::move(words), first.line);
  }

  // Labels and braces count as content as well; after the first item .fixed and .unchecked are
  // refused.
  void AddItem(SItem item) {
    content_ = true;
    items_.push_back(std::move(item));
  }
  // Callers put 0 in word 0 and the length is written here, counting that word itself. The index
  // returned is what UseId needs to reach the item later.
  size_t Emit(std::vector<uint32_t> words, int line, std::vector<SFixup> fixups = {}) {
    words[0] = static_cast<uint32_t>(words.size());
    SItem item;
    item.words = std::move(words);
    item.fixups = std::move(fixups);
    item.line = line;
    AddItem(std::move(item));
    return items_.size() - 1;
  }
  void UseId(EIdTable table, size_t item, size_t word, std::optional<int64_t> id, int line) {
    ids_[table].push_back(SIdUse{item, word, id, line});
  }

  // Tries the names in turn; the branch that matches reads its operands, has the line checked for
  // leftovers and emits one item. The word numbers given to fixups and UseId count from word 0 of
  // that item, so they must change along with its layout.
  void Instruction(const std::string& name, int line, CCursor& c) {
    struct SBare {
      std::string_view name;
      uint32_t code;
    };
    static constexpr SBare kBare[] = {
        {"else", kCtrlElse},       {"return", kCtrlReturn},   {"restart", kCtrlRestart},
        {"endcall", kCtrlEndCall}, {"endgame", kCtrlEndGame}, {"nextscene", kCtrlNextScene},
        {"yield", kCtrlYield},     {"yield2", kCtrlYield2},   {"nop", kCtrlNothing},
    };
    for (const auto& b : kBare) {
      if (name == b.name) {
        c.ExpectEnd();
        Emit({0, kKindControl, b.code}, line);
        return;
      }
    }
    if (name == "if" || name == "elsif" || name == "when") {
      uint32_t code = name == "if" ? kCtrlIf : name == "elsif" ? kCtrlElsif : kCtrlWhen;
      std::vector<uint32_t> words = {0, kKindControl, code};
      Operand(c, &words);
      c.ExpectEnd();
      Emit(std::move(words), line);
      return;
    }
    if (name == "case") {
      // A case takes a plain word, not an expression, and a variable stands for its number: "case
      // v5" stores 5.
      uint32_t v = Word(c);
      c.ExpectEnd();
      Emit({0, kKindControl, kCtrlCase, v}, line);
      return;
    }
    if (name == "jump") {
      std::vector<SFixup> fixups;
      uint32_t target = 0;
      if (c.PeekIs(ETok::kIdent)) {
        // The target is an absolute position, unknown until Finish has placed the labels; word 3
        // stays 0 until then.
        fixups.push_back(SFixup{SFixup::kPosition, 3, c.Next().text, line});
      } else {
        if (!unchecked_) c.Fail("jump to a position number needs .unchecked; jump to a label");
        target = Word(c);
      }
      c.ExpectEnd();
      Emit({0, kKindControl, kCtrlJump, target}, line, std::move(fixups));
      return;
    }
    // Unlike jump, gosub goes through the label table: word 3 is an index into it and word 4 the
    // id of this site.
    if (name == "gosub") {
      std::vector<SFixup> fixups;
      uint32_t index = 0;
      if (c.PeekIs(ETok::kIdent)) {
        if (fixed_) c.Fail("in a .fixed file gosub takes a label table index");
        fixups.push_back(SFixup{SFixup::kLabelIndex, 3, c.Next().text, line});
      } else {
        index = Word(c);
        indexChecks_.push_back(SIndexCheck{2, static_cast<int64_t>(index), line});
      }
      std::optional<int64_t> id = IdModifier(c);
      c.ExpectEnd();
      size_t item = Emit({0, kKindControl, kCtrlGosub, index, 0}, line, std::move(fixups));
      UseId(kGosubIds, item, 4, id, line);
      return;
    }
    if (name == "call" || name == "call2") {
      uint32_t str = StringRef(c);
      std::optional<int64_t> id = IdModifier(c);
      c.ExpectEnd();
      size_t item = Emit({0, kKindControl, name == "call" ? kCtrlCallScript : kCtrlCallScript2, str, 0}, line);
      UseId(kCallIds, item, 4, id, line);
      return;
    }
    if (name == "chain") {
      uint32_t str = StringRef(c);
      c.ExpectEnd();
      Emit({0, kKindControl, kCtrlChangeScript, str}, line);
      return;
    }
    if (name == "skip") {
      std::vector<uint32_t> words = {0, kKindSkip, 0};
      for (uint32_t w : WordList(c)) words.push_back(w);
      Emit(std::move(words), line);
      return;
    }
    if (name == "msg" || name == "msg2" || name == "msg3") {
      uint32_t code = name == "msg" ? kMsgPrint : name == "msg2" ? kMsgPrintPlain : kMsgPrintKeep;
      uint32_t k = MessageRef(c);
      std::optional<uint32_t> id, extra;
      while (!c.AtEnd()) {
        if (c.TakeIdent("id")) {
          if (id) c.Fail("'id' given twice");
          id = Word(c);
        } else if (c.TakeIdent("extra")) {
          if (extra) c.Fail("'extra' given twice");
          extra = Word(c);
        } else {
          c.Fail("'id' or 'extra' expected" + c.Found());
        }
      }
      // Without an id modifier the message number itself fills the id word. A sixth word exists
      // only when extra is given, so the item's length tells the two cases apart.
      std::vector<uint32_t> words = {0, kKindMessage, code, k, id ? *id : k};
      if (extra) words.push_back(*extra);
      Emit(std::move(words), line);
      return;
    }
    if (name == "wait") {
      uint32_t frames = Word(c);
      c.ExpectEnd();
      Emit({0, kKindMessage, kMsgWait, 1, frames}, line);
      return;
    }
    if (name == "transition") {
      uint32_t kind = Word(c);
      c.ExpectPunct(",");
      uint32_t frames = Word(c);
      c.ExpectEnd();
      Emit({0, kKindMessage, kMsgTransition, 2, kind, frames}, line);
      return;
    }
    if (name == "choice") {
      Choice(c, line);
      return;
    }
    if (name == "usercmd" || name == "userfn") {
      bool command = name == "usercmd";
      uint32_t number = Word(c);
      // The comma behind the number is optional: "usercmd 5 v1" and "usercmd 5, v1" read the same.
      c.TakePunct(",");
      std::vector<uint32_t> words = {0, command ? kKindUserCommand : kKindUserFunction, number, 0};
      uint32_t count = 0;
      // An id right behind the number is already the modifier; the command then has no operands
      // and a count of 0.
      if (!c.AtEnd() && !c.IsIdent("id")) {
        do {
          Operand(c, &words);
          ++count;
        } while (c.TakePunct(","));
      }
      // Operands are counted, not words: "usercmd 7, v1, v2 + v3" has a count of 2, although the
      // second operand alone takes five words.
      words[3] = count;
      std::optional<int64_t> id;
      if (command) id = IdModifier(c);
      c.ExpectEnd();
      // A command keeps its last word for the id. Operands differ in length, so the number of that
      // word is worked out from the item's size after Emit.
      if (command) words.push_back(0);
      size_t item = Emit(std::move(words), line);
      if (command) UseId(kUserCommandIds, item, items_[item].words.size() - 1, id, line);
      return;
    }
    if (name == "sys") {
      uint32_t code = Word(c);
      c.TakePunct(",");
      std::vector<uint32_t> words = {0, kKindSystemCommand, code};
      for (uint32_t w : WordList(c)) words.push_back(w);
      Emit(std::move(words), line);
      return;
    }
    if (const ss::SSystemCommandName* cmd = ss::FindSystemCommand(name)) {
      SystemCommand(*cmd, c, line);
      return;
    }
    c.Fail("unknown instruction '" + name + "'");
  }

  // The form given in the command table decides how the arguments are read, which words follow the
  // code and whether a count goes before them.
  void SystemCommand(const ss::SSystemCommandName& cmd, CCursor& c, int line) {
    std::vector<uint32_t> words = {0, kKindSystemCommand, cmd.code};
    // A negative maxArgs means no upper bound. Equal bounds read "takes 1 argument" in the
    // message, different ones "takes 1 to 3 arguments".
    auto checkCount = [&](size_t n) {
      if (static_cast<int>(n) < cmd.minArgs || (cmd.maxArgs >= 0 && static_cast<int>(n) > cmd.maxArgs)) {
        std::string want = cmd.minArgs == cmd.maxArgs ? std::to_string(cmd.minArgs)
                           : cmd.maxArgs < 0          ? std::to_string(cmd.minArgs) + " or more"
                                             : std::to_string(cmd.minArgs) + " to " + std::to_string(cmd.maxArgs);
        throw SParseError{line, std::string(cmd.name) + " takes " + want + " argument" + (want == "1" ? "" : "s") +
                                    ", not " + std::to_string(n)};
      }
    };
    switch (cmd.form) {
      case ESystemForm::kCounted: {
        std::vector<uint32_t> args = WordList(c);
        checkCount(args.size());
        words.push_back(static_cast<uint32_t>(args.size()));
        words.insert(words.end(), args.begin(), args.end());
        break;
      }
      case ESystemForm::kNamed: {
        uint32_t layer = Word(c);
        c.ExpectPunct(",");
        uint32_t str = StringRef(c);
        c.ExpectEnd();
        // This form has no count word; the two arguments directly follow the code.
        words.push_back(layer);
        words.push_back(str);
        break;
      }
      case ESystemForm::kOneWord:
      case ESystemForm::kValue: {
        std::vector<uint32_t> args = WordList(c);
        checkCount(args.size());
        words.push_back(1);
        // checkCount must have turned down an empty list before args[0] is read, so commands of
        // these two forms need a minArgs of at least 1 in the table.
        words.push_back(args[0]);
        break;
      }
      case ESystemForm::kNamedOne: {
        uint32_t str = StringRef(c);
        c.ExpectEnd();
        words.push_back(1);
        words.push_back(str);
        break;
      }
      case ESystemForm::kMessageText: {
        uint32_t k = MessageRef(c);
        c.ExpectEnd();
        words.push_back(k);
        break;
      }
      case ESystemForm::kBare:
        c.ExpectEnd();
        break;
      case ESystemForm::kVoice: {
        std::vector<uint32_t> args;
        // A text or a '#' starts a string reference; otherwise the first argument is a plain word,
        // and Word reports a line that ends here.
        if (!c.AtEnd() && (c.Peek().kind == ETok::kString || c.IsPunct("#")))
          args.push_back(StringRef(c));
        else
          args.push_back(Word(c));
        while (c.TakePunct(",")) args.push_back(Word(c));
        std::optional<uint32_t> extra;
        if (c.TakeIdent("extra")) extra = Word(c);
        c.ExpectEnd();
        // The count covers the arguments alone and the extra word lies beyond it: a text, a number
        // and an extra give the count 2 followed by three words.
        words.push_back(static_cast<uint32_t>(args.size()));
        words.insert(words.end(), args.begin(), args.end());
        if (extra) words.push_back(*extra);
        break;
      }
      case ESystemForm::kNone:
        break;
    }
    Emit(std::move(words), line);
  }

  // Reads the answers and then the modifiers in whatever order they come. The words are built at
  // the end, because their order is fixed and differs from that of the source.
  void Choice(CCursor& c, int line) {
    std::vector<uint32_t> answers, extras;
    std::optional<uint32_t> limit, timeout, layout;
    do {
      answers.push_back(StringRef(c));
    } while (c.TakePunct(","));
    bool haveExtra = false;
    while (!c.AtEnd()) {
      // The optional tells a modifier given as 0 from an absent one, so a second limit is caught
      // even after "limit 0".
      auto once = [&](std::optional<uint32_t>& field, const char* what) {
        if (field) c.Fail(std::string("'") + what + "' given twice");
        field = Word(c);
      };
      if (c.TakeIdent("extra")) {
        if (haveExtra) c.Fail("'extra' given twice");
        haveExtra = true;
        do {
          extras.push_back(StringRef(c));
        } while (c.TakePunct(","));
      } else if (c.TakeIdent("limit")) {
        once(limit, "limit");
      } else if (c.TakeIdent("timeout")) {
        once(timeout, "timeout");
      } else if (c.TakeIdent("layout")) {
        once(layout, "layout");
      } else {
        c.Fail("'extra', 'limit', 'timeout' or 'layout' expected" + c.Found());
      }
    }
    // [m + 8, kind, code, n, extras..., answers..., C (layout), B (timeout), A (limit), x]
    std::vector<uint32_t> words = {0, kKindMessage, kMsgChoice, static_cast<uint32_t>(answers.size())};
    // Extras go before the answers although the source has them behind. Two answers and one extra
    // make 4 + 1 + 2 + 4 = 11 words; word 3 counts the answers only, the last word the extras.
    words.insert(words.end(), extras.begin(), extras.end());
    words.insert(words.end(), answers.begin(), answers.end());
    words.push_back(layout.value_or(0));
    words.push_back(timeout.value_or(0));
    words.push_back(limit.value_or(0));
    words.push_back(static_cast<uint32_t>(extras.size()));
    Emit(std::move(words), line);
  }

  // Keeps the sign, so that AssignIds can quote an id of -1 as it was written when it refuses it.
  std::optional<int64_t> IdModifier(CCursor& c) {
    if (!c.TakeIdent("id")) return std::nullopt;
    int64_t v = SignedWord(c);
    return v;
  }

  // ---- directives ----

  void Directive(const std::string& name, CCursor& c) {
    // The directive's name has been taken already, so this is the line of its first argument, or
    // of the name when there is none.
    int line = c.Line();
    // Guards the directives that feed the header, the tables or the text pools, none of which
    // Finish writes for a fixed file.
    auto managedOnly = [&] {
      if (fixed_) c.Fail("." + name + " has no meaning in a .fixed file");
    };
    if (name == "fixed" || name == "unchecked") {
      c.ExpectEnd();
      // Both switches change how later lines are read and checked, so no item or pool entry may
      // have been made under the other rules.
      if (content_) c.Fail("." + name + " must come before the first instruction");
      (name == "fixed" ? fixed_ : unchecked_) = true;
      return;
    }
    if (name == "var") {
      const SToken& t = c.Next();
      if (t.kind != ETok::kIdent) c.Fail("a name expected after .var");
      // A name such as v12 would never be found, because Variable reads it as a number before it
      // looks in vars_.
      if (IsKeyword(t.text) || PlainVariable(t.text)) c.Fail("'" + t.text + "' cannot name a variable");
      c.ExpectPunct("=");
      // Word accepts variables too: after ".var a = 12" the line ".var b = a" gives b the number
      // 12.
      uint32_t n = Word(c);
      c.ExpectEnd();
      if (n > 0xFFFF) c.Fail("a variable number lies in 0..65535");
      if (vars_.count(t.text)) c.Fail("the variable '" + t.text + "' is already named");
      // Names are looked up while a statement is read, so a .var must stand before the first line
      // that uses its name.
      vars_[t.text] = n;
      return;
    }
    if (name == "raw") {
      std::vector<uint32_t> words = WordList(c);
      if (words.empty()) c.Fail(".raw needs at least one word");
      // ".raw 3, 7, 8" passes, as its first word equals the count of 3. The words bypass Emit,
      // which would overwrite word 0.
      if (!fixed_ && !unchecked_ && words[0] != words.size())
        c.Fail(".raw in the code must start with its own length (" + std::to_string(words.size()) +
               "); other words need .unchecked");
      SItem item;
      item.words = std::move(words);
      item.line = line;
      AddItem(std::move(item));
      return;
    }
    if (name == "text") {
      if (!fixed_) c.Fail(".text belongs to .fixed files; write texts where they are used");
      const SToken& t = c.Next();
      if (t.kind != ETok::kString) c.Fail("a text expected after .text");
      c.ExpectEnd();
      SItem item;
      item.words = TextWords(t.bytes);
      item.line = line;
      AddItem(std::move(item));
      return;
    }
    if (name == "bytes") {
      if (!fixed_) c.Fail(".bytes belongs to .fixed files");
      if (bytes_) c.Fail(".bytes given twice");
      // Whether the length suits the code can be checked only in Finish, when the number of words
      // is known.
      bytes_ = Word(c);
      bytesLine_ = line;
      c.ExpectEnd();
      return;
    }
    if (name == "scenes") {
      managedOnly();
      if (scenesLine_) c.Fail(".scenes given twice");
      // Lines count from 1, so a nonzero scenesLine_ also records that the directive was given.
      scenesLine_ = line;
      if (c.PeekIs(ETok::kIdent))
        scenesLabel_ = c.Next().text;
      else
        scenesIndex_ = Word(c);
      c.ExpectEnd();
      return;
    }
    if (name == "labels") {
      managedOnly();
      // One .labels line is enough to stop Finish from listing every label by itself. A label left
      // out can still be the target of a jump, but not of a gosub by name.
      explicitLabels_ = true;
      do {
        if (c.PeekIs(ETok::kIdent)) {
          labelTable_.push_back(SLabelEntry{c.Peek().text, 0, c.Peek().line});
          c.Next();
        } else {
          labelTable_.push_back(SLabelEntry{"", Word(c), line});
        }
      } while (c.TakePunct(","));
      c.ExpectEnd();
      content_ = true;
      return;
    }
    if (name == "constants") {
      managedOnly();
      // Listed constants take the next free indexes and duplicates are kept; NumberToken later
      // picks the first one that matches.
      for (uint32_t v : WordList(c)) constants_.push_back(v);
      content_ = true;
      return;
    }
    if (name == "message" || name == "string") {
      managedOnly();
      // A text listed here takes the next number of its pool even when an equal one is there
      // already, unlike a string written where it is used.
      const SToken& t = c.Next();
      if (t.kind != ETok::kString) c.Fail("a text expected after ." + name);
      c.ExpectEnd();
      (name == "message" ? messages_ : strings_).push_back(t.bytes);
      content_ = true;
      return;
    }
    if (name == "header") {
      managedOnly();
      uint32_t w = Word(c);
      c.ExpectPunct("=");
      uint32_t v = Word(c);
      c.ExpectEnd();
      if (w >= static_cast<uint32_t>(kHeaderWords)) c.Fail("the header has words 0 to 31");
      // Finish works out header words such as the table positions, and an override replaces them,
      // hence the demand for .unchecked.
      if (!unchecked_ && w != kHeaderKept4 && w != kHeaderKept6)
        c.Fail("setting header word " + std::to_string(w) + " needs .unchecked (only words 4 and 6 are free)");
      headerOverrides_[static_cast<int>(w)] = v;
      return;
    }
    c.Fail("unknown directive '." + name + "'");
  }

  // ---- operands and values ----

  // A 32-bit word written as a number (decimal, negative or hexadecimal) or as
  // a variable, which stands for its number.
  int64_t SignedWord(CCursor& c) {
    // A minus may stand before a number only; -v5 is an error, since a variable merely stands for
    // its number here.
    bool negative = c.TakePunct("-");
    const SToken& t = c.Next();
    int64_t v;
    if (t.kind == ETok::kNumber) {
      v = negative ? -t.number : t.number;
    } else if (t.kind == ETok::kIdent && !negative) {
      std::optional<uint32_t> var = Variable(t.text);
      if (!var) throw SParseError{t.line, "a number expected, found '" + t.text + "'"};
      v = *var;
    } else {
      throw SParseError{t.line, "a number expected, found " + CCursor::Describe(t)};
    }
    if (v < kWordMin || v > kWordMax) throw SParseError{t.line, "the number does not fit 32 bits"};
    return v;
  }
  uint32_t Word(CCursor& c) {
    if (c.AtEnd()) c.Fail("a number expected at the end of the line");
    return static_cast<uint32_t>(SignedWord(c));
  }
  // An empty list is returned as such and left for the caller to judge. A list with words must use
  // up the line, so nothing can be read after it.
  std::vector<uint32_t> WordList(CCursor& c) {
    std::vector<uint32_t> out;
    if (c.AtEnd()) return out;
    do {
      out.push_back(Word(c));
    } while (c.TakePunct(","));
    c.ExpectEnd();
    return out;
  }

  std::optional<uint32_t> Variable(const std::string& name) const {
    if (auto n = PlainVariable(name)) return n;
    auto it = vars_.find(name);
    if (it != vars_.end()) return it->second;
    return std::nullopt;
  }

  uint32_t StringRef(CCursor& c) {
    if (c.AtEnd()) c.Fail("a text expected at the end of the line");
    if (c.TakePunct("#")) {
      uint32_t k = Word(c);
      indexChecks_.push_back(SIndexCheck{1, static_cast<int64_t>(k), c.Line()});
      return k;
    }
    const SToken& t = c.Next();
    if (t.kind != ETok::kString) throw SParseError{t.line, "a text expected, found " + CCursor::Describe(t)};
    if (fixed_) throw SParseError{t.line, "a .fixed file has no text pool; refer to a string by #number"};
    // Equal strings share the first matching entry. Its index is final, because the pool grows at
    // its end only.
    for (size_t i = 0; i < strings_.size(); ++i)
      if (strings_[i] == t.bytes) return static_cast<uint32_t>(i);
    strings_.push_back(t.bytes);
    return static_cast<uint32_t>(strings_.size() - 1);
  }

  uint32_t MessageRef(CCursor& c) {
    if (c.AtEnd()) c.Fail("a text expected at the end of the line");
    if (c.TakePunct("#")) {
      uint32_t k = Word(c);
      indexChecks_.push_back(SIndexCheck{0, static_cast<int64_t>(k), c.Line()});
      return k;
    }
    const SToken& t = c.Next();
    if (t.kind != ETok::kString) throw SParseError{t.line, "a text expected, found " + CCursor::Describe(t)};
    if (fixed_) throw SParseError{t.line, "a .fixed file has no text pool; refer to a message by #number"};
    // Equal messages are not merged: each one written in place gets a number of its own, which is
    // also the default id of msg, so merging would give two lines the same id.
    messages_.push_back(t.bytes);
    return static_cast<uint32_t>(messages_.size() - 1);
  }

  // Appends one operand: a single word when it is one variable or a literal
  // that fits a word of its own, else an expression in reverse Polish order.
  void Operand(CCursor& c, std::vector<uint32_t>* out) {
    if (c.AtEnd()) c.Fail("an expression expected at the end of the line");
    // The tree serves one operand; node indexes from an earlier one are void after this.
    nodes_.clear();
    std::vector<uint32_t> tokens;
    // Brackets hold tokens already in reverse Polish order, such as [v1, 2, +]. They always give
    // the expression form, so [v1] takes three words where a plain v1 takes one.
    if (c.TakePunct("[")) {
      if (c.TakePunct("]")) c.Fail("an expression needs at least one token");
      do {
        tokens.push_back(RpnToken(c));
      } while (c.TakePunct(","));
      c.ExpectPunct("]");
    } else {
      int root = Assign(c);
      const SNode& n = nodes_[root];
      std::optional<uint32_t> single;
      if (n.kind == SNode::kVar) single = kVariable | static_cast<uint32_t>(n.value);
      if (n.kind == SNode::kNumber && ss::FitsNumberWord(n.value))
        single = kNumber | (static_cast<uint32_t>(n.value) & 0xFFFF);
      // Tested after the short form, so this result stands for a number that passes both tests.
      if (n.kind == SNode::kNumber && ss::IsSelfWord(static_cast<uint32_t>(n.value)))
        single = static_cast<uint32_t>(n.value);
      if (n.kind == SNode::kRaw) {
        // A raw word stands alone only when its top four bits are 8, 9, 12 or 13. Another one,
        // such as @0x10000000, becomes an expression of one token.
        uint32_t top = static_cast<uint32_t>(n.value) >> 28;
        if (top == 8 || top == 9 || top == 0xC || top == 0xD) single = static_cast<uint32_t>(n.value);
      }
      if (single) {
        out->push_back(*single);
        return;
      }
      Compile(root, &tokens, c.Line());
    }
    // A marker and the token count go first, so v1 + 2 takes five words: marker, 3, v1, 2 and the
    // operator.
    out->push_back(kExpression);
    out->push_back(static_cast<uint32_t>(tokens.size()));
    out->insert(out->end(), tokens.begin(), tokens.end());
  }

  int Node(SNode n) {
    nodes_.push_back(n);
    return static_cast<int>(nodes_.size() - 1);
  }

  // Nesting (parentheses, unary operators, chained assignments) is bounded so
  // that the parser's recursion stays small.
  struct SNesting {
    explicit SNesting(CAssembler* a, const CCursor& c) : a_(a) {
      if (++a_->nesting_ > kMaxNesting) c.Fail("the expression nests too deeply");
    }
    ~SNesting() { --a_->nesting_; }
    CAssembler* a_;
  };
  // A pair of parentheses costs two levels, one in Assign and one in Unary, and each '!' costs
  // one. A long chain such as v1 + v2 + v3 is handled by the loop in Binary and adds none.
  static constexpr int kMaxNesting = 200;

  // The recursion makes assignment right associative: v1 = v2 = 3 becomes v1 = (v2 = 3). The left
  // side is parsed like any expression and checked once an assignment operator follows.
  int Assign(CCursor& c) {
    SNesting guard(this, c);
    int left = Binary(c, 2);
    if (!c.AtEnd() && c.Peek().kind == ETok::kPunct) {
      const ss::SOperatorName* op = ss::FindOperator(c.Peek().text);
      if (op && op->shape == ss::EOperatorShape::kAssign) {
        int line = c.Line();
        c.Next();
        // This reference must not be used after the recursive Assign below, which can add nodes
        // and move the vector; the test is therefore complete before that call.
        const SNode& l = nodes_[left];
        bool variable =
            l.kind == SNode::kVar || (l.kind == SNode::kRaw && (static_cast<uint32_t>(l.value) >> 16) == 0x8000);
        if (!variable)
          throw SParseError{line, "the left side of '" + std::string(op->spelling) + "' must be a variable"};
        int right = Assign(c);
        return Node(SNode{SNode::kBinary, 0, op->word, left, right});
      }
    }
    return left;
  }

  // Precedence climbing: operands of one level are parsed at the next, up to kUnaryLevel. The loop
  // joins operators of its own level from the left, so v1 - v2 - v3 is (v1 - v2) - v3. An operator
  // of another level stays unread for the caller.
  int Binary(CCursor& c, int level) {
    if (level >= ss::kUnaryLevel) return Unary(c);
    int left = Binary(c, level + 1);
    while (!c.AtEnd() && c.Peek().kind == ETok::kPunct) {
      const ss::SOperatorName* op = ss::FindOperator(c.Peek().text);
      if (!op || op->shape != ss::EOperatorShape::kBinary || op->level != level) break;
      c.Next();
      int right = Binary(c, level + 1);
      left = Node(SNode{SNode::kBinary, 0, op->word, left, right});
    }
    return left;
  }

  int Unary(CCursor& c) {
    SNesting guard(this, c);
    if (c.TakePunct("!")) {
      int a = Unary(c);
      return Node(SNode{SNode::kUnary, 0, Operator(kOpArith, '!'), a});
    }
    if (c.TakePunct("-")) {
      // A minus right before a number makes a negative literal, which may still fit a single word;
      // the subtraction below always needs an expression.
      if (!c.AtEnd() && c.Peek().kind == ETok::kNumber) return Literal(c, true);
      // No negation operator: -x is 0 - x.
      int zero = Node(SNode{SNode::kNumber, 0});
      int a = Unary(c);
      return Node(SNode{SNode::kBinary, 0, Operator(kOpArith, '-'), zero, a});
    }
    return Primary(c);
  }

  int Literal(CCursor& c, bool negative) {
    const SToken& t = c.Next();
    // The sign is applied before the range check: -2147483648 passes, -2147483649 does not.
    int64_t v = negative ? -t.number : t.number;
    if (v < kWordMin || v > kWordMax) throw SParseError{t.line, "the number does not fit 32 bits"};
    // Numbers above the signed range are written as their 32-bit pattern.
    if (v > 2147483647LL) v -= 4294967296LL;
    // After the wrap above 0xFFFFFFFF and -1 give the same node.
    return Node(SNode{SNode::kNumber, v});
  }

  int Primary(CCursor& c) {
    if (c.AtEnd()) c.Fail("a value expected at the end of the line");
    const SToken& t = c.Peek();
    if (t.kind == ETok::kNumber) return Literal(c, false);
    if (t.kind == ETok::kIdent) {
      c.Next();
      std::optional<uint32_t> v = Variable(t.text);
      if (!v)
        throw SParseError{t.line, LooksLikeVariable(t.text)
                                      ? "variable numbers go up to 65535"
                                      : "'" + t.text + "' is not a variable (write v123 or name it with .var)"};
      return Node(SNode{SNode::kVar, *v});
    }
    if (c.TakePunct("(")) {
      // Calling Assign and not Binary lets an assignment serve as an operand inside parentheses,
      // as in v1 + (v2 = 3).
      int inner = Assign(c);
      c.ExpectPunct(")");
      return inner;
    }
    if (c.TakePunct("@")) {
      uint32_t w = Word(c);
      return Node(SNode{SNode::kRaw, w});
    }
    c.Fail("a value expected" + c.Found());
  }

  // A number that fits is packed into the token itself; another goes into the constant table, and
  // the token carries its index. An equal entry is reused, whether it came from .constants or from
  // an earlier expression.
  uint32_t NumberToken(int64_t v, int line) {
    if (ss::FitsNumberWord(v)) return kNumber | (static_cast<uint32_t>(v) & 0xFFFF);
    if (fixed_)
      throw SParseError{line, "the number " + std::to_string(v) +
                                  " needs the constant table, which a .fixed file does not have; write @0x9100nnnn"};
    uint32_t w = static_cast<uint32_t>(v);
    for (size_t k = 0; k < constants_.size(); ++k)
      if (constants_[k] == w) return kConstant | static_cast<uint32_t>(k);
    // The index takes the low 16 bits of the token, so 65535 is the last that fits; the check must
    // come before the entry is added.
    if (constants_.size() > 0xFFFF) throw SParseError{line, "more than 65536 constants"};
    constants_.push_back(w);
    return kConstant | static_cast<uint32_t>(constants_.size() - 1);
  }

  // Post-order: left operand, right operand, operator. Long chains make deep
  // trees, so the walk keeps its own stack.
  void Compile(int root, std::vector<uint32_t>* out, int line) {
    // An operator goes back on the stack with its flag set, below its operands; b is pushed before
    // a, so a comes out first. For v1 + v2 * 3 the output is v1, v2, 3, *, +.
    std::vector<std::pair<int, bool>> todo = {{root, false}};  // node, operands done
    while (!todo.empty()) {
      auto [n, expanded] = todo.back();
      todo.pop_back();
      const SNode node = nodes_[n];
      switch (node.kind) {
        case SNode::kVar:
          out->push_back(kVariable | static_cast<uint32_t>(node.value));
          break;
        case SNode::kNumber:
          out->push_back(NumberToken(node.value, line));
          break;
        case SNode::kRaw:
          out->push_back(static_cast<uint32_t>(node.value));
          break;
        case SNode::kUnary:
        case SNode::kBinary:
          if (expanded) {
            out->push_back(node.op);
            break;
          }
          todo.push_back({n, true});
          if (node.kind == SNode::kBinary) todo.push_back({node.b, false});
          todo.push_back({node.a, false});
          break;
      }
    }
  }

  uint32_t RpnToken(CCursor& c) {
    if (c.AtEnd()) c.Fail("a token expected at the end of the line");
    const SToken& t = c.Peek();
    int line = t.line;
    if (t.kind == ETok::kPunct && t.text == "-") {
      c.Next();
      // A minus before a number is its sign, otherwise it is the operator: [v1, 3, -] subtracts 3,
      // while [v1, -3, +] adds -3.
      if (!c.AtEnd() && c.Peek().kind == ETok::kNumber) {
        const SToken& num = c.Next();
        // The lower bound is enough, since the negated number is never above 0.
        if (-num.number < kWordMin) throw SParseError{line, "the number does not fit 32 bits"};
        return NumberToken(-num.number, line);
      }
      return Operator(kOpArith, '-');
    }
    if (t.kind == ETok::kPunct && t.text == "@") {
      c.Next();
      return Word(c);
    }
    if (t.kind == ETok::kPunct) {
      const ss::SOperatorName* op = ss::FindOperator(t.text);
      if (!op) c.Fail("'" + t.text + "' is not an operator");
      c.Next();
      return op->word;
    }
    if (t.kind == ETok::kNumber) {
      c.Next();
      int64_t v = t.number > 2147483647LL ? t.number - 4294967296LL : t.number;
      return NumberToken(v, line);
    }
    if (t.kind == ETok::kIdent) {
      c.Next();
      std::optional<uint32_t> v = Variable(t.text);
      if (!v) throw SParseError{line, "'" + t.text + "' is not a variable (write v123 or name it with .var)"};
      return kVariable | *v;
    }
    c.Fail("a token expected" + c.Found());
  }

  // ---- layout ----

  struct SLabelEntry {
    std::string name;  // empty: a position number
    uint32_t position;
    int line;
  };

  // The order is strict: positions come first, because block distances, the label table, fixups
  // and id tables need them; then the checks; words are written only when no error has been found.
  // Errors are recorded, not thrown, so that one pass can report several.
  void Finish(SAssembled* out) {
    for (size_t i : open_) Error(items_[i].line, "'{' without its '}'");

    // A fixed file has no header, so its positions start at 0; otherwise the code begins right
    // behind the header words.
    size_t pos = fixed_ ? 0 : kHeaderWords;
    std::unordered_map<std::string, size_t> positions;
    for (auto& item : items_) {
      item.position = pos;
      if (item.kind == SItem::kLabel) positions[item.label] = pos;
      pos += item.words.size();
    }
    size_t codeEnd = pos;  // managed files: the end word sits here
    // The distance runs from the first word of '{' to the word behind the three of '}': with '{'
    // at 40 and '}' at 50 it is 50 + 3 - 40 = 13. A '{' without a partner gets a meaningless
    // value, but the error recorded above stops the output.
    for (auto& item : items_)
      if (item.kind == SItem::kOpen)
        item.words[3] = static_cast<uint32_t>(items_[item.match].position + 3 - item.position);

    // The label table: every label in order, or exactly the .labels list.
    if (!fixed_ && !explicitLabels_)
      for (const auto& item : items_)
        if (item.kind == SItem::kLabel) labelTable_.push_back(SLabelEntry{item.label, 0, item.line});
    std::unordered_map<std::string, size_t> labelIndex;
    for (size_t i = 0; i < labelTable_.size(); ++i) {
      auto& e = labelTable_[i];
      // An entry without a name already holds its position number.
      if (e.name.empty()) continue;
      auto it = positions.find(e.name);
      if (it == positions.end()) {
        Error(e.line, "the label '" + e.name + "' is not defined");
        continue;
      }
      e.position = static_cast<uint32_t>(it->second);
      // emplace keeps the first index when .labels lists a name twice.
      labelIndex.emplace(e.name, i);
    }

    for (auto& item : items_) {
      for (const auto& f : item.fixups) {
        if (f.kind == SFixup::kPosition) {
          auto it = positions.find(f.name);
          if (it == positions.end())
            Error(f.line, "the label '" + f.name + "' is not defined");
          else
            item.words[f.word] = static_cast<uint32_t>(it->second);
        } else {
          // A label can exist and still have no index, when a .labels list leaves it out; separate
          // messages tell the two cases apart.
          auto it = labelIndex.find(f.name);
          if (it != labelIndex.end())
            item.words[f.word] = static_cast<uint32_t>(it->second);
          else if (positions.count(f.name))
            Error(f.line, "the label '" + f.name + "' is not in the label table (.labels)");
          else
            Error(f.line, "the label '" + f.name + "' is not defined");
        }
      }
    }

    uint32_t firstScene = 0;
    // The header wants an index into the label table, not a position. Without a .scenes line it
    // stays 0.
    if (!scenesLabel_.empty()) {
      auto it = labelIndex.find(scenesLabel_);
      if (it == labelIndex.end())
        Error(scenesLine_, "the label '" + scenesLabel_ + "' is not in the label table");
      else
        firstScene = static_cast<uint32_t>(it->second);
    } else if (scenesLine_) {
      firstScene = scenesIndex_;
      if (!unchecked_ && firstScene >= labelTable_.size())
        Error(scenesLine_, "the first scene label " + std::to_string(firstScene) + " is beyond the label table");
    }

    std::vector<uint32_t> idTables[kIdTableCount];
    // Must run after the positions are set, since they go into the tables, and before the items
    // are copied, since the ids are written into their words.
    AssignIds(idTables);

    if (!fixed_ && !unchecked_) {
      for (const auto& chk : indexChecks_) {
        // The pools are complete by now, so a number may refer to a text that comes later in the
        // source.
        size_t size = chk.pool == 0 ? messages_.size() : chk.pool == 1 ? strings_.size() : labelTable_.size();
        static const char* kWhat[] = {"message", "string", "label"};
        if (chk.index < 0 || static_cast<size_t>(chk.index) >= size)
          Error(chk.line, std::string("there is no ") + kWhat[chk.pool] + " " + std::to_string(chk.index) +
                              " (write .unchecked to refer to it anyway)");
      }
    }
    if (!errors_.empty()) return;

    std::vector<uint32_t>& w = out->words;
    if (!fixed_) w.assign(kHeaderWords, 0);
    for (const auto& item : items_) w.insert(w.end(), item.words.begin(), item.words.end());
    if (fixed_) {
      out->fileBytes = w.size() * 4;
      if (bytes_) {
        size_t n = *bytes_;
        // The length must end inside the last word: with 3 words 9 to 12 bytes pass, while 8 would
        // leave that word out and 13 would need another.
        if (n > w.size() * 4 || (n + 3) / 4 != w.size()) {
          Error(bytesLine_, ".bytes " + std::to_string(n) + " must cut into the last of the " +
                                std::to_string(w.size()) + " words");
          return;
        }
        out->fileBytes = n;
      }
      return;
    }

    w.push_back(0);  // the end of the code
    // From here on a table's position is the size of w just before the table is added, so the
    // order of these steps is the order in the file.
    uint32_t labelPos = static_cast<uint32_t>(w.size());
    for (const auto& e : labelTable_) {
      // A position equal to codeEnd is accepted: it is the zero word that ends the code, where a
      // label at the very end of the source lands as well.
      if (!unchecked_ && e.name.empty() && e.position >= codeEnd + 1)
        Error(e.line, "label position " + std::to_string(e.position) + " lies outside the code");
      w.push_back(e.position);
    }
    uint32_t constPos = static_cast<uint32_t>(w.size());
    w.insert(w.end(), constants_.begin(), constants_.end());
    uint32_t idPos[kIdTableCount];
    for (int t = 0; t < kIdTableCount; ++t) {
      idPos[t] = static_cast<uint32_t>(w.size());
      w.insert(w.end(), idTables[t].begin(), idTables[t].end());
    }
    uint32_t msgTable = static_cast<uint32_t>(w.size());
    // Both text tables get their room before the first text is added, so they lie side by side,
    // and each entry is filled in when its text gets a position.
    w.resize(w.size() + messages_.size());
    uint32_t strTable = static_cast<uint32_t>(w.size());
    w.resize(w.size() + strings_.size());
    for (size_t k = 0; k < messages_.size(); ++k) {
      w[msgTable + k] = static_cast<uint32_t>(w.size());
      auto t = TextWords(messages_[k]);
      w.insert(w.end(), t.begin(), t.end());
    }
    for (size_t k = 0; k < strings_.size(); ++k) {
      w[strTable + k] = static_cast<uint32_t>(w.size());
      auto t = TextWords(strings_[k]);
      w.insert(w.end(), t.begin(), t.end());
    }
    w[kHeaderLength] = kHeaderWords;
    w[kMessageTable] = msgTable;
    w[kStringTable] = strTable;
    w[kLabelCount] = static_cast<uint32_t>(labelTable_.size());
    w[kLabelTable] = labelPos;
    w[kFirstSceneLabel] = firstScene;
    w[kConstantTable] = constPos;
    w[kGosubSiteTable] = idPos[kGosubIds];
    w[kUserCommandResumeTable] = idPos[kUserCommandIds];
    w[kScriptCallResumeTable] = idPos[kCallIds];
    // Overrides come last so that they win over the computed words. Their indexes were checked
    // against the header's size when .header was read.
    for (const auto& [index, value] : headerOverrides_) w[index] = value;
    out->fileBytes = w.size() * 4;
  }

  // Ids given with "id N" are kept; the others take, in order, the smallest
  // number no other site of the same table uses. Entry i of a table is the
  // position of the site with id i, -1 where no site has that id.
  void AssignIds(std::vector<uint32_t> tables[kIdTableCount]) {
    static const char* kWhat[] = {"gosub", "user command", "script call"};
    for (int t = 0; t < kIdTableCount; ++t) {
      std::map<int64_t, int> taken;
      // All given ids are recorded before a number is handed out, so an id further down keeps its
      // number. Four sites with no id, id 1, no id and id 0 end up with 2, 1, 3 and 0.
      for (const auto& use : ids_[t]) {
        if (!use.id) continue;
        if (!unchecked_ && (*use.id < 0 || *use.id > kMaxId))
          Error(use.line, std::string(kWhat[t]) + " id " + std::to_string(*use.id) + " lies outside 0.." +
                              std::to_string(kMaxId));
        auto [it, fresh] = taken.emplace(*use.id, use.line);
        if (!fresh && !unchecked_)
          Error(use.line, std::string(kWhat[t]) + " id " + std::to_string(*use.id) + " is already used on line " +
                              std::to_string(it->second));
      }
      int64_t next = 0;
      for (auto& use : ids_[t]) {
        if (!use.id) {
          while (taken.count(next)) ++next;
          use.id = next;
          taken.emplace(next, use.line);
        }
        SItem& item = items_[use.item];
        item.words[use.word] = static_cast<uint32_t>(*use.id);
        // The word has its id by now in any case. Fixed files have no tables, and an id out of
        // range, possible with .unchecked, must not reach the resize below, where it would make a
        // huge table.
        if (fixed_ || *use.id < 0 || *use.id > kMaxId) continue;
        auto& table = tables[t];
        size_t i = static_cast<size_t>(*use.id);
        // The gaps below a higher id are filled with the empty mark: ids 0 and 3 make a table of
        // four entries, two of them empty.
        if (table.size() <= i) table.resize(i + 1, 0xFFFFFFFFu);
        // When .unchecked lets two sites share an id, the table keeps the position of the first.
        if (table[i] == 0xFFFFFFFFu) table[i] = static_cast<uint32_t>(item.position);
      }
    }
  }

  std::string_view source_;
  std::string_view file_;
  std::vector<SError> errors_;
  // Set by .fixed: the output is then the items alone, without header, tables or text pools.
  bool fixed_ = false;
  bool unchecked_ = false;
  bool content_ = false;
  std::vector<SItem> items_;
  // Indexes of the '{' items still without a '}', innermost last.
  std::vector<size_t> open_;
  std::unordered_map<std::string, int> labelLines_;
  std::unordered_map<std::string, uint32_t> vars_;
  std::vector<SNode> nodes_;
  int nesting_ = 0;
  // Entries are only appended, never moved or removed, because tokens already made hold their
  // indexes; the same goes for the text pools.
  std::vector<uint32_t> constants_;
  std::vector<std::string> messages_, strings_;
  std::vector<SIdUse> ids_[kIdTableCount];
  std::vector<SIndexCheck> indexChecks_;
  bool explicitLabels_ = false;
  // An entry's place in this list is the number that a gosub and the first-scene header word
  // carry.
  std::vector<SLabelEntry> labelTable_;
  std::string scenesLabel_;
  // Counts only when scenesLine_ is set and .scenes named no label.
  uint32_t scenesIndex_ = 0;
  int scenesLine_ = 0;
  std::map<int, uint32_t> headerOverrides_;
  std::optional<uint32_t> bytes_;
  int bytesLine_ = 0;
};

}  // namespace

SAssembled AssembleScript(std::string_view utf8Source, std::string_view fileName) {
  return CAssembler(utf8Source, fileName).Run();
}

// Works on a copy because ScrambleWords changes the words in place. The cut must follow the
// scrambling, which takes whole words; a fileBytes beyond the words' own length adds nothing.
std::vector<uint8_t> ScriptFileBytes(const std::vector<uint32_t>& plainWords, size_t fileBytes) {
  std::vector<uint32_t> words = plainWords;
  ScrambleWords(words.data(), words.size());
  std::vector<uint8_t> bytes(words.size() * 4);
  for (size_t i = 0; i < words.size(); ++i)
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<uint8_t>(words[i] >> (8 * b));
  if (fileBytes < bytes.size()) bytes.resize(fileBytes);
  return bytes;
}

// A last word cut short is filled up with zero bytes before unscrambling: 10 bytes give (10 + 3) /
// 4 = 3 words, the third with its upper two bytes zero.
std::vector<uint32_t> ScriptFileWords(const std::vector<uint8_t>& fileBytes) {
  std::vector<uint32_t> words((fileBytes.size() + 3) / 4, 0);
  for (size_t i = 0; i < fileBytes.size(); ++i) words[i / 4] |= static_cast<uint32_t>(fileBytes[i]) << (8 * (i % 4));
  UnscrambleWords(words.data(), words.size());
  return words;
}

}  // namespace tsumugi::tools
