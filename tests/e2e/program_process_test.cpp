// The built program as a player starts it (SDL's dummy drivers, where a box
// only writes its text to stderr): a second copy while the first runs is
// refused with exit status 1, and the first ends on SIGTERM with status 0.
// Under a file-size limit the program ends normally too: the system file's
// write fails as on a full disk, and the old file is kept.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/ProgramRun.h"
#include "support/TempGameFolder.h"

extern char** environ;

namespace tsumugi {
namespace {

namespace fs = std::filesystem;
using testing::CTempGameFolder;

// One run of build/tsumugi on a game folder, with a private runtime folder
// (for the lock file) and home; its stderr goes to a file. With a file-size
// limit (bytes), the program runs under it, the signal a write past it raises
// left to its default action, as a shell's limit leaves it.
class CProgram {
 public:
  CProgram(const std::string& folder, const std::string& name, size_t fileSizeLimit = 0)
      : stderrPath_(folder + "/" + name + ".err") {
    std::vector<std::string> env;
    const char* const replaced[] = {"XDG_RUNTIME_DIR=", "HOME=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=",
                                    "ASAN_OPTIONS="};
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      if (std::none_of(std::begin(replaced), std::end(replaced),
                       [&](const char* key) { return entry.rfind(key, 0) == 0; })) {
        env.push_back(entry);
      }
    }
    env.push_back("XDG_RUNTIME_DIR=" + folder + "/run");
    env.push_back("HOME=" + folder + "/home");
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // The sound and font libraries keep some memory to the end of a process.
    env.push_back("ASAN_OPTIONS=detect_leaks=0:abort_on_error=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string program = std::string(TSUMUGI_BUILD_DIR) + "/tsumugi";
    const std::string game = folder + "/game";
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(game.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    {
      std::optional<testing::CFileSizeLimit> limit;
      if (fileSizeLimit != 0) limit.emplace(fileSizeLimit);
      if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv, envp.data()) != 0) pid_ = -1;
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~CProgram() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  CProgram(const CProgram&) = delete;
  CProgram& operator=(const CProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  // The exit status, or -1 when the program has not ended within the time.
  int WaitForEnd(std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ended_ && std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return ended_ ? status_ : -1;
  }
  void Terminate() const { kill(pid_, SIGTERM); }
  std::string Stderr() const {
    std::ifstream in(stderrPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string stderrPath_;
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

// Whether some process holds a record lock on a lock file of the folder.
bool LockHeld(const std::string& runtime) {
  for (const fs::directory_entry& e : fs::directory_iterator(runtime)) {
    const int fd = open(e.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct flock probe = {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    const bool held = fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    if (held) return true;
  }
  return false;
}

// A game folder with the least a game needs, and the runtime folder and home.
void MakeSmallGame(const CTempGameFolder& f) {
  f.Write("game/init/mainControl.xtx", "mutexName boxTest\r\n");
  f.Write("game/init/game.xtx", "");
  f.Write("game/spt/project.xtx", "a\r\n");
  f.MakeFolder("run");
  f.MakeFolder("home");
}

// Waits until the program runs its game (it holds the lock by then); false
// when it ended or took a minute.
bool RunsItsGame(CProgram& program, const std::string& runtime) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!LockHeld(runtime) && std::chrono::steady_clock::now() < limit) {
    if (program.WaitForEnd(std::chrono::seconds(0)) != -1) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return LockHeld(runtime);
}

TEST(Program, ASecondCopyIsRefusedWithStatusOneAndTheFirstEndsOnSigtermWithZero) {
  CTempGameFolder f;
  MakeSmallGame(f);

  CProgram first(f.Path(), "first");
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(RunsItsGame(first, f.Path() + "/run")) << first.Stderr();

  CProgram second(f.Path(), "second");
  ASSERT_TRUE(second.Started());
  EXPECT_EQ(second.WaitForEnd(std::chrono::seconds(60)), 1) << second.Stderr();
  EXPECT_NE(second.Stderr().find("[Error] 二重起動はできません"), std::string::npos) << second.Stderr();

  first.Terminate();
  EXPECT_EQ(first.WaitForEnd(std::chrono::seconds(60)), 0) << first.Stderr();
  EXPECT_FALSE(LockHeld(f.Path() + "/run"));
}

// The usage and the version answer on stdout without a game. A folder that
// holds no game, named or the program's own, is said to be one on stderr with
// the status 2, before anything of a game starts: no box, no lock, no save
// folder.
TEST(Program, AnswersHelpAndVersionAndNamesAFolderWithoutAGame) {
  CTempGameFolder f;
  f.MakeFolder("run");
  f.MakeFolder("home");
  f.MakeFolder("empty");
  const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + f.Path() + "/run", "HOME=" + f.Path() + "/home",
                                        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
  const std::string program = testing::BuiltProgram("tsumugi");

  const testing::SProgramRun help = testing::RunProgram({program, "--help"}, env);
  EXPECT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.out.rfind("usage: tsumugi [GAME_FOLDER]\n", 0), 0u) << help.out;
  for (const char* named : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "SDL_AUDIODRIVER", "\"sav\"", "README.md"})
    EXPECT_NE(help.out.find(named), std::string::npos) << named;
  EXPECT_EQ(help.err, "");
  const testing::SProgramRun version = testing::RunProgram({program, "--version"}, env);
  EXPECT_EQ(version.status, 0) << version.err;
  EXPECT_TRUE(std::regex_match(version.out, std::regex("tsumugi [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << version.out;

  // A command line outside the usage starts nothing.
  for (const std::vector<std::string>& line : std::vector<std::vector<std::string>>{
           {"--help", "extra"}, {"--version", "extra"}, {f.Path() + "/empty", "--help"}}) {
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), line.begin(), line.end());
    const testing::SProgramRun run = testing::RunProgram(argv, env);
    EXPECT_EQ(run.status, 2) << line[0] << " " << line[1] << "\n" << run.err;
    EXPECT_EQ(run.out, "") << line[0] << " " << line[1];
    EXPECT_NE(run.err.find("usage: tsumugi [GAME_FOLDER]\n"), std::string::npos) << run.err;
  }
  // A folder that cannot be opened holds no game either.
  f.Write("file", "not a folder");
  for (const std::string& folder : {f.Path() + "/no/such/folder", f.Path() + "/file"}) {
    const testing::SProgramRun run = testing::RunProgram({program, folder}, env);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err.rfind("tsumugi: cannot open the game folder " + folder + ": ", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(f.Path() + "/run")) << "no lock file";
  }

  const std::string buildFolder = fs::canonical(TSUMUGI_BUILD_DIR).string();
  ASSERT_FALSE(fs::exists(buildFolder + "/init")) << "the build folder holds no game";
  const bool buildHadSav = fs::exists(buildFolder + "/sav");
  for (const std::string& folder : {f.Path() + "/empty", std::string()}) {
    std::vector<std::string> argv = {program};
    if (!folder.empty()) argv.push_back(folder);
    const testing::SProgramRun run = testing::RunProgram(argv, env);
    const std::string named = folder.empty() ? buildFolder : folder;
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err.rfind("tsumugi: no game found in the folder " + named + "\n", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("tsumugi GAME_FOLDER"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("[file not found]"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(f.Path() + "/run")) << "no lock file";
    EXPECT_TRUE(fs::is_empty(f.Path() + "/empty")) << "no save folder";
    EXPECT_EQ(fs::exists(buildFolder + "/sav"), buildHadSav);
  }
}

TEST(Program, UnderAFileSizeLimitTheSystemFileIsKeptAndTheProgramEndsNormally) {
  CTempGameFolder f;
  MakeSmallGame(f);
  // A first run makes the system file.
  {
    CProgram first(f.Path(), "first");
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(RunsItsGame(first, f.Path() + "/run")) << first.Stderr();
    first.Terminate();
    ASSERT_EQ(first.WaitForEnd(std::chrono::seconds(60)), 0) << first.Stderr();
  }
  const std::string old = f.Read("game/sav/sysfile2.sav");
  ASSERT_FALSE(old.empty());

  // The system file written at the end is far past the limit.
  CProgram limited(f.Path(), "limited", 4096);
  ASSERT_TRUE(limited.Started());
  ASSERT_TRUE(RunsItsGame(limited, f.Path() + "/run")) << limited.Stderr();
  limited.Terminate();
  EXPECT_EQ(limited.WaitForEnd(std::chrono::seconds(60)), 0) << limited.Stderr();
  EXPECT_TRUE(f.Read("game/sav/sysfile2.sav") == old) << "the system file changed";
  EXPECT_FALSE(f.Exists("game/sav/sysfile2.sav.tmp"));
  const std::string err = limited.Stderr();
  EXPECT_NE(err.find("cannot write sav\\sysfile2.sav: writing failed: File too large"), std::string::npos) << err;
  EXPECT_NE(err.find("[Error] システムファイル:sav\\sysfile.savがsaveできませんでした"), std::string::npos) << err;
}

}  // namespace
}  // namespace tsumugi
