// Every built tool as a user runs it: --help and -h give the usage on stdout
// with the status 0; a command line that is none of the usage's gives the
// usage on stderr, after what is wrong with it when there is more to say, with
// the status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace tsumugi {
namespace {

using testing::BuiltProgram;
using testing::RunProgram;

TEST(ToolCommandLines, HelpGoesToStdoutAndABadLineToStderrWithTheUsage) {
  struct {
    const char* tool;
    std::vector<std::string> bad;  // a command line none of the usage's forms
    std::string complaint;         // the line before the usage, if any
  } const cases[] = {
      {"pack", {"create", "--bogus", "game", "out.zuq"}, "pack: unknown option '--bogus'\n"},
      {"pack", {"extract", "out.zuq"}, "pack: unknown command 'extract'\n"},
      {"fxf", {"scramble", "in.xtx"}, ""},
      {"fxf", {"shuffle", "in.xtx", "out.fxf"}, "fxf: unknown command 'shuffle'\n"},
      {"sysfiledump", {"--all", "sysfile2.sav"}, "sysfiledump: unknown option '--all'\n"},
      {"dwqdump", {"--colour", "a.dwq", "out.png"}, "dwqdump: unknown option '--colour'\n"},
      {"dwqdump", {"--pack-level", "x", "game", "bg/bg01", "out.png"},
       "dwqdump: --pack-level 'x': not a number (N is 0 to 100)\n"},
      {"sptasm", {"start.sps"}, ""},
      {"sptdis", {"a.spt", "b.spt"}, ""},
      {"savdump", {}, ""},
      {"savdump", {"-v", "slot.sav"}, "savdump: unknown option '-v'\n"},
      {"chartdump", {"draw", "chart1.xtx"}, "chartdump: unknown command 'draw'\n"},
      {"chartdump", {"layout", "chart1.xtx", "abc"},
       "chartdump: chart number 'abc': not a number (CHART_NUMBER is 1 to 100)\n"},
      {"demobuild", {"demo/game"}, ""},
  };
  for (const auto& c : cases) {
    const std::string program = BuiltProgram(std::string("tools/") + c.tool);
    std::string usage;
    for (const char* help : {"--help", "-h"}) {
      const testing::SProgramRun run = RunProgram({program, help});
      EXPECT_EQ(run.status, 0) << c.tool << " " << help << "\n" << run.err;
      EXPECT_EQ(run.out.rfind(std::string("usage: ") + c.tool + " ", 0), 0u) << c.tool << " " << help << "\n"
                                                                           << run.out;
      EXPECT_EQ(run.err, "") << c.tool << " " << help;
      // The usage lines: everything before the help's first empty line.
      usage = run.out.substr(0, run.out.find("\n\n") + 1);
    }
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), c.bad.begin(), c.bad.end());
    const testing::SProgramRun run = RunProgram(argv);
    EXPECT_EQ(run.status, 2) << c.tool << " " << c.complaint << run.err;
    EXPECT_EQ(run.out, "") << c.tool;
    EXPECT_EQ(run.err, c.complaint + usage) << c.tool;
  }
}

}  // namespace
}  // namespace tsumugi
