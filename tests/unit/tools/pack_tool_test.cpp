#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/FileOpen.h"
#include "data/PackArchive.h"
#include "data/SaveFolder.h"
#include "host/Host.h"
#include "lib/PackTool.h"
#include "lib/PackWriter.h"
#include "support/TempGameFolder.h"
#include "support/ToolStreams.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

// "folder\name" of every packed file, in index order.
std::vector<std::string> Packed(const std::string& pack) {
  std::vector<tools::SPackListing> files;
  std::string error;
  EXPECT_TRUE(tools::ListPackArchive(pack, &files, &error)) << error;
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.folder + "\\" + f.name);
  return names;
}

bool Has(const std::vector<std::string>& notes, const std::string& text) {
  return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(text) != std::string::npos; });
}

// A game folder after play: the game's data, the shipped defaults in "sav",
// the player's saves beside them, the chart editor's backups and the
// program's logs and an earlier pack at the top.
void WritePlayedGame(const CTempGameFolder& folder, const std::string& gameList) {
  folder.Write("game/init/game.xtx", gameList);
  folder.Write("game/spt/sys.spt", "script");
  folder.Write("game/chart/chart1.xtx", "layout");
  folder.Write("game/chart/bak/chart1_20240101_120000.bak", "backup");
  folder.Write("game/sav/sysfile2.org", "shipped system file");
  folder.Write("game/sav/result.org", "shipped results");
  folder.Write("game/sav/sysfile2.sav", "player's system file");
  folder.Write("game/sav/data1.sav", "slot");
  folder.Write("game/sav/chart1/slot1.dat", "chart slot");
  folder.Write("game/iospack.zuq", "an earlier pack");
  folder.Write("game/wmlog.txt", "window trace");
  folder.Write("game/selectlog.txt", "choices");
}

TEST(PackTool, LeavesThePlayersDataOutUnlessAskedFor) {
  CTempGameFolder folder;
  WritePlayedGame(folder, "saveFolderType 0\r\n");
  IFolders* userFolders = Host().folders;
  const std::string before = std::filesystem::current_path().string();

  std::string error;
  std::vector<std::string> notes;
  ASSERT_TRUE(tools::WritePackArchive("game", "out.zuq", &error, &notes)) << error;
  EXPECT_EQ(Packed("out.zuq"), (std::vector<std::string>{"chart\\chart1.xtx", "init\\game.xtx", "sav\\result.org",
                                                          "sav\\sysfile2.org", "spt\\sys.spt"}));
  EXPECT_TRUE(Has(notes, "sav: left out, the player's data (--with-player-data packs it); the shipped defaults "
                        "\"*.org\" in it stay in"));
  EXPECT_TRUE(Has(notes, "chart\\bak: left out"));
  for (const char* top : {"iospack.zuq", "wmlog.txt", "selectlog.txt"}) EXPECT_TRUE(Has(notes, top)) << top;
  // Reading the game's list leaves the process as it was.
  EXPECT_EQ(std::filesystem::current_path().string(), before);
  EXPECT_EQ(Host().folders, userFolders);
  EXPECT_STREQ(GetSaveFolderName(), "sav");

  // The packed game finds its shipped system file in the pack, as the game
  // looks for it.
  std::filesystem::create_directory("packed");
  std::filesystem::rename("out.zuq", "packed/iospack.zuq");
  std::filesystem::current_path("packed");
  ASSERT_TRUE(LoadPackIndex());
  UniqueFile shipped(OpenPackedFile("sav\\sysfile2.org", "rb"));
  EXPECT_NE(shipped, nullptr);
  ReleasePackIndex();
  std::filesystem::current_path(before);

  notes.clear();
  ASSERT_TRUE(tools::WritePackArchive("game", "all.zuq", &error, &notes, {.withPlayerData = true})) << error;
  EXPECT_EQ(Packed("all.zuq"),
            (std::vector<std::string>{"chart\\chart1.xtx", "init\\game.xtx", "sav\\chart1\\slot1.dat",
                                      "sav\\data1.sav", "sav\\result.org", "sav\\sysfile2.org", "sav\\sysfile2.sav",
                                      "spt\\sys.spt"}));
  EXPECT_FALSE(Has(notes, "player's data"));
  EXPECT_TRUE(Has(notes, "chart\\bak: left out"));
}

// Where the game's list puts the save folder decides what counts as the
// player's: with a nonzero type the save folder is under the user's folders,
// or, when they cannot be found, in the company and game folders inside the
// game folder; type 0 ignores both parts.
TEST(PackTool, FindsThePlayersDataWhereTheGameListPutsIt) {
  struct {
    const char* list;
    std::vector<std::string> packed;
  } cases[] = {
      {"saveFolderType 2\r\nsaveCompanyFolder Acme\r\nsaveGameFolder Story\r\n",
       {"acme\\story\\notes.txt", "init\\game.xtx", "sav\\sysfile2.org"}},
      {"saveFolderType 1\r\nsaveCompanyFolder Acme/Story\r\n",
       {"acme\\story\\notes.txt", "init\\game.xtx", "sav\\sysfile2.org"}},
      {"saveFolderType 0\r\nsaveCompanyFolder Acme\r\nsaveGameFolder Story\r\n",
       {"acme\\story\\notes.txt", "acme\\story\\sav\\data1.sav", "init\\game.xtx", "sav\\sysfile2.org"}},
      // No list: the game's defaults keep the save folder in "sav".
      {nullptr, {"acme\\story\\notes.txt", "acme\\story\\sav\\data1.sav", "sav\\sysfile2.org"}},
  };
  for (const auto& c : cases) {
    CTempGameFolder folder;
    if (c.list) folder.Write("game/init/game.xtx", c.list);
    folder.Write("game/sav/sysfile2.org", "shipped");
    folder.Write("game/sav/data1.sav", "slot of type 0");
    folder.Write("game/Acme/Story/notes.txt", "game data");
    folder.Write("game/Acme/Story/sav/data1.sav", "slot");
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(tools::WritePackArchive("game", "out.zuq", &error, &notes)) << error;
    EXPECT_EQ(Packed("out.zuq"), c.packed) << (c.list ? c.list : "no list");
  }
}

// What is no regular file is left out with a note naming it and why; links
// are followed, and each that leads outside the packed folder is named with
// where it leads when what it leads to is packed.
TEST(PackTool, NamesWhatItLeavesOutAndLinksThatLeadOutside) {
  namespace fs = std::filesystem;
  CTempGameFolder folder;
  folder.Write("game/spt/sys.spt", "script");
  folder.Write("outside/notes.txt", "notes");
  folder.Write("outside/bgm/01.wgq", "music");
  ASSERT_EQ(mkfifo("game/spt/pipe", 0644), 0);
  fs::create_symlink("/dev/null", "game/spt/null");
  fs::create_symlink("gone.txt", "game/spt/dangling");
  fs::create_symlink("circle", "game/spt/circle");
  fs::create_symlink("..", "game/spt/up");
  fs::create_symlink("sys.spt", "game/spt/same.spt");
  fs::create_symlink("../../outside/notes.txt", "game/spt/notes.txt");
  fs::create_symlink("../outside/bgm", "game/bgm");
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "game/spt/sock");
  ASSERT_EQ(bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string outside = fs::canonical("outside").string();

  std::string error;
  std::vector<std::string> notes;
  ASSERT_TRUE(tools::WritePackArchive("game", "out.zuq", &error, &notes)) << error;
  close(sock);
  EXPECT_EQ(Packed("out.zuq"), (std::vector<std::string>{"bgm\\01.wgq", "spt\\notes.txt", "spt\\same.spt",
                                                          "spt\\sys.spt"}));
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "spt/circle: left out, a link that loops on itself (circle)",
                       "spt/dangling: left out, a link that leads nowhere (gone.txt)",
                       "spt/null: left out, a link to a character device (/dev/null), not a regular file",
                       "spt/pipe: left out, a FIFO, not a regular file",
                       "spt/sock: left out, a socket, not a regular file",
                       "spt/up: left out, a link to a folder it lies in (..), which would repeat without end",
                       "bgm: a link to " + outside + "/bgm, outside the packed folder; the files in it are packed",
                       "spt/notes.txt: a link to " + outside +
                           "/notes.txt, outside the packed folder; packed with that file's content",
                   }));
}

// The command line: an unknown command or option is named before the usage,
// and a folder given to list is said to be one.
TEST(PackTool, NamesAnUnknownCommandAndAFolderToList) {
  CTempGameFolder folder;
  folder.Write("game/spt/sys.spt", "script");
  const std::string usage = "usage: pack create [--with-player-data] FOLDER OUT.zuq\n       pack list IN.zuq\n";
  struct {
    std::vector<std::string> arguments;
    int result;
    std::string err;
  } cases[] = {
      {{"extract", "out.zuq"}, 2, "pack: unknown command 'extract'\n" + usage},
      {{"lst", "out.zuq"}, 2, "pack: unknown command 'lst'\n" + usage},
      {{}, 2, usage},
      {{"list"}, 2, usage},
      {{"create", "--with-player-dat", "game", "out.zuq"}, 2, "pack: unknown option '--with-player-dat'\n" + usage},
      {{"create", "--bogus", "game", "out.zuq"}, 2, "pack: unknown option '--bogus'\n" + usage},
      {{"list", "--with-player-data", "out.zuq"}, 2, usage},
      {{"list", "game"}, 1, "pack: game: is a folder; pack list takes a pack file (such as iospack.zuq)\n"},
      {{"create", "game", "out.zuq"}, 0, ""},
  };
  for (const auto& c : cases) {
    std::string err;
    auto [result, out] = testing::RunWithStreams(
        [&](FILE* o, FILE* e) { return tools::RunPackTool(c.arguments, o, e); }, &err);
    EXPECT_EQ(result, c.result) << c.err;
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(out, "") << c.err;
  }
  std::string err;
  auto [result, out] = testing::RunWithStreams(
      [&](FILE* o, FILE* e) { return tools::RunPackTool({"list", "out.zuq"}, o, e); }, &err);
  EXPECT_EQ(result, 0) << err;
  EXPECT_EQ(out, "spt\tsys.spt\t6\n");
}

}  // namespace
}  // namespace tsumugi
