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

// Grows something of have units so that it holds needed: offers tryGrow the
// sizes have doubled, then grown by a half, a quarter, ... down to
// kSmallestGrowthShift, each by at least minStep, at least needed and at most
// limit, until it takes one. False when none is taken or needed passes limit.
template <typename TryGrow>
bool GrowGeometrically(int64_t have, int64_t needed, int64_t minStep, int64_t limit, TryGrow&& tryGrow) {
  if (needed > limit) return false;
  int64_t tried = 0;
  for (int shift = 0; shift <= CNameList::kSmallestGrowthShift; ++shift) {
    const int64_t step = std::max<int64_t>(minStep, have >> shift);
    const int64_t grown = std::min<int64_t>(std::max(needed, have + step), limit);
    // The sizes only shrink: one met before (the limit, or what is needed) failed already.
    if (grown == tried) continue;
    tried = grown;
    if (tryGrow(grown)) return true;
  }
  return false;
}

}  // namespace

CNameList::CNameList() : CNameList(kDefaultCapacity) {}

CNameList::CNameList(int slots) {
  if (slots > 0) ExpandWork(slots);
}

CNameList::~CNameList() { FreeTexts(); }

int CNameList::SlotLimit() { return g_slotLimit; }
void CNameList::SetSlotLimit(int slots) { g_slotLimit = slots > 0 ? slots : 0; }
void CNameList::SetAllocationLimit(size_t bytes) { g_allocationLimit = bytes; }

int CNameList::ExpandWork(int n) {
  if (n < 0) {
    ReportError("expand error", "error", EErrorReportIcon::kError);
    return 0;
  }
  if (n > g_slotLimit - capacity_) return 0;
  return MoveSlots(capacity_ + n, capacity_) ? 1 : 0;
}

bool CNameList::MoveSlots(int newCapacity, int keep) {
  // Slots from count on are never read, so the new table is left unwritten
  // past the slots kept: an empty slot costs no memory until a token lands in it.
  const size_t bytes = static_cast<size_t>(newCapacity) * kSlotBytes;
  if (bytes > g_allocationLimit) return false;
  std::unique_ptr<const char*[]> moved(new (std::nothrow) const char*[static_cast<size_t>(newCapacity)]);
  if (!moved) return false;
  NoteAllocation(bytes);
  if (keep > 0) std::memcpy(moved.get(), slots_.get(), static_cast<size_t>(keep) * kSlotBytes);
  slotsCopied_ += keep;
  slots_ = std::move(moved);
  capacity_ = newCapacity;
  return true;
}

bool CNameList::MakeTextRoom(size_t bytes) {
  if (bytes <= textRoom_) return true;
  const auto total = static_cast<int64_t>(textBytes_);
  return GrowGeometrically(total, total + static_cast<int64_t>(bytes), 0, INT64_MAX, [this, total](int64_t grown) {
    const auto size = static_cast<size_t>(grown - total);
    if (size > g_allocationLimit) return false;
    std::unique_ptr<STextBlock> block(new (std::nothrow) STextBlock);
    if (!block) return false;
    block->text.reset(new (std::nothrow) char[size]);
    if (!block->text) return false;
    NoteAllocation(sizeof(STextBlock) + size);
    textEnd_ = block->text.get();
    textRoom_ = size;
    textBytes_ += sizeof(STextBlock) + size;
    block->older = std::move(texts_);
    texts_ = std::move(block);
    return true;
  });
}

const char* CNameList::StoreText(const char* token, size_t length) {
  if (!MakeTextRoom(length + 1)) return nullptr;
  char* text = textEnd_;
  std::memcpy(text, token, length);
  text[length] = '\0';
  textEnd_ += length + 1;
  textRoom_ -= length + 1;
  return text;
}

void CNameList::FreeTexts() {
  // One block at a time: a long chain is not torn down by recursion.
  while (texts_) texts_ = std::move(texts_->older);
  textEnd_ = nullptr;
  textRoom_ = 0;
  textBytes_ = 0;
}

size_t CNameList::BytesHeld() const {
  return static_cast<size_t>(capacity_) * kSlotBytes + textBytes_ + keyIndexSize_ * sizeof(uint64_t);
}

void CNameList::NoteAllocation(size_t bytes) const {
  peakBytes_ = std::max(peakBytes_, BytesHeld() + loadBytes_ + bytes);
}

void CNameList::ReleaseWork() {
  slots_.reset();
  FreeTexts();
  capacity_ = 0;
  count_ = 0;
  ForgetKeyIndex();
}

int CNameList::LoadFile(const char* name, int scrambled, int quiet, int* readError) {
  return Load(name, scrambled, quiet, readError, false);
}

int CNameList::LoadPlayerFile(const char* name, int scrambled, int quiet, int* readError) {
  return Load(name, scrambled, quiet, readError, true);
}

int CNameList::Load(const char* name, int scrambled, int quiet, int* readError, bool playerFile) {
  int error = ENOENT;
  if (!readError) readError = &error;
  *readError = ENOENT;
  if (!name) return 0;
  int64_t size = 0;
  UniqueFile file(playerFile ? OpenPackedPlayerFile(name, &size, readError)
                             : OpenPackedFile(name, "rb", &size, readError));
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
  NoteAllocation(wanted + 2);
  // Only this file's bytes: in the pack the stream runs on into the next file.
  // A short read keeps what arrived; the zero-filled rest reads as the end.
  size_t got = ReadUpTo(file.get(), work.get(), wanted, readError);
  file.reset();
  if (scrambled) ScrambleListBytes(reinterpret_cast<uint8_t*>(work.get()), got);
  loadBytes_ = wanted + 2;
  Tokenize(work.get(), got, &work, wanted + 2);
  loadBytes_ = 0;
  return 1;
}

int CNameList::LoadBytes(const char* data, size_t size, int scrambled) {
  if (size == 0) return 1;
  if (!data || size > static_cast<size_t>(kMaxFileSize)) return 0;
  // Plain bytes are cut where they lie; the scrambled form is read from a copy.
  if (!scrambled) {
    Tokenize(data, size);
    return 1;
  }
  auto work = AllocateZeroed(size + 2);
  if (!work) return 0;
  NoteAllocation(size + 2);
  std::memcpy(work.get(), data, size);
  ScrambleListBytes(reinterpret_cast<uint8_t*>(work.get()), size);
  loadBytes_ = size + 2;
  Tokenize(work.get(), size, &work, size + 2);
  loadBytes_ = 0;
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

bool CNameList::AdoptTexts(std::unique_ptr<char[]>* buffer, size_t bytes) {
  std::unique_ptr<STextBlock> block(new (std::nothrow) STextBlock);
  if (!block) return false;
  NoteAllocation(sizeof(STextBlock));
  block->text = std::move(*buffer);
  textBytes_ += sizeof(STextBlock) + bytes;
  loadBytes_ = 0;  // counted among the texts from now on
  // Behind the block with free room, which stays open to later loads.
  if (texts_) {
    block->older = std::move(texts_->older);
    texts_->older = std::move(block);
  } else {
    texts_ = std::move(block);
  }
  return true;
}

void CNameList::Tokenize(const char* data, size_t size, std::unique_ptr<char[]>* buffer, size_t bufferBytes) {
  // The tokens and their texts are counted first, so that the list grows once for the load.
  int64_t tokens = 0;
  size_t textBytes = 0;
  ForEachToken(data, size, [&tokens, &textBytes](const char*, size_t length) {
    ++tokens;
    textBytes += length + 1;
    return true;
  });
  // A program asked to end makes no room ahead for a load that stops at its
  // first look. Room that cannot be had ahead is looked for token by token.
  char* inPlace = nullptr;
  if (tokens > 0 && !CloseRequested()) {
    ReserveForLoad(tokens);
    // Texts that fill at least half the buffer the bytes were read into are
    // kept there, each ended in place, rather than copied.
    char* bytes = buffer ? buffer->get() : nullptr;
    if (bytes == data && textBytes * 2 >= bufferBytes && AdoptTexts(buffer, bufferBytes)) {
      inPlace = bytes;
    } else {
      MakeTextRoom(textBytes);
    }
  }
  int64_t stored = 0;
  bool outOfRoom = false;
  // Where the last token kept in place ends: its NUL is written once the walk
  // has read past it, since that byte may be a comma the walk steps over.
  char* openEnd = nullptr;
  const bool tooLong = ForEachToken(data, size, [&](const char* token, size_t length) {
    if (stored > 0 && stored % kClosePollTokens == 0 && CloseRequested()) return false;
    // A list that cannot grow (short of memory, or at the slot limit) stores nothing more.
    if (count_ >= capacity_ && !GrowForLoad()) {
      outOfRoom = true;
      return false;
    }
    const char* text = nullptr;
    if (inPlace) {
      if (openEnd) *openEnd = '\0';
      char* kept = inPlace + (token - data);
      openEnd = kept + length;
      text = kept;
    } else if (!(text = StoreText(token, length))) {
      outOfRoom = true;
      return false;
    }
    slots_[count_] = text;
    ++count_;
    ++stored;
    if (count_ == capacity_) GrowForLoad();
    return true;
  });
  // The last token ends at a separator, a NUL or the end of the data: the
  // buffer holds a zero byte past the data.
  if (openEnd) *openEnd = '\0';
  if (tooLong) ReportError(FixedText(EFixedText::kTokenTooLong), kErrorCaption, EErrorReportIcon::kError);
  if (outOfRoom) ShowOutOfMemory();
  // New tokens may complete a pair or add keys: the index is made again.
  ForgetKeyIndex();
}

void CNameList::ReserveForLoad(int64_t tokens) {
  // Every token and one slot more: a list that a load fills grows at once.
  const int64_t wanted = count_ + tokens + 1;
  // Past the slot limit a load stores what fits, growing token by token.
  if (wanted <= capacity_ || wanted > g_slotLimit) return;
  GrowTo(wanted, count_);
}

bool CNameList::GrowTo(int64_t needed, int keep) {
  return GrowGeometrically(capacity_, needed, kGrowStep, g_slotLimit,
                           [this, keep](int64_t grown) { return MoveSlots(static_cast<int>(grown), keep); });
}

int CNameList::GrowForLoad() { return GrowTo(int64_t{capacity_} + 1, capacity_) ? 1 : 0; }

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
  return Text(i);
}

int CNameList::SearchText(const char* text) const {
  if (!text) return -1;
  for (int i = 0; i < count_; ++i) {
    if (std::strcmp(Text(i), text) == 0) return i;
  }
  return -1;
}

int CNameList::SearchAll(const char* text) const {
  if (!text) return -1;
  for (int i = 0; i < count_; ++i) {
    const char* slot = Text(i);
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
  for (int i = 0; i + 1 < count_; i += 2) keys += Text(i)[0] != '\0' ? 1 : 0;
  // At most half full, so that a probe meets an empty entry soon.
  size_t size = 8;
  while (size < 2 * keys) size *= 2;
  keyIndex_.reset(new (std::nothrow) uint64_t[size]());
  if (!keyIndex_) return false;
  NoteAllocation(size * sizeof(uint64_t));
  keyIndexSize_ = size;
  keyIndexKey_ = CKeyedHash::ProcessKey();
  const size_t mask = size - 1;
  for (int i = 0; i + 1 < count_; i += 2) {
    const char* slot = Text(i);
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
      if (SameHash(there, hash) && SameKey(Text(EntrySlot(there)), slot)) break;
    }
  }
  return true;
}

int CNameList::SearchName(const char* key) const {
  if (!key || key[0] == '\0') return -1;  // empty keys never match
  if (!keyIndexBuilt_) BuildKeyIndex();
  if (!keyIndex_) {
    for (int i = 0; i + 1 < count_; i += 2) {
      const char* slot = Text(i);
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
    if (SameKey(Text(EntrySlot(entry)), key)) return EntrySlot(entry);
  }
}

int CNameList::GetPairNumber(const char* key, int start) const {
  if (!key) return -1;
  int i = start;
  if (i < 0) i = (i % 2 == 0) ? 0 : 1;
  for (; i < count_; i += 2) {
    const char* slot = Text(i);
    if (slot[0] != '\0' && SameKey(slot, key)) return i / 2;
  }
  return -1;
}

}  // namespace tsumugi
