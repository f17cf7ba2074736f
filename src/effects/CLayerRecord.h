// One layer of the story picture: which picture it shows, where, and which
// effect runs on it with that effect's parameters and running state. The record
// is a flat block of 1,024 bytes of little-endian int32 fields, kept and saved
// byte for byte, so a layer can be saved, restored and redrawn from it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/ByteOrder.h"

namespace tsumugi {

struct SLayerRect {
  int32_t x;
  int32_t y;
  int32_t w;
  int32_t h;
};

struct CLayerRecord {
  static constexpr int32_t kAreaWords = 224;
  static constexpr int32_t kByteSize = 1024;

  int32_t active;               // 1: the layer is in use; 0: skipped by every pass
  int32_t picture;              // -1: no picture; else the layer's own number
  int32_t effect;               // -1: none; 0: the picture shown as it is; 1..255 an effect
  SLayerRect currentSource;     // the part of the layer picture shown
  SLayerRect currentDest;       // where it stands on the screen
  SLayerRect startSource;
  SLayerRect startDest;         // position at frame 0 of a move
  SLayerRect endSource;
  SLayerRect endDest;           // position at the last frame of a move
  int32_t frame;                // frames run so far, 0 .. total
  int32_t total;                // frames the effect lasts
  int32_t area[kAreaWords];     // the running effect's parameters, then its state
  int32_t base;                 // 1 for the base layers 0-3 and 30
  int32_t scriptEffect;         // the effect the script last started here; -1 after a full reset
  int32_t reserved;
};

static_assert(sizeof(CLayerRecord) == CLayerRecord::kByteSize);
static_assert(offsetof(CLayerRecord, active) == 0x000);
static_assert(offsetof(CLayerRecord, picture) == 0x004);
static_assert(offsetof(CLayerRecord, effect) == 0x008);
static_assert(offsetof(CLayerRecord, currentSource) == 0x00C);
static_assert(offsetof(CLayerRecord, currentDest) == 0x01C);
static_assert(offsetof(CLayerRecord, startSource) == 0x02C);
static_assert(offsetof(CLayerRecord, startDest) == 0x03C);
static_assert(offsetof(CLayerRecord, endSource) == 0x04C);
static_assert(offsetof(CLayerRecord, endDest) == 0x05C);
static_assert(offsetof(CLayerRecord, frame) == 0x06C);
static_assert(offsetof(CLayerRecord, total) == 0x070);
static_assert(offsetof(CLayerRecord, area) == 0x074);
static_assert(offsetof(CLayerRecord, base) == 0x3F4);
static_assert(offsetof(CLayerRecord, scriptEffect) == 0x3F8);
static_assert(offsetof(CLayerRecord, reserved) == 0x3FC);

// The record as its 1,024 stored bytes (little-endian int32 words in field order).
inline void WriteLayerRecord(const CLayerRecord& record, uint8_t* out) {
  int32_t words[CLayerRecord::kByteSize / 4];
  std::memcpy(words, &record, sizeof words);
  for (int32_t i = 0; i < CLayerRecord::kByteSize / 4; ++i) WriteLE32(out + 4 * i, words[i]);
}
inline void ReadLayerRecord(const uint8_t* in, CLayerRecord* record) {
  int32_t words[CLayerRecord::kByteSize / 4];
  for (int32_t i = 0; i < CLayerRecord::kByteSize / 4; ++i) words[i] = ReadLE32(in + 4 * i);
  std::memcpy(record, words, sizeof words);
}

}  // namespace tsumugi
