// Reading the route chart's files for people: a chart layout with its blocks,
// links, labels and lines; a chart slot file with its game-status fields,
// variables, route bytes and closed blocks; the seen-parts and passed-links
// files ("mita.dat", "tsuka.dat") by block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tsumugi::tools {

// chart: the chart number from 1 (the ids it owns start at (chart - 1) x 1000);
// 0 takes it from a file name "chart<n>.xtx". A ".fxf" name is unscrambled.
// 0 when printed, 2 when the file cannot be read.
int DumpChartLayout(const std::string& hostPath, int32_t chart, int32_t descMax, FILE* out, FILE* err);
// 0 for a sound slot file, 1 when it is not one (the reason on err), 2 when
// it cannot be read.
int DumpChartSlot(const std::string& hostPath, FILE* out, FILE* err);
// One line per block id whose byte is not zero, with its bits.
int DumpChartMarks(const std::string& hostPath, FILE* out, FILE* err);

}  // namespace tsumugi::tools
