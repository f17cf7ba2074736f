#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/Cp932.h"
#include "data/SaveFolder.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

class SaveFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    docs = folder.Path() + "/docs";
    appData = folder.Path() + "/appdata";
    folder.host.folders.documents = docs;
    folder.host.folders.appData = appData;
  }

  static std::string Compose(int type, const char* company, const char* game) {
    SetSaveFolderType(type);
    SetSaveCompanyFolder(company);
    SetSaveGameFolder(game);
    MakeSaveFolderName();
    return GetSaveFolderName();
  }

  CTempGameFolder folder;
  std::string docs;
  std::string appData;
};

TEST_F(SaveFolder, ComposesEveryType) {
  EXPECT_STREQ(GetSaveFolderName(), "sav");
  struct SCase {
    int type;
    const char* company;
    const char* game;
    std::string first, second, name;
  } cases[] = {
      {1, "Maker", "Game", docs + "\\Maker", docs + "\\Maker\\Game", docs + "\\Maker\\Game\\sav"},
      {1, nullptr, "Game", docs, docs + "\\Game", docs + "\\Game\\sav"},
      {1, "", "", docs, docs, docs + "\\sav"},
      {2, nullptr, "Game", appData, appData + "\\Game", appData + "\\Game\\sav"},
      {7, "Maker", nullptr, appData + "\\Maker", appData + "\\Maker", appData + "\\Maker\\sav"},
      // Type 0 drops the base that an earlier type set; the start-up sequence
      // passes no parts with it.
      {0, nullptr, nullptr, "", "", "sav"},
      {0, "Maker", "Game", "Maker", "Maker\\Game", "Maker\\Game\\sav"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Compose(c.type, c.company, c.game), c.name);
    EXPECT_EQ(GetSaveFirstPath(), c.first);
    EXPECT_EQ(GetSaveSecondPath(), c.second);
  }
}

TEST_F(SaveFolder, BaseBecomesCodePage932) {
  std::string japanese = folder.Path() + "/ドキュメント";
  folder.host.folders.documents = japanese;
  EXPECT_EQ(Compose(1, nullptr, nullptr), *Utf8ToCp932(japanese) + "\\sav");
}

TEST_F(SaveFolder, FailedLookupOrConversionKeepsTheBase) {
  ASSERT_EQ(Compose(1, nullptr, nullptr), docs + "\\sav");
  folder.host.folders.appData.reset();
  EXPECT_EQ(Compose(2, nullptr, nullptr), docs + "\\sav");
  folder.host.folders.documents = folder.Path() + "/\xF0\x9F\x98\x80";  // no code page 932 form
  EXPECT_EQ(Compose(1, nullptr, nullptr), docs + "\\sav");
  ResetSaveFolder();
  folder.host.folders.documents.reset();
  EXPECT_EQ(Compose(1, nullptr, "Game"), "Game\\sav");
}

TEST_F(SaveFolder, CutsPartsAtACharacterBoundary) {
  const std::string kanji = "\x95\x5C";  // a double-byte character whose trail byte is '\'
  struct SCase {
    std::string company, game;
    std::string keptCompany, keptGame;
  } cases[] = {
      {std::string(200, 'c'), std::string(300, 'g'), std::string(127, 'c'), std::string(255, 'g')},
      {std::string(127, 'c'), std::string(255, 'g'), std::string(127, 'c'), std::string(255, 'g')},
      {std::string(126, 'c') + kanji, std::string(254, 'g') + kanji, std::string(126, 'c'), std::string(254, 'g')},
      {std::string(125, 'c') + kanji + "x", "g", std::string(125, 'c') + kanji, "g"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.company.size());
    EXPECT_EQ(Compose(2, c.company.c_str(), c.game.c_str()), appData + "\\" + c.keptCompany + "\\" + c.keptGame + "\\sav");
  }
}

TEST_F(SaveFolder, RefusesPartsThatLeaveTheBase) {
  struct SCase {
    const char* part;
    bool kept;
  } cases[] = {
      {"..", false},          {"Maker\\..\\..", false}, {"a/../b", false}, {"/etc", false},
      {"\\Maker", false},     {"Maker\\..", false},      {"a..b", true},   {"..a", true},
      {"Maker\\Game", true},  {"\x95\x5C..", true},  // the '\' is a trail byte: one component
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.part);
    std::string expected = c.kept ? docs + "\\" + c.part + "\\sav" : docs + "\\sav";
    EXPECT_EQ(Compose(1, c.part, nullptr), expected);
    EXPECT_EQ(Compose(1, nullptr, c.part), expected);
  }
}

TEST_F(SaveFolder, RecomposesOnlyAfterAChange) {
  std::string name = Compose(1, "Maker", "Game");
  MakeSaveFolderName();
  EXPECT_EQ(GetSaveFolderName(), name);
  SetSaveGameFolder("Other");
  EXPECT_EQ(GetSaveFolderName(), name);  // not recomposed yet
  MakeSaveFolderName();
  EXPECT_EQ(GetSaveFolderName(), docs + "\\Maker\\Other\\sav");
}

TEST_F(SaveFolder, CreatesFoldersFromTheTop) {
  folder.MakeFolder("docs");
  Compose(1, "Maker", "Game");
  CreateSaveFolders();
  EXPECT_TRUE(folder.Exists("docs/Maker/Game/sav"));
  CreateSaveFolders();  // existing folders count as made
  EXPECT_TRUE(folder.Exists("docs/Maker/Game/sav"));

  Compose(0, nullptr, nullptr);
  CreateSaveFolders();
  EXPECT_TRUE(folder.Exists("sav"));
}

// A fresh home has no data folder yet (no ~/.local/share, perhaps no home):
// its missing folders are made from the top, private to the user, then the
// game's own.
TEST_F(SaveFolder, MakesTheMissingBaseFromTheTop) {
  folder.host.folders.appData = folder.Path() + "/home/.local/share";
  Compose(2, nullptr, "zuqcheck");
  CreateSaveFolders();
  EXPECT_TRUE(folder.Exists("home/.local/share/zuqcheck/sav"));
  for (const char* made : {"home", "home/.local", "home/.local/share"}) {
    EXPECT_EQ(std::filesystem::status(folder.Path() + "/" + made).permissions(), std::filesystem::perms::owner_all)
        << made;
  }

  // A file where a folder of the base belongs stops everything after it.
  folder.Write("blocked", "a file where the home folder belongs");
  folder.host.folders.appData = folder.Path() + "/blocked/.local/share";
  Compose(2, "Maker", "Game");
  CreateSaveFolders();
  EXPECT_FALSE(folder.Exists("blocked/.local"));
}

TEST_F(SaveFolder, StopsAfterAFailedIntermediate) {
  folder.MakeFolder("docs");
  folder.Write("docs/Maker", "a file where the company folder belongs");
  Compose(1, "Maker", "Game");
  CreateSaveFolders();
  EXPECT_FALSE(folder.Exists("docs/Game"));
  EXPECT_FALSE(folder.Exists("docs/sav"));

  folder.Write("docs/Other/Game", "a file where the game folder belongs");
  Compose(1, "Other", "Game");
  CreateSaveFolders();
  EXPECT_FALSE(folder.Exists("docs/Other/sav"));
}

// A save folder in the game folder that is a symbolic link leading out of it
// (or lies behind one) is no save folder: nothing is made there, and the
// player is told once. One leading to another folder of the game folder is
// fine, and so is any link under the player's own documents folder.
TEST_F(SaveFolder, ALinkOutOfTheGameFolderIsNoSaveFolder) {
  const std::string outside = folder.Path() + "-outside";
  std::filesystem::create_directory(outside);
  struct SCase {
    const char* what;
    int type;
    const char* company;
    const char* link;    // host path of the link
    std::string target;  // where it leads
    bool refused;
  } cases[] = {
      {"the save folder", 0, nullptr, "sav", outside, true},
      {"a company folder above it", 0, "Maker", "Maker", outside, true},
      {"the save folder, inside", 0, nullptr, "sav", "elsewhere", false},
      {"the player's documents", 1, "Maker", "docs/Maker", outside, false},
  };
  folder.MakeFolder("docs");
  folder.MakeFolder("elsewhere");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(symlink(c.target.c_str(), c.link), 0);
    const size_t shownBefore = folder.host.messageBoxes.Shown().size();
    Compose(c.type, c.company, nullptr);
    CreateSaveFolders();
    EXPECT_EQ(SaveFolderLeadsOutside(), c.refused);
    std::string boxes;
    for (size_t i = shownBefore; i < folder.host.messageBoxes.Shown().size(); ++i) {
      boxes += Cp932ToUtf8Lossy(folder.host.messageBoxes.Shown()[i].text);
    }
    const std::string name = c.type == 0 && c.company ? std::string(c.company) + "\\sav" : "sav";
    EXPECT_EQ(boxes, c.refused ? "セーブフォルダ" + name + "はゲームフォルダの外を指しています\nこのフォルダには何も保存しません" : "");
    // Only the player's own folder takes the save folder made there.
    EXPECT_EQ(std::filesystem::is_empty(outside), c.type == 0);
    std::filesystem::remove_all(outside + "/sav");
    std::filesystem::remove(c.link);
  }
  std::filesystem::remove_all(outside);
}

}  // namespace
}  // namespace tsumugi
