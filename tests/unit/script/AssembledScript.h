// The fixture of the end-to-end script tests: scripts are written in the text
// form, assembled, written scrambled as "spt/<name>.spt" into a temporary game
// folder and run on a CScript whose owner records every callback. Every script
// a test assembles is also disassembled and assembled again, which must give
// the same file bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Cp932.h"
#include "lib/ScriptAssembler.h"
#include "lib/ScriptDisassembler.h"
#include "script/CScript.h"
#include "support/RecordingScriptCallBack.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

class AssembledScript : public ::testing::Test {
 protected:
  // Assembles the source and writes it; use with ASSERT_NO_FATAL_FAILURE.
  void Write(const std::string& source, const std::string& name = "t") {
    tools::SAssembled a = tools::AssembleScript(source, name + ".sps");
    ASSERT_TRUE(a.Ok()) << a.errors[0];
    std::vector<uint8_t> bytes = tools::ScriptFileBytes(a);
    std::string text = tools::DisassembleScript(bytes);
    tools::SAssembled again = tools::AssembleScript(text, "disassembly");
    ASSERT_TRUE(again.Ok()) << text;
    EXPECT_EQ(tools::ScriptFileBytes(again), bytes) << text;
    folder.Write("spt/" + name + ".spt", bytes);
  }
  // Writes and loads a script into the machine, with a fresh trace.
  void Load(const std::string& source, const std::string& name = "t") {
    ASSERT_NO_FATAL_FAILURE(Write(source, name));
    machine.Unload();
    ASSERT_EQ(machine.LoadScript(("spt\\" + name + ".spt").c_str()), 1);
    owner.calls.clear();
  }

  // Runs the machine on through every yield that continues after itself
  // (messages, waits, user commands, yield points ...) and gives the results in
  // order; stops at the end, an error, restart, end of call or end of game.
  std::vector<int> Run(int most = 1000) {
    std::vector<int> results;
    for (int i = 0; i < most; ++i) {
      int r = machine.Exec();
      results.push_back(r);
      if (r == spt::kExecEnd || r == spt::kExecError || r == static_cast<int>(spt::kCtrlRestart) ||
          r == static_cast<int>(spt::kCtrlEndCall) || r == static_cast<int>(spt::kCtrlEndGame))
        break;
    }
    return results;
  }
  // The texts of the messages handed over, in order (as UTF-8).
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& c : owner.calls)
      if (c.kind == SScriptCall::kSystemCommand && (c.code & 0xFFFFFFF0) == 0x22220000 && c.hasText)
        out.push_back(Cp932ToUtf8Lossy(c.text));
    return out;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < machine.ErrorCount(); ++i) out.push_back(Cp932ToUtf8Lossy(machine.GetError(i)));
    return out;
  }
  std::vector<std::string> Trace() const { return owner.Trace(); }

  CTempGameFolder folder;
  CRecordingScriptCallBack owner;
  CScript machine{&owner, 4096};
};

}  // namespace tsumugi::testing
