// The set of shape fills: constructing it creates one instance of each shape
// and keeps it in the shape's process-wide pointer (the row-based ellipse and
// ring fills get the screen's span table); destroying it deletes them and
// clears the pointers. The screen buffer owns the one set.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAllGeo {
 public:
  // Creates CBoxFill, CDaikei, CTransBoxFill, CTransCircleFill,
  // CTransGradationBoxV, CTransTorusFill, CAddCircleFill, CAddTorusFill, CLine,
  // CAddBoxFill. spanTable: one 32-byte record per screen row (ScreenPixels.height).
  explicit CAllGeo(uint8_t* spanTable);
  // Deletes them in the reverse order.
  virtual ~CAllGeo();
  CAllGeo(const CAllGeo&) = delete;
  CAllGeo& operator=(const CAllGeo&) = delete;
};

// The most used fills, drawn only when their instance exists.
void BoxFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
void TransBoxFill(int32_t x, int32_t y, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b, int32_t percent);
// A translucent line with fractional end points; nothing when percent <= 0.
void DrawLine(float x0, float y0, float x1, float y1, int32_t r, int32_t g, int32_t b, int32_t percent);

}  // namespace tsumugi
