#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CStartUp.h"
#include "base/Text.h"
#include "data/CBasicSetup.h"
#include "data/CNameList.h"
#include "data/CSetupList.h"
#include "data/HostPath.h"
#include "data/ListScramble.h"
#include "support/TempGameFolder.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

class SetupList : public ::testing::Test {
 protected:
  // A new empty game folder in place of the current one.
  void Fresh() {
    folder.reset();
    folder = std::make_unique<testing::CTempGameFolder>();
  }
  void WriteScrambled(std::string_view relative, std::string_view plain) {
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    ScrambleListBytes(bytes.data(), bytes.size());
    folder->Write(relative, bytes);
  }
  int IntOf(const CSetupList& list, const char* key, int fallback = -99) {
    int v = fallback;
    list.GetInt(&v, key);
    return v;
  }
  const std::vector<SRecordedMessageBox>& Boxes() { return folder->host.messageBoxes.Shown(); }

  std::unique_ptr<testing::CTempGameFolder> folder = std::make_unique<testing::CTempGameFolder>();
};

TEST_F(SetupList, ReadsKeysWithDefaultsKeptWhenAbsent) {
  folder->Write("init/x.xtx", "Num 12\nword abc\nempty,,\nneg -3\nlast");
  CSetupList list;
  ASSERT_EQ(list.LoadSetupFile("x"), 1);
  struct {
    const char* key;
    int found;
    int value;
  } cases[] = {
      {"num", 1, 12},   {"NUM", 1, 12},   {"neg", 1, -3},
      {"word", 1, 0},   // a value without digits reads as 0
      {"empty", 1, 0},  // an empty value replaces the default too
      {"last", 0, -99}, // the last key has no value: absent
      {"missing", 0, -99},
  };
  for (auto& c : cases) {
    int v = -99;
    EXPECT_EQ(list.GetInt(&v, c.key), c.found) << c.key;
    EXPECT_EQ(v, c.value) << c.key;
  }
  const char* text = "default";
  EXPECT_EQ(list.GetString(&text, "WORD"), 1);
  EXPECT_STREQ(text, "abc");
  EXPECT_EQ(list.GetString(&text, "empty"), 1);
  EXPECT_STREQ(text, "");
  text = "default";
  EXPECT_EQ(list.GetString(&text, "last"), 0);
  EXPECT_STREQ(text, "default");
  EXPECT_TRUE(Boxes().empty());
}

// Every shared reader of setup numbers holds them to the setup range, so that
// the sums and small multiples the screens make of them stay within 32 bits;
// every number a game gives stands as it is.
TEST_F(SetupList, NumbersAreHeldToTheSetupRange) {
  folder->Write("init/n.xtx", "max 2147483647\nmin -2147483648\nsane 100000\nneg -240\nedge 1048576\nover 1048577\n");
  CSetupList list;
  ASSERT_EQ(list.LoadSetupFile("n"), 1);
  CBasicSetup basic;
  ASSERT_EQ(basic.LoadSetup("n"), 1);
  const struct {
    const char* key;
    int32_t value;
  } cases[] = {{"max", kSetupNumberLimit}, {"min", -kSetupNumberLimit}, {"sane", 100000},
               {"neg", -240},              {"edge", 1048576},            {"over", kSetupNumberLimit}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(IntOf(list, c.key), c.value);
    int32_t v = 0;
    EXPECT_EQ(basic.GetSetupInt(&v, c.key), 1);
    EXPECT_EQ(v, c.value);
    EXPECT_EQ(ReadSetupInt(basic.setupList.get(), c.key, 0), c.value);
    EXPECT_EQ(CStartUp::ReadInt(basic.setupList.get(), c.key, 0), c.value);
  }
  // The start-up's whole reads (the random seed, the game size) keep the written number.
  EXPECT_EQ(CStartUp::ReadWholeInt(basic.setupList.get(), "max", 0), 2147483647);
}

TEST_F(SetupList, SecondLoadAppendsAndReleaseEmpties) {
  folder->Write("init/a.xtx", "ka 1");
  folder->Write("init/b.xtx", "kb 2");
  CSetupList list;
  EXPECT_EQ(IntOf(list, "ka"), -99);  // nothing loaded yet
  ASSERT_EQ(list.LoadSetupFile("a"), 1);
  ASSERT_EQ(list.LoadSetupFile("b"), 1);
  EXPECT_EQ(IntOf(list, "ka"), 1);
  EXPECT_EQ(IntOf(list, "kb"), 2);
  list.Release();
  EXPECT_EQ(IntOf(list, "ka"), -99);
  ASSERT_EQ(list.LoadSetupFile("b"), 1);
  EXPECT_EQ(IntOf(list, "ka"), -99);
  EXPECT_EQ(IntOf(list, "kb"), 2);
}

TEST_F(SetupList, ScrambledInit2ListWinsOverInit) {
  folder->Write("init/x.xtx", "key 5");
  WriteScrambled("init2/x.fxf", "key 7");
  CSetupList list;
  ASSERT_EQ(list.LoadSetupFile("x"), 1);
  EXPECT_EQ(IntOf(list, "key"), 7);
  // The start-up environment reads through CNameList directly.
  CNameList names(1000);
  ASSERT_EQ(names.LoadSetupFile("x"), 1);
  EXPECT_STREQ(names.GetName(names.SearchName("KEY") + 1), "7");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SetupList, Init2WithoutTheListFallsBackToInitSilently) {
  for (bool init2IsFolder : {true, false}) {
    Fresh();
    if (init2IsFolder) {
      folder->MakeFolder("init2");
    } else {
      folder->Write("init2", "any entry of this name counts");
    }
    folder->Write("init/x.xtx", "key 5");
    CSetupList list;
    EXPECT_EQ(list.LoadSetupFile("x"), 1);
    EXPECT_EQ(IntOf(list, "key"), 5);
    EXPECT_TRUE(Boxes().empty()) << init2IsFolder;
  }
}

TEST_F(SetupList, ListMissingEverywhereShowsOneBoxNamingTheInitFile) {
  for (bool withInit2 : {false, true}) {
    Fresh();
    if (withInit2) folder->MakeFolder("init2");
    CSetupList list;
    EXPECT_EQ(list.LoadSetupFile("X"), 0);
    ASSERT_EQ(Boxes().size(), 1u) << withInit2;
    EXPECT_EQ(Boxes()[0].text, "init\\X.xtx");
    EXPECT_EQ(Boxes()[0].caption, "file not found");
    EXPECT_EQ(IntOf(list, "key"), -99);
  }
}

TEST_F(SetupList, Init2IsProbedOnceAtTheFirstLoad) {
  folder->Write("init/x.xtx", "key 5");
  CSetupList first;
  ASSERT_EQ(first.LoadSetupFile("x"), 1);
  // An "init2" that appears later changes nothing until the probe is forgotten.
  WriteScrambled("init2/x.fxf", "key 7");
  ForgetFolderListings();
  CSetupList later;
  ASSERT_EQ(later.LoadSetupFile("x"), 1);
  EXPECT_EQ(IntOf(later, "key"), 5);
  ResetSetupListProbe();
  CSetupList probedAgain;
  ASSERT_EQ(probedAgain.LoadSetupFile("x"), 1);
  EXPECT_EQ(IntOf(probedAgain, "key"), 7);
}

}  // namespace
}  // namespace tsumugi
