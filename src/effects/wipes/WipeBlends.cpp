// Cross-fade kinds: Overrap (0), Add (40) and Multi (60). Every byte of a
// pixel is blended the same way, as the blitters do.
#include <algorithm>

#include "effects/wipes/WipeKindClasses.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// Applies op to each of the four bytes of a and b.
template <typename Op>
inline uint32_t PerByte(uint32_t a, uint32_t b, Op op) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    const uint32_t v = op((a >> shift) & 0xFFu, (b >> shift) & 0xFFu);
    out |= (v & 0xFFu) << shift;
  }
  return out;
}

}  // namespace

int32_t CEffectSimpleWipeOverrap::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                       const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  // The percent comes from the position as given.
  const int64_t percent = std::clamp<int64_t>(int64_t{p} * 100 / std::max(m, 1), 0, 100);
  const int32_t offsetA[2] = {fromX, fromY};
  const int32_t offsetB[2] = {toX, toY};
  fromPicture->OverrapPut(toPicture, static_cast<int>(percent), offsetA, offsetB);
  return 1;
}

int32_t CEffectSimpleWipeAdd::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                   const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int64_t M = maxPos, t = pos;
  const int64_t h = std::max<int64_t>(M / 2, 1);
  int64_t u;
  if (t < h) {
    u = t * 256 / h;
  } else {
    // Second half: TO plus a fading share of FROM.
    Reverse();
    u = (M - t) * 256 / std::max<int64_t>(M - h, 1);
  }
  const uint32_t w = static_cast<uint32_t>(std::clamp<int64_t>(u, 0, 256));
  for (int32_t y = 0; y < screenH; ++y) {
    const uint32_t* f = FromRow(y);
    const uint32_t* s = ToRow(y);
    uint32_t* d = ScreenPixels.pixels + int64_t{y} * screenW;
    for (int32_t x = 0; x < screenW; ++x)
      d[x] = PerByte(f[x], s[x], [w](uint32_t a, uint32_t b) { return std::min(255u, a + ((b * w) >> 8)); });
  }
  return 1;
}

int32_t CEffectSimpleWipeMulti::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                     const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int64_t M = maxPos, t = pos;
  const int64_t h = std::max<int64_t>(M / 2, 1);
  // First half: FROM fades into the product of both; second half: out of it into TO.
  const bool first = t <= h;
  const uint32_t u = static_cast<uint32_t>(std::clamp<int64_t>((first ? t : M - t) * 256 / h, 0, 256));
  for (int32_t y = 0; y < screenH; ++y) {
    const uint32_t* dRow = first ? FromRow(y) : ToRow(y);
    const uint32_t* sRow = first ? ToRow(y) : FromRow(y);
    uint32_t* out = ScreenPixels.pixels + int64_t{y} * screenW;
    for (int32_t x = 0; x < screenW; ++x)
      out[x] =
          PerByte(dRow[x], sRow[x], [u](uint32_t d, uint32_t s) { return (d * (256 - u) + ((s * d) >> 8) * u) >> 8; });
  }
  return 1;
}

}  // namespace tsumugi
