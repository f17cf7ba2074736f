/*
 * Looks a voice up by name in a table already in memory and turns its entry into a byte range of
 * the data file. An entry stores no length, so the end comes from the entries after it.
 */
#include "platform/VoicePackTable.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "base/Cp932.h"

namespace tsumugi {

namespace {

int32_t EntryStart(const uint8_t* entry) { return ReadLE32(entry + kVoicePackNameBytes); }

// The view points into the table itself; a name filling all 8 bytes has no terminator, hence the
// bounded length.
std::string_view EntryName(const uint8_t* entry) {
  const auto* chars = reinterpret_cast<const char*>(entry);
  const size_t length = strnlen(chars, kVoicePackNameBytes);
  return std::string_view(chars, length);
}

}  // namespace

bool FindVoicePackImage(const uint8_t* table, int64_t tableBytes, std::string_view name, int64_t dataFileBytes,
                        SVoicePackImage* image) {
  // An empty name would otherwise match an entry whose name bytes are all zero.
  if (!table || tableBytes < kVoicePackEntryBytes || name.empty() || name.size() > kVoicePackNameBytes) {
    return false;
  }
  // Leftover bytes short of a whole entry are ignored.
  const int64_t count = tableBytes / kVoicePackEntryBytes;
  for (int64_t i = 0; i < count; ++i) {
    const uint8_t* entry = table + i * kVoicePackEntryBytes;
    if (!Cp932EqualsNoCase(EntryName(entry), name)) continue;
    // The first entry of the name decides, as the table is read in order.
    if (i == count - 1) return false;  // the closing entry holds no image
    const int64_t start = EntryStart(entry);
    if (start < 0 || start >= dataFileBytes) return false;
    int64_t end = dataFileBytes;
    // Absent voices (-1) are skipped: starts 0, -1, 500 give the first image 500 bytes. An equal
    // start gives length 0, still a find.
    for (int64_t j = i + 1; j < count; ++j) {
      const int64_t next = EntryStart(table + j * kVoicePackEntryBytes);
      if (next >= start) {
        end = std::min(next, dataFileBytes);
        break;
      }
    }
    if (image) {
      image->start = start;
      image->length = end - start;
    }
    return true;
  }
  return false;
}

}  // namespace tsumugi
