#include "platform/CScreenConverter.h"

#include <cstring>

#include "platform/CSurfaceChanges.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace tsumugi {

int HasMMX() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  // __get_cpuid answers 0 where the processor has no CPUID instruction.
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
  return (edx & (1u << 23)) != 0 ? 1 : 0;
#else
  return 0;
#endif
}

bool CopyChangedRow(uint8_t* dst, const uint32_t* src, int32_t n, int32_t* first, int32_t* end) {
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
  const size_t bytes = size_t(n) * 4;
  if (n <= 0 || std::memcmp(dst, s, bytes) == 0) return false;
  // Blocks of 64 pixels from either end, then single pixels.
  constexpr int32_t kBlock = 64;
  int32_t a = 0;
  while (a + kBlock <= n && std::memcmp(dst + size_t(a) * 4, s + size_t(a) * 4, kBlock * 4) == 0) a += kBlock;
  while (a < n && std::memcmp(dst + size_t(a) * 4, s + size_t(a) * 4, 4) == 0) ++a;
  int32_t b = n;
  while (b - kBlock >= a && std::memcmp(dst + size_t(b - kBlock) * 4, s + size_t(b - kBlock) * 4, kBlock * 4) == 0)
    b -= kBlock;
  while (b > a && std::memcmp(dst + size_t(b - 1) * 4, s + size_t(b - 1) * 4, 4) == 0) --b;
  std::memcpy(dst + size_t(a) * 4, s + size_t(a) * 4, size_t(b - a) * 4);
  *first = a;
  *end = b;
  return true;
}

// A rectangle after clipping: source position in the screen, destination
// position in the surface, size.
struct CScreenConverter::SSpan {
  int32_t sx, sy, dx, dy, w, h;
};

CScreenConverter::CScreenConverter() : mmxFlag(HasMMX()) {}

void CScreenConverter::SetTarget(int32_t clipW, int32_t clipH, int32_t offX, int32_t offY) {
  clipWidth = clipW;
  clipHeight = clipH;
  offsetX = offX;
  offsetY = offY;
}

int CScreenConverter::Convert(int32_t bits, int32_t x, int32_t y, int32_t w, int32_t h) {
  switch (bits) {
    case 16: return To16(x, y, w, h);
    case 24: return To24(x, y, w, h);
    case 32: return To32(x, y, w, h);
    default: return 0;
  }
}

namespace {

// One side of the clip: a position below 0 moves both positions up and the
// length down by the same amount. False when no length is left.
bool CutBelowZero(int64_t* position, int64_t* partner, int64_t* length) {
  if (*position < 0) {
    *partner -= *position;
    *length += *position;
    *position = 0;
    if (*length <= 0) return false;
  }
  return true;
}

// The other side: a span running past end is shortened to it.
bool CutAtEnd(int64_t position, int64_t* length, int64_t end) {
  if (position + *length > end) {
    *length = end - position;
    if (*length <= 0) return false;
  }
  return true;
}

}  // namespace

// The clip of every conversion: the destination aligned down to 8 pixels (the
// width grown to whole groups of 8), then cut to the screen and to the surface's
// clip area. Worked in 64 bits so that no value of the caller can overflow.
bool CScreenConverter::ClipSpan(int32_t x, int32_t y, int32_t w, int32_t h, SSpan* span) const {
  if (!surface || !screen) return false;
  int64_t sx = x, sy = y, dx = int64_t{x} + offsetX, dy = int64_t{y} + offsetY;
  int64_t cw = w, ch = h;
  int64_t m = dx & 7;
  dx -= m;
  sx -= m;
  cw = (cw + m + 7) & ~int64_t{7};
  if (!CutBelowZero(&sx, &dx, &cw) || !CutBelowZero(&sy, &dy, &ch) || !CutAtEnd(sx, &cw, screenWidth) ||
      !CutAtEnd(sy, &ch, screenHeight) || !CutBelowZero(&dx, &sx, &cw) || !CutBelowZero(&dy, &sy, &ch) ||
      !CutAtEnd(dx, &cw, clipWidth) || !CutAtEnd(dy, &ch, clipHeight)) {
    return false;
  }
  *span = {static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(dx),
           static_cast<int32_t>(dy), static_cast<int32_t>(cw), static_cast<int32_t>(ch)};
  return true;
}

// Rows advance by the pitches taken in whole 4-byte units.
const uint32_t* CScreenConverter::SourceRow(const SSpan& span, int32_t row) const {
  return screen + (int64_t{span.sy} + row) * (screenPitch / 4) + span.sx;
}

uint8_t* CScreenConverter::DestinationRow(const SSpan& span, int32_t row, int32_t bytesPerPixel) const {
  return surface + (int64_t{span.dy} + row) * (surfacePitch / 4 * 4) + int64_t{span.dx} * bytesPerPixel;
}

void CScreenConverter::NoteWritten(const SSpan& span) const {
  if (changes) changes->AddRect(span.dx, span.dy, span.w, span.h);
}

template <typename F>
void CScreenConverter::ConvertRows(const SSpan& span, int32_t pixels, int32_t bytesPerPixel, F write) const {
  for (int32_t row = 0; row < span.h; ++row) {
    const uint32_t* src = SourceRow(span, row);
    uint8_t* dst = DestinationRow(span, row, bytesPerPixel);
    for (int32_t i = 0; i < pixels; ++i) write(src[i], dst + int64_t{bytesPerPixel} * i);
  }
}

int CScreenConverter::To16(int32_t x, int32_t y, int32_t w, int32_t h) {
  SSpan span;
  if (!ClipSpan(x, y, w, h, &span)) return 0;
  NoteWritten(span);
  // Whole groups of 8 only: a width left short of a multiple of 8 by the clip
  // loses its last pixels.
  ConvertRows(span, span.w / 8 * 8, 2, [this](uint32_t p, uint8_t* d) {
    uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    uint32_t v = is565 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3) : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    d[0] = static_cast<uint8_t>(v);
    d[1] = static_cast<uint8_t>(v >> 8);
  });
  return 1;
}

int CScreenConverter::To24(int32_t x, int32_t y, int32_t w, int32_t h) {
  SSpan span;
  if (!ClipSpan(x, y, w, h, &span)) return 0;
  NoteWritten(span);
  ConvertRows(span, span.w / 8 * 8, 3, [this](uint32_t p, uint8_t* d) {
    uint8_t r = static_cast<uint8_t>(p >> 16), g = static_cast<uint8_t>(p >> 8), b = static_cast<uint8_t>(p);
    d[0] = standardOrder24 ? b : r;
    d[1] = g;
    d[2] = standardOrder24 ? r : b;
  });
  return 1;
}

int CScreenConverter::To32(int32_t x, int32_t y, int32_t w, int32_t h) {
  SSpan span;
  if (!ClipSpan(x, y, w, h, &span)) return 0;
  if (standardOrder32) {
    if (!changes) {
      for (int32_t row = 0; row < span.h; ++row) {
        std::memcpy(DestinationRow(span, row, 4), SourceRow(span, row), size_t(span.w) * 4);
      }
      return 1;
    }
    // Only what differs from the surface is written, and noted.
    for (int32_t row = 0; row < span.h; ++row) {
      int32_t first = 0, end = 0;
      if (CopyChangedRow(DestinationRow(span, row, 4), SourceRow(span, row), span.w, &first, &end)) {
        changes->AddRowSpan(span.dy + row, span.dx + first, span.dx + end);
      }
    }
    return 1;
  }
  // Red in the low byte: pixel pairs, so an odd destination start takes in the
  // pixel to its left and an odd width one more on the right. The extra pixel
  // is taken only where it lies inside both the screen and the clip area; past
  // their edges it would be read or written outside the buffers.
  if ((span.dx & 1) != 0 && span.sx > 0) {
    --span.sx;
    --span.dx;
    ++span.w;
  }
  if ((span.w & 1) != 0 && span.sx + span.w < screenWidth && span.dx + span.w < clipWidth) ++span.w;
  NoteWritten(span);
  ConvertRows(span, span.w, 4, [](uint32_t p, uint8_t* d) {
    uint32_t v = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p & 0xFF0000) >> 16);
    std::memcpy(d, &v, 4);
  });
  return 1;
}

}  // namespace tsumugi
