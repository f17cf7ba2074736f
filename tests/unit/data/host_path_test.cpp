#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "base/Cp932.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

std::string Cp(const char* utf8) { return Utf8ToCp932(utf8).value(); }

std::optional<std::string> Resolve(const std::string& name, EPathUse use = EPathUse::kGameData,
                                   EPathMode mode = EPathMode::kExisting) {
  return ResolveHostPath(name, use, mode);
}

TEST(HostPath, MatchesEachComponentWithoutRegardToCase) {
  CTempGameFolder folder;
  folder.Write("Init/Game.xtx", "x");
  folder.Write("Pair/A.txt", "upper");
  folder.Write("Pair/a.txt", "lower");
  struct {
    std::string name;
    std::optional<std::string> path;
  } cases[] = {
      {"Init\\Game.xtx", "Init/Game.xtx"},
      {"INIT\\GAME.XTX", "Init/Game.xtx"},
      {"init/game.xtx", "Init/Game.xtx"},
      {"init\\\\.\\game.xtx\\", "Init/Game.xtx"},  // empty and "." parts are skipped
      {"pair\\a.txt", "Pair/a.txt"},               // an exact match wins over a case-blind one
      {"pair\\A.txt", "Pair/A.txt"},
      {"init\\missing.xtx", std::nullopt},
      {"init\\game.xtx\\more", std::nullopt},  // a file is no folder
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.name), c.path) << c.name;
}

TEST(HostPath, FindsUtf8AndRawDiskNamesAndKeepsTrailBackslashes) {
  CTempGameFolder folder;
  // 表 is 0x95 0x5C: its trail byte is a backslash and must not split the name.
  ASSERT_EQ(Cp("表"), std::string("\x95\x5C"));
  folder.Write("表/画像.dwq", "utf8 names");
  folder.Write(std::string("\x95\x5C") + "raw/X.TXT", "raw code page 932 names");
  EXPECT_EQ(Resolve(Cp("表") + "\\" + Cp("画像.DWQ")), "表/画像.dwq");
  EXPECT_EQ(Resolve(Cp("表") + "/" + Cp("画像.dwq")), "表/画像.dwq");
  EXPECT_EQ(Resolve(Cp("表") + "RAW\\x.txt"), std::string("\x95\x5C") + "raw/X.TXT");
  EXPECT_EQ(Resolve(Cp("表")), "表");
}

TEST(HostPath, RefusesNamesThatLeaveTheFolder) {
  CTempGameFolder folder;
  folder.MakeFolder("a/b");
  const std::string inside = folder.Path() + "/a\\B";
  struct {
    std::string name;
    EPathUse use;
    std::optional<std::string> path;
  } cases[] = {
      {"/etc/passwd", EPathUse::kGameData, std::nullopt},
      {"\\etc\\passwd", EPathUse::kGameData, std::nullopt},
      {"C:\\x", EPathUse::kGameData, std::nullopt},
      {"c:x", EPathUse::kGameData, std::nullopt},
      {"..\\x", EPathUse::kGameData, std::nullopt},
      {"a\\..\\x", EPathUse::kGameData, std::nullopt},
      {"a/b/../../x", EPathUse::kGameData, std::nullopt},
      {std::string("a\0b", 3), EPathUse::kGameData, std::nullopt},
      {"a\\b\\x", EPathUse::kGameData, "a/b/x"},
      {inside + "\\x", EPathUse::kPlayerData, folder.Path() + "/a/b/x"},
      {inside + "\\..\\x", EPathUse::kPlayerData, std::nullopt},
      {"\\a\\x", EPathUse::kPlayerData, std::nullopt},
      {"D:\\save\\x", EPathUse::kPlayerData, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.name, c.use, EPathMode::kCreate), c.path) << c.name;
}

TEST(HostPath, NamesNewEntriesAfterExistingOnesOrInUtf8) {
  CTempGameFolder folder;
  folder.Write("Save/data1.sav", "1");
  struct {
    std::string name;
    std::optional<std::string> path;
  } cases[] = {
      {"save\\DATA1.SAV", "Save/data1.sav"},   // an existing entry keeps its disk name
      {"save\\" + Cp("新規.txt"), "Save/新規.txt"},
      {"save\\bad\x82", "Save/bad\x82"},        // not convertible: the raw bytes
      {"missing\\x.sav", std::nullopt},        // only the last part may be new
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.name, EPathUse::kGameData, EPathMode::kCreate), c.path) << c.name;
  EXPECT_EQ(Resolve("save\\new.sav"), std::nullopt);
}

TEST(HostPath, SeesEntriesMadeAfterTheFolderWasListed) {
  CTempGameFolder folder;
  folder.MakeFolder("Save");
  auto setTime = [&](timespec t) {
    timespec times[2] = {t, t};
    ASSERT_EQ(utimensat(AT_FDCWD, "Save", times, 0), 0);
  };
  struct stat st {};
  ASSERT_EQ(stat("Save", &st), 0);
  EXPECT_EQ(Resolve("SAVE\\LATE.TXT"), std::nullopt);
  // A coarse file-system clock may stamp the new entry's folder with the very
  // time it had when it was listed.
  folder.Write("Save/late.txt", "made right after the listing");
  setTime(st.st_mtim);
  EXPECT_EQ(Resolve("SAVE\\LATE.TXT"), "Save/late.txt");

  // A listing read long after the folder's last change is trusted until its
  // time changes, down to the nanosecond.
  setTime({1000, 0});
  EXPECT_EQ(Resolve("SAVE\\OTHER.TXT"), std::nullopt);
  folder.Write("Save/other.txt", "");
  setTime({1000, 0});
  EXPECT_EQ(Resolve("SAVE\\OTHER.TXT"), std::nullopt);  // the cached listing is used
  setTime({1000, 1});
  EXPECT_EQ(Resolve("SAVE\\OTHER.TXT"), "Save/other.txt");
}

TEST(HostPath, MakesFoldersAndTellsEntriesApart) {
  CTempGameFolder folder;
  folder.Write("file.txt", "x");
  EXPECT_TRUE(MakeGameFolder("SAV"));
  EXPECT_TRUE(folder.Exists("SAV"));
  EXPECT_TRUE(MakeGameFolder("sav"));  // exists already, in another case
  EXPECT_FALSE(folder.Exists("sav"));
  EXPECT_FALSE(MakeGameFolder("FILE.TXT"));  // exists, but as a file
  EXPECT_FALSE(MakeGameFolder("no\\sub"));
  EXPECT_TRUE(GamePathExists("sav"));
  EXPECT_TRUE(GamePathExists("File.Txt"));
  EXPECT_FALSE(GamePathExists("nope"));
  EXPECT_FALSE(GamePathExists("..\\file.txt"));
}

std::string ReadStream(FILE* f) {
  std::string s;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) s.append(buffer, n);
  return s;
}

TEST(FileOpen, OpensLooseGameFilesWithTheirSize) {
  CTempGameFolder folder;
  folder.Write("Spt/Sys.spt", "hello");
  int64_t size = -1;
  UniqueFile f(OpenPackedFile("spt\\SYS.SPT", "rb", &size));
  ASSERT_TRUE(f);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(ReadStream(f.get()), "hello");
  EXPECT_FALSE(UniqueFile(OpenPackedFile("spt", "rb")));  // a folder is not a file
  EXPECT_FALSE(UniqueFile(OpenPackedFile("..\\Spt\\Sys.spt", "rb")));

  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(UniqueFile(OpenFile("sav\\none.sav", "rb")));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "open error:sav\\none.sav\n");
  UniqueFile player(OpenFile((folder.Path() + "/SPT\\sys.spt").c_str(), "rb", &size));
  EXPECT_TRUE(player);
  EXPECT_EQ(size, 5);
}

// Runs `f` without the power to write read-only files: as another user when the
// tests run as root. True when `f` returned true.
bool RunUnprivileged(const std::string& folder, const std::function<bool()>& f) {
  if (geteuid() != 0) return f();
  const uid_t nobody = 65534;
  if (chown(folder.c_str(), nobody, nobody) != 0 || chown((folder + "/ro.dat").c_str(), nobody, nobody) != 0) {
    return false;
  }
  pid_t child = fork();
  if (child == 0) {
    bool ok = setgid(nobody) == 0 && setuid(nobody) == 0 && f();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FileOpen, WritingAReadOnlyFileMakesItWritableFirst) {
  CTempGameFolder folder;
  folder.Write("ro.dat", "old");
  ASSERT_EQ(chmod("ro.dat", 0444), 0);
  EXPECT_TRUE(RunUnprivileged(folder.Path(), [] {
    // Appending is not retried; only a 'w' open clears the read-only state.
    if (UniqueFile(OpenPackedFile("RO.DAT", "ab"))) return false;
    struct stat st {};
    if (stat("ro.dat", &st) != 0 || (st.st_mode & S_IWUSR)) return false;
    UniqueFile f(OpenPackedFile("RO.DAT", "wb"));
    return f && std::fputs("new", f.get()) >= 0;
  }));
  EXPECT_EQ(folder.Read("ro.dat"), "new");
  struct stat st {};
  ASSERT_EQ(stat("ro.dat", &st), 0);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
}

}  // namespace
}  // namespace tsumugi
