// Every built tool as a user runs it: --help and -h give the usage on stdout
// with the status 0; a command line that is none of the usage's gives the
// usage on stderr, after what is wrong with it when there is more to say, with
// the status 2.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CChartSlotFile.h"
#include "support/ProgramRun.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;
using testing::BuiltProgram;
using testing::RunProgram;

// A chunk of a player's file: its 32-byte header (size, id, 8 zero bytes, the
// name), then zero bytes up to its size.
std::string Chunk(int32_t size, int32_t id, const std::string& name) {
  std::string chunk(static_cast<size_t>(size), '\0');
  WriteLE32(reinterpret_cast<uint8_t*>(chunk.data()), size);
  WriteLE32(reinterpret_cast<uint8_t*>(chunk.data()) + 4, id);
  name.copy(chunk.data() + 16, 16);
  return chunk;
}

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
      {"chartdump", {"--bogus"}, "chartdump: unknown option '--bogus'\n"},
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

// A file given to a tool that is not what the tool reads is named for what
// it is (a player's file of another kind with the tool that reads it), and
// nothing is printed or made.
TEST(ToolCommandLines, AFileOfAnotherKindIsNamedForWhatItIsAndNothingIsMade) {
  testing::CTempGameFolder f;
  const std::string p = f.Path() + "/";
  const std::string systemFile = fs::path(TSUMUGI_BUILD_DIR) / "demo" / "sav" / "sysfile2.org";
  const std::string resultTable = fs::path(TSUMUGI_BUILD_DIR) / "demo" / "sav" / "result.org";
  f.Write("data1.sav", Chunk(32, 0, "SAVEDATA") + Chunk(64, 1, "INFO") + Chunk(7088, 2, "GAMESTATUS"));
  const std::vector<uint8_t> chartSlot = CChartSlotFile::Build(nullptr, nullptr, {}, {});
  f.Write("slot5.dat", chartSlot);
  f.Write("sav/tsuka.dat", std::string(4000, '\0'));
  f.Write("sav/mita.dat", std::string(4000, '\1'));
  f.Write("notes.txt", "hello world\n");
  f.Write("mine.xtx", "1800 stray @1 1 30 40 @5000 1 2 3\n");
  f.Write("source/init/game.xtx", "saveFolderType 0\n");
  const std::string source = p + "source";
  struct {
    std::vector<std::string> line;  // the tool and its operands
    int status;
    std::string err;
  } const cases[] = {
      {{"savdump", systemFile}, 1,
       "savdump: " + systemFile + " is a system file, not a save slot: sysfiledump reads it\n"},
      {{"savdump", p + "slot5.dat"}, 1,
       "savdump: " + p + "slot5.dat is a chart slot file, not a save slot: chartdump slot reads it\n"},
      {{"sysfiledump", p + "data1.sav"}, 1,
       "sysfiledump: " + p + "data1.sav is a save slot, not a system file: savdump reads it\n"},
      {{"sysfiledump", p + "sav/tsuka.dat"}, 1,
       "sysfiledump: " + p +
           "sav/tsuka.dat is the passed-links file (one byte a block, no header), not a system file: chartdump marks "
           "reads it\n"},
      {{"sysfiledump", resultTable}, 1,
       "sysfiledump: " + resultTable +
           " is the result table (1,024 numbers, no header), not a system file: no tool here prints it\n"},
      {{"chartdump", "slot", p + "sav/mita.dat"}, 1,
       "chartdump: " + p +
           "sav/mita.dat is the seen-parts file (one byte a block, no header), not a chart slot file: chartdump marks "
           "reads it\n"},
      {{"chartdump", "marks", systemFile}, 1,
       "chartdump: " + systemFile + " is a system file, not a seen-parts or passed-links file: sysfiledump reads it\n"},
      {{"chartdump", "layout", p + "notes.txt"}, 1,
       "chartdump: " + p +
           "notes.txt is not a chart layout: no token after its height opens a block (\"@ID\")\n"},
      // What a layout holds outside the format is named with the file given.
      {{"chartdump", "layout", p + "mine.xtx"}, 0,
       p + "mine.xtx: token before the first block: \"stray\" skipped\n" + p +
           "mine.xtx: block id outside the chart: \"@5000\" skipped\n"},
      {{"demobuild", p + "none", p + "loose", p + "packed"}, 1, "demobuild: " + p + "none: no such folder\n"},
      {{"demobuild", p + "notes.txt", p + "loose", p + "packed"}, 1, "demobuild: " + p + "notes.txt: not a folder\n"},
      // An output whose old contents would be removed with the source in it.
      {{"demobuild", source, source + "/..", p + "packed"}, 1,
       "demobuild: " + source + "/..: an output folder must lie outside the source " + source + " and not hold it\n"},
      {{"demobuild", source, source + "/out", p + "packed"}, 1,
       "demobuild: " + source + "/out: an output folder must lie outside the source " + source + " and not hold it\n"},
      {{"demobuild", source, p + "loose", p + "loose/packed"}, 1,
       "demobuild: " + p + "loose and " + p + "loose/packed: the two output folders must lie apart\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {BuiltProgram("tools/" + c.line[0])};
    argv.insert(argv.end(), c.line.begin() + 1, c.line.end());
    const testing::SProgramRun run = RunProgram(argv, {"ASAN_OPTIONS=detect_leaks=0"});
    EXPECT_EQ(run.status, c.status) << c.line[0] << " " << c.line.back() << "\n" << run.err;
    EXPECT_EQ(run.err, c.err) << c.line[0] << " " << c.line.back();
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << c.line[0] << " " << c.line.back();
    }
  }
  EXPECT_FALSE(fs::exists(p + "loose")) << "demobuild made nothing";
  EXPECT_FALSE(fs::exists(p + "packed"));
  EXPECT_FALSE(fs::exists(source + "/out"));
  EXPECT_EQ(f.Read("source/init/game.xtx"), "saveFolderType 0\n") << "the source is kept";
}

}  // namespace
}  // namespace tsumugi
