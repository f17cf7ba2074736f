// Copies the 32-bit software screen (0x00RRGGBB) into the display's locked back
// surface in the surface's own pixel format: 16-bit 5-6-5 or 5-5-5, 24-bit or
// 32-bit, the last two with red in the high byte (standard order) or in the low
// byte. The destination is aligned to 8 pixels so the 16- and 24-bit paths work
// on whole groups of 8. On this host the back surface is 32-bit standard order,
// so the frame takes the plain row copy; the other formats stay available.
#pragma once

#include <cstdint>

namespace tsumugi {

class CSurfaceChanges;

// 1 when the processor has MMX (CPUID leaf 1, EDX bit 23), else 0.
int HasMMX();

// Copies the pixels of a row of n 4-byte pixels that differ between src and dst
// (dst need not be aligned), from the first that differs to the last; gives
// those columns as [*first, *end), or false when the row is the same.
bool CopyChangedRow(uint8_t* dst, const uint32_t* src, int32_t n, int32_t* first, int32_t* end);

class CScreenConverter {
 public:
  CScreenConverter();

  void SetTarget(int32_t clipWidth, int32_t clipHeight, int32_t offsetX, int32_t offsetY);
  // Converts the screen rectangle (x, y, w, h) for a surface of 16, 24 or 32
  // bits; other depths convert nothing. 1 when something was converted.
  int Convert(int32_t bits, int32_t x, int32_t y, int32_t w, int32_t h);
  int To16(int32_t x, int32_t y, int32_t w, int32_t h);
  int To24(int32_t x, int32_t y, int32_t w, int32_t h);
  int To32(int32_t x, int32_t y, int32_t w, int32_t h);

  // Whether the processor has MMX; kept, the conversions do not depend on it.
  int32_t mmxFlag = 0;
  // The locked back surface, set before each conversion pass.
  uint8_t* surface = nullptr;
  int32_t surfacePitch = 0;  // bytes
  // The software screen, set before each conversion pass.
  const uint32_t* screen = nullptr;
  int32_t screenPitch = 0;  // bytes (screen width x 4)
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  // The surface area that may be written, and where the screen's top-left pixel
  // lies in it.
  int32_t clipWidth = 0;
  int32_t clipHeight = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  // The surface's pixel format, copied from the display wrapper.
  int32_t is565 = 1;
  int32_t standardOrder24 = 1;
  int32_t standardOrder32 = 1;
  // Where the conversions note what they wrote (null: not noted). The 32-bit
  // standard-order copy then writes only the pixels that differ from what the
  // surface holds, and notes only those.
  CSurfaceChanges* changes = nullptr;

 private:
  struct SSpan;
  bool ClipSpan(int32_t x, int32_t y, int32_t w, int32_t h, SSpan* span) const;
  const uint32_t* SourceRow(const SSpan& span, int32_t row) const;
  uint8_t* DestinationRow(const SSpan& span, int32_t row, int32_t bytesPerPixel) const;
  void NoteWritten(const SSpan& span) const;
  // The first `pixels` pixels of every row of the span, each written by
  // write(screen pixel, its bytesPerPixel bytes on the surface).
  template <typename F>
  void ConvertRows(const SSpan& span, int32_t pixels, int32_t bytesPerPixel, F write) const;
};

}  // namespace tsumugi
