/*
 * Reads a table of voice file names and their bit numbers, finds a name in it and gives the run of
 * records that share that name. Load collects the file's bytes and hands them to LoadBytes, which
 * fills records_; Search gives an index into records_, and Run widens it to the run by means of
 * the links. Sorted and Bytes go the other way, from name and bit pairs to file bytes. Sorted and
 * Search must both order names by Cp932CompareNoCase, or Search would miss names that are there.
 */
#include "modes/extras/CVoiceFlagTable.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/FileOpen.h"

namespace tsumugi {
namespace {

constexpr size_t kCountOffset = 16;
// The debugger line of a search that ran out of probes.
constexpr const char* kLimitOver = "\n\nlimit over error*****\n";

}  // namespace

int CVoiceFlagTable::Load(const char* fileName) {
  records_.clear();
  int64_t size = -1;
  UniqueFile file(OpenPackedFile(fileName, "rb", &size));
  if (!file) return 0;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  // A packed stream runs on into the next file: read only the file's own bytes.
  while (size < 0 || static_cast<int64_t>(bytes.size()) < size) {
    size_t want = sizeof chunk;
    // The last read is cut to what the file has left: 5000 bytes come as 4096 and then 904. With a
    // negative size the loop reads until fread gives nothing.
    if (size >= 0) want = static_cast<size_t>(std::min<int64_t>(size - static_cast<int64_t>(bytes.size()), want));
    const size_t got = std::fread(chunk, 1, want, file.get());
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return LoadBytes(bytes.data(), bytes.size());
}

int CVoiceFlagTable::LoadBytes(const uint8_t* data, size_t size) {
  records_.clear();
  if (!data || size < kHeaderBytes) return 0;
  const int64_t stated = ReadLE32(data + kCountOffset);
  const int64_t held = static_cast<int64_t>((size - kHeaderBytes) / kRecordBytes);
  // Just whole records count: 70 bytes hold (70 - 32) / 16 = 2, so a stated count of 5 becomes 2,
  // and a negative one becomes 0.
  const int64_t count = std::clamp<int64_t>(stated, 0, held);
  records_.resize(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k) {
    const uint8_t* r = data + kHeaderBytes + k * kRecordBytes;
    SRecord& record = records_[static_cast<size_t>(k)];
    size_t length = 0;
    while (length < kNameBytes && r[length] != 0) ++length;
    std::memcpy(record.name, r, length);
    record.name[length] = '\0';
    // Joined low byte first and passed through int16_t to keep the sign: FF FF gives -1, not
    // 65535.
    record.link = static_cast<int16_t>(static_cast<uint16_t>(r[kNameBytes] | r[kNameBytes + 1] << 8));
    record.bit = ReadLE32(r + kNameBytes + 2);
  }
  return 1;
}

// The ends of the range move to mid itself, not past it, so a range of two neighbours may stop
// shrinking; the probe limit then ends the search with -1.
int32_t CVoiceFlagTable::Search(const char* name, int32_t* probes) const {
  if (probes) *probes = 0;
  if (!name || records_.empty()) return -1;
  auto compare = [&](int32_t k) { return Cp932CompareNoCase(name, records_[static_cast<size_t>(k)].name); };
  int32_t lo = 0, hi = Count() - 1, mid = hi / 2;
  for (int32_t probe = 1; probe <= kProbeLimit; ++probe) {
    if (probes) *probes = probe;
    const int c = compare(mid);
    if (c == 0) return mid;
    if (lo >= hi) return -1;
    if (c < 0) {
      hi = mid;
      mid = (mid + lo) / 2;
    } else {
      lo = mid;
      mid = (mid + hi) / 2;
    }
    // mid rounds down, so with two records left it stays on the lower one and the upper is
    // compared here. Searching three records for the last name, mid 1 is too low, lo becomes 1,
    // and this test finds record 2.
    if (lo == hi - 1 && compare(hi) == 0) return hi;
  }
  std::fputs(kLimitOver, stderr);
  return -1;
}

void CVoiceFlagTable::Run(int32_t k, int32_t* first, int32_t* last) const {
  *first = *last = 0;
  if (k < 0 || k >= Count()) return;
  // A link that points before the table or forward is held to the table and the record itself.
  const int64_t back = int64_t{k} - records_[static_cast<size_t>(k)].link;
  *first = static_cast<int32_t>(std::clamp<int64_t>(back, 0, k));
  // A link of 0 starts the next run, so the end stops before it: with links 0, 0, 1, 2, 0 and k =
  // 3, first is 3 - 2 = 1 and last is 3.
  int32_t end = k;
  while (end + 1 < Count() && records_[static_cast<size_t>(end) + 1].link != 0) ++end;
  *last = end;
}

std::vector<uint8_t> CVoiceFlagTable::Bytes(const std::vector<SRecord>& records) {
  std::vector<uint8_t> bytes(kHeaderBytes + records.size() * kRecordBytes, 0);
  WriteLE32(bytes.data() + kCountOffset, static_cast<int32_t>(records.size()));
  for (size_t k = 0; k < records.size(); ++k) {
    uint8_t* r = bytes.data() + kHeaderBytes + k * kRecordBytes;
    // The buffer starts zeroed, so a shorter name is already padded with NULs; a name of 10 bytes
    // fills the field without one, which LoadBytes accepts.
    std::memcpy(r, records[k].name, std::min(std::strlen(records[k].name), static_cast<size_t>(kNameBytes)));
    const auto link = static_cast<uint16_t>(records[k].link);
    r[kNameBytes] = static_cast<uint8_t>(link & 0xFF);
    r[kNameBytes + 1] = static_cast<uint8_t>(link >> 8);
    WriteLE32(r + kNameBytes + 2, records[k].bit);
  }
  return bytes;
}

std::vector<CVoiceFlagTable::SRecord> CVoiceFlagTable::Sorted(
    const std::vector<std::pair<std::string, int32_t>>& entries) {
  std::vector<std::pair<std::string, int32_t>> order = entries;
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return Cp932CompareNoCase(a.first, b.first) < 0; });
  std::vector<SRecord> records(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t length = std::min(order[k].first.size(), static_cast<size_t>(kNameBytes - 1));
    std::memcpy(records[k].name, order[k].first.data(), length);
    records[k].bit = order[k].second;
    // Equal names are neighbours after the sort, in the order they were given: "b", "A", "a"
    // become "A", "a", "b" with links 0, 1, 0.
    records[k].link = k > 0 && Cp932CompareNoCase(order[k].first, order[k - 1].first) == 0
                          ? records[k - 1].link + 1
                          : 0;
  }
  return records;
}

}  // namespace tsumugi
