// The fixture of the script machine tests: a temporary game folder, a recording
// owner and one machine; scripts are written scrambled as "spt/<name>.spt" and
// loaded through the game's file layer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/CScript.h"
#include "support/RecordingScriptCallBack.h"
#include "support/TempGameFolder.h"
#include "unit/script/ScriptBuilder.h"

namespace tsumugi::testing {

class ScriptFixture : public ::testing::Test {
 protected:
  // Writes the words (scrambled) as "spt/<name>.spt".
  void WriteScript(const Words& plain, const std::string& name = "t") {
    folder.Write("spt/" + name + ".spt", CScriptBuilder::Stored(plain));
  }
  // Writes and loads a script; the machine must take it.
  void Load(const Words& plain, const std::string& name = "t") {
    WriteScript(plain, name);
    machine.Unload();
    ASSERT_EQ(machine.LoadScript(("spt\\" + name + ".spt").c_str()), 1);
  }
  void Load(const CScriptBuilder& b) { Load(b.Build()); }
  // The errors of the machine's ring, oldest first.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < machine.ErrorCount(); ++i) out.emplace_back(machine.GetError(i));
    return out;
  }
  std::string LastError() const {
    return machine.ErrorCount() ? machine.GetError(machine.ErrorCount() - 1) : std::string();
  }
  std::vector<std::string> Trace(bool withReads = false) const { return owner.Trace(withReads); }

  CTempGameFolder folder;
  CRecordingScriptCallBack owner;
  CScript machine{&owner, 1024};
};

}  // namespace tsumugi::testing
