/*
 * Keeps the player's route, open, seen and passed tables for all charts, indexed by global block
 * id, and derives completion figures from them. Create must come first: it sizes the tables, and
 * those sizes decide how much the file and chunk functions read and write. The percentages are
 * stored results, refreshed by UpdatePercent after MarkSeen and LoadSeenFile; other changes to the
 * seen table need that call from the caller. The layouts are held as plain pointers and must
 * outlive their use here.
 */
#include "data/CChartProgress.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "data/AtomicFile.h"
#include "data/CChartData.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/SaveFolder.h"

namespace tsumugi {
namespace {

size_t RoundUp(size_t n, size_t step) { return (n + step - 1) / step * step; }

// Reads up to table.size() bytes of a player file over the table's start. A
// file that stands there but cannot be read leaves the table 0 and is marked,
// so that no save writes over it.
void ReadOver(const std::string& name, std::vector<uint8_t>& table, CUnreadableFile* unreadable) {
  // Stays 0 when the file does not exist, so a first start is not taken for a failed read.
  int error = 0;
  // The first start has none: no line for it.
  if (GamePathExists(name, EPathUse::kPlayerData)) {
    UniqueFile file(OpenFile(name.c_str(), "rb", nullptr, &error));
    if (file) ReadUpTo(file.get(), table.data(), table.size(), &error);
  }
  // A read that fails midway may already have filled part of the table, so the whole table is
  // cleared again.
  if (unreadable->Note(name, error)) std::fill(table.begin(), table.end(), 0);
}

}  // namespace

void CChartProgress::Create(const std::vector<const CChartData*>& charts, int32_t blockSize) {
  charts_ = charts;
  blockSize_ = std::max(blockSize, 1);
  const int64_t n = static_cast<int64_t>(blockSize_) * static_cast<int64_t>(charts_.size());
  // The product is formed in 64 bits and capped at 16777216 ids, so it fits the 32-bit count.
  idCount_ = static_cast<int32_t>(std::min<int64_t>(n, 1 << 24));
  const size_t ids = static_cast<size_t>(idCount_);
  routes_.assign(RoundUp(ids, 16), 0);
  // Every bit of -1 is set, so all blocks start open. For 3000 ids there are 94 words, rounded up
  // to 96, while the route bytes round up to 3008. The accessors test against idCount_, so the
  // padding is not reachable by id.
  open_.assign(RoundUp((ids + 31) / 32, 4), -1);
  seen_.assign(4 * ((ids + 3) / 4), 0);
  passed_.assign(ids, 0);
  complete_.assign((ids + 31) / 32, 0);
  chartSeen_.assign(charts_.size(), 0);
  chartParts_.assign(charts_.size(), 0);
  chartPercent_.assign(charts_.size(), 0);
  overallParts_ = 0;
  for (size_t c = 0; c < charts_.size(); ++c) {
    const CChartData* chart = charts_[c];
    if (!chart) continue;
    // Uses the same cap of 8 parts as SeenPartCount, so that a fully seen chart can reach 100
    // percent.
    for (int32_t b = 0; b < chart->BlockCount(); ++b) chartParts_[c] += CountedParts(*chart, b);
    overallParts_ += chartParts_[c];
  }
  UpdatePercent();
}

int32_t CChartProgress::ChartOf(int32_t id) const {
  // Tested before the division, which truncates towards zero and would put id -5 into chart 0.
  if (id < 0) return -1;
  const int32_t c = id / blockSize_;
  return c < ChartCount() ? c : -1;
}

const CChartData* CChartProgress::FindBlock(int32_t id, int32_t* block) const {
  if (block) *block = -1;
  const int32_t c = ChartOf(id);
  const CChartData* chart = c >= 0 ? charts_[static_cast<size_t>(c)] : nullptr;
  const int32_t b = chart ? chart->FindBlock(id) : -1;
  if (b < 0) return nullptr;
  if (block) *block = b;
  return chart;
}

uint8_t CChartProgress::Route(int32_t id) const {
  return id >= 0 && id < idCount_ ? routes_[static_cast<size_t>(id)] : 0;
}

void CChartProgress::SetRoute(int32_t id, uint8_t value) {
  if (id >= 0 && id < idCount_) routes_[static_cast<size_t>(id)] = value;
}

void CChartProgress::ClearRoutes() { std::fill(routes_.begin(), routes_.end(), 0); }

bool CChartProgress::OpenBit(int32_t id) const {
  if (id < 0 || id >= idCount_) return false;
  // Id 37 is bit 5 of word 1. The word is handled as unsigned, so bit 31 is a plain bit and not a
  // sign.
  return (static_cast<uint32_t>(open_[static_cast<size_t>(id) / 32]) >> (id & 31)) & 1u;
}

void CChartProgress::SetOpenBit(int32_t id, bool on) {
  if (id < 0 || id >= idCount_) return;
  uint32_t word = static_cast<uint32_t>(open_[static_cast<size_t>(id) / 32]);
  const uint32_t bit = 1u << (id & 31);
  word = on ? word | bit : word & ~bit;
  open_[static_cast<size_t>(id) / 32] = static_cast<int32_t>(word);
}

uint8_t CChartProgress::SeenBits(int32_t id) const {
  return id >= 0 && id < idCount_ ? seen_[static_cast<size_t>(id)] : 0;
}

void CChartProgress::SetSeenBits(int32_t id, uint8_t bits) {
  if (id >= 0 && id < idCount_) seen_[static_cast<size_t>(id)] = bits;
}

uint8_t CChartProgress::PassedBits(int32_t id) const {
  return id >= 0 && id < idCount_ ? passed_[static_cast<size_t>(id)] : 0;
}

bool CChartProgress::CompleteBit(int32_t id) const {
  if (id < 0 || id >= idCount_) return false;
  return (complete_[static_cast<size_t>(id) / 32] >> (id & 31)) & 1u;
}

int32_t CChartProgress::CountedParts(const CChartData& chart, int32_t b) {
  return std::clamp(chart.Block(b).parts, 1, kMaxParts);
}

int32_t CChartProgress::SeenPartCount(const CChartData& chart, int32_t b) const {
  // Masks off bits beyond the block's parts, which a file or SetSeenBits may have set. With 3
  // parts the mask is 7, so seen bits 1101 count as 0101, which is 2 parts. With the maximum of 8
  // parts the mask is 255.
  const uint32_t mask = (1u << CountedParts(chart, b)) - 1u;
  return std::popcount(static_cast<uint32_t>(SeenBits(chart.Block(b).id)) & mask);
}

bool CChartProgress::IsComplete(const CChartData& chart, int32_t b) const {
  return SeenPartCount(chart, b) == CountedParts(chart, b);
}

void CChartProgress::MarkSeen(int32_t id, int32_t part) {
  int32_t b = -1;
  const CChartData* chart = FindBlock(id, &b);
  // An id without a layout still records bit 0, as long as it lies inside the tables; it adds
  // nothing to the percentages, which are summed over layout blocks.
  if (!chart || chart->Block(b).parts < 2) {
    SetSeenBits(id, static_cast<uint8_t>(SeenBits(id) | 1u));
  } else if (part >= 1 && part <= kMaxParts) {
    // Part 3 sets bit 2, value 4. Bits are only added, so marking a part twice changes nothing.
    SetSeenBits(id, static_cast<uint8_t>(SeenBits(id) | (1u << (part - 1))));
  }
  UpdatePercent();
}

int32_t CChartProgress::Percent(int32_t seen, int32_t parts) {
  // Multiplied in 64 bits and truncated: 2 of 3 parts give 66. A chart without parts divides by 1
  // and gives 0.
  int32_t p = static_cast<int32_t>(static_cast<int64_t>(seen) * 100 / std::max(1, parts));
  // 1 part of 300 truncates to 0 but is reported as 1, so that a start shows.
  if (p == 0 && seen > 0) p = 1;
  if (p >= 100 && seen < parts) p = 99;
  return p;
}

void CChartProgress::UpdatePercent() {
  overallSeen_ = 0;
  for (size_t c = 0; c < charts_.size(); ++c) {
    int32_t seen = 0;
    if (const CChartData* chart = charts_[c]) {
      for (int32_t b = 0; b < chart->BlockCount(); ++b) seen += SeenPartCount(*chart, b);
    }
    chartSeen_[c] = seen;
    chartPercent_[c] = Percent(seen, chartParts_[c]);
    overallSeen_ += seen;
  }
  // Computed from the summed parts and not from the chart percentages, so larger charts weigh
  // more.
  overallPercent_ = Percent(overallSeen_, overallParts_);
}

void CChartProgress::UpdateCompleteBits(const CChartData* chart) {
  // The bits describe one chart at a time, so those of the previous chart are cleared first. They
  // are a snapshot: MarkSeen does not refresh them.
  std::fill(complete_.begin(), complete_.end(), 0u);
  if (!chart) return;
  for (int32_t b = 0; b < chart->BlockCount(); ++b) {
    const int32_t id = chart->Block(b).id;
    if (id >= 0 && id < idCount_ && IsComplete(*chart, b)) complete_[static_cast<size_t>(id) / 32] |= 1u << (id & 31);
  }
}

int32_t CChartProgress::ChartPercent(int32_t chart) const {
  return chart >= 0 && chart < ChartCount() ? chartPercent_[static_cast<size_t>(chart)] : 0;
}
int32_t CChartProgress::ChartSeen(int32_t chart) const {
  return chart >= 0 && chart < ChartCount() ? chartSeen_[static_cast<size_t>(chart)] : 0;
}
int32_t CChartProgress::ChartParts(int32_t chart) const {
  return chart >= 0 && chart < ChartCount() ? chartParts_[static_cast<size_t>(chart)] : 0;
}

std::string CChartProgress::SeenFileName() { return std::string(GetSaveFolderName()) + "\\mita.dat"; }
std::string CChartProgress::PassedFileName() { return std::string(GetSaveFolderName()) + "\\tsuka.dat"; }

void CChartProgress::LoadSeenFile() {
  ReadOver(SeenFileName(), seen_, &seenFile_);
  // Create and MarkSeen also end this way; the passed links need no such step because no
  // percentage uses them.
  UpdatePercent();
}

void CChartProgress::LoadPassedFile() { ReadOver(PassedFileName(), passed_, &passedFile_); }

bool CChartProgress::SaveProgressFiles() const {
  const auto save = [](const std::string& name, const std::vector<uint8_t>& table, const CUnreadableFile& file) {
    return !file.LeaveOutSave() && WriteFileAtomically(name.c_str(), table.data(), table.size());
  };
  // Both saves run before the results are joined, so a failure of the first file does not keep the
  // second from being written.
  const bool seen = save(SeenFileName(), seen_, seenFile_);
  const bool passed = save(PassedFileName(), passed_, passedFile_);
  return seen && passed;
}

// The buffers of WriteExtData and ReadExtData must hold this many bytes. For 3000 ids it is 3008
// route bytes plus 4 * 96 for the open words, 3392 in all.
int32_t CChartProgress::ExtDataSize() const {
  return static_cast<int32_t>(routes_.size() + 4 * open_.size());
}

void CChartProgress::WriteExtData(uint8_t* buffer) const {
  if (!buffer) return;
  // The words are stored in little-endian order whatever the host's byte order; the route bytes
  // follow directly, at offset 384 in the example of 3000 ids.
  for (size_t i = 0; i < open_.size(); ++i) WriteLE32(buffer + 4 * i, open_[i]);
  if (!routes_.empty()) std::memcpy(buffer + 4 * open_.size(), routes_.data(), routes_.size());
}

void CChartProgress::ReadExtData(const uint8_t* buffer) {
  if (!buffer) return;
  // Offsets come from the present table sizes, not from the buffer, so the data must have been
  // written with the same number of ids.
  for (size_t i = 0; i < open_.size(); ++i) open_[i] = ReadLE32(buffer + 4 * i);
  if (!routes_.empty()) std::memcpy(routes_.data(), buffer + 4 * open_.size(), routes_.size());
}

}  // namespace tsumugi
