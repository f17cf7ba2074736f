#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/PackArchive.h"
#include "lib/PackWriter.h"
#include "platform/CMusicPlayList.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// The first `count` answers of NextName, "-" for no name.
std::vector<std::string> Names(CMusicPlayList& list, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    const char* name = list.NextName();
    names.push_back(name ? name : "-");
  }
  return names;
}

std::vector<std::string> NamesOf(std::string_view text, int count) {
  CMusicPlayList list;
  list.SetText(text);
  return Names(list, count);
}

using V = std::vector<std::string>;

TEST(MusicPlayList, YieldsTheNamesOfTheGrammar) {
  struct SCase {
    std::string text;
    V names;
  };
  const SCase cases[] = {
      {"a,b,c", {"a", "b", "c", "-", "-"}},
      {"intro [0:loop]", {"intro", "loop", "loop", "loop", "loop"}},
      {"[2:a [3:b]] c", {"a", "b", "b", "b", "a", "b", "b", "b", "c", "-"}},
      {"[:a]", {"a", "a", "a", "a"}},
      {"a,\r\nb", {"a", "-", "-"}},
      {"a\nb\tc d", {"a\nb\tc", "d", "-"}},  // line feeds and tabs are part of names
      {"", {"-", "-"}},
      {"\r\na", {"-"}},
      {" ,, ", {"-"}},
      {"[3:x]y", {"x", "x", "x", "y", "-"}},
      {"[1:x][2:y]", {"x", "y", "y", "-"}},
      {"[2x]", {"x", "x", "-"}},            // no colon after the count
      {"[007:z]", {"z", "z", "z", "z", "z", "z", "z", "-"}},
      {"a]b", {"a", "a", "a"}},             // a "]" without "[" goes back to the start
      {"[2:a", {"a", "-"}},                 // a group never closed ends with the text
      {std::string("a\0b", 3), {"a", "-"}},  // the text ends at a zero byte
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(NamesOf(c.text, static_cast<int>(c.names.size())), c.names) << c.text;
  }
  // A name of 300 characters is cut after 255; the rest is a name of its own.
  const std::string longName = std::string(255, 'x') + std::string(45, 'y');
  EXPECT_EQ(NamesOf(longName, 3), (V{std::string(255, 'x'), std::string(45, 'y'), "-"}));
  // Counts of up to 15 digits; a 16th digit starts the body.
  EXPECT_EQ(NamesOf("[0000000000000023:a]", 3), (V{"3:a", "3:a", "-"}));
}

TEST(MusicPlayList, DoubleByteCharactersStayWholeInNames) {
  // 0x83 0x5B is one character whose second byte is "[", 0x83 0x5D one whose
  // second byte is "]".
  const std::string a = "\x83\x5B\x83\x5D";
  EXPECT_EQ(NamesOf(a + " b", 3), (V{a, "b", "-"}));
  // A lead byte before a separator is a byte of its own.
  EXPECT_EQ(NamesOf("x\x83 y", 3), (V{"x\x83", "y", "-"}));
}

TEST(MusicPlayList, GroupsThatNeverYieldANameEndReading) {
  // Each of these made reading go round for ever; now it answers no name, and
  // reading a name that follows an empty finite group does not walk its passes.
  const auto start = std::chrono::steady_clock::now();
  struct SCase {
    std::string text;
    V names;
  };
  const SCase cases[] = {
      {"[0:]", {"-", "-"}},
      {"[0: , ,]", {"-"}},
      {"]", {"-"}},
      {"a [0:]", {"a", "-", "-"}},
      {"a [0:[3:]] b", {"a", "-"}},
      {"[0:[0:]x]", {"-"}},
      {"[999999999999999:]tail", {"tail", "-"}},
      {"[2147483647:[2147483647:[2147483647:]]]tail", {"tail", "-"}},
      {"[0:[2:] a]", {"a", "a", "a"}},  // an endless group with a name still loops
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(NamesOf(c.text, static_cast<int>(c.names.size())), c.names) << c.text;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(MusicPlayList, GroupsDeeperThanTheSlotsArePlayedOnce) {
  // 15 nested groups fit (depths 1-15); the 16th and 17th are read but play
  // their body once, and their "]" close them, not the groups around them.
  std::string text;
  for (int i = 0; i < 15; ++i) text += "[1:";
  text += "[5:[7:deep]]";
  for (int i = 0; i < 15; ++i) text += "]";
  text += " [2:after]";
  CMusicPlayList list;
  list.SetText(text);
  EXPECT_EQ(Names(list, 4), (V{"deep", "after", "after", "-"}));
  EXPECT_LE(list.Cursor().depth, CMusicPlayList::kDepthCount - 1);

  // An endless group at depth 15 still holds its count.
  text.clear();
  for (int i = 0; i < 14; ++i) text += "[1:";
  text += "[0:x]";
  EXPECT_EQ(NamesOf(text, 3), (V{"x", "x", "x"}));
}

TEST(MusicPlayList, RewindStartsAgainAndCursorsRepeatInLoops) {
  CMusicPlayList list;
  list.SetText("a [0:b c]");
  EXPECT_EQ(Names(list, 3), (V{"a", "b", "c"}));
  const CMusicPlayList::SCursor afterC = list.Cursor();
  EXPECT_EQ(Names(list, 2), (V{"b", "c"}));
  EXPECT_TRUE(list.Cursor() == afterC);
  list.Rewind();
  EXPECT_EQ(list.Cursor().depth, 0);
  EXPECT_EQ(list.Cursor().position, 0);
  EXPECT_EQ(Names(list, 1), (V{"a"}));

  // In a finite group the counts tell the passes apart.
  list.SetText("[3:a]");
  Names(list, 1);
  const CMusicPlayList::SCursor first = list.Cursor();
  Names(list, 1);
  EXPECT_FALSE(list.Cursor() == first);
}

class MusicPlayListFiles : public ::testing::Test {
 protected:
  testing::CTempGameFolder folder;
};

TEST_F(MusicPlayListFiles, LoadsAPlayListElseOneMusicFile) {
  folder.Write("wgq/list.mml", "one two");
  folder.Write("wgq/list.wgq", "not used");
  folder.Write("wgq/Solo.WGQ", "x");
  CMusicPlayList list;
  ASSERT_TRUE(list.Load("LIST"));
  EXPECT_EQ(Names(list, 3), (V{"one", "two", "-"}));
  // Without a play list the request's own name is the list.
  ASSERT_TRUE(list.Load("solo"));
  EXPECT_EQ(Names(list, 2), (V{"solo", "-"}));
  // Neither file: refused, and the list is as it was.
  EXPECT_FALSE(list.Load("absent"));
  EXPECT_EQ(list.Text(), "solo");
  // A folder of the name is no file.
  folder.MakeFolder("wgq/dir.mml");
  EXPECT_FALSE(list.Load("dir"));
}

TEST_F(MusicPlayListFiles, ALongListGrowsTheTextBuffer) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "n" + std::to_string(i) + ",";
  folder.Write("wgq/long.mml", text);
  CMusicPlayList list;
  EXPECT_EQ(list.Capacity(), CMusicPlayList::kInitialCapacity);
  ASSERT_TRUE(list.Load("long"));
  EXPECT_EQ(list.Capacity(), static_cast<int32_t>(text.size()) + 1);
  const V names = Names(list, 501);
  EXPECT_EQ(names[499], "n499");
  EXPECT_EQ(names[500], "-");
}

TEST_F(MusicPlayListFiles, PlayListsAreNeverReadFromThePack) {
  folder.Write("iospack.zuq", tools::BuildPackArchive({{"wgq", "packed.mml", {'a'}}, {"wgq", "packed.wgq", {'b'}}}));
  ASSERT_TRUE(LoadPackIndex());
  CMusicPlayList list;
  EXPECT_FALSE(list.Load("packed"));
  folder.Write("wgq/packed.wgq", "loose");
  EXPECT_TRUE(list.Load("packed"));
  EXPECT_EQ(Names(list, 1), (V{"packed"}));
}

}  // namespace
}  // namespace tsumugi
