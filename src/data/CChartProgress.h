// The player's progress over every route chart, one entry per global block id
// (chart x block size + local id, N = chart count x block size ids):
// - route bytes: 0 no route recorded, k >= 1 the block's k-th link was the
//   last one taken out of it (N rounded up to 16 bytes);
// - open bits: a block may be shown and chosen (all set at start; words
//   rounded up to a multiple of 4);
// - seen parts: one byte per id, bit k = part k + 1 seen ("mita.dat");
// - passed links: one byte per id, bit j = link j + 1 passed at some time
//   ("tsuka.dat"; nothing sets these bits, they are kept and drawn);
// - complete bits of the displayed chart, and the completion percentages of
//   every chart and of all charts together.
// The route bytes and open bits travel with the story (the chart slot files
// and the chart's extension chunk of a save slot); the seen parts and passed
// links are the player's for good, kept in the two files of the save folder.
//
// Every access by id is bounds-checked: an id outside 0 .. N - 1 reads as
// nothing recorded and changes nothing. A block counts at most 8 parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/CUnreadableFile.h"

namespace tsumugi {

class CChartData;

class CChartProgress {
 public:
  static constexpr int32_t kMaxParts = 8;

  CChartProgress() = default;
  CChartProgress(const CChartProgress&) = delete;
  CChartProgress& operator=(const CChartProgress&) = delete;

  // Sizes and clears the tables for the charts (chart i's layout is
  // charts[i], null for an empty chart) with blockSize ids each: no routes,
  // every block open, nothing seen or passed; the part totals of each chart.
  void Create(const std::vector<const CChartData*>& charts, int32_t blockSize);

  int32_t IdCount() const { return idCount_; }
  int32_t BlockSize() const { return blockSize_; }
  int32_t ChartCount() const { return static_cast<int32_t>(charts_.size()); }
  // The chart of a global id (id / block size), -1 for ids outside every chart.
  int32_t ChartOf(int32_t id) const;
  // The layout holding the id and the block's index in it; null when none.
  const CChartData* FindBlock(int32_t id, int32_t* block) const;

  // --- the tables ------------------------------------------------------------------
  uint8_t Route(int32_t id) const;
  void SetRoute(int32_t id, uint8_t value);
  void ClearRoutes();
  bool OpenBit(int32_t id) const;
  void SetOpenBit(int32_t id, bool on);
  uint8_t SeenBits(int32_t id) const;
  void SetSeenBits(int32_t id, uint8_t bits);
  uint8_t PassedBits(int32_t id) const;
  bool CompleteBit(int32_t id) const;

  // Marks part `part` of a block seen: bit 0 for an id not in a layout or a
  // block of one part (whatever part was asked); bit part - 1 for 1 <= part <=
  // 8 of a block of several parts; nothing otherwise. Then UpdatePercent.
  void MarkSeen(int32_t id, int32_t part);
  // The seen parts of block b of chart: set bits among its first parts bits.
  int32_t SeenPartCount(const CChartData& chart, int32_t b) const;
  // The block's part count as it counts here (1 to 8).
  static int32_t CountedParts(const CChartData& chart, int32_t b);
  // All counted parts of the block seen.
  bool IsComplete(const CChartData& chart, int32_t b) const;
  void UpdatePercent();
  // Clears every complete bit, then sets those of the chart's complete blocks.
  void UpdateCompleteBits(const CChartData* chart);

  // seen x 100 / max(1, parts), truncated; 0 with something seen becomes 1,
  // 100 or more with something unseen becomes 99.
  static int32_t Percent(int32_t seen, int32_t parts);
  int32_t ChartPercent(int32_t chart) const;
  int32_t ChartSeen(int32_t chart) const;
  int32_t ChartParts(int32_t chart) const;
  int32_t OverallPercent() const { return overallPercent_; }
  int32_t OverallSeen() const { return overallSeen_; }
  int32_t OverallParts() const { return overallParts_; }

  // --- the raw tables, for the files ---------------------------------------------------
  std::vector<uint8_t>& Routes() { return routes_; }
  const std::vector<uint8_t>& Routes() const { return routes_; }
  std::vector<int32_t>& OpenWords() { return open_; }
  const std::vector<int32_t>& OpenWords() const { return open_; }
  std::vector<uint8_t>& Seen() { return seen_; }
  const std::vector<uint8_t>& Seen() const { return seen_; }
  std::vector<uint8_t>& Passed() { return passed_; }
  const std::vector<uint8_t>& Passed() const { return passed_; }

  // --- the files of the save folder ------------------------------------------------------
  // "<save folder>\mita.dat" (the seen parts) and "<save folder>\tsuka.dat"
  // (the passed links), raw; a shorter file fills only its length, a missing
  // one leaves the table 0. One that stands there but cannot be read leaves
  // the table 0 too, the player is told, and no save writes over it.
  static std::string SeenFileName();
  static std::string PassedFileName();
  void LoadSeenFile();
  void LoadPassedFile();
  // Both tables written whole, each through a temporary file (a file that
  // could not be read is left out); true when both are in place.
  bool SaveProgressFiles() const;

  // --- the chart's extension chunk of a save slot: the open words, then the route bytes --
  int32_t ExtDataSize() const;
  void WriteExtData(uint8_t* buffer) const;
  void ReadExtData(const uint8_t* buffer);

 private:
  std::vector<const CChartData*> charts_;
  int32_t blockSize_ = 1000;
  int32_t idCount_ = 0;
  std::vector<uint8_t> routes_;
  std::vector<int32_t> open_;
  std::vector<uint8_t> seen_;  // (N + 3) / 4 words, as bytes
  std::vector<uint8_t> passed_;
  std::vector<uint32_t> complete_;
  std::vector<int32_t> chartSeen_;
  std::vector<int32_t> chartParts_;
  std::vector<int32_t> chartPercent_;
  int32_t overallSeen_ = 0;
  int32_t overallParts_ = 0;
  int32_t overallPercent_ = 0;
  CUnreadableFile seenFile_;
  CUnreadableFile passedFile_;
};

}  // namespace tsumugi
