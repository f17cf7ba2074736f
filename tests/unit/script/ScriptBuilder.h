// A small word builder for compiled scripts in tests: instructions are appended
// one by one, block lengths and jump targets are patched, and Build lays out
// the header, the end word, the tables and the texts as the loader expects.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "script/ScriptFormat.h"

namespace tsumugi::testing {

using Words = std::vector<uint32_t>;

inline uint32_t Num(int32_t x) { return spt::kNumber | (static_cast<uint32_t>(x) & 0xFFFF); }
inline uint32_t Var(int32_t n) { return spt::kVariable | (static_cast<uint32_t>(n) & 0xFFFF); }
inline uint32_t Const(int32_t k) { return spt::kConstant | (static_cast<uint32_t>(k) & 0xFFFF); }
inline uint32_t Op(uint32_t group, char c) { return spt::Operator(group, c); }
// An expression operand: [0xA0000000, token count, tokens...].
inline Words Expr(const Words& tokens) {
  Words w{spt::kExpression, static_cast<uint32_t>(tokens.size())};
  w.insert(w.end(), tokens.begin(), tokens.end());
  return w;
}

class CScriptBuilder {
 public:
  CScriptBuilder() : code_(spt::kHeaderWords, 0) {}

  int32_t Here() const { return static_cast<int32_t>(code_.size()); }
  // Appends words as they are (a raw or deliberately broken instruction).
  int32_t Raw(const Words& words) {
    const int32_t at = Here();
    code_.insert(code_.end(), words.begin(), words.end());
    return at;
  }
  // [3 + operands, kind, code, operands...].
  int32_t Ins(uint32_t kind, uint32_t code, const Words& operands = {}) {
    Words w{static_cast<uint32_t>(3 + operands.size()), kind, code};
    w.insert(w.end(), operands.begin(), operands.end());
    return Raw(w);
  }
  int32_t Control(uint32_t code, const Words& operands = {}) { return Ins(spt::kKindControl, code, operands); }

  // --- blocks and flow -------------------------------------------------------------
  int32_t Open() { return Control(spt::kBlockOpen, {0}); }
  // The '}' of the block opened at open: its word 3 becomes the words from the
  // '{' through the '}'.
  void Close(int32_t open) {
    Control(spt::kBlockClose);
    code_[open + 3] = static_cast<uint32_t>(Here() - open);
  }
  int32_t If(const Words& operand) { return Control(spt::kCtrlIf, operand); }
  int32_t Elsif(const Words& operand) { return Control(spt::kCtrlElsif, operand); }
  int32_t Else() { return Control(spt::kCtrlElse); }
  int32_t When(const Words& operand) { return Control(spt::kCtrlWhen, operand); }
  int32_t Case(int32_t value) { return Control(spt::kCtrlCase, {static_cast<uint32_t>(value)}); }
  // A named place; jumps to it are patched by Build.
  void Mark(const std::string& name) { marks_[name] = Here(); }
  int32_t Jump(const std::string& name) {
    const int32_t at = Control(spt::kCtrlJump, {0});
    jumps_.push_back({at + 3, name});
    return at;
  }
  // Label k of the label table is here.
  void Label(int32_t k) {
    if (labels_.size() <= static_cast<size_t>(k)) labels_.resize(k + 1, 0);
    labels_[k] = Here();
  }
  int32_t Gosub(int32_t label, int32_t id) {
    const int32_t at = Control(spt::kCtrlGosub, {static_cast<uint32_t>(label), static_cast<uint32_t>(id)});
    Site(gosubSites_, id, at);
    return at;
  }
  int32_t Return() { return Control(spt::kCtrlReturn); }
  int32_t Call(std::string_view script, int32_t id, uint32_t code = spt::kCtrlCallScript) {
    const int32_t at = Control(code, {static_cast<uint32_t>(String(script)), static_cast<uint32_t>(id)});
    Site(callSites_, id, at);
    return at;
  }

  // --- other kinds -------------------------------------------------------------------
  int32_t Expression(const Words& operand) { return Ins(spt::kKindExpression, 0, operand); }
  // [len, K3, number, n, operands..., id]
  int32_t UserCommand(int32_t number, const std::vector<Words>& operands, int32_t id) {
    Words w{static_cast<uint32_t>(operands.size())};
    for (const auto& o : operands) w.insert(w.end(), o.begin(), o.end());
    w.push_back(static_cast<uint32_t>(id));
    const int32_t at = Ins(spt::kKindUserCommand, static_cast<uint32_t>(number), w);
    Site(commandSites_, id, at);
    return at;
  }
  int32_t UserFunction(int32_t number, const std::vector<Words>& operands) {
    Words w{static_cast<uint32_t>(operands.size())};
    for (const auto& o : operands) w.insert(w.end(), o.begin(), o.end());
    return Ins(spt::kKindUserFunction, static_cast<uint32_t>(number), w);
  }
  int32_t Message(uint32_t code, std::string_view text, int32_t id) {
    return Ins(spt::kKindMessage, code, {static_cast<uint32_t>(MessageText(text)), static_cast<uint32_t>(id)});
  }
  int32_t System(uint32_t code, const Words& operands = {}) { return Ins(spt::kKindSystemCommand, code, operands); }

  // --- pools ----------------------------------------------------------------------------
  int32_t String(std::string_view text) { return Pool(strings_, text); }
  int32_t MessageText(std::string_view text) { return Pool(messages_, text); }
  int32_t Constant(int32_t value) {
    constants_.push_back(value);
    return static_cast<int32_t>(constants_.size() - 1);
  }
  // Header word i is set to value after the layout (a deliberately odd header).
  void OverrideHeader(int32_t i, uint32_t value) { overrides_[i] = value; }

  // The plain word array: header, code, a 0 end word, the tables, the texts.
  Words Build() const {
    Words w = code_;
    for (const auto& [at, name] : jumps_) w[at] = static_cast<uint32_t>(marks_.at(name));
    w.push_back(0);
    auto table = [&](const std::vector<int32_t>& entries) {
      const uint32_t at = static_cast<uint32_t>(w.size());
      for (int32_t e : entries) w.push_back(static_cast<uint32_t>(e));
      return at;
    };
    w[spt::kHeaderLength] = spt::kHeaderWords;
    w[spt::kLabelCount] = static_cast<uint32_t>(labels_.size());
    w[spt::kLabelTable] = table(labels_);
    w[spt::kConstantTable] = table(constants_);
    w[spt::kGosubSiteTable] = table(gosubSites_);
    w[spt::kUserCommandResumeTable] = table(commandSites_);
    w[spt::kScriptCallResumeTable] = table(callSites_);
    const uint32_t messageTable = table(std::vector<int32_t>(messages_.size()));
    const uint32_t stringTable = table(std::vector<int32_t>(strings_.size()));
    w[spt::kMessageTable] = messageTable;
    w[spt::kStringTable] = stringTable;
    auto texts = [&](const std::vector<std::string>& pool, uint32_t tableAt) {
      for (size_t k = 0; k < pool.size(); ++k) {
        w[tableAt + k] = static_cast<uint32_t>(w.size());
        const std::string& s = pool[k];
        const size_t words = (s.size() + 1 + 3) / 4;
        const size_t first = w.size();
        w.resize(first + words, 0);
        for (size_t i = 0; i < s.size(); ++i) {
          w[first + i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(s[i])) << (8 * (i % 4));
        }
      }
    };
    texts(messages_, messageTable);
    texts(strings_, stringTable);
    for (const auto& [i, value] : overrides_) w[i] = value;
    return w;
  }

  // The stored (scrambled) bytes of a word array.
  static std::vector<uint8_t> Stored(Words words) {
    spt::ScrambleWords(words.data(), words.size());
    std::vector<uint8_t> bytes(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i) {
      for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    }
    return bytes;
  }

 private:
  static int32_t Pool(std::vector<std::string>& pool, std::string_view text) {
    for (size_t k = 0; k < pool.size(); ++k) {
      if (pool[k] == text) return static_cast<int32_t>(k);
    }
    pool.emplace_back(text);
    return static_cast<int32_t>(pool.size() - 1);
  }
  static void Site(std::vector<int32_t>& table, int32_t id, int32_t at) {
    if (id < 0) return;
    if (table.size() <= static_cast<size_t>(id)) table.resize(id + 1, 0);
    table[id] = at;
  }

  Words code_;
  std::map<std::string, int32_t> marks_;
  std::vector<std::pair<int32_t, std::string>> jumps_;
  std::vector<int32_t> labels_, constants_, gosubSites_, commandSites_, callSites_;
  std::vector<std::string> messages_, strings_;
  std::map<int32_t, uint32_t> overrides_;
};

}  // namespace tsumugi::testing
