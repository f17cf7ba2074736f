#include "data/CNameList.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "data/CSetupList.h"
#include "data/FileOpen.h"
#include "data/ListScramble.h"
#include "host/CloseRequest.h"

namespace tsumugi {
namespace {

int g_slotLimit = CNameList::kDefaultSlotLimit;
size_t g_allocationLimit = CNameList::kNoAllocationLimit;

constexpr const char kErrorCaption[] = "ERROR";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool EndsToken(char c) { return IsBlank(c) || c == ',' || c == '\0'; }

// Equal without regard to ASCII letter case. Letters fold only at character
// starts: the trail byte of a double-byte character (which may lie in 'A'..'Z')
// is compared as it is, so two different Japanese characters never match.
bool SameKey(const char* slot, const char* key) { return Cp932EqualsNoCase(slot, key); }

// A zero-filled buffer, or null when the memory is not there.
std::unique_ptr<char[]> AllocateZeroed(size_t bytes) {
  return std::unique_ptr<char[]>(new (std::nothrow) char[bytes]());
}

void ShowOutOfMemory() {
  ReportError(FixedText(EFixedText::kOutOfMemory), kErrorCaption, EErrorReportIcon::kError);
}

}  // namespace

CNameList::CNameList() : CNameList(kDefaultCapacity) {}

CNameList::CNameList(int slots) {
  if (slots > 0) ExpandWork(slots);
}

CNameList::~CNameList() = default;

int CNameList::SlotLimit() { return g_slotLimit; }
void CNameList::SetSlotLimit(int slots) { g_slotLimit = slots > 0 ? slots : 0; }
void CNameList::SetAllocationLimit(size_t bytes) { g_allocationLimit = bytes; }

int CNameList::ExpandWork(int n) {
  if (n < 0) {
    ReportError("expand error", "error", EErrorReportIcon::kError);
    return 0;
  }
  if (n > g_slotLimit - capacity_) return 0;
  return MoveSlots(capacity_ + n, capacity_, 0) ? 1 : 0;
}

bool CNameList::MoveSlots(int newCapacity, int keep, int open) {
  // Each byte of the new buffer is written once: copied, zeroed, or left to the caller.
  const size_t bytes = static_cast<size_t>(newCapacity) * kSlotSize;
  if (bytes > g_allocationLimit) return false;
  std::unique_ptr<char[]> moved(new (std::nothrow) char[bytes]);
  if (!moved) return false;
  if (keep > 0) std::memcpy(moved.get(), slots_.get(), static_cast<size_t>(keep) * kSlotSize);
  slotsCopied_ += keep;
  const size_t zeroFrom = static_cast<size_t>(keep + open) * kSlotSize;
  std::memset(moved.get() + zeroFrom, 0, static_cast<size_t>(newCapacity) * kSlotSize - zeroFrom);
  slots_ = std::move(moved);
  capacity_ = newCapacity;
  return true;
}

void CNameList::ReleaseWork() {
  slots_.reset();
  capacity_ = 0;
  count_ = 0;
  ForgetKeyIndex();
}

int CNameList::LoadFile(const char* name, int scrambled, int quiet, int* readError) {
  int error = ENOENT;
  if (!readError) readError = &error;
  *readError = ENOENT;
  if (!name) return 0;
  int64_t size = 0;
  UniqueFile file(OpenPackedFile(name, "rb", &size, readError));
  if (!file) {
    if (!quiet) ReportError(name, "file not found");
    return 0;
  }
  if (size == 0) return 1;
  // A negative or absurd size (a damaged pack index) is refused like a buffer
  // the memory cannot hold.
  if (size < 0 || size > kMaxFileSize) {
    file.reset();
    ShowOutOfMemory();
    return 0;
  }
  // Two zero bytes after the data end every scan even in a damaged file.
  size_t wanted = static_cast<size_t>(size);
  auto work = AllocateZeroed(wanted + 2);
  if (!work) {
    file.reset();
    ShowOutOfMemory();
    return 0;
  }
  // Only this file's bytes: in the pack the stream runs on into the next file.
  // A short read keeps what arrived; the zero-filled rest reads as the end.
  size_t got = ReadUpTo(file.get(), work.get(), wanted, readError);
  file.reset();
  if (scrambled) ScrambleListBytes(reinterpret_cast<uint8_t*>(work.get()), got);
  Tokenize(work.get(), got);
  return 1;
}

int CNameList::LoadBytes(const char* data, size_t size, int scrambled) {
  if (size == 0) return 1;
  if (!data || size > static_cast<size_t>(kMaxFileSize)) return 0;
  auto work = AllocateZeroed(size + 2);
  if (!work) return 0;
  std::memcpy(work.get(), data, size);
  if (scrambled) ScrambleListBytes(reinterpret_cast<uint8_t*>(work.get()), size);
  Tokenize(work.get(), size);
  return 1;
}

namespace {

// Walks the tokens of a list's bytes, calling store (token, length) for each
// until it returns false. One comma is stepped over, then every blank; a second
// comma (or a comma after a blank) is read as an empty token before it is
// stepped over. The walk ends at the end of the data, at a NUL, or at a token
// too long for a slot: then the result is true.
template <typename Store>
bool ForEachToken(const char* data, size_t size, Store&& store) {
  size_t pos = 0;
  while (pos < size) {
    if (data[pos] == ',') ++pos;
    while (pos < size && IsBlank(data[pos])) ++pos;
    if (pos >= size || data[pos] == '\0') break;
    size_t length = 0;
    while (pos + length < size && !EndsToken(data[pos + length])) ++length;
    if (length >= CNameList::kSlotSize) return true;
    if (!store(data + pos, length)) break;
    pos += length;
  }
  return false;
}

}  // namespace

void CNameList::Tokenize(const char* data, size_t size) {
  // The tokens are counted first, so that the list grows once for the load.
  int64_t tokens = 0;
  ForEachToken(data, size, [&tokens](const char*, size_t) {
    ++tokens;
    return true;
  });
  // A program asked to end makes no room ahead for a load that stops at its first look.
  const int openEnd = count_ + (CloseRequested() ? 0 : ReserveForLoad(tokens));
  int64_t stored = 0;
  bool outOfRoom = false;
  const bool tooLong = ForEachToken(data, size, [&](const char* token, size_t length) {
    if (stored > 0 && stored % kClosePollTokens == 0 && CloseRequested()) return false;
    // A list that cannot grow (short of memory, or at the slot limit) stores nothing more.
    if (count_ >= capacity_ && !GrowForLoad()) {
      outOfRoom = true;
      return false;
    }
    // The whole slot is written: it may be one the growth left open.
    char* slot = Slot(count_);
    std::memcpy(slot, token, length);
    std::memset(slot + length, 0, kSlotSize - length);
    ++count_;
    ++stored;
    if (count_ == capacity_) GrowForLoad();
    return true;
  });
  // Every slot from count on is zero: growth zero-fills what it does not leave
  // open, and the second walk stores what the first counted; should it stop
  // short, the open slots it left are zeroed here.
  if (count_ < openEnd) std::memset(Slot(count_), 0, static_cast<size_t>(openEnd - count_) * kSlotSize);
  if (tooLong) ReportError(FixedText(EFixedText::kTokenTooLong), kErrorCaption, EErrorReportIcon::kError);
  if (outOfRoom) ShowOutOfMemory();
  // New tokens may complete a pair or add keys: the index is made again.
  ForgetKeyIndex();
}

int CNameList::ReserveForLoad(int64_t tokens) {
  // Every token and one slot more: a list that a load fills grows at once.
  const int64_t wanted = count_ + tokens + 1;
  // A load without tokens changes nothing; past the slot limit a load stores
  // what fits, growing token by token.
  if (tokens == 0 || wanted <= capacity_ || wanted > g_slotLimit) return 0;
  const int open = static_cast<int>(tokens);
  return GrowTo(wanted, count_, open) ? open : 0;
}

bool CNameList::GrowTo(int64_t needed, int keep, int open) {
  if (needed > g_slotLimit) return false;
  int64_t tried = 0;
  for (int shift = 0; shift <= kSmallestGrowthShift; ++shift) {
    const int64_t step = std::max<int64_t>(kGrowStep, capacity_ >> shift);
    const int64_t grown = std::min<int64_t>(std::max(needed, capacity_ + step), g_slotLimit);
    // The sizes only shrink: one met before (the slot limit, or what is needed) failed already.
    if (grown == tried) continue;
    tried = grown;
    if (MoveSlots(static_cast<int>(grown), keep, open)) return true;
  }
  return false;
}

int CNameList::GrowForLoad() { return GrowTo(int64_t{capacity_} + 1, capacity_, 0) ? 1 : 0; }

int CNameList::LoadSetupFile(const char* listName) {
  if (!listName) return 0;
  std::string plain = std::string("init\\") + listName + ".xtx";
  if (SetupFolderInit2Present()) {
    std::string scrambled = std::string("init2\\") + listName + ".fxf";
    if (LoadFile(scrambled.c_str(), 1, 1) == 1) return 1;
  }
  return LoadFile(plain.c_str(), 0, 0);
}

const char* CNameList::GetName(int i) const {
  if (i < 0 || i >= count_) return nullptr;
  return Slot(i);
}

int CNameList::SearchText(const char* text) const {
  if (!text) return -1;
  for (int i = 0; i < count_; ++i) {
    if (std::strcmp(Slot(i), text) == 0) return i;
  }
  return -1;
}

int CNameList::SearchAll(const char* text) const {
  if (!text) return -1;
  for (int i = 0; i < count_; ++i) {
    const char* slot = Slot(i);
    if (slot[0] != '\0' && std::strcmp(slot, text) == 0) return i;
  }
  return -1;
}

void CNameList::ForgetKeyIndex() const {
  keyIndex_.reset();
  keyIndexSize_ = 0;
  keyIndexBuilt_ = false;
}

namespace {

// A key index entry: the high half of the key's hash, then its slot number
// plus one; 0 is an empty entry. A probe compares the slot's text only when the
// hash halves agree, so a key the list lacks is mostly settled by the index alone.
uint64_t IndexEntry(uint64_t hash, int slot) {
  return (hash & 0xFFFFFFFF00000000ull) | static_cast<uint32_t>(slot + 1);
}
int EntrySlot(uint64_t entry) { return static_cast<int>(static_cast<uint32_t>(entry)) - 1; }
bool SameHash(uint64_t entry, uint64_t hash) { return (entry ^ hash) >> 32 == 0; }
// Where a hash starts its probe: its low bits, apart from the high half the
// entry keeps (the table never has 2^32 entries). The keyed hash spreads every
// byte of the key over all its bits.
size_t Home(uint64_t hash, size_t mask) { return static_cast<size_t>(hash) & mask; }

}  // namespace

bool CNameList::BuildKeyIndex() const {
  keyIndexBuilt_ = true;
  size_t keys = 0;
  for (int i = 0; i + 1 < count_; i += 2) keys += Slot(i)[0] != '\0' ? 1 : 0;
  // At most half full, so that a probe meets an empty entry soon.
  size_t size = 8;
  while (size < 2 * keys) size *= 2;
  keyIndex_.reset(new (std::nothrow) uint64_t[size]());
  if (!keyIndex_) return false;
  keyIndexSize_ = size;
  keyIndexKey_ = CKeyedHash::ProcessKey();
  const size_t mask = size - 1;
  for (int i = 0; i + 1 < count_; i += 2) {
    const char* slot = Slot(i);
    if (slot[0] == '\0') continue;
    // Keys are placed in slot order and a spelling already there keeps its
    // place: the first key wins, as the scan found it.
    const uint64_t hash = Cp932NoCaseHash(slot, keyIndexKey_);
    for (size_t h = Home(hash, mask);; h = (h + 1) & mask) {
      ++indexProbes_;
      const uint64_t there = keyIndex_[h];
      if (there == 0) {
        keyIndex_[h] = IndexEntry(hash, i);
        break;
      }
      if (SameHash(there, hash) && SameKey(Slot(EntrySlot(there)), slot)) break;
    }
  }
  return true;
}

int CNameList::SearchName(const char* key) const {
  if (!key || key[0] == '\0') return -1;  // empty keys never match
  if (!keyIndexBuilt_) BuildKeyIndex();
  if (!keyIndex_) {
    for (int i = 0; i + 1 < count_; i += 2) {
      const char* slot = Slot(i);
      if (slot[0] == '\0') continue;
      ++keyComparisons_;
      if (SameKey(slot, key)) return i;
    }
    return -1;
  }
  const uint64_t hash = Cp932NoCaseHash(key, keyIndexKey_);
  const size_t mask = keyIndexSize_ - 1;
  for (size_t h = Home(hash, mask);; h = (h + 1) & mask) {
    ++indexProbes_;
    const uint64_t entry = keyIndex_[h];
    if (entry == 0) return -1;
    if (!SameHash(entry, hash)) continue;
    ++keyComparisons_;
    if (SameKey(Slot(EntrySlot(entry)), key)) return EntrySlot(entry);
  }
}

int CNameList::GetPairNumber(const char* key, int start) const {
  if (!key) return -1;
  int i = start;
  if (i < 0) i = (i % 2 == 0) ? 0 : 1;
  for (; i < count_; i += 2) {
    const char* slot = Slot(i);
    if (slot[0] != '\0' && SameKey(slot, key)) return i / 2;
  }
  return -1;
}

}  // namespace tsumugi
