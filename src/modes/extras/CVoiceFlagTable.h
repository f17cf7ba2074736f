// The voice flag table "spt\voiceflag.tbl": which voice-heard bits of the
// system file belong to a voice file name. A 16-byte header, the record count
// N (int32 at offset 16), three unused int32 and N records of 16 bytes from
// offset 32: the name (at most 9 characters, NUL-terminated in its 10 bytes),
// an int16 link (0 for the first record of a run of equal names, else the
// distance back to it) and the int32 heard-bit number. The records are sorted
// by name without regard to case, so the records of one name form a run.
//
// A damaged file never reaches past itself: the count is held to the records
// the file holds, names end at their 10-byte field, and a run never reaches
// outside the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi {

class CVoiceFlagTable {
 public:
  static constexpr int32_t kHeaderBytes = 32;
  static constexpr int32_t kRecordBytes = 16;
  static constexpr int32_t kNameBytes = 10;
  static constexpr int32_t kProbeLimit = 100;

  struct SRecord {
    char name[kNameBytes + 1] = {};
    int32_t link = 0;
    int32_t bit = 0;
  };

  // Reads the table through the pack-aware file access; 1 when the file was
  // read, else 0 with an empty table.
  int Load(const char* fileName);
  // Reads the table from the file's bytes; 1 when they hold a header, else 0
  // with an empty table.
  int LoadBytes(const uint8_t* data, size_t size);
  void Clear() { records_.clear(); }

  int32_t Count() const { return static_cast<int32_t>(records_.size()); }
  const SRecord& Record(int32_t k) const { return records_[static_cast<size_t>(k)]; }

  // The binary search by name (case-blind) in at most kProbeLimit probes: the
  // index of a record of that name, or -1. *probes (may be null) receives the
  // probes made; a search that used them all up also reports "limit over".
  int32_t Search(const char* name, int32_t* probes = nullptr) const;
  // The run of records holding record k: first and last index, inclusive,
  // both inside the table.
  void Run(int32_t k, int32_t* first, int32_t* last) const;

  // The file's bytes for a table of these records in this order (links and
  // count as given), for tools and tests.
  static std::vector<uint8_t> Bytes(const std::vector<SRecord>& records);
  // The records for name/bit pairs: sorted by name as the search expects,
  // with the links of each run filled in.
  static std::vector<SRecord> Sorted(const std::vector<std::pair<std::string, int32_t>>& entries);

 private:
  std::vector<SRecord> records_;
};

}  // namespace tsumugi
