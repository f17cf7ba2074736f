// The SSE2 form of the row kernels: four pixels at a time.
#include <cstring>

#include "graphics/blitters/BlendRows.h"

#if defined(__SSE2__)
// Set to 1, this brings in the intrinsics and the struct V below. The .inc file is included with
// either value, so it must also compile where V does not exist.
#define TSUMUGI_BLEND_VECTOR 1
#include <emmintrin.h>
#else
#define TSUMUGI_BLEND_VECTOR 0
#endif

namespace tsumugi::blend::sse2 {

#if TSUMUGI_BLEND_VECTOR
namespace {

// A stateless set of operations on one register of four pixels. Nothing here checks lengths, so a
// caller must have kPixels pixels, or as many mask or index bytes, left in the row.
struct V {
  using T = __m128i;
  static constexpr int kPixels = 4;
  static constexpr uint64_t kFull = 0xFFFFFFFFu;     // four mask bytes of 255
  static constexpr uint32_t kAllMoveBits = 0xFFFFu;  // MoveMask8 of all ones

  // The unaligned forms let a row start at any pixel, not just on a 16-byte boundary.
  static T Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static T Set8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
  static T Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static T Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static T Set64(uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
  // Lo widens pixels 0 and 1 to 16-bit lanes and Hi pixels 2 and 3, so a byte times a weight of up
  // to 256 fits: 255 * 256 = 65280.
  static T Lo(T v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static T Hi(T v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  // Lanes are read as signed: 300 becomes 255, but 0x8000 and above become 0. Pack(Lo, Hi)
  // restores the pixel order.
  static T Pack(T a, T b) { return _mm_packus_epi16(a, b); }
  static T PackS32(T a, T b) { return _mm_packs_epi32(a, b); }
  static T Mul(T a, T b) { return _mm_mullo_epi16(a, b); }
  static T MulHiU16(T a, T b) { return _mm_mulhi_epu16(a, b); }
  static T MulHi16(T a, T b) { return _mm_mulhi_epi16(a, b); }
  static T Add16(T a, T b) { return _mm_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm_sub_epi16(a, b); }
  static T Add32(T a, T b) { return _mm_add_epi32(a, b); }
  template <int N> static T Shr16(T v) { return _mm_srli_epi16(v, N); }
  template <int N> static T Shl16(T v) { return _mm_slli_epi16(v, N); }
  template <int N> static T Shr32(T v) { return _mm_srli_epi32(v, N); }
  template <int N> static T Shr64(T v) { return _mm_srli_epi64(v, N); }
  static T And(T a, T b) { return _mm_and_si128(a, b); }
  static T Or(T a, T b) { return _mm_or_si128(a, b); }
  static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
  // The first operand is the inverted one: (~a) & b.
  static T AndNot(T a, T b) { return _mm_andnot_si128(a, b); }
  static T CmpEq8(T a, T b) { return _mm_cmpeq_epi8(a, b); }
  static T CmpEq16(T a, T b) { return _mm_cmpeq_epi16(a, b); }
  static T CmpEq32(T a, T b) { return _mm_cmpeq_epi32(a, b); }
  static T AddsU8(T a, T b) { return _mm_adds_epu8(a, b); }
  static T SubsU8(T a, T b) { return _mm_subs_epu8(a, b); }
  static T AddsU16(T a, T b) { return _mm_adds_epu16(a, b); }
  static T SubsU16(T a, T b) { return _mm_subs_epu16(a, b); }
  // Multiplies signed 16-bit lanes and adds neighbouring products into 32 bits, so unsigned values
  // from 32768 up would count as negative.
  static T Madd(T a, T b) { return _mm_madd_epi16(a, b); }
  static T Unpacklo16(T a, T b) { return _mm_unpacklo_epi16(a, b); }
  static T Unpackhi16(T a, T b) { return _mm_unpackhi_epi16(a, b); }
  // The first 16-bit lane of each 64 bits in all four of its lanes.
  static T BroadcastLane0(T v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0), 0); }
  static uint32_t MoveMask8(T v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
  static uint64_t MaskBits(const uint8_t* m) {
    uint32_t v;
    // memcpy reads exactly four bytes from any address; a result of 0 means that all four mask
    // bytes are zero.
    std::memcpy(&v, m, 4);
    return v;
  }
  // Each pixel's mask byte in all four of its bytes.
  static T Spread(uint64_t bits) {
    T v = _mm_cvtsi32_si128(static_cast<int>(static_cast<uint32_t>(bits)));
    // m0 m1 m2 m3 becomes m0 m0 m1 m1 and so on, and the next step doubles those pairs to four
    // equal bytes per pixel.
    v = _mm_unpacklo_epi8(v, v);
    return _mm_unpacklo_epi16(v, v);
  }
  // The table entries of four indices.
  static T Gather(const uint32_t* table, const uint8_t* idx) {
    // setr puts its first argument in the lowest lane, so idx[0] stays the leftmost pixel when
    // stored.
    return _mm_setr_epi32(static_cast<int>(table[idx[0]]), static_cast<int>(table[idx[1]]),
                          static_cast<int>(table[idx[2]]), static_cast<int>(table[idx[3]]));
  }
  // The green byte in red, green and blue; bits 24-31 zero.
  static T GreyOfGreen(T p) {
    const T g = _mm_and_si128(_mm_srli_epi32(p, 8), Set32(0xFF));
    return _mm_or_si128(_mm_or_si128(g, _mm_slli_epi32(g, 8)), _mm_slli_epi32(g, 16));
  }
};

}  // namespace
#endif

#include "graphics/blitters/BlendRowsVector.inc"

}  // namespace tsumugi::blend::sse2
