// The demo game (loose files) whose save folder "sav" is a symbolic link to a
// folder outside the game folder (holding a copy of the demo's own save folder
// and a file of the player's) starts on the headless host and reaches its
// title: one box tells the player that the save folder leads outside the game
// folder and that nothing will be saved there, and the folder outside is
// exactly as it was afterwards. Nor does a save folder swapped again and
// again for such a link while the game runs, reads its files and writes them
// at its end ever take a write there or give the game anything of its files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "base/Cp932.h"
#include "support/FolderSwapper.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

// Every entry of the folder, each file's with its size and a hash of its bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string& shown = contents[entry.path().lexically_relative(folder).string()];
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    shown = std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return contents;
}

TEST(LinkedSaveFolder, TheDemoSavesNothingOutsideItsFolder) {
  testing::CTempGameFolder f;
  const std::string game = f.Path() + "/game", outside = f.Path() + "/outside";
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / "demo", game, fs::copy_options::recursive);
  fs::rename(game + "/sav", outside);
  std::ofstream(outside + "/kept", std::ios::binary) << "the player's own file";
  ASSERT_EQ(symlink(outside.c_str(), (game + "/sav").c_str()), 0);
  const auto before = Contents(outside);

  int titleFrames = 0;
  EXPECT_EQ(testing::RunGameToTitle(game.c_str(), &titleFrames), 0);
  EXPECT_GE(titleFrames, 5);

  EXPECT_EQ(Contents(outside), before);
  std::string boxes;
  for (const auto& box : f.host.messageBoxes.Shown()) boxes += Cp932ToUtf8Lossy(box.text) + "|";
  EXPECT_EQ(boxes, "セーブフォルダsavはゲームフォルダの外を指しています\nこのフォルダには何も保存しません|");
}

// The files of the folder (and of the folders below it) that hold the text.
std::string Holding(const fs::path& folder, const std::string& text) {
  std::string found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (bytes.find(text) != std::string::npos) found += entry.path().lexically_relative(folder).string() + " ";
  }
  return found;
}

// The save folder and a link to a folder outside swap places all the time
// the demo starts (reading the system file, the result table and the chart's
// tables), reaches its title and ends (writing them again): whatever moment a
// swap falls on, the folder outside, which holds files of the same names,
// stays exactly as it was, and nothing of its files comes into the game's own
// save folder. The runs go on until the swaps have fallen between the reads
// and the writes many times over, however fast either side runs.
TEST(LinkedSaveFolder, ASaveFolderSwappedForALinkWhileTheDemoSavesTakesNoWriteOutside) {
  constexpr int kRuns = 8;
  constexpr long kSwaps = 20000;
  constexpr const char* kOutsideText = "the player's own file";
  testing::CTempGameFolder f;
  const std::string game = f.Path() + "/game", outside = f.Path() + "/outside";
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / "demo", game, fs::copy_options::recursive);
  fs::create_directory(outside);
  for (const char* name : {"sysfile2.sav", "result.sav", "mita.dat", "tsuka.dat", "kept"}) {
    std::ofstream out(outside + "/" + name, std::ios::binary);
    for (int i = 0; i < 200; ++i) out << kOutsideText;
  }
  ASSERT_EQ(symlink(outside.c_str(), (game + "/swap").c_str()), 0);
  const auto before = Contents(outside);
  // The game's own save folder, wherever the swaps put its name.
  const int own = open((game + "/sav").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(own, 0);
  const fs::path ownPath = "/proc/self/fd/" + std::to_string(own);

  testing::CFolderSwapper swapper(game + "/sav", game + "/swap");
  int runs = 0;
  std::string takenIn;
  while (runs < kRuns || swapper.Swaps() < kSwaps) {
    testing::RunGameToTitle(game.c_str());
    ++runs;
    takenIn = Holding(ownPath, kOutsideText);
    if (Contents(outside) != before || !takenIn.empty()) break;
  }
  swapper.Stop();
  close(own);
  ASSERT_TRUE(swapper.Works()) << "the file system cannot exchange two names";
  EXPECT_EQ(Contents(outside), before) << "after " << runs << " runs and " << swapper.Swaps() << " swaps";
  EXPECT_EQ(takenIn, "") << "after " << runs << " runs and " << swapper.Swaps() << " swaps";
}

}  // namespace
}  // namespace tsumugi
