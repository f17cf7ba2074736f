#include "lib/ChartDump.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/CChartData.h"
#include "data/CChartSlotFile.h"
#include "data/CNameList.h"
#include "lib/SaveSlotDump.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {
namespace {

std::string Utf8(const char* cp932) { return Cp932ToUtf8Lossy(cp932 ? cp932 : ""); }

int32_t ChartFromName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.rfind("chart", 0) != 0) return 1;
  const int32_t n = std::atoi(base.c_str() + 5);
  return n >= 1 ? n : 1;
}

bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  return true;
}

std::string Bits(uint8_t v) {
  std::string out;
  for (int k = 0; k < 8; ++k)
    if (v & (1u << k)) {
      if (!out.empty()) out += ',';
      out += std::to_string(k + 1);
    }
  return out;
}

std::optional<std::vector<uint8_t>> ReadOrComplain(const std::string& hostPath, FILE* err) {
  auto bytes = ReadWholeFile(hostPath);
  if (!bytes) std::fprintf(err, "chartdump: cannot read %s\n", hostPath.c_str());
  return bytes;
}

}  // namespace

int DumpChartLayout(const std::string& hostPath, int32_t chart, int32_t descMax, FILE* out, FILE* err) {
  auto bytes = ReadOrComplain(hostPath, err);
  if (!bytes) return 2;
  if (chart <= 0) chart = ChartFromName(hostPath);
  auto list = std::make_unique<CNameList>();
  list->LoadBytes(reinterpret_cast<const char*>(bytes->data()), bytes->size(), EndsWith(hostPath, ".fxf") ? 1 : 0);
  CChartData data;
  data.LoadFromList(chart - 1, std::move(list), descMax);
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
  // Tables larger than any chart list: the codes say how far they reach.
  std::vector<uint8_t> routes(1 << 20, 0);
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
  size_t decoded[3] = {contents.varCount, 0, 0};
  for (int s = 0; s < 3; ++s) {
    if (bytes->size() < pos + 4) {
      std::fprintf(out, "%s: section missing\n", names[s]);
      break;
    }
    const int32_t count = ReadLE32(bytes->data() + pos);
    pos += 4;
    const size_t have = count > 0 ? std::min(static_cast<size_t>(count), bytes->size() - pos) : 0;
    if (s == 1) decoded[1] = CChartSlotFile::DecodeBytes(bytes->data() + pos, have, routes.data(), routes.size());
    if (s == 2) decoded[2] = CChartSlotFile::DecodeWords(bytes->data() + pos, have, -1, open.data(), open.size());
    std::fprintf(out, "%s: %d code bytes%s, %zu values\n", names[s], count,
                 have < static_cast<size_t>(count > 0 ? count : 0) ? " (cut short by the file's end)" : "",
                 decoded[s]);
    pos += have;
  }
  int shown = 0;
  for (size_t j = 0; j < contents.varCount; ++j) {
    if (contents.vars[j] == 0) continue;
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
  std::fprintf(out, "%zu ids\n", bytes->size());
  int shown = 0;
  for (size_t id = 0; id < bytes->size(); ++id) {
    if ((*bytes)[id] == 0) continue;
    std::fprintf(out, "  %zu: %s\n", id, Bits((*bytes)[id]).c_str());
    ++shown;
  }
  if (shown == 0) std::fprintf(out, "  nothing marked\n");
  return 0;
}

}  // namespace tsumugi::tools
