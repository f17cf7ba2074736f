// Reading the route chart's files for people: a chart layout with its blocks,
// links, labels and lines; a chart slot file with its game-status fields,
// variables, route bytes and closed blocks; the seen-parts and passed-links
// files ("mita.dat", "tsuka.dat") by block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tsumugi::tools {

// chart: the chart number from 1 (the ids it owns start at (chart - 1) x 1000);
// 0 takes it from a file name "chart<n>.xtx". A ".fxf" name is unscrambled.
// 0 when printed, 1 when it is no layout (tokens after the height, none of
// which opens a block), 2 when the file cannot be read or when a chart number
// given owns the id of none of the layout's blocks (named on err). The tokens
// skipped are named with hostPath on stderr.
int DumpChartLayout(const std::string& hostPath, int32_t chart, int32_t descMax, FILE* out, FILE* err);
// 0 for a sound slot file, 1 when it is not one (the reason on err; another
// player's file is named with the tool that reads it), 2 when it cannot be
// read.
int DumpChartSlot(const std::string& hostPath, FILE* out, FILE* err);
// One line per block id whose byte is not zero, with its bits; 1 for another
// player's file (named on err with the tool that reads it), 2 when the file
// cannot be read.
int DumpChartMarks(const std::string& hostPath, FILE* out, FILE* err);

// chartdump's command line (the arguments after the program's name): one of
// the dumps above, its output on out. A chart number or line count that is no
// number or out of its range (1 to 100, 0 to 100) is named before the usage on
// err, as are an unknown command or option: 2. --help or -h: the usage on out, 0.
int RunChartDumpTool(const std::vector<std::string>& arguments, FILE* out, FILE* err);

}  // namespace tsumugi::tools
