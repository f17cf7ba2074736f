// chartdump: prints the route chart's files.
//   chartdump layout CHART.xtx|CHART.fxf [CHART_NUMBER [LINES]]
//   chartdump slot SLOT.dat
//   chartdump marks mita.dat|tsuka.dat
#include <cstdio>
#include <string>
#include <vector>

#include "lib/ChartDump.h"

int main(int argc, char** argv) {
  return tsumugi::tools::RunChartDumpTool(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
