// Objects whose state travels in one of a save slot's extension chunks (the
// face window, the replacement strings): the save glue hands each its chunk
// body while a slot is written and read. dataSize is the block's size in bytes;
// the game gives the chunk that size when the slot layout is set up.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAutoSaveSubData {
 public:
  CAutoSaveSubData() = default;
  virtual ~CAutoSaveSubData() = default;
  CAutoSaveSubData(const CAutoSaveSubData&) = delete;
  CAutoSaveSubData& operator=(const CAutoSaveSubData&) = delete;

  // Frees what the object owns; the base owns nothing.
  virtual void Release() {}
  // Copies the block into buffer (dataSize bytes) for extension chunk index.
  virtual void SaveTo(uint8_t* buffer, int32_t index) {
    (void)buffer;
    (void)index;
  }
  // Takes the block back from buffer (dataSize bytes) of extension chunk index.
  virtual void LoadFrom(const uint8_t* buffer, int32_t index) {
    (void)buffer;
    (void)index;
  }

  int32_t dataSize = 0;
};

// The kinds of automatic save-data objects, by name: 1 "face" (the face
// window), 2 "okikae" (the replacement strings), compared without regard to
// case; -1 for any other name or none.
constexpr int32_t kAutoSaveKindFace = 1;
constexpr int32_t kAutoSaveKindOkikae = 2;
int32_t GetAutoSaveKind(const char* name);

// The object through which the creation sequence looks the names up.
class CAutoSaveNameLookup {
 public:
  int32_t Kind(const char* name) const { return GetAutoSaveKind(name); }
};

}  // namespace tsumugi
