// Replacement strings: short texts the story shows in place of a markup. User
// strings belong to one play-through and travel with the save slots (a 6400-byte
// extension block); system strings belong to the installation and live in the
// system file. The game makes one object at start and publishes it as OkikaeData,
// which the message printer reads; the kanji entry writes the strings typed.
#pragma once

#include <cstdint>

#include "data/CAutoSaveSubData.h"

namespace tsumugi {

class CNameList;

class COkikaeData : public CAutoSaveSubData {
 public:
  static constexpr int kMaxStrings = 100;  // slots of each kind
  static constexpr int kSlotSize = 64;     // bytes per slot
  static constexpr int kTextLimit = 32;    // bytes of text a slot keeps, two zero bytes follow
  static constexpr int kBlockSize = kMaxStrings * kSlotSize;  // 6400

  // Fills the built-in values and, when loadFile is not 0, reads
  // "zuq\okikae.xtx" over them. The counts are kept within 0..kMaxStrings.
  COkikaeData(int32_t userCount, int32_t systemCount, int32_t loadFile);
  explicit COkikaeData(int32_t loadFile) : COkikaeData(kMaxStrings, kMaxStrings, loadFile) {}
  ~COkikaeData() override;

  void Release() override;
  // The user strings, count x 64 bytes, into and out of the save block.
  void SaveTo(uint8_t* buffer, int32_t index) override;
  void LoadFrom(const uint8_t* buffer, int32_t index) override;

  // Slot n, or null when n is negative or not below the count.
  const char* GetUserString(int32_t n) const;
  const char* GetSystemString(int32_t n) const;
  // At most 32 bytes of text (cut at a character boundary) and zero bytes into
  // slot n; nothing for a slot outside the count or a null text.
  void SetUserString(int32_t n, const char* text);
  void SetSystemString(int32_t n, const char* text);

  // Read directly by the printer and the kanji entry.
  int32_t userCount = kMaxStrings;
  char userStrings[kMaxStrings][kSlotSize] = {};
  int32_t systemCount = kMaxStrings;
  char systemStrings[kMaxStrings][kSlotSize] = {};
  CNameList* list = nullptr;  // "zuq\okikae.xtx" as read, kept until Release

 private:
  void FillBuiltIns();
  void ReadFile();
};

// The program-wide replacement strings; null until the game has made them, and
// the printer inserts nothing for replacement markups meanwhile.
extern COkikaeData* OkikaeData;

}  // namespace tsumugi
