// Compiled scripts from outside: the input bytes are the plain word array of a
// script; they are scrambled, written as "spt\f.spt" in a temporary game
// folder, loaded and run for a bounded number of steps, with case searches and
// call-stack rebuilds in between. The owner answers every callback with fixed
// values and checks that each text and word argument lies inside the loaded
// code (or the machine's own record), so a read outside the script is seen.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzGameFolder.h"
#include "script/CScript.h"
#include "script/CScriptCallBack.h"
#include "script/ScriptFormat.h"

namespace {

using namespace tsumugi;

void Prepare() {
  if (mkdir("spt", 0755) != 0) std::abort();
}

class CFuzzOwner final : public CScriptCallBack {
 public:
  CScript* machine = nullptr;

  int SystemCommand(int32_t code, int32_t value, const char* text, int32_t) override {
    const uint32_t c = static_cast<uint32_t>(code);
    int32_t words = 0;
    bool isText = false;
    switch (c) {
      case spt::kMsgPrint: case spt::kMsgPrintPlain: case spt::kMsgPrintKeep:
      case spt::kCtrlCallScript: case spt::kCtrlCallScript2: case spt::kCtrlChangeScript:
        isText = true;
        break;
      case spt::kMsgWait: words = 1; break;
      case spt::kMsgTransition: words = value; break;
      case spt::kMsgChoice: words = value + 1; break;
      default:
        switch (spt::SystemCommandForm(c)) {
          case spt::ESystemForm::kCounted: case spt::ESystemForm::kVoice: words = value; break;
          case spt::ESystemForm::kOneWord: words = 1; break;
          case spt::ESystemForm::kNamed: case spt::ESystemForm::kNamedOne: case spt::ESystemForm::kMessageText:
            isText = true;
            break;
          default: break;
        }
    }
    if (isText) CheckText(text);
    else if (words > 0) CheckWords(text, words, c == spt::kMsgChoice);
    // A change of script loads the running machine again.
    if (c == spt::kCtrlChangeScript) {
      machine->Unload();
      machine->LoadScript("spt\\f.spt");
    }
    return 0;
  }
  void SetCommandString(int32_t, int32_t, const char* text) override {
    if (text) CheckText(text);
  }
  void UserCommand(int32_t, int32_t count, const int32_t* values) override { CheckValues(count, values); }
  int UserFunction(int32_t, int32_t count, const int32_t* values) override {
    CheckValues(count, values);
    return 0;
  }
  int32_t GetVar(int32_t number) override { return number & 0x3F; }
  int32_t GetSystemVar(int32_t number) override { return GetVar(number) - 7; }
  void SetVar(int32_t, int32_t) override {}

 private:
  bool InCode(const void* p, size_t bytes) const {
    const auto* begin = reinterpret_cast<const uint8_t*>(machine->Code());
    const auto* end = begin + static_cast<size_t>(machine->CodeLength()) * 4;
    const auto* q = static_cast<const uint8_t*>(p);
    return q >= begin && q <= end && bytes <= static_cast<size_t>(end - q);
  }
  void CheckText(const char* text) const {
    if (!text) __builtin_trap();
    const auto* end = reinterpret_cast<const char*>(machine->Code()) + static_cast<size_t>(machine->CodeLength()) * 4;
    if (!InCode(text, 1) || !std::memchr(text, '\0', static_cast<size_t>(end - text))) __builtin_trap();
  }
  void CheckWords(const char* p, int32_t words, bool record) const {
    if (!p || words < 0) __builtin_trap();
    // A choice record lives in the machine; every other argument in the code.
    if (!record && !InCode(p, static_cast<size_t>(words) * 4)) __builtin_trap();
    volatile uint32_t sum = 0;
    for (int32_t i = 0; i < words; ++i) sum = sum + reinterpret_cast<const uint32_t*>(p)[i];
  }
  static void CheckValues(int32_t count, const int32_t* values) {
    if (count < 0 || count > spt::kMaxCommandArgs || !values) __builtin_trap();
    volatile uint32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum = sum + static_cast<uint32_t>(values[i]);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  fuzzing::CFuzzGameFolder folder(Prepare);
  std::vector<uint32_t> words((size + 3) / 4, 0);
  if (size) std::memcpy(words.data(), data, size);
  spt::ScrambleWords(words.data(), words.size());
  if (!fuzzing::WriteFuzzInput("spt/f.spt", reinterpret_cast<const uint8_t*>(words.data()), size)) return 0;

  CFuzzOwner owner;
  CScript machine(&owner, 256);
  owner.machine = &machine;
  machine.SetInstructionBudget(5000);
  if (machine.LoadScript("spt\\f.spt") != 1) __builtin_trap();
  const int32_t seed = size >= 4 ? static_cast<int32_t>(words[0]) : 0;
  for (int run = 0; run < 32; ++run) {
    const int result = machine.Exec(run == 0 ? 0 : -1);
    if (result == spt::kExecError || result == spt::kExecEnd) {
      // A search from where the machine stopped, then on from the start.
      const int32_t found = machine.SearchCase(seed + run);
      if (found > 0) machine.SetPosition(found);
      else machine.SetPosition(run);
    }
    if (run % 8 == 7) {
      machine.SetDepth(static_cast<int32_t>(static_cast<uint32_t>(seed + run) % 250));
      for (int32_t d = 0; d < machine.Depth(); ++d) machine.SetCallSiteId(d, seed + d);
      machine.RestoreCallStack();
      machine.UserCommandResumePosition(seed);
      machine.ScriptCallResumePosition(run);
    }
  }
  return 0;
}
