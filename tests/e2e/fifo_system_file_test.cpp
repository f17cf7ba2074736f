// The demo game with a FIFO in place of its system file "sav\sysfile2.sav"
// starts on the headless host and reaches its title: the FIFO is a system file
// that stands there but cannot be read, so the game starts as without one (the
// shipped default copy is read, loose or from the pack, or without one the
// defaults), a box tells the player which file could not be read and why, and
// no save of the game writes over it: the FIFO is still there at the end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/Entry.h"
#include "base/Cp932.h"
#include "core/CGameCallBack.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

// Watches a FIFO for readers while the game runs. An open of its writing end
// that does not wait succeeds only while someone has it open for reading; the
// watch then notes it and closes again, which also lets a reader stuck in its
// open go on (it reads an empty file), so a game that waits on the FIFO fails
// the test rather than hanging it.
class CFifoReaderWatch {
 public:
  explicit CFifoReaderWatch(std::string path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~CFifoReaderWatch() {
    stop_ = true;
    thread_.join();
  }
  CFifoReaderWatch(const CFifoReaderWatch&) = delete;
  CFifoReaderWatch& operator=(const CFifoReaderWatch&) = delete;

  bool SawReader() const { return sawReader_; }

 private:
  void Run() {
    while (!stop_) {
      struct stat st {};
      if (lstat(path_.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;  // replaced, which the test tells
      const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        if (fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) sawReader_ = true;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> sawReader_{false};
  std::thread thread_;
};

TEST(FifoSystemFile, TheDemoStartsAndReachesItsTitle) {
  const std::string unreadable = *Utf8ToCp932(
      "sav\\sysfile2.savを読み込めませんでした(通常のファイルではありません)\nこのファイルには書き込まず、そのまま残します");
  struct {
    const char* variant;
    bool removeShippedDefault;
  } cases[] = {{"demo", false}, {"demo-packed", false}, {"demo", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + (c.removeShippedDefault ? " without its shipped system file" : ""));
    testing::CTempGameFolder f;
    const std::string game = f.Path() + "/game";
    fs::copy(fs::path(TSUMUGI_BUILD_DIR) / c.variant, game, fs::copy_options::recursive);
    if (c.removeShippedDefault) {
      ASSERT_TRUE(fs::remove(game + "/sav/sysfile2.org"));
    }
    const std::string systemFile = game + "/sav/sysfile2.sav";
    ASSERT_EQ(mkfifo(systemFile.c_str(), 0644), 0);

    int titleFrames = 0;
    {
      CFifoReaderWatch watch(systemFile);
      EXPECT_EQ(testing::RunGameToTitle(game.c_str(), &titleFrames), 0);
      EXPECT_FALSE(watch.SawReader()) << "the game opened the FIFO to read it";
    }
    EXPECT_GE(titleFrames, 5);
    struct stat st {};
    ASSERT_EQ(lstat(systemFile.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(f.host.messageBoxes.Shown().size(), 1u);
    EXPECT_EQ(f.host.messageBoxes.Shown()[0].text, unreadable);
  }
}

}  // namespace
}  // namespace tsumugi
