// chartdump's command line: a chart number or a line count that is no number,
// lies outside its range or names a chart the layout's blocks are not of is
// named with its range before the usage, with the status 2 and nothing dumped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/ChartDump.h"
#include "support/TempGameFolder.h"
#include "support/ToolStreams.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

TEST(ChartDumpArguments, BadNumbersAreNamedWithTheirRange) {
  CTempGameFolder folder;
  // The first token is the height and each "@" opens a block with its id. Chart n covers the ids
  // from (n - 1) * 1000 to n * 1000, so this is chart 1 and the @1001 of copy.xtx makes that file
  // chart 2.
  folder.Write("chart1.xtx", "1800 @1 1 30 40 2 first second @2 1 50 60 !hint");
  folder.Write("copy.xtx", "1800 @1001 1 30 40 one");
  folder.Write("notes.txt", "hello world\nthis is a text\n");
  const std::string usage =
      "usage: chartdump layout CHART.xtx|CHART.fxf [CHART_NUMBER [LINES]]\n"
      "       chartdump slot SLOT.dat\n"
      "       chartdump marks mita.dat|tsuka.dat\n";
  // The messages quote the path as it was passed in, so the expected texts below are built from
  // the same string.
  const std::string chart = folder.Path() + "/chart1.xtx";
  const std::string numbers = "chartdump: chart number ";
  const std::string lines = "chartdump: line count ";
  // The status is 0 for a dump, 2 for arguments that cannot be used and 1 for a file that is no
  // layout. Chart 99 is within 1 to 100 but has no block in the file: it gets the status 2 with a
  // message of its own and no usage. The line counts 0 and 100 are the two ends of the accepted
  // range, with -1 and 101 just outside.
  struct {
    std::vector<std::string> arguments;
    int result;
    std::string firstLine;  // of the dump
    std::string err;
  } const cases[] = {
      {{"layout", chart}, 0, "chart 1: ids 0 .. 1000, height 1800, 2 blocks, largest id 2", ""},
      {{"layout", chart, "1", "0"}, 0, "chart 1: ids 0 .. 1000", ""},
      {{"layout", chart, "1", "100"}, 0, "chart 1: ids 0 .. 1000", ""},
      {{"layout", folder.Path() + "/copy.xtx", "2"}, 0, "chart 2: ids 1000 .. 2000, height 1800, 1 blocks", ""},
      {{"layout", chart, "abc"}, 2, "", numbers + "'abc': not a number (CHART_NUMBER is 1 to 100)\n" + usage},
      {{"layout", chart, "1x"}, 2, "", numbers + "'1x': not a number (CHART_NUMBER is 1 to 100)\n" + usage},
      {{"layout", chart, "0"}, 2, "", numbers + "'0': out of range (CHART_NUMBER is 1 to 100)\n" + usage},
      {{"layout", chart, "-5"}, 2, "", numbers + "'-5': out of range (CHART_NUMBER is 1 to 100)\n" + usage},
      {{"layout", chart, "101"}, 2, "", numbers + "'101': out of range (CHART_NUMBER is 1 to 100)\n" + usage},
      {{"layout", chart, "99"}, 2, "",
       numbers + "'99': no block of " + chart +
           " has an id of chart 99 (98000 .. 99000); its first block @1 is of chart 1\n"},
      {{"layout", chart, "1", "xyz"}, 2, "", lines + "'xyz': not a number (LINES is 0 to 100)\n" + usage},
      {{"layout", chart, "1", "-1"}, 2, "", lines + "'-1': out of range (LINES is 0 to 100)\n" + usage},
      {{"layout", chart, "1", "101"}, 2, "", lines + "'101': out of range (LINES is 0 to 100)\n" + usage},
      {{"layout", chart, "1", "3", "4"}, 2, "", usage},
      {{"layout", "--all", "1"}, 2, "", "chartdump: unknown option '--all'\n" + usage},
      {{"--bogus"}, 2, "", "chartdump: unknown option '--bogus'\n" + usage},
      {{"-x", "chart1.xtx"}, 2, "", "chartdump: unknown option '-x'\n" + usage},
      // Tokens of which none opens a block: no layout.
      {{"layout", folder.Path() + "/notes.txt"}, 1, "",
       "chartdump: " + folder.Path() +
           "/notes.txt is not a chart layout: no token after its height opens a block (\"@ID\")\n"},
  };
  for (const auto& c : cases) {
    std::string err;
    // The tool runs inside the test process and writes to the two streams it is handed; the error
    // text comes back through the pointer, the dump as the second result.
    auto [result, out] = testing::RunWithStreams(
        [&](FILE* o, FILE* e) { return tools::RunChartDumpTool(c.arguments, o, e); }, &err);
    // The label for a failure is the chart number where there is one, otherwise the last argument.
    const std::string shown = c.arguments.size() > 2 ? c.arguments[2] : c.arguments.back();
    EXPECT_EQ(result, c.result) << shown << "\n" << err;
    // rfind from position 0 is a test for a prefix, so a row may give just the start of the first
    // line. An empty firstLine matches any output, which is why the failing rows need the check
    // for an empty dump below.
    EXPECT_EQ(out.substr(0, out.find('\n')).rfind(c.firstLine, 0), 0u) << shown << "\n" << out;
    if (c.result != 0) {
      EXPECT_EQ(out, "") << shown;
    }
    EXPECT_EQ(err, c.err) << shown;
  }
}

}  // namespace
}  // namespace tsumugi
