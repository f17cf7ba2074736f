// One route chart's layout: the text list "chart\chart<n>.xtx" (or its
// scrambled form ".fxf"), n being the chart index + 1. Token 0 is the chart's
// height in map pixels; then every block opens with "@<id>", followed by its
// part count, the x and y of its centre on the map, and in any order its
// links (tokens starting with a digit or '-': ids of the blocks it leads to),
// its label ("$<variable name>": the block is shown only while that variable
// is not 0), hint lines ("!<text>", shown while the block is unseen) and
// description lines (anything else, shown once it is seen).
//
// Chart c owns the block ids c * 1000 to c * 1000 + 1000. Ids outside that
// span and tokens before the first block do not belong to the layout: they
// are skipped with a line on stderr. A block keeps at most descMax
// description and descMax hint lines; further lines are counted but not kept.
//
// Every lookup by block id answers in constant time through the table of
// local ids; an id inside the span that names no block is not found.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CUnreadableFile.h"

namespace tsumugi {

class CNameList;
struct SLocalTime;

class CChartData {
 public:
  static constexpr int32_t kIdSpan = 1000;
  static constexpr int32_t kMinHeight = 1800;
  // What GetLink answers for an id that is not in the chart.
  static constexpr int32_t kNoLink = kIdSpan + 1;
  // Map coordinates and the height are held to this magnitude, so that the
  // screen's arithmetic on them never overflows.
  static constexpr int32_t kCoordinateLimit = 1 << 24;

  struct SBlock {
    int32_t id = 0;
    int32_t parts = 1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t linkFirst = 0;  // in the link table
    int32_t linkCount = 0;
    int32_t descriptions = 0;  // lines counted (at most descMax of them kept)
    int32_t hints = 0;
    int32_t variable = -1;  // the label's variable number, -1 when none or unknown
    int32_t labelToken = 0;  // token position of the "$" token, 0 when none
  };

  CChartData();
  ~CChartData();
  CChartData(const CChartData&) = delete;
  CChartData& operator=(const CChartData&) = delete;

  // Reads the layout of chart index chartIndex (from 0). descMax: the lines of
  // each kind a block keeps (at least 0). A missing file gives an empty chart
  // of height 1800; so does one that stands there but cannot be read, and the
  // player is told of that one (Save then leaves the layout file as it is).
  void Load(int32_t chartIndex, int scrambled, int32_t descMax);
  // Reads the layout from a list already in memory (takes it over). The lines
  // of what is skipped name layoutName (null: "chart\chart<n>").
  void LoadFromList(int32_t chartIndex, std::unique_ptr<CNameList> tokens, int32_t descMax,
                    const char* layoutName = nullptr);
  void Release();

  // --- lookups by block id ---------------------------------------------------------
  // The block's index in file order, -1 when the id is not in this chart.
  int32_t FindBlock(int32_t id) const;
  // (0, 0) when not found.
  void GetPosition(int32_t id, int32_t* x, int32_t* y) const;
  // Ignored when not found; the position is held to the coordinate limit.
  void SetPosition(int32_t id, int32_t x, int32_t y);
  int32_t GetLinkCount(int32_t id) const;
  // The i-th link's target; kNoLink when the id is not found or i is not a link.
  int32_t GetLink(int32_t id, int32_t i) const;
  // kind 0: description i; kind 1: hint i (without its '!'); null when the id
  // is not found or i is not a kept line of that kind.
  const char* GetText(int32_t id, int32_t i, int32_t kind) const;
  // The label's text after '$', or null.
  const char* GetLabel(int32_t id) const;

  // --- the edit mode ----------------------------------------------------------------
  // Writes the chart as "chart\chart<n>.xtx" (always the plain form) through a
  // temporary file and a rename; true when the file is in place. False, with
  // nothing written, for a chart whose layout file could not be read or
  // could not be backed up (Backup).
  bool Save() const;
  // The layout text Save writes.
  std::string Serialize() const;
  // Copies "chart\chart<n>.xtx" to "chart\bak\chart<n>_YYYYMMDD_hhmmss.bak"
  // (the fields zero-padded), whole, overwriting a copy of the same second;
  // true once the copy is in place. When the layout stands there but no whole
  // copy of it can be made, the player is told, and Save leaves it as it is.
  bool Backup(const SLocalTime& now);
  static std::string BackupName(int32_t chartIndex, const SLocalTime& now);
  // "chart\chart<n>.xtx" or ".fxf".
  static std::string LayoutName(int32_t chartIndex, int scrambled);

  // --- the tables, by block index ----------------------------------------------------
  int32_t ChartIndex() const { return chartIndex_; }
  int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }
  const SBlock& Block(int32_t b) const { return blocks_[static_cast<size_t>(b)]; }
  SBlock& Block(int32_t b) { return blocks_[static_cast<size_t>(b)]; }
  const int32_t* Links(int32_t b) const { return links_.data() + Block(b).linkFirst; }
  // The kept line i of a kind of block b, or null.
  const char* Text(int32_t b, int32_t i, int32_t kind) const;
  // Links of block b that target is one of: its position, or -1.
  int32_t FindLink(int32_t b, int32_t target) const;
  int32_t MaxId() const { return maxId_; }
  int32_t Height() const { return height_; }
  int32_t DescMax() const { return descMax_; }
  // Token position of the label of block b: its text (after '$'), or null.
  const char* LabelText(int32_t b) const;
  // Lines of the layout that were skipped (ids outside the span, tokens
  // before the first block), for the tools and the tests.
  int32_t SkippedTokens() const { return skipped_; }

 private:
  void Parse();

  int32_t chartIndex_ = 0;
  std::string layoutName_;  // what the lines of skipped tokens name
  int32_t descMax_ = 3;
  std::unique_ptr<CNameList> tokens_;
  std::vector<SBlock> blocks_;
  std::vector<int32_t> idToBlock_;  // kIdSpan + 1 entries, -1 where no block
  std::vector<int32_t> links_;
  std::vector<const char*> texts_;  // blockCount x 2 x descMax, pointing into tokens_
  int32_t maxId_ = 0;
  int32_t height_ = kMinHeight;
  int32_t skipped_ = 0;
  // The layout file stood there but could not be read.
  CUnreadableFile unreadable_;
};

}  // namespace tsumugi
