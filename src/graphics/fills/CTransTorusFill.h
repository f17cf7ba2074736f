// A translucent elliptic ring: the ellipse (cx, cy, rx, ry) less the ellipse
// (icx, icy, irx, iry), drawn by rows through the span table; nothing when any
// radius is below 1.
#pragma once

#include <cstdint>

namespace tsumugi {

class CTransTorusFill {
 public:
  // spanTable: one 32-byte record per screen row.
  explicit CTransTorusFill(uint8_t* spanTable) : spanTable(spanTable) {}
  virtual ~CTransTorusFill() = default;
  void Fill(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t icx, int32_t icy, int32_t irx, int32_t iry,
            int32_t r, int32_t g, int32_t b, int32_t percent);

  uint8_t* spanTable;
};
extern CTransTorusFill* TheTransTorusFill;

}  // namespace tsumugi
