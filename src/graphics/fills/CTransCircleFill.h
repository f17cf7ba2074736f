// A translucent ellipse with centre (cx, cy) and radii (rx, ry), drawn by rows
// through the span table; nothing when a radius is below 1.
#pragma once

#include <cstdint>

namespace tsumugi {

class CTransCircleFill {
 public:
  // spanTable: one 32-byte record per screen row.
  explicit CTransCircleFill(uint8_t* spanTable) : spanTable(spanTable) {}
  virtual ~CTransCircleFill() = default;
  void Fill(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t r, int32_t g, int32_t b, int32_t percent);

  uint8_t* spanTable;
};
extern CTransCircleFill* TheTransCircleFill;

}  // namespace tsumugi
