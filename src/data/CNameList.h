// The reader of the game's text lists: a code page 932 text file cut into
// tokens. Most lists are key/value pairs: slot 2k holds a key, slot 2k+1 its
// value. The texts of the tokens are kept NUL-terminated in blocks, and the
// slot table holds a pointer to each slot's text: a file's tokens mostly stay
// in the buffer the file was read into, each ended in place, so a list costs
// its file's size and a few bytes a token rather than a fixed slot a token.
// Blocks never move: a text handed out stays where it is until the list is
// released, whatever is loaded after it. Key
// lookups (SearchName) go through an index of the keys, built at the first
// lookup after the tokens last changed, so reading k keys of a list of n pairs
// costs k + n rather than k x n; the other searches are linear scans of the
// slots. The index places keys by a hash under the process's random key
// (CKeyedHash), so a list made to put its keys in one place of it cannot be
// written ahead. Lists are read and searched on the frame thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/CKeyedHash.h"

namespace tsumugi {

class CNameList {
 public:
  // The most bytes a token's text may take, its NUL included: a longer token
  // ends the load with a box.
  static constexpr int kSlotSize = 128;
  // Bytes of the slot table a slot takes (a pointer to its text).
  static constexpr size_t kSlotBytes = sizeof(const char*);
  static constexpr int kDefaultCapacity = 1000;  // slots of a list made without a count
  // A load that needs more slots makes room for all its tokens at once, at
  // least doubling the capacity and adding at least kGrowStep slots, so that a
  // long list is read in time linear in its tokens. When the memory is short
  // of the doubled list, the list grows by a half, a quarter, an eighth or a
  // sixteenth of its capacity (never by fewer than kGrowStep slots): still
  // geometric, so the copies of the growths stay within a small factor of the
  // tokens. The texts of a load stay in the buffer its bytes were read into
  // when they fill at least half of it; else they go into the block with free
  // room where they fit, or into a new block as large as the texts held so far
  // and at least as large as the load's (when the memory is short of that, a
  // half, a quarter, ... a sixteenth as large): texts are never moved, and the
  // blocks stay few. When even the smallest growth fails, the load stops with
  // the out-of-memory box.
  static constexpr int kGrowStep = 100;
  static constexpr int kSmallestGrowthShift = 4;  // the smallest growth: capacity >> 4
  // A load looks every this many tokens whether the program is asked to end
  // (SIGINT, SIGTERM) and stops there, keeping the tokens read, so a long
  // list does not hold up the end of the program.
  static constexpr int kClosePollTokens = 1024;
  // A list file larger than this is refused as the out-of-memory case.
  static constexpr long long kMaxFileSize = 64LL * 1024 * 1024;
  // The most slots a list may hold (a slot table of 32 MiB); growth beyond fails.
  static constexpr int kDefaultSlotLimit = 1 << 22;

  CNameList();
  explicit CNameList(int slots);
  virtual ~CNameList();
  CNameList(const CNameList&) = delete;
  CNameList& operator=(const CNameList&) = delete;

  // Adds n empty slots to the slot table; 1 on success. 0 when the memory is not there or the slot
  // limit would be passed (the list stays as it was). A negative n shows the
  // "expand error" box and changes nothing.
  int ExpandWork(int n);
  // Frees the slots and their texts; capacity and count become 0. A later load
  // grows the list again.
  void ReleaseWork();

  // Appends the tokens of a game file (read through the pack when there is one).
  // scrambled != 0: the file is the ".fxf" form. quiet != 0: a missing file shows
  // no box. 1 when the file was opened (also when empty, when a token was too
  // long, when the list could not grow to hold every token, or when a request
  // to end the program stopped the load), 0 when it is missing or its buffer
  // cannot be had. readError (optional): 0, or why the file could not be read
  // whole (the errno of the open, see OpenPackedFile, or of a read that failed
  // part way).
  int LoadFile(const char* name, int scrambled, int quiet, int* readError = nullptr);
  // LoadFile for a game file that the player's saves write too (a chart
  // layout): read as OpenPackedPlayerFile reads it.
  int LoadPlayerFile(const char* name, int scrambled, int quiet, int* readError = nullptr);
  // Appends the tokens of a list file's bytes held in memory (scrambled != 0:
  // the ".fxf" form), as LoadFile does with the file's bytes. 0 when the
  // bytes are too many or the copy that scrambled bytes are read from cannot
  // be had.
  int LoadBytes(const char* data, size_t size, int scrambled);
  // Appends the setup list "name": "init2\name.fxf" when the game ships scrambled
  // setup lists and has this one, else "init\name.xtx".
  int LoadSetupFile(const char* listName);

  // Slot i, or null outside 0..count-1.
  const char* GetName(int i) const;
  // The first slot equal to text (letter case counts); an empty text finds the
  // first empty slot. -1 when none.
  int SearchText(const char* text) const;
  // As SearchText, but empty slots never match.
  int SearchAll(const char* text) const;
  // The slot of the first key equal to key without regard to ASCII letter case,
  // among the keys of complete pairs (slots 0, 2, ... that have a value after
  // them); empty keys never match. -1 when none. The value is GetName(result + 1).
  int SearchName(const char* key) const;
  // From slot start on, in steps of two, the first non-empty slot equal to key
  // without regard to letter case; its slot number / 2, or -1 when none. Slots
  // below 0 hold nothing: the scan starts at the first slot >= 0 of the stride.
  int GetPairNumber(const char* key, int start) const;

  int Count() const { return count_; }
  int Capacity() const { return capacity_; }
  // How many key slots SearchName has compared with a key over the list's
  // life: a few a lookup through the index, where a scan compares every key
  // before the match.
  int64_t KeyComparisons() const { return keyComparisons_; }
  // How many entries of the key index its building and the lookups through it
  // have visited over the list's life: a few a key, however the keys were
  // chosen.
  int64_t IndexProbes() const { return indexProbes_; }
  // How many slots the growths have copied from an outgrown slot table into
  // the next over the list's life (texts are never copied).
  int64_t SlotsCopied() const { return slotsCopied_; }
  // The bytes the list holds: its slot table, its blocks of texts and its key index.
  size_t BytesHeld() const;
  // The most bytes the list has held at once over its life, the copy of a
  // file a load reads and the outgrown slot table of a growth included.
  size_t PeakBytesHeld() const { return peakBytes_; }

  // The process-wide slot limit; tests lower it to reach the growth-failure path.
  static int SlotLimit();
  static void SetSlotLimit(int slots);
  // The largest buffer a growth may have (a slot table, a block of texts), in
  // bytes: a larger one fails as when the memory is not there. Tests lower it
  // to reach the low-memory path.
  static constexpr size_t kNoAllocationLimit = SIZE_MAX;
  static void SetAllocationLimit(size_t bytes);

 private:
  // A block of texts: token texts, each NUL-terminated, back to back; the
  // blocks of a list are chained, the one that takes further texts first.
  struct STextBlock {
    std::unique_ptr<STextBlock> older;
    std::unique_ptr<char[]> text;
  };

  const char* Text(int i) const { return slots_[i]; }
  // LoadFile's work, the file read as a player's file when playerFile is set.
  int Load(const char* name, int scrambled, int quiet, int* readError, bool playerFile);
  // Cuts data into tokens and appends them. buffer, when given, holds data
  // (bufferBytes bytes, a zero byte after the data among them) and may be
  // taken over as a block of texts (AdoptTexts).
  void Tokenize(const char* data, size_t size, std::unique_ptr<char[]>* buffer = nullptr, size_t bufferBytes = 0);
  // Takes the buffer of bufferBytes bytes over as a block of texts that holds
  // no free room. False, with the buffer left alone, when the memory is not there.
  bool AdoptTexts(std::unique_ptr<char[]>* buffer, size_t bufferBytes);
  // Makes room in the slot table for a load of that many tokens in one growth
  // (GrowTo). Nothing, with the list as it was, when that would pass the slot
  // limit or the memory is not there: the load then grows token by token.
  void ReserveForLoad(int64_t tokens);
  // Moves the slot table into a new one of newCapacity slots, the first keep
  // slots copied. False, with the list as it was, when the memory is not there.
  bool MoveSlots(int newCapacity, int keep);
  // Grows the slot table to at least needed slots (keep as MoveSlots): the
  // first that the memory holds of the capacity doubled, then grown by a half,
  // a quarter, ... down to kSmallestGrowthShift, each by at least kGrowStep
  // slots and at most up to the slot limit. False, with the list as it was,
  // when none does or needed passes the slot limit.
  bool GrowTo(int64_t needed, int keep);
  // Makes room for the next token of a load (GrowTo one slot more). 0 when it
  // cannot grow.
  int GrowForLoad();
  // Makes room for bytes more of texts: in the block with free room, or in a
  // new one (see kGrowStep). False, with the list as it was, when none can be had.
  bool MakeTextRoom(size_t bytes);
  // Copies a token's text into the room made for it; null when no room can be had.
  const char* StoreText(const char* token, size_t length);
  void FreeTexts();
  // Counts a buffer of that many bytes just had, beside what the list holds, into the peak.
  void NoteAllocation(size_t bytes) const;
  // The key index: an open-addressed table (a power of two entries, 0 empty)
  // of the slot of the first key of each spelling that differs by more than
  // letter case, among the non-empty keys of complete pairs, placed by the low
  // bits of Cp932NoCaseHash under the process's hash key at the time it is
  // built. False when its memory was not there (SearchName then scans).
  bool BuildKeyIndex() const;
  void ForgetKeyIndex() const;

  int capacity_ = 0;
  int count_ = 0;
  std::unique_ptr<const char*[]> slots_;  // capacity_ entries; the first count_ point at texts
  std::unique_ptr<STextBlock> texts_;     // the block that takes further texts, then the others
  char* textEnd_ = nullptr;               // the first free byte of that block
  size_t textRoom_ = 0;                   // the free bytes there
  size_t textBytes_ = 0;                  // the bytes of all the blocks, their headers included
  size_t loadBytes_ = 0;                  // the copy of the file a load reads, while it is read
  mutable size_t peakBytes_ = 0;
  mutable std::unique_ptr<uint64_t[]> keyIndex_;
  mutable size_t keyIndexSize_ = 0;
  mutable bool keyIndexBuilt_ = false;
  mutable SHashKey keyIndexKey_;
  mutable int64_t keyComparisons_ = 0;
  mutable int64_t indexProbes_ = 0;
  int64_t slotsCopied_ = 0;
};

}  // namespace tsumugi
