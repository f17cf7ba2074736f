// A script machine's owner for tests: it records every callback with its
// arguments copied out as data (texts as strings, word arguments as values, by
// the argument form of the command code) and holds 2200 variables with the
// game's range rules, so a test can run a script on a CScript and compare the
// trace and the variables.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "script/CScriptCallBack.h"
#include "script/ScriptFormat.h"

namespace tsumugi::testing {

struct SScriptCall {
  enum EKind { kSystemCommand, kCommandString, kUserCommand, kUserFunction, kGetVar, kGetSystemVar, kSetVar };
  EKind kind = kSystemCommand;
  int32_t code = 0;   // command code, command or function number, variable number
  int32_t value = 0;  // integer argument, argument count, value set or returned
  int32_t extra = 0;
  bool hasText = false;
  std::string text;
  std::vector<int32_t> words;  // word arguments, argument values

  // One line: "sys 22220001 5 'text' 0", "sys 33330009 2 [1,2] 0", "str 33330008 1 'v'",
  // "cmd 3 [1,2]", "fn 3 [1]", "get 100 = 5", "sysvar 1 = 0", "set 100 5".
  std::string Describe() const {
    char head[96];
    std::string out;
    auto list = [&] {
      std::string s = "[";
      for (size_t i = 0; i < words.size(); ++i) s += (i ? "," : "") + std::to_string(words[i]);
      return s + "]";
    };
    auto argument = [&]() -> std::string {
      if (hasText) return "'" + text + "'";
      if (!words.empty() || kind == kUserCommand || kind == kUserFunction) return list();
      return "-";
    };
    switch (kind) {
      case kSystemCommand:
        std::snprintf(head, sizeof head, "sys %08x %d ", static_cast<uint32_t>(code), value);
        return head + argument() + " " + std::to_string(extra);
      case kCommandString:
        std::snprintf(head, sizeof head, "str %08x %d ", static_cast<uint32_t>(code), value);
        return head + argument();
      case kUserCommand:
        return "cmd " + std::to_string(code) + " " + argument();
      case kUserFunction:
        return "fn " + std::to_string(code) + " " + argument();
      case kGetVar:
        return "get " + std::to_string(code) + " = " + std::to_string(value);
      case kGetSystemVar:
        return "sysvar " + std::to_string(code) + " = " + std::to_string(value);
      case kSetVar:
        return "set " + std::to_string(code) + " " + std::to_string(value);
    }
    return out;
  }
};

class CRecordingScriptCallBack : public CScriptCallBack {
 public:
  static constexpr int32_t kVarCount = 2200;

  // How many words the pointer argument of a command code holds, given its
  // integer argument; -1 for a text, 0 for none.
  static int32_t WordsOf(int32_t code, int32_t value) {
    const uint32_t c = static_cast<uint32_t>(code);
    switch (c) {
      case spt::kMsgPrint: case spt::kMsgPrintPlain: case spt::kMsgPrintKeep:
      case spt::kCtrlCallScript: case spt::kCtrlCallScript2: case spt::kCtrlChangeScript:
        return -1;
      case spt::kMsgWait: return 1;
      case spt::kMsgTransition: return value;
      case spt::kMsgChoice: return value + 1;  // [n, x, m words, A, B, C], m = value - 4
      default: break;
    }
    switch (spt::SystemCommandForm(c)) {
      case spt::ESystemForm::kCounted: case spt::ESystemForm::kVoice: return value;
      case spt::ESystemForm::kOneWord: return 1;
      case spt::ESystemForm::kNamed: case spt::ESystemForm::kNamedOne: case spt::ESystemForm::kMessageText:
        return -1;
      default: return 0;
    }
  }

  int SystemCommand(int32_t code, int32_t value, const char* text, int32_t extra) override {
    SScriptCall call = Make(SScriptCall::kSystemCommand, code, value, extra);
    const int32_t words = WordsOf(code, value);
    if (text && words < 0) {
      call.hasText = true;
      call.text = text;
    } else if (text && words > 0) {
      const int32_t* w = reinterpret_cast<const int32_t*>(text);
      call.words.assign(w, w + words);
    }
    Record(call);
    return systemCommandResult;
  }
  void SetCommandString(int32_t code, int32_t value, const char* text) override {
    SScriptCall call = Make(SScriptCall::kCommandString, code, value);
    if (text) {
      call.hasText = true;
      call.text = text;
    }
    Record(call);
  }
  void UserCommand(int32_t number, int32_t count, const int32_t* values) override {
    SScriptCall call = Make(SScriptCall::kUserCommand, number, count);
    call.words.assign(values, values + count);
    Record(call);
  }
  int UserFunction(int32_t number, int32_t count, const int32_t* values) override {
    SScriptCall call = Make(SScriptCall::kUserFunction, number, count);
    call.words.assign(values, values + count);
    Record(call);
    return userFunctionResult;
  }
  int32_t GetVar(int32_t number) override {
    const int32_t v = Read(number);
    if (recordReads) Record(Make(SScriptCall::kGetVar, number, v));
    return v;
  }
  int32_t GetSystemVar(int32_t number) override {
    auto it = systemVars.find(number);
    const int32_t v = it != systemVars.end() ? it->second : Read(number);
    if (recordReads) Record(Make(SScriptCall::kGetSystemVar, number, v));
    return v;
  }
  void SetVar(int32_t number, int32_t value) override {
    Record(Make(SScriptCall::kSetVar, number, value));
    if (static_cast<uint32_t>(number) < static_cast<uint32_t>(kVarCount)) vars[number] = value;
  }

  // The recorded calls as lines; variable reads only when asked.
  std::vector<std::string> Trace(bool withReads = false) const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (!withReads && (c.kind == SScriptCall::kGetVar || c.kind == SScriptCall::kGetSystemVar)) continue;
      out.push_back(c.Describe());
    }
    return out;
  }

  int32_t vars[kVarCount] = {};
  std::map<int32_t, int32_t> systemVars;  // what GetSystemVar gives for a number; others read GetVar's rules
  int systemCommandResult = 0;
  int userFunctionResult = 0;
  bool recordReads = true;
  std::vector<SScriptCall> calls;
  // Runs after each call is recorded (a test acting inside a callback).
  std::function<void(const SScriptCall&)> onCall;

 private:
  static SScriptCall Make(SScriptCall::EKind kind, int32_t code, int32_t value, int32_t extra = 0) {
    SScriptCall call;
    call.kind = kind;
    call.code = code;
    call.value = value;
    call.extra = extra;
    return call;
  }
  int32_t Read(int32_t number) const {
    const uint32_t n = static_cast<uint32_t>(number);
    if (n < static_cast<uint32_t>(kVarCount)) return vars[n];
    return (n & 0x8000u) ? static_cast<int32_t>(n & 0x7FFFu) : 0;
  }
  void Record(const SScriptCall& call) {
    calls.push_back(call);
    if (onCall) onCall(calls.back());
  }
};

}  // namespace tsumugi::testing
