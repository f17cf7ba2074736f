/*
 * Prints the route chart's files as plain text: a layout, a player's chart slot file, or a table
 * of marks with one byte per block id. The command line is checked first and then handed to one of
 * three dumps, which share no state; each reads its whole file into memory and refuses content of
 * another kind before printing. A layout goes through a token list into the engine's own chart
 * data, while a slot file is parsed once for its contents and then walked again for the lengths of
 * its sections. Status 0 means printed, 1 a file of the wrong kind, and 2 an unreadable file or a
 * command line that does not fit.
 */
#include "lib/ChartDump.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/Text.h"
#include "data/CChartData.h"
#include "data/CChartSlotFile.h"
#include "data/CNameList.h"
#include "lib/PlayerFileKind.h"
#include "lib/SaveSlotDump.h"
#include "lib/ToolCommandLine.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {
namespace {

// A null pointer gives an empty string, so optional texts can be passed straight in.
std::string Utf8(const char* cp932) { return Cp932ToUtf8Lossy(cp932 ? cp932 : ""); }

// Only '/' separates folders here and the "chart" prefix is matched in lower case. "x/chart12.xtx"
// gives 12, since atoi stops at the dot; "chart.xtx" or any other name falls back to chart 1.
int32_t ChartFromName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.rfind("chart", 0) != 0) return 1;
  const int32_t n = std::atoi(base.c_str() + 5);
  return n >= 1 ? n : 1;
}

// Only s is lowered before comparing, so tail must be given in lower case: "A.FXF" matches ".fxf",
// but no name would match ".FXF".
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

// Bits are numbered from 1, lowest first: 0x05 gives "1,3", and 0 gives an empty string.
std::string Bits(uint8_t v) {
  std::string out;
  for (int k = 0; k < 8; ++k)
    if (v & (1u << k)) {
      if (!out.empty()) out += ',';
      out += std::to_string(k + 1);
    }
  return out;
}

// The chart screen takes at most 100 charts and keeps at most 100 lines of
// each kind per block ("chartDescMax").
constexpr long kMaxChartNumber = 100;
constexpr long kMaxKeptLines = 100;

const SToolUsage kUsage{
    "chartdump",
    "usage: chartdump layout CHART.xtx|CHART.fxf [CHART_NUMBER [LINES]]\n"
    "       chartdump slot SLOT.dat\n"
    "       chartdump marks mita.dat|tsuka.dat\n",
    "layout prints a route chart layout block by block (a .fxf file is unscrambled):\n"
    "CHART_NUMBER, 1 to 100, defaults to the number in the file name \"chart<n>\";\n"
    "LINES, 0 to 100, is how many description and hint lines a block keeps (3).\n"
    "slot prints a chart slot file; marks the seen-parts or passed-links file by\n"
    "block id. tools/README.md tells more.\n"};

// The first block id of a layout when none of its blocks lies in chart
// `chart`'s span of ids, else nothing. Token 0 is the height.
std::optional<int32_t> FirstBlockOutside(const CNameList& list, int32_t chart) {
  const int64_t base = int64_t{chart - 1} * CChartData::kIdSpan;
  std::optional<int32_t> first;
  for (int32_t t = 1; t < list.Count(); ++t) {
    const char* token = list.GetName(t);
    if (token[0] != '@') continue;
    const int32_t id = TextToInt(token + 1);
    // Both ends count as inside, the same closed range that the dump prints. One block in the span
    // is enough to accept the layout, so the remembered first id is returned only when the loop
    // finds none.
    if (id >= base && id <= base + CChartData::kIdSpan) return std::nullopt;
    if (!first) first = id;
  }
  return first;
}

// Callers turn an empty result into status 2; the message has already been printed here.
std::optional<std::vector<uint8_t>> ReadOrComplain(const std::string& hostPath, FILE* err) {
  auto bytes = ReadWholeFile(hostPath);
  if (!bytes) std::fprintf(err, "chartdump: cannot read %s\n", hostPath.c_str());
  return bytes;
}

}  // namespace

int DumpChartLayout(const std::string& hostPath, int32_t chart, int32_t descMax, FILE* out, FILE* err) {
  auto bytes = ReadOrComplain(hostPath, err);
  if (!bytes) return 2;
  // Must be taken before chart is replaced below: only a number the caller gave is checked against
  // the block ids, not one derived from the file name.
  const bool named = chart > 0;
  if (!named) chart = ChartFromName(hostPath);
  auto list = std::make_unique<CNameList>();
  list->LoadBytes(reinterpret_cast<const char*>(bytes->data()), bytes->size(), EndsWith(hostPath, ".fxf") ? 1 : 0);
  // Tokens after the height of which none opens a block: some other file.
  bool opensABlock = false;
  for (int32_t t = 1; t < list->Count() && !opensABlock; ++t) opensABlock = list->GetName(t)[0] == '@';
  // A list with nothing after its height is let through and is not called a foreign file.
  if (list->Count() > 1 && !opensABlock) {
    std::fprintf(err, "chartdump: %s is not a chart layout: no token after its height opens a block (\"@ID\")\n",
                 hostPath.c_str());
    return 1;
  }
  // A chart number given for a layout of another chart would show every block
  // skipped: the number is named instead.
  if (const std::optional<int32_t> first = named ? FirstBlockOutside(*list, chart) : std::nullopt) {
    const int64_t low = int64_t{chart - 1} * CChartData::kIdSpan;
    std::fprintf(err, "chartdump: chart number '%d': no block of %s has an id of chart %d (%" PRId64 " .. %" PRId64 ")",
                 chart, hostPath.c_str(), chart, low, low + CChartData::kIdSpan);
    // A negative id belongs to no chart, and division truncating toward zero would still name one:
    // with a span of 1000, -5 / 1000 + 1 is 1. For 2005 the result is chart 3.
    if (*first >= 0)
      std::fprintf(err, "; its first block @%d is of chart %d", *first, *first / CChartData::kIdSpan + 1);
    std::fputc('\n', err);
    return 2;
  }
  CChartData data;
  // The chart data counts charts from 0, the command line from 1. The list is given away here and
  // must not be used afterwards.
  data.LoadFromList(chart - 1, std::move(list), descMax, hostPath.c_str());
  const int32_t first = (chart - 1) * CChartData::kIdSpan;
  std::fprintf(out, "chart %d: ids %d .. %d, height %d, %d blocks, largest id %d\n", chart, first,
               first + CChartData::kIdSpan, data.Height(), data.BlockCount(), data.MaxId());
  for (int32_t b = 0; b < data.BlockCount(); ++b) {
    const CChartData::SBlock& block = data.Block(b);
    std::fprintf(out, "@%d parts %d at (%d, %d) links", block.id, block.parts, block.x, block.y);
    if (block.linkCount == 0) std::fprintf(out, " none");
    for (int32_t i = 0; i < block.linkCount; ++i) std::fprintf(out, " %d", data.Links(b)[i]);
    if (const char* label = data.LabelText(b)) std::fprintf(out, " label $%s", Utf8(label).c_str());
    std::fputc('\n', out);
    for (int32_t kind = 0; kind < 2; ++kind) {
      // The block's own count can exceed the number of lines kept. With 5 descriptions and a limit
      // of 3, the loop prints three until Text returns null, and the note below reports the other
      // 2.
      const int32_t counted = kind == 0 ? block.descriptions : block.hints;
      for (int32_t i = 0; const char* text = data.Text(b, i, kind); ++i)
        std::fprintf(out, "  %s %d: %s\n", kind == 0 ? "description" : "hint", i + 1, Utf8(text).c_str());
      if (counted > data.DescMax())
        std::fprintf(out, "  (%d %s lines beyond the limit of %d not kept)\n", counted - data.DescMax(),
                     kind == 0 ? "description" : "hint", data.DescMax());
    }
  }
  if (data.SkippedTokens() > 0) std::fprintf(out, "%d tokens outside the format skipped\n", data.SkippedTokens());
  return 0;
}

int DumpChartSlot(const std::string& hostPath, FILE* out, FILE* err) {
  auto bytes = ReadOrComplain(hostPath, err);
  if (!bytes) return 2;
  // Checked before parsing, so that another player's file is named for what it is and not reported
  // as a broken slot file.
  if (RefuseAnotherPlayerFile("chartdump", hostPath, bytes->data(), bytes->size(), {EPlayerFile::kChartSlot},
                              "a chart slot file", err))
    return 1;
  // Tables larger than any chart list: the codes say how far they reach.
  std::vector<uint8_t> routes(1 << 20, 0);
  // A set bit means an open block, so filling with -1 leaves every block open unless the file's
  // codes say otherwise.
  std::vector<int32_t> open(1 << 16, -1);
  CChartSlotFile::SContents contents;
  if (!CChartSlotFile::Parse(*bytes, &contents, &routes, &open)) {
    std::fprintf(err, "chartdump: %s is not a chart slot file (%zu bytes, %s)\n", hostPath.c_str(), bytes->size(),
                 bytes->size() < 7088 ? "shorter than the game-status block" : "no game-status header");
    return 1;
  }
  std::fprintf(out, "chart slot file: %zu bytes\nGAMESTATUS\n", bytes->size());
  PrintGameStatus(contents.status.data(), out);
  // The sections again, for their counts and lengths.
  size_t pos = 7088;
  const char* names[3] = {"variables", "route bytes", "open words"};
  // The variable count comes from the parse above; the other two are filled in by the loop. If a
  // section is missing they stay 0, and the lists below then show nothing for it.
  size_t decoded[3] = {contents.varCount, 0, 0};
  for (int s = 0; s < 3; ++s) {
    // Each section starts with a 4-byte length, so fewer bytes than that end the walk. The check
    // also keeps the subtraction below from wrapping.
    if (bytes->size() < pos + 4) {
      std::fprintf(out, "%s: section missing\n", names[s]);
      break;
    }
    const int32_t count = ReadLE32(bytes->data() + pos);
    pos += 4;
    // The stored length is not relied on: a negative one counts as 0 and a long one is cut to what
    // remains. A length of 500 with 120 bytes left decodes 120, while the line printed still shows
    // 500 and says it was cut short.
    const size_t have = count > 0 ? std::min(static_cast<size_t>(count), bytes->size() - pos) : 0;
    if (s == 1) decoded[1] = CChartSlotFile::DecodeBytes(bytes->data() + pos, have, routes.data(), routes.size());
    if (s == 2) decoded[2] = CChartSlotFile::DecodeWords(bytes->data() + pos, have, -1, open.data(), open.size());
    std::fprintf(out, "%s: %d code bytes%s, %zu values\n", names[s], count,
                 have < static_cast<size_t>(count > 0 ? count : 0) ? " (cut short by the file's end)" : "",
                 decoded[s]);
    // Advancing by the bytes present, not by the stored length, keeps pos within the file for the
    // next check.
    pos += have;
  }
  int shown = 0;
  for (size_t j = 0; j < contents.varCount; ++j) {
    if (contents.vars[j] == 0) continue;
    // A new indented row starts at every eighth value shown; zeros are skipped and do not count
    // toward the row.
    std::fprintf(out, "%sv[%zu]=%d", shown % 8 == 0 ? "\n  " : " ", j, contents.vars[j]);
    ++shown;
  }
  std::fprintf(out, shown ? "\n" : "  every variable 0\n");
  shown = 0;
  for (size_t id = 0; id < decoded[1]; ++id) {
    if (routes[id] == 0) continue;
    std::fprintf(out, "%sroute of %zu: link %d", shown % 6 == 0 ? "\n  " : "; ", id, routes[id]);
    ++shown;
  }
  std::fprintf(out, shown ? "\n" : "  no route recorded\n");
  shown = 0;
  // Each decoded word covers 32 ids: id 37 is bit 5 of word 1. Only ids the file's words reach are
  // examined, and those with a clear bit are listed as closed.
  for (size_t id = 0; id < 32 * decoded[2]; ++id) {
    if ((static_cast<uint32_t>(open[id / 32]) >> (id % 32)) & 1u) continue;
    std::fprintf(out, "%s%zu", shown == 0 ? "  closed blocks: " : " ", id);
    ++shown;
  }
  std::fprintf(out, shown ? "\n" : "  every block open\n");
  return 0;
}

int DumpChartMarks(const std::string& hostPath, FILE* out, FILE* err) {
  auto bytes = ReadOrComplain(hostPath, err);
  if (!bytes) return 2;
  // Both kinds are accepted because they are printed alike, one byte per block id.
  if (RefuseAnotherPlayerFile("chartdump", hostPath, bytes->data(), bytes->size(),
                              {EPlayerFile::kSeenParts, EPlayerFile::kPassedLinks}, "a seen-parts or passed-links file",
                              err))
    return 1;
  std::fprintf(out, "%zu ids\n", bytes->size());
  int shown = 0;
  // The byte's offset is the block id: a byte 0x05 at offset 12 prints "12: 1,3".
  for (size_t id = 0; id < bytes->size(); ++id) {
    if ((*bytes)[id] == 0) continue;
    std::fprintf(out, "  %zu: %s\n", id, Bits((*bytes)[id]).c_str());
    ++shown;
  }
  if (shown == 0) std::fprintf(out, "  nothing marked\n");
  return 0;
}

int RunChartDumpTool(const std::vector<std::string>& arguments, FILE* out, FILE* err) {
  if (AsksForHelp(arguments)) return PrintHelp(kUsage, out);
  if (arguments.empty()) return RefuseCommandLine(kUsage, "", err);
  const std::string& command = arguments[0];
  // Tested before the command names, so a mistyped option is reported as an option and not as an
  // unknown command.
  const std::string option = UnknownOption({command});
  if (!option.empty()) return RefuseCommandLine(kUsage, option, err);
  if (command != "layout" && command != "slot" && command != "marks")
    return RefuseCommandLine(kUsage, "unknown command '" + command + "'", err);
  // The counts include the command itself: layout takes a file and up to two numbers, the other
  // commands exactly one file.
  if (arguments.size() < 2 || arguments.size() > (command == "layout" ? 4u : 2u))
    return RefuseCommandLine(kUsage, "", err);
  // The numbers are read as numbers: "-5" is a chart number out of range, not an option.
  const std::string unknown = UnknownOption({arguments[1]});
  if (!unknown.empty()) return RefuseCommandLine(kUsage, unknown, err);
  if (command == "slot") return DumpChartSlot(arguments[1], out, err);
  if (command == "marks") return DumpChartMarks(arguments[1], out, err);
  // Chart 0 stands for "not given" and makes the layout dump take the number from the file name;
  // the range check below keeps a user from passing 0.
  long chart = 0, lines = 3;
  std::string complaint;
  if (arguments.size() >= 3 &&
      !ReadRangedNumber("chart number", "CHART_NUMBER", arguments[2], 1, kMaxChartNumber, &chart, &complaint))
    return RefuseCommandLine(kUsage, complaint, err);
  if (arguments.size() == 4 &&
      !ReadRangedNumber("line count", "LINES", arguments[3], 0, kMaxKeptLines, &lines, &complaint))
    return RefuseCommandLine(kUsage, complaint, err);
  return DumpChartLayout(arguments[1], static_cast<int32_t>(chart), static_cast<int32_t>(lines), out, err);
}

}  // namespace tsumugi::tools
