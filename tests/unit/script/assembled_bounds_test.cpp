// Deliberately broken scripts, written with the assembler's unchecked and fixed
// forms: the machine stops at the damage with its error result and an error
// line, and never reads outside the loaded words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/script/AssembledScript.h"

namespace tsumugi {
namespace {

using namespace spt;

class AssembledBounds : public testing::AssembledScript {};

TEST_F(AssembledBounds, DamagedScriptsStopAtTheDamage) {
  struct {
    const char* name;
    const char* source;
    int result;
    const char* error;  // the start of the last error line
  } cases[] = {
      {"jump past the code", "jump 99999", kExecError, "Script jump outside the code:99999"},
      {"gosub without the label", "gosub 7", kExecError, "Script label not found:7"},
      {"label outside the code", ".labels 99999\ngosub 0", kExecError, "Script label not found:0"},
      {"message beyond the table", "msg #9", kExecError, "Script message not found:9"},
      {"string beyond the table", "call #4", kExecError, "Script string not found:4"},
      {"block past the end", "if 0\n.raw 4, 0x66660002, 0xA000007B, 99999\nmsg \"x\"", kExecError,
       "Script block past the end of the code"},
      {"token count past the instruction", ".raw 6, 0x66660002, 0x55560002, 0xA0000000, 50, 0x90000001", kExecError,
       "Script operand past its instruction"},
      {"instruction past the end", ".raw 50, 0x66660002", kExecError, "Script instruction past the end of the code:32"},
      {"choice count past the instruction", ".raw 6, 0x66660006, 0x22220006, 300, 0, 0", kExecError,
       "Script choice damaged"},
      {"length 0 in the code", "msg \"x\"\n.raw 0\nmsg \"y\"", kExecEnd, "これ以上のスクリプトはありません"},
      {"header length 24", ".header 0 = 24\nmsg \"x\"", kExecEnd, "これ以上のスクリプトはありません"},
  };
  for (const auto& c : cases) {
    ASSERT_NO_FATAL_FAILURE(Load(std::string(".unchecked\n") + c.source + "\n")) << c.name;
    std::vector<int> results = Run();
    EXPECT_EQ(results.back(), c.result) << c.name;
    ASSERT_FALSE(Errors().empty()) << c.name;
    EXPECT_EQ(Errors().back().rfind(c.error, 0), 0u) << c.name << ": " << Errors().back();
  }
  // With a header shorter than 32 words the resume tables count as absent.
  EXPECT_EQ(machine.ScriptCallResumeTable(), 0);
  EXPECT_EQ(machine.GosubSiteTable(), 0);
}

TEST_F(AssembledBounds, TruncatedFilesNeverReadPastTheirWords) {
  tools::SAssembled a = tools::AssembleScript("msg \"abc\"\nv1 = 70000\nendcall\n", "t.sps");
  ASSERT_TRUE(a.Ok());
  std::vector<uint8_t> bytes = tools::ScriptFileBytes(a);
  for (size_t n = 0; n < bytes.size(); n += 3) {
    folder.Write("spt/cut.spt", std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
    machine.Unload();
    if (machine.LoadScript("spt\\cut.spt") != 1) continue;
    std::vector<int> results = Run();
    EXPECT_TRUE(results.back() == kExecError || results.back() == kExecEnd) << n;
  }
}

}  // namespace
}  // namespace tsumugi
