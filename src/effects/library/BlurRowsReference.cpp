// The serial forms of the blur row kernels: one pixel at a time, the measure
// the vector forms are held to, and the forms of machines without SSE2.
#include <algorithm>

#include "effects/library/BlurRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsumugi::blurfx {

namespace {

// A pixel's three channels in 16-bit lanes.
inline uint64_t Lanes(uint32_t p) {
  // Blue lands in bits 0..15, green in 16..31 and red in 32..47. The pixel's top byte is dropped,
  // so lane 3 stays 0 and is free for a pixel count.
  return (uint64_t{(p >> 16) & 0xFF} << 32) | (uint64_t{(p >> 8) & 0xFF} << 16) | (p & 0xFF);
}

// 2 x (((s >> 1) x f) >> 16) for the three lanes of a sum as a 0x00RRGGBB pixel.
uint32_t ScaledPixel(uint64_t sum, uint32_t f) {
#if defined(__SSE2__)
  const __m128i s = _mm_srli_epi16(_mm_cvtsi64_si128(static_cast<int64_t>(sum)), 1);
  const __m128i v = _mm_slli_epi16(_mm_mulhi_epu16(s, _mm_set1_epi16(static_cast<int16_t>(f))), 1);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) & 0x00FFFFFFu;
#else
  auto ch = [&](int shift) {
    const uint64_t lane = (sum >> shift) & 0xFFFF;
    // With the factor for 4 pixels, 16384, a lane of 404 gives (202 x 16384) >> 16 = 50, doubled
    // to 100; the halving and doubling leave only even results below the cap.
    return static_cast<uint32_t>(std::min<uint64_t>(2 * (((lane >> 1) * f) >> 16), 255));
  };
  return ch(32) << 16 | ch(16) << 8 | ch(0);
#endif
}

// Adds b to a lane by lane, each lane wrapping on its own.
inline uint64_t AddLanewise(uint64_t a, uint64_t b) {
  // The top bit of each lane stays out of the addition, so no carry reaches the next lane; the xor
  // then puts the top bits back.
  const uint64_t low = 0x7FFF7FFF7FFF7FFFull;
  return ((a & low) + (b & low)) ^ ((a ^ b) & ~low);
}

inline uint64_t SubLanewise(uint64_t a, uint64_t b) {
  // A set top bit in each lane of a absorbs the borrow before it can reach the next lane; the xor
  // then works out the true top bit.
  const uint64_t high = 0x8000800080008000ull;
  return ((a | high) - (b & ~high)) ^ ((a ^ ~b) & high);
}

struct SFactors {
  uint16_t at[257];
  uint64_t lanes[257];
  SFactors() : at{}, lanes{} {
    for (int32_t n = 1; n <= 256; ++n) {
      // The cap matters for n = 1: 2 x 32768 would wrap to 0 in 16 bits, while 2 x 32767 = 65534
      // fits. n = 3 gives 2 x 10922 = 21844.
      at[n] = static_cast<uint16_t>(2 * std::min(32768 / n, 32767));
      // The factor stands in lanes 0..2 and lane 3 is 0, so a multiply by this value clears the
      // pixel count.
      lanes[n] = at[n] * 0x0000000100010001ull;
    }
  }
};

const SFactors& Factors() {
  static const SFactors factors;
  return factors;
}

}  // namespace

uint16_t CountFactor(int32_t n) { return Factors().at[std::clamp(n, 0, 256)]; }

const uint64_t* CountFactorLanes() { return Factors().lanes; }

namespace {

void AddLanes(uint64_t* sums, const uint32_t* pixels, int64_t n, int sign, bool counted) {
  // A counted pixel also carries 1 in lane 3, so the number of pixels moves with the channel sums.
  // A row added as counted must be taken away as counted too.
  const uint64_t extra = counted ? uint64_t{1} << 48 : 0;
  for (int64_t c = 0; c < n; ++c) {
    const uint64_t lanes = Lanes(pixels[c]) | extra;
    sums[c] = sign > 0 ? AddLanewise(sums[c], lanes) : SubLanewise(sums[c], lanes);
  }
}

void MoveLanes(uint64_t* sums, const uint32_t* entering, const uint32_t* leaving, int64_t n) {
  AddLanes(sums, entering, n, 1, false);
  AddLanes(sums, leaving, n, -1, false);
}

void CountedRow(uint32_t* screen, uint32_t* kept, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum) {
  for (int64_t x = 0; x < n; ++x) {
    // The window of pixel x covers sums[x] to sums[x + span - 1]: with span 3, x = 1 adds sums[3]
    // and drops sums[0]. The caller passes the window of pixel 0 in sum, and sums must hold n +
    // span - 1 entries.
    if (x > 0) sum = SubLanewise(AddLanewise(sum, sums[x + span - 1]), sums[x - 1]);
    const int32_t count = static_cast<int32_t>((sum >> 48) & 0xFFFF);
    // With no pixel under the window the screen stays as it is, and the marker in kept makes
    // PutKept leave it alone too.
    if (count <= 0) {
      if (kept) kept[x] = kSkipped;
      continue;
    }
    const uint32_t p = ScaledPixel(sum, CountFactor(std::min(count, 256)));
    screen[x] = p;
    if (kept) kept[x] = p;
  }
}

void FixedRow(uint32_t* row, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum, uint32_t f) {
  for (int64_t x = 0; x < n; ++x) {
    if (x > 0) sum = SubLanewise(AddLanewise(sum, sums[x + span - 1]), sums[x - 1]);
    row[x] = ScaledPixel(sum, f);
  }
}

void ScaledRow(uint32_t* row, const uint64_t* sums, const int32_t* starts, int32_t w, int32_t u, uint64_t sum,
               uint32_t f, uint32_t*) {
  int32_t left = 0;
  for (int32_t i = 0; i < w; ++i) {
    // The window only moves right, so starts must not decrease. Starts 0, 0, 2 reuse the first sum
    // for pixel 1 and take two steps for pixel 2.
    while (left < starts[i]) {
      sum = SubLanewise(AddLanewise(sum, sums[left + u]), sums[left]);
      ++left;
    }
    row[i] = ScaledPixel(sum, f);
  }
}

void PutKept(uint32_t* screen, const uint32_t* kept, int64_t n) {
  for (int64_t x = 0; x < n; ++x) screen[x] = kept[x] == kSkipped ? screen[x] : kept[x];
}

void AddWeighted(uint32_t* sums, const uint32_t* pixels, const uint8_t* mask, int64_t n, bool add) {
  for (int64_t c = 0; c < n; ++c) {
    const uint32_t s = pixels[c], m = mask[c];
    uint32_t* e = sums + 4 * c;
    const uint32_t v[4] = {(s & 0xFF) * m, ((s >> 8) & 0xFF) * m, ((s >> 16) & 0xFF) * m, m};
    for (int k = 0; k < 4; ++k) e[k] = add ? e[k] + v[k] : e[k] - v[k];
  }
}

void MoveWeighted(uint32_t* sums, const uint32_t* entering, const uint8_t* enteringMask, const uint32_t* leaving,
                  const uint8_t* leavingMask, int64_t n) {
  AddWeighted(sums, entering, enteringMask, n, true);
  AddWeighted(sums, leaving, leavingMask, n, false);
}

// The blurred character over the screen pixel dst.
inline uint32_t WeightedPixel(const uint32_t* sum, uint64_t f, uint32_t dst) {
  const int64_t m = static_cast<int64_t>((uint64_t{sum[3]} * f) >> 16);
  const int64_t k = 254 - m;
  auto channel = [&](uint32_t s, int shift) {
    const int64_t av = static_cast<int64_t>((uint64_t{s} * f) >> 16);
    const int64_t dc = (dst >> shift) & 0xFF;
    return static_cast<uint32_t>(std::clamp<int64_t>((av + k * dc) >> 8, 0, 255));
  };
  return (dst & 0xFF000000u) | channel(sum[2], 16) << 16 | channel(sum[1], 8) << 8 | channel(sum[0], 0);
}

void WeightedRow(uint32_t* row, int64_t n, const uint32_t* first, const uint32_t* in, const uint32_t* out,
                 uint32_t f) {
  uint32_t sum[4] = {first[0], first[1], first[2], first[3]};
  for (int64_t x = 0; x < n; ++x) {
    if (x > 0) {
      for (int k = 0; k < 4; ++k) sum[k] += in[4 * (x - 1) + k] - out[4 * (x - 1) + k];
    }
    // An empty mask window has to be passed over, not blended: with a mask of 0 the screen's
    // weight is 254 of 256, and a channel of 200 would drop to 198.
    if (sum[3] != 0) row[x] = WeightedPixel(sum, f, row[x]);
  }
}

}  // namespace

const SRowKernels& ReferenceKernels() {
  static const SRowKernels kernels{AddLanes,    MoveLanes,    CountedRow, FixedRow, ScaledRow,
                                   PutKept,     AddWeighted,  MoveWeighted, WeightedRow};
  return kernels;
}

}  // namespace tsumugi::blurfx
