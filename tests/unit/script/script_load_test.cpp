/*
 * Checks how the script machine gets its code: from a loose file, from the pack archive, or not at
 * all. Scripts are built as plain words, stored in their scrambled form and loaded by name; the
 * tests then look at the name, the length, the header values and the buffer size. Running the
 * loaded script shows which text was really read, since the sample scripts differ just in their
 * message. A load starts the machine over, but a failed one leaves it as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PackArchive.h"
#include "lib/PackWriter.h"
#include "unit/script/ScriptFixture.h"

namespace tsumugi {
namespace {

using namespace spt;
using testing::CScriptBuilder;
using testing::Words;

class ScriptLoad : public testing::ScriptFixture {};

// A script that shows one message with the given text and ends.
Words MessageScript(const char* text) {
  CScriptBuilder b;
  b.Message(kMsgPrint, text, 1);
  b.Control(kCtrlEndCall);
  return b.Build();
}

TEST_F(ScriptLoad, TheSameNameInOtherLettersIsNotReadAgain) {
  WriteScript(MessageScript("first"), "sys");
  ASSERT_EQ(machine.LoadScript("spt\\sys.spt"), 1);
  machine.SetPosition(40);
  ASSERT_EQ(machine.SetDepth(3), 1);
  // The file is replaced under the same name, so a second reading would show 'second' in the
  // trace.
  WriteScript(MessageScript("second"), "sys");
  // The name differs in upper and lower case alone and counts as the same. The call succeeds
  // without reading the file, but it still sets position and depth back to 0.
  EXPECT_EQ(machine.LoadScript("SPT\\SYS.SPT"), 1);
  EXPECT_EQ(machine.Position(), 0);
  EXPECT_EQ(machine.Depth(), 0);
  EXPECT_EQ(machine.Exec(), static_cast<int>(kMsgPrint));
  EXPECT_EQ(Trace(), (std::vector<std::string>{"sys 22220001 1 'first' 0"}));
}

TEST_F(ScriptLoad, AMissingFileKeepsTheScriptAndNameThatAreLoaded) {
  WriteScript(MessageScript("old"), "a");
  ASSERT_EQ(machine.LoadScript("spt\\a.spt"), 1);
  EXPECT_EQ(machine.LoadScript("spt\\b.spt"), 0);
  EXPECT_EQ(LastError(), "Script File not found:spt\\b.spt");
  EXPECT_EQ(machine.IsLoaded(), 1);
  EXPECT_STREQ(machine.Name(), "spt\\a.spt");
  // Once the file exists, loading that name reads it: the old script never
  // passes for the new one.
  WriteScript(MessageScript("new"), "b");
  EXPECT_EQ(machine.LoadScript("spt\\b.spt"), 1);
  machine.Exec();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"sys 22220001 1 'new' 0"}));
  // A null name fails like a missing file and leaves the loaded name alone.
  EXPECT_EQ(machine.LoadScript(nullptr), 0);
  EXPECT_STREQ(machine.Name(), "spt\\b.spt");
}

TEST_F(ScriptLoad, UnloadForgetsTheScriptSoItsNameIsReadAgain) {
  Load(MessageScript("x"));
  machine.Unload();
  EXPECT_EQ(machine.IsLoaded(), 0);
  // An empty machine answers with its failure values instead of touching code: kExecError here, -1
  // from the case search and 0 from the call-stack restore.
  EXPECT_EQ(machine.Exec(), kExecError);
  EXPECT_EQ(machine.SearchCase(1), -1);
  EXPECT_EQ(machine.RestoreCallStack(), 0);
}

TEST_F(ScriptLoad, ATenByteFileHasThreeWords) {
  const auto stored = CScriptBuilder::Stored({0, 0x12345678u, 0xABCDu});
  // Cutting at 10 bytes leaves two whole words and half of a third. The length is rounded up, (10
  // + 3) / 4 = 3, so the partial word counts.
  folder.Write("spt/ten.spt", std::vector<uint8_t>(stored.begin(), stored.begin() + 10));
  ASSERT_EQ(machine.LoadScript("spt\\ten.spt"), 1);
  EXPECT_EQ(machine.CodeLength(), 3);
  // Word 0 is 0: the end of the code.
  EXPECT_EQ(machine.Exec(), kExecEnd);
  folder.Write("spt/empty.spt", std::string());
  // An empty file counts as loaded, unlike a missing one; the recorded error is what tells the two
  // apart from a normal load.
  ASSERT_EQ(machine.LoadScript("spt\\empty.spt"), 1);
  EXPECT_EQ(machine.CodeLength(), 0);
  // A file cut to nothing ends at once, and says so.
  EXPECT_EQ(LastError(), "Script File is empty:spt\\empty.spt");
  EXPECT_EQ(machine.Exec(), kExecEnd);
}

TEST_F(ScriptLoad, HeaderValuesAreKeptAndAShortHeaderHasNoCallTables) {
  CScriptBuilder b;
  b.Gosub(0, 0);
  b.UserCommand(1, {}, 0);
  b.Call("next", 0);
  b.Label(0);
  b.Return();
  b.OverrideHeader(kHeaderKept4, 44);
  b.OverrideHeader(kHeaderKept6, 66);
  b.OverrideHeader(kFirstSceneLabel, 5);
  Words words = b.Build();
  Load(words);
  EXPECT_EQ(machine.HeaderKept4(), 44);
  EXPECT_EQ(machine.HeaderKept6(), 66);
  EXPECT_EQ(machine.FirstSceneLabel(), 5);
  EXPECT_EQ(machine.MessageTable(), static_cast<int32_t>(words[kMessageTable]));
  EXPECT_EQ(machine.StringTable(), static_cast<int32_t>(words[kStringTable]));
  EXPECT_EQ(machine.ConstantTable(), static_cast<int32_t>(words[kConstantTable]));
  EXPECT_EQ(machine.GosubSiteTable(), static_cast<int32_t>(words[kGosubSiteTable]));
  EXPECT_EQ(machine.UserCommandResumeTable(), static_cast<int32_t>(words[kUserCommandResumeTable]));
  EXPECT_EQ(machine.ScriptCallResumeTable(), static_cast<int32_t>(words[kScriptCallResumeTable]));
  // The resume position is the word behind the command: the header takes 32 words, the gosub 5 and
  // the user command 5, which gives 42. The script call takes 5 more, so its resume position is
  // 47.
  EXPECT_EQ(machine.UserCommandResumePosition(0), 32 + 5 + 5);
  EXPECT_EQ(machine.ScriptCallResumePosition(0), 32 + 5 + 5 + 5);

  // The same script with a header of 24 words: the tables behind word 20 read
  // as absent and every lookup through them is refused.
  words[kHeaderLength] = 24;
  Load(words);
  EXPECT_EQ(machine.GosubSiteTable(), 0);
  EXPECT_EQ(machine.UserCommandResumeTable(), 0);
  EXPECT_EQ(machine.ScriptCallResumeTable(), 0);
  EXPECT_EQ(machine.MessageTable(), static_cast<int32_t>(words[kMessageTable]));
  EXPECT_EQ(machine.UserCommandResumePosition(0), -1);
  EXPECT_EQ(machine.ScriptCallResumePosition(0), -1);
  ASSERT_EQ(machine.SetDepth(1), 1);
  machine.SetCallSiteId(0, 0);
  // 12 is a marker: the restore below fails for want of the gosub table, and the 12 has to be
  // still there afterwards.
  machine.SetReturnPosition(0, 12);
  EXPECT_EQ(machine.RestoreCallStack(), 0);
  EXPECT_EQ(machine.ReturnPosition(0), 12);
  EXPECT_EQ(LastError(), "Script call-site id not found:0");
}

TEST_F(ScriptLoad, TheBufferGrowsForALargerFileAndNeverShrinks) {
  CScriptBuilder big;
  for (int i = 0; i < 1200; ++i) big.Control(kCtrlNothing);
  big.Control(kCtrlEndCall);
  Load(big);  // 1200 * 3 + 32 + ... words, far more than 1024 bytes
  const int64_t bytes = static_cast<int64_t>(machine.CodeLength()) * 4;
  // In words this rounds the length up to a multiple of 1024 and adds 1024 more. For example, 3640
  // words give (3640 + 2047) / 1024 = 5, so 5120. At least 1024 words stay spare.
  EXPECT_EQ(machine.Capacity(), ((bytes + 3) / 4 + 2047) / 1024 * 1024);
  EXPECT_EQ(machine.Exec(), static_cast<int>(kCtrlEndCall));
  const int32_t grown = machine.Capacity();
  Load(MessageScript("small"));
  // The larger buffer is kept and reused for the small script.
  EXPECT_EQ(machine.Capacity(), grown);
}

TEST_F(ScriptLoad, AScriptInThePackIsReadToItsOwnEnd) {
  const auto script = CScriptBuilder::Stored(MessageScript("packed"));
  // The file after it in the pack would read as more code if the loader ran on.
  folder.Write("iospack.zuq", tools::BuildPackArchive({{"spt", "sys.spt", script},
                                                       {"spt", "zzz.spt", std::vector<uint8_t>(64, 0xEE)}}));
  ASSERT_TRUE(LoadPackIndex());
  ASSERT_EQ(machine.LoadScript("spt\\sys.spt"), 1);
  // The length has to come from the size of the script's own entry: running on would add the 16
  // words of 0xEE bytes that follow it in the pack.
  EXPECT_EQ(machine.CodeLength(), static_cast<int32_t>(script.size() / 4));
  machine.Exec();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"sys 22220001 1 'packed' 0"}));
}

}  // namespace
}  // namespace tsumugi
