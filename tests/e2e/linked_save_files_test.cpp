// The demo game with symbolic links planted at the temporary names of the
// files it writes ("sav\sysfile2.sav.tmp" pointing at a file of the player's
// outside the game folder, "sav\result.sav.tmp" pointing at a missing file
// there) starts on the headless host, reaches its title and ends: nothing
// outside the game folder is written or made, and the system file and the
// result table are regular files of their full sizes afterwards.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A regular file's size, -1 for anything else (a link included) or nothing.
int64_t RegularSize(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

TEST(LinkedSaveFiles, TheDemoWritesNothingOutsideItsFolder) {
  for (const char* variant : {"demo", "demo-packed"}) {
    SCOPED_TRACE(variant);
    testing::CTempGameFolder f;
    const std::string game = f.Path() + "/game", outside = f.Path() + "/outside";
    fs::copy(fs::path(TSUMUGI_BUILD_DIR) / variant, game, fs::copy_options::recursive);
    // Without the shipped result table the game writes its own at the end.
    fs::remove(game + "/sav/result.org");
    fs::create_directory(outside);
    const std::string kept = "the player's own file";
    std::ofstream(outside + "/kept", std::ios::binary) << kept;
    ASSERT_EQ(symlink((outside + "/kept").c_str(), (game + "/sav/sysfile2.sav.tmp").c_str()), 0);
    ASSERT_EQ(symlink((outside + "/made").c_str(), (game + "/sav/result.sav.tmp").c_str()), 0);

    int titleFrames = 0;
    EXPECT_EQ(testing::RunGameToTitle(game.c_str(), &titleFrames), 0);
    EXPECT_GE(titleFrames, 5);

    const std::string now = ReadAll(outside + "/kept");
    EXPECT_TRUE(now == kept) << "the player's file outside now holds " << now.size() << " bytes";
    int outsideEntries = 0;
    for (const auto& entry : fs::directory_iterator(outside)) {
      ++outsideEntries;
      EXPECT_EQ(entry.path().filename(), "kept");
    }
    EXPECT_EQ(outsideEntries, 1);
    EXPECT_EQ(RegularSize(game + "/sav/sysfile2.sav"), 142272);
    EXPECT_EQ(RegularSize(game + "/sav/result.sav"), 4096);
    EXPECT_FALSE(fs::exists(fs::symlink_status(game + "/sav/sysfile2.sav.tmp")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(game + "/sav/result.sav.tmp")));
  }
}

}  // namespace
}  // namespace tsumugi
