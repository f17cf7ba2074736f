// The project's scripts as a user runs them: --help gives the usage and what
// the script does on stdout with the status 0; a command line outside the
// usage is named before the usage on stderr with the status 2. Neither
// installs, builds or starts anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

TEST(ScriptCommandLines, HelpAndABadLineAnswerBeforeAnythingIsBuilt) {
  testing::CTempGameFolder f;
  // What the scripts install, build and run with comes first on the PATH, as
  // stubs that leave a mark and fail.
  const std::string stubs = f.Path() + "/stubs", marks = f.Path() + "/marks";
  for (const char* tool : {"cmake", "ctest", "dpkg-query", "apt-get", "sudo", "clang", "clang++", "xvfb-run", "Xvfb",
                           "openbox", "prlimit", "xdotool", "xwininfo"}) {
    const std::string stub = std::string("stubs/") + tool;
    f.Write(stub, "#!/bin/sh\necho \"$0 $*\" >>'" + marks + "'\nexit 1\n");
    chmod((f.Path() + "/" + stub).c_str(), 0755);
  }
  const std::vector<std::string> env = {"PATH=" + stubs + ":" + std::getenv("PATH")};
  struct {
    const char* script;
    std::vector<std::string> bad;
    std::string complaint;
  } const cases[] = {
      {"scripts/play", {"build/demo"}, "takes no argument ('build/demo')"},
      {"scripts/test", {"--bogus"}, "unknown option '--bogus'"},
      {"scripts/setup-deps", {"-y"}, "unknown option '-y'"},
      {"scripts/fuzz", {"ten"}, "SECS 'ten': not a whole number of seconds from 1 to 9999999"},
      {"scripts/fuzz", {"0"}, "SECS '0': not a whole number of seconds from 1 to 9999999"},
      {"scripts/fuzz", {"10", "20"}, "takes one argument at most ('10', then '20')"},
      {"scripts/bench",
       {"--benchmark_filter=Mask", "--build-only"},
       "--build-only stands alone, with no other argument"},
      {"scripts/bench", {"--bogus"}, "unknown option '--bogus'"},
      {"scripts/bench", {"Mask"}, "unknown argument 'Mask' (the benchmarks take options --benchmark_...)"},
      {"scripts/demo-check", {"build", "--keep"}, "unknown option '--keep'"},
      {"scripts/memory-check", {"build", "build-bench"}, "takes one argument at most ('build', then 'build-bench')"},
      {".ci/run", {"fast"}, "takes no argument ('fast')"},
      {"bench/real_window.sh", {"-v"}, "unknown option '-v'"},
  };
  const std::string source = TSUMUGI_SOURCE_DIR;
  std::set<std::string> tried;
  for (const auto& c : cases) {
    const std::string script = source + "/" + c.script;
    tried.insert(c.script);
    std::string usage;
    for (const char* help : {"--help", "-h"}) {
      const testing::SProgramRun run = testing::RunProgram({script, help}, env);
      EXPECT_EQ(run.status, 0) << c.script << " " << help << "\n" << run.err;
      EXPECT_EQ(run.out.rfind(std::string("usage: ") + c.script, 0), 0u) << c.script << "\n" << run.out;
      EXPECT_GT(run.out.size(), usage.size() + 100) << c.script << ": the help says what the script does";
      EXPECT_EQ(run.err, "") << c.script;
      usage = run.out.substr(0, run.out.find("\n\n") + 1);
    }
    std::vector<std::string> argv = {script};
    argv.insert(argv.end(), c.bad.begin(), c.bad.end());
    const testing::SProgramRun run = testing::RunProgram(argv, env);
    EXPECT_EQ(run.status, 2) << c.script << " " << c.complaint << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.script;
    EXPECT_EQ(run.err, std::string(c.script) + ": " + c.complaint + "\n" + usage) << c.script;
  }
  EXPECT_FALSE(fs::exists(marks)) << f.Read("marks");
  // Every script is tried.
  for (const auto& entry : fs::directory_iterator(source + "/scripts")) {
    if (entry.is_regular_file()) {
      EXPECT_TRUE(tried.count("scripts/" + entry.path().filename().string())) << entry.path();
    }
  }
}

}  // namespace
}  // namespace tsumugi
