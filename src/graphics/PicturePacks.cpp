/*
 * Finds a picture by name in layered packs, each a .gtb index with a .gpk data file, and returns a
 * stream placed at its data, or else opens the loose file. OpenPicturePacks loads the indexes into
 * one shared state; until then, and after ReleasePicturePacks, every lookup goes to the loose
 * file. A lookup turns the name's beginning into a slot and its last path part into a key, then
 * searches the levels from the highest down. ReadPicturePackIndex checks the name offsets at load
 * time, so the search can follow them without checking again.
 */
#include "graphics/PicturePacks.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/FileOpen.h"
#include "graphics/CPicture.h"
#include "graphics/JpegBody.h"
#include "graphics/PictureSettings.h"
#include "graphics/PngBody.h"

namespace tsumugi {
namespace {

// In bytes, not characters; PicturePackKey cuts longer names here.
constexpr size_t kKeyLimit = 254;
// The closing zero is part of the eight bytes compared at the end of an index.
constexpr char kLargeMark[8] = {'o', 'v', 'e', 'r', '2', 'G', '!', '\0'};

// Slots 6-9 are empty and match nothing.
constexpr const char* kPrefixes[kPicturePackSlots] = {"ta", "bg", "ev", "sc", "sm", "sys", "", "", "", ""};

// The read buffer and the indexes are set up separately, so either can exist without the other.
struct SPackState {
  std::unique_ptr<uint8_t[]> readBlock;
  // Points into readBlock at its first 64-byte boundary and owns nothing, so it must be cleared
  // whenever the block is freed.
  uint8_t* readBuffer = nullptr;
  // The DwqPackLevel() value at the time the indexes were read. A later change of the setting has
  // no effect until they are released and opened again.
  int levels = 0;
  // Place level * 10 + slot; an index that did not open or was damaged is absent.
  std::vector<std::unique_ptr<SPicturePackIndex>> indexes;
  // Set even if no index could be loaded, so failed files are not tried again on each open.
  bool indexesRead = false;
};
SPackState packs;

// The text a slot is matched with: "sys\sc" and "sys\sm" for slots 3 and 4.
std::string MatchText(int slot) {
  if (slot == 3 || slot == 4) return std::string("sys\\") + kPrefixes[slot];
  return kPrefixes[slot];
}

// Changes only A-Z whatever the locale; bytes of 0x80 and above pass through.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string PackFileName(int slot, int level, const char* extension) {
  char name[64];
  // The bare prefix is used here, not the text from MatchText: slot 3 at level 0 gives
  // dwq\sc0.gtb, although its pictures are matched by sys\sc.
  std::snprintf(name, sizeof name, "dwq\\%s%d.%s", kPrefixes[slot], level, extension);
  return name;
}

std::unique_ptr<SPicturePackIndex> LoadIndexFile(const std::string& fileName) {
  int64_t size = 0;
  UniqueFile file(OpenPackedFile(fileName.c_str(), "rb", &size));
  // A missing index is normal and passes silently; one that exists but cannot be used is reported
  // on stderr. Both give null.
  if (!file) return nullptr;
  std::string error;
  std::vector<uint8_t> bytes;
  // Checked before the buffer is sized, so a wrong size cannot cause a huge allocation.
  if (size < 4 || size > kMaxPicturePackIndexBytes) {
    error = "its size is out of range";
  } else {
    bytes.resize(static_cast<size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) error = "it is truncated";
  }
  auto index = std::make_unique<SPicturePackIndex>();
  if (error.empty() && ReadPicturePackIndex(std::move(bytes), index.get(), &error)) return index;
  std::fprintf(stderr, "picture pack index %s is damaged (%s); it is not used\n",
               Cp932ToUtf8Lossy(fileName).c_str(), error.c_str());
  return nullptr;
}

void ReadAllIndexes() {
  packs.levels = DwqPackLevel();
  packs.indexes.clear();
  // Slots without a prefix also get a place, which stays null, so that level * 10 + slot holds for
  // every lookup.
  packs.indexes.resize(static_cast<size_t>(packs.levels) * kPicturePackSlots);
  for (int level = 0; level < packs.levels; ++level) {
    for (int slot = 0; slot < kPicturePackSlots; ++slot) {
      if (kPrefixes[slot][0] == '\0') continue;
      packs.indexes[static_cast<size_t>(level) * kPicturePackSlots + slot] =
          LoadIndexFile(PackFileName(slot, level, "gtb"));
    }
  }
  packs.indexesRead = true;
}

// The picture's entry in the packs, opened and positioned; null when no level
// holds it or its data file cannot be used.
FILE* OpenFromPicturePack(CPicture& picture, std::string_view name, int64_t* available) {
  if (!packs.indexesRead || packs.levels <= 0) return nullptr;
  int slot = PicturePackSlot(name);
  if (slot < 0) return nullptr;
  std::string key = PicturePackKey(name);
  // The highest level wins: a picture present at levels 0 and 2 is read from level 2.
  for (int level = packs.levels - 1; level >= 0; --level) {
    const SPicturePackIndex* index = LoadedPicturePackIndex(level, slot);
    if (!index || index->count <= 0) continue;
    int64_t entry = FindPicturePackEntry(*index, key);
    if (entry < 0) continue;
    std::string dataName = PackFileName(slot, level, "gpk");
    int64_t dataSize = 0;
    UniqueFile file(OpenPackedFile(dataName.c_str(), "rb", &dataSize));
    // Once an entry is found, any failure ends the search. Lower levels are not tried; the caller
    // falls back to the loose file.
    if (!file) return nullptr;
    int64_t offset = PicturePackDataOffset(*index, entry);
    if (offset < 0 || offset >= dataSize) {
      std::fprintf(stderr, "picture pack %s: entry %s lies outside the data file; the loose file is read\n",
                   Cp932ToUtf8Lossy(dataName).c_str(), Cp932ToUtf8Lossy(key).c_str());
      return nullptr;
    }
    // The open leaves the stream at the data file's start, also inside the pack archive.
    if (fseeko(file.get(), static_cast<off_t>(offset), SEEK_CUR) != 0) return nullptr;
    int64_t room = dataSize - offset;
    // The picture is changed only after the seek has succeeded, so a null return leaves its fields
    // as they were.
    picture.fromPack = 1;
    picture.byteBudget = kPictureByteBudget;
    // An entry's length is the distance to the next entry's offset; the last entry keeps the
    // default budget and the room up to the end of the file. With offsets 1000 and 1400 in a file
    // of 1200 bytes, the budget is 400 but the room only 200.
    if (entry + 1 < index->count) {
      int64_t length = PicturePackDataOffset(*index, entry + 1) - offset;
      // Data not stored in name order gives no usable length.
      if (length > 0) {
        picture.byteBudget = length;
        if (length < room) room = length;
      }
    }
    if (available) *available = room;
    // Ownership of the open stream passes to the caller.
    return file.release();
  }
  return nullptr;
}

}  // namespace

// Can be called repeatedly: each part is made only if it is missing, and a failure in one is
// reported without stopping the others.
void OpenPicturePacks() {
  if (!packs.readBlock) {
    packs.readBlock.reset(new (std::nothrow) uint8_t[kSharedReadBufferBytes + 64]);
    if (packs.readBlock) {
      auto at = reinterpret_cast<uintptr_t>(packs.readBlock.get());
      // An address 16 past a boundary moves on by 48. The outer remainder turns a step of 64 into
      // 0 for an address already aligned; the 64 spare bytes cover the largest step, 63.
      packs.readBuffer = packs.readBlock.get() + ((64 - at % 64) % 64);
    } else {
      std::fprintf(stderr, "picture loading: the shared read buffer cannot be allocated\n");
    }
  }
  // At level 0 nothing is marked as read, so a later call with a higher setting still loads the
  // indexes.
  if (!packs.indexesRead && DwqPackLevel() >= 1) ReadAllIndexes();
  if (!CreateJpegWorkAreas())
    std::fprintf(stderr, "picture loading: the JPEG work areas cannot be allocated\n");
  if (!CreatePngWorkArea()) std::fprintf(stderr, "picture loading: the PNG work area cannot be allocated\n");
}

// Invalidates the shared buffer as well as every index and entry name pointer handed out earlier.
void ReleasePicturePacks() {
  ReleasePngWorkArea();
  ReleaseJpegWorkAreas();
  packs.indexes.clear();
  packs.indexesRead = false;
  packs.levels = 0;
  packs.readBlock.reset();
  packs.readBuffer = nullptr;
}

void ResetPictureLoading() {
  ReleasePicturePacks();
  ResetPictureSettings();
}

uint8_t* SharedReadBuffer() { return packs.readBuffer; }
// Gives 0 while there is no buffer, so the size agrees with the null pointer.
size_t SharedReadBufferSize() { return packs.readBuffer ? kSharedReadBufferBytes : 0; }

int PicturePackSlot(std::string_view name) {
  // The first match wins, so the order of the slots matters: SYS\SC01 must meet slot 3 before the
  // plain "sys" of slot 5, which takes the remaining names starting with sys.
  for (int slot = 0; slot < kPicturePackSlots; ++slot) {
    if (kPrefixes[slot][0] == '\0') continue;
    std::string text = MatchText(slot);
    if (name.size() < text.size()) continue;
    bool same = true;
    for (size_t i = 0; i < text.size() && same; ++i) same = AsciiLower(name[i]) == text[i];
    if (same) return slot;
  }
  return -1;
}

const char* PicturePackPrefix(int slot) {
  return slot >= 0 && slot < kPicturePackSlots ? kPrefixes[slot] : "";
}

std::string PicturePackKey(std::string_view name) {
  // A byte of 0x80 or more starts a two-byte character: its second byte is
  // never a separator and never lowered.
  size_t start = 0;
  // Finds the start of the last path part: EV\Ab01 gives the key ab01, and a name ending in a
  // separator gives an empty key.
  for (size_t i = 0; i < name.size(); ++i) {
    auto b = static_cast<uint8_t>(name[i]);
    if (b >= 0x80) {
      ++i;
    } else if (b == '\\') {
      start = i + 1;
    }
  }
  std::string key;
  for (size_t i = start; i < name.size();) {
    // A lead byte at the very end of the name has no partner and is copied as a single byte.
    size_t step = static_cast<uint8_t>(name[i]) >= 0x80 && i + 1 < name.size() ? 2 : 1;
    // A two-byte character is never split: with 253 bytes in the key it no longer fits, and the
    // key ends there.
    if (key.size() + step > kKeyLimit) break;
    if (step == 1) {
      key += AsciiLower(name[i]);
    } else {
      key.append(name.substr(i, 2));
    }
    i += step;
  }
  return key;
}

// Layout: the entry count, a table of 32-bit name offsets, a table of 32-bit data offsets, the
// names, and optionally 64-bit data offsets followed by eight zero bytes and the mark. The index
// is filled in only on success; error may be null.
bool ReadPicturePackIndex(std::vector<uint8_t> bytes, SPicturePackIndex* index, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  const int64_t size = static_cast<int64_t>(bytes.size());
  if (size < 4) return fail("shorter than its entry count");
  const int64_t count = ReadLE32(bytes.data());
  if (count < 0) return fail("negative entry count");
  // Computed in 64 bits, so even the largest 32-bit count cannot overflow. Three entries give 4 +
  // 24 = 28.
  const int64_t tables = 4 + 8 * count;
  if (tables > size) return fail("entry tables run past the end");
  int64_t largeAt = -1;
  int64_t nameEnd = size;
  if (size >= 16 && std::memcmp(bytes.data() + size - 8, kLargeMark, 8) == 0) {
    static const uint8_t zeros[8] = {};
    // The mark counts only with eight zero bytes before it; otherwise it is taken as part of the
    // name area.
    if (std::memcmp(bytes.data() + size - 16, zeros, 8) == 0) {
      if (tables + 8 * count + 16 > size) return fail("64-bit offsets run into the entry tables");
      // For 3 entries in 200 bytes the 64-bit offsets start at 200 - 16 - 24 = 160, which is also
      // where the names end.
      largeAt = size - 16 - 8 * count;
      nameEnd = largeAt;
    }
  }
  if (count > 0) {
    // The name area ends with a zero byte, so every name that starts inside it
    // ends inside it.
    if (nameEnd <= tables || bytes[static_cast<size_t>(nameEnd - 1)] != 0)
      return fail("names are not terminated");
    const int64_t areaLength = nameEnd - tables;
    for (int64_t i = 0; i < count; ++i) {
      // Name offsets are relative to the name area, not to the file. Data offsets are compared
      // with the data file's size only when a picture is opened.
      int64_t at = ReadLE32(bytes.data() + 4 + 4 * i);
      if (at < 0 || at >= areaLength) return fail("a name offset lies outside the name area");
    }
    if (largeAt >= 0) {
      for (int64_t i = 0; i < count; ++i) {
        if (ReadLE64(bytes.data() + largeAt + 8 * i) < 0) return fail("a 64-bit offset is negative");
      }
    }
  }
  index->bytes = std::move(bytes);
  index->count = count;
  index->nameAreaStart = tables;
  index->nameAreaEnd = nameEnd;
  index->largeOffsetsAt = largeAt;
  return true;
}

const char* PicturePackEntryName(const SPicturePackIndex& index, int64_t entry) {
  if (entry < 0 || entry >= index.count) return nullptr;
  int64_t at = ReadLE32(index.bytes.data() + 4 + 4 * entry);
  // Points into the index's own bytes and is valid only as long as they are.
  return reinterpret_cast<const char*>(index.bytes.data() + index.nameAreaStart + at);
}

int64_t PicturePackDataOffset(const SPicturePackIndex& index, int64_t entry) {
  if (entry < 0 || entry >= index.count) return -1;
  if (index.largeOffsetsAt >= 0) return ReadLE64(index.bytes.data() + index.largeOffsetsAt + 8 * entry);
  // The second table starts after the count and the name offsets. The top bit is cleared, so the
  // result is never negative: 0x80000010 reads as 16.
  return ReadLE32(index.bytes.data() + 4 + 4 * index.count + 4 * entry) & 0x7FFFFFFF;
}

// Binary search that relies on the names being in ascending order of their unsigned bytes.
int64_t FindPicturePackEntry(const SPicturePackIndex& index, std::string_view key) {
  if (index.count <= 0) return -1;
  // The name area ends with a zero byte and keys hold none, so comparing up to
  // the key's length plus one stays inside the name.
  auto compare = [&](int64_t entry) {
    // Unsigned bytes make two-byte characters sort after ASCII; a signed comparison would reverse
    // that.
    const auto* name = reinterpret_cast<const unsigned char*>(PicturePackEntryName(index, entry));
    for (size_t i = 0;; ++i) {
      int k = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
      if (k != name[i]) return k < name[i] ? -1 : 1;
      if (k == 0) return 0;
    }
  };
  // Such a key would compare equal to a name that ends where the key's zero byte stands.
  if (key.find('\0') != std::string_view::npos) return -1;
  int64_t lo = 0;
  int64_t hi = index.count - 1;
  for (;;) {
    int64_t probe = (lo + hi) / 2;
    int c = compare(probe);
    if (c == 0) return probe;
    if (lo >= hi) return -1;
    if (c < 0) {
      // The probed entry stays in the range as its end, so the range shrinks to two neighbours
      // rather than to nothing.
      hi = probe;
    } else {
      lo = probe;
    }
    // With lo = 3 and hi = 4 the probe would be 3 forever. For five entries and a key at entry 4,
    // the probes are 2 and 3, then entry 4 is tried here.
    if (hi - lo == 1) {
      // The probe lands on lo from here on: try the end not yet probed, once.
      int64_t other = c < 0 ? lo : hi;
      return compare(other) == 0 ? other : -1;
    }
  }
}

// The pointer stays owned by the shared state and is valid until the indexes are released or read
// again. Null also stands for an index that did not load.
const SPicturePackIndex* LoadedPicturePackIndex(int level, int slot) {
  if (level < 0 || level >= packs.levels || slot < 0 || slot >= kPicturePackSlots) return nullptr;
  return packs.indexes[static_cast<size_t>(level) * kPicturePackSlots + slot].get();
}

FILE* OpenPictureStream(CPicture& picture, const char* path, const char* name, int64_t* available) {
  picture.byteBudget = kPictureByteBudget;
  // A null name becomes an empty one, which matches no slot and so leads to the loose file.
  FILE* file = OpenFromPicturePack(picture, name ? name : "", available);
  if (file) return file;
  picture.byteBudget = kPictureByteBudget;
  // Clears the flag that an earlier load from a pack may have left in the picture.
  picture.fromPack = 0;
  int64_t size = 0;
  file = OpenPackedFile(path, "rb", &size);
  // Written only when a file was opened; on failure the caller's value stays as it was.
  if (file && available) *available = size;
  return file;
}

FILE* CPicture::OpenFile(const char* filePath, const char* pictureName) {
  return OpenPictureStream(*this, filePath, pictureName, nullptr);
}

}  // namespace tsumugi
