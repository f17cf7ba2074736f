// The AVX2 form of the row kernels: eight pixels at a time. This file alone is
// compiled with AVX2 switched on; blend::simd calls it only on processors that
// have AVX2.
#include <cstring>

#include "graphics/blitters/BlendRows.h"

#if defined(__AVX2__)
#define TSUMUGI_BLEND_VECTOR 1
#include <immintrin.h>
#else
#define TSUMUGI_BLEND_VECTOR 0
#endif

namespace tsumugi::blend::avx2 {

bool Built() { return TSUMUGI_BLEND_VECTOR != 0; }

#if TSUMUGI_BLEND_VECTOR
namespace {

struct V {
  using T = __m256i;
  static constexpr int kPixels = 8;
  static constexpr uint64_t kFull = ~uint64_t{0};        // eight mask bytes of 255
  static constexpr uint32_t kAllMoveBits = 0xFFFFFFFFu;  // MoveMask8 of all ones

  static T Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(uint32_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static T Set8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static T Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static T Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static T Set64(uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  // Within each 128-bit half, as SSE2 does; Pack undoes Lo and Hi the same way.
  static T Lo(T v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static T Hi(T v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  static T Pack(T a, T b) { return _mm256_packus_epi16(a, b); }
  static T PackS32(T a, T b) { return _mm256_packs_epi32(a, b); }
  static T Mul(T a, T b) { return _mm256_mullo_epi16(a, b); }
  static T MulHiU16(T a, T b) { return _mm256_mulhi_epu16(a, b); }
  static T MulHi16(T a, T b) { return _mm256_mulhi_epi16(a, b); }
  static T Add16(T a, T b) { return _mm256_add_epi16(a, b); }
  static T Sub16(T a, T b) { return _mm256_sub_epi16(a, b); }
  static T Add32(T a, T b) { return _mm256_add_epi32(a, b); }
  template <int N> static T Shr16(T v) { return _mm256_srli_epi16(v, N); }
  template <int N> static T Shl16(T v) { return _mm256_slli_epi16(v, N); }
  template <int N> static T Shr32(T v) { return _mm256_srli_epi32(v, N); }
  template <int N> static T Shr64(T v) { return _mm256_srli_epi64(v, N); }
  static T And(T a, T b) { return _mm256_and_si256(a, b); }
  static T Or(T a, T b) { return _mm256_or_si256(a, b); }
  static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
  static T AndNot(T a, T b) { return _mm256_andnot_si256(a, b); }
  static T CmpEq8(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
  static T CmpEq16(T a, T b) { return _mm256_cmpeq_epi16(a, b); }
  static T CmpEq32(T a, T b) { return _mm256_cmpeq_epi32(a, b); }
  static T AddsU8(T a, T b) { return _mm256_adds_epu8(a, b); }
  static T SubsU8(T a, T b) { return _mm256_subs_epu8(a, b); }
  static T AddsU16(T a, T b) { return _mm256_adds_epu16(a, b); }
  static T SubsU16(T a, T b) { return _mm256_subs_epu16(a, b); }
  static T Madd(T a, T b) { return _mm256_madd_epi16(a, b); }
  static T Unpacklo16(T a, T b) { return _mm256_unpacklo_epi16(a, b); }
  static T Unpackhi16(T a, T b) { return _mm256_unpackhi_epi16(a, b); }
  static T BroadcastLane0(T v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0), 0); }
  static uint32_t MoveMask8(T v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
  static uint64_t MaskBits(const uint8_t* m) {
    uint64_t v;
    std::memcpy(&v, m, 8);
    return v;
  }
  static T Spread(uint64_t bits) {
    const T wide = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bits)));
    const T fourTimes = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12,  //
                                         0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return _mm256_shuffle_epi8(wide, fourTimes);
  }
  // The table's entries at eight indices, read one by one into the two
  // halves: on the processors measured the plain loads keep well ahead of the
  // hardware gather (a 256-entry palette lies in the first-level cache, and
  // the gather's eight loads pass through one slower unit).
  static T Gather(const uint32_t* table, const uint8_t* idx) {
    uint64_t at;
    std::memcpy(&at, idx, 8);
    auto entry = [&](int k) { return static_cast<int>(table[(at >> (8 * k)) & 0xFF]); };
    __m128i lo = _mm_cvtsi32_si128(entry(0)), hi = _mm_cvtsi32_si128(entry(4));
    lo = _mm_insert_epi32(lo, entry(1), 1);
    hi = _mm_insert_epi32(hi, entry(5), 1);
    lo = _mm_insert_epi32(lo, entry(2), 2);
    hi = _mm_insert_epi32(hi, entry(6), 2);
    lo = _mm_insert_epi32(lo, entry(3), 3);
    hi = _mm_insert_epi32(hi, entry(7), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
  }
  static T GreyOfGreen(T p) {
    const T green = _mm256_setr_epi8(1, 1, 1, -128, 5, 5, 5, -128, 9, 9, 9, -128, 13, 13, 13, -128,  //
                                     1, 1, 1, -128, 5, 5, 5, -128, 9, 9, 9, -128, 13, 13, 13, -128);
    return _mm256_shuffle_epi8(p, green);
  }
};

}  // namespace
#endif

#include "graphics/blitters/BlendRowsVector.inc"

}  // namespace tsumugi::blend::avx2
