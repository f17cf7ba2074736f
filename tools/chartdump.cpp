// chartdump: prints the route chart's files.
//   chartdump layout CHART.xtx|CHART.fxf [CHART_NUMBER [LINES]]
//   chartdump slot SLOT.dat
//   chartdump marks mita.dat|tsuka.dat
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lib/ChartDump.h"

int main(int argc, char** argv) {
  const char* usage =
      "usage: chartdump layout CHART.xtx|.fxf [CHART_NUMBER [LINES]] | chartdump slot SLOT.dat | "
      "chartdump marks mita.dat|tsuka.dat\n";
  if (argc >= 3 && argc <= 5 && std::strcmp(argv[1], "layout") == 0) {
    const int chart = argc >= 4 ? std::atoi(argv[3]) : 0;
    const int lines = argc >= 5 ? std::atoi(argv[4]) : 3;
    return tsumugi::tools::DumpChartLayout(argv[2], chart, lines, stdout, stderr);
  }
  if (argc == 3 && std::strcmp(argv[1], "slot") == 0) return tsumugi::tools::DumpChartSlot(argv[2], stdout, stderr);
  if (argc == 3 && std::strcmp(argv[1], "marks") == 0)
    return tsumugi::tools::DumpChartMarks(argv[2], stdout, stderr);
  std::fputs(usage, stderr);
  return 2;
}
