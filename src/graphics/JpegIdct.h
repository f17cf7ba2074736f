// The inverse transforms and the colour conversion of the JPEG decoder.
//
// Both transforms are the scaled inverse DCT of Arai, Agui and Nakajima: the
// coefficients are multiplied by a(i) x a(j) (a(0) = 1, a(k) = cos(k pi / 16) x
// sqrt 2) before two 1-D passes (columns, then rows) that need only five
// multiplications each.
//
// - Integer transform: 16-bit lanes throughout. The coefficients arrive already
//   multiplied by the scaled quantisation table (two fraction bits); every sum
//   wraps to 16 bits; a rotation is the upper half of (value << 2) x c x 16384
//   (for -2.613125930: (value << 3) x c x 8192). The output is (v + 16) >> 5
//   plus 128, saturated to 0..255.
// - Floating-point transform: single precision, dequantised coefficients times
//   the scale table a(i) x a(j) / 8, output centred on 0.
//
// Colour conversion takes one MCU row of samples: Y at 8H or 16 samples, Cb and
// Cr at one sample per H pixels, and writes 0x00RRGGBB pixels.
//
// Each kernel has a scalar form (the reference) and, on x86-64, SSE2 and AVX2
// forms that give the same bits (the AVX2 ones where the build could target it;
// the decoder runs them only on processors that have AVX2).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tsumugi::jpeg {

// Rotation constants of the integer transform.
inline constexpr int16_t kFix1414 = 23170;   // 1.414213562 x 16384
inline constexpr int16_t kFix1847 = 30274;   // 1.847759065 x 16384
inline constexpr int16_t kFix1082 = 17734;   // 1.082392200 x 16384
inline constexpr int16_t kFixM2613 = -21407; // -2.613125930 x 8192

// The AAN factors 16384 x a(i) x a(j) in natural order.
extern const int32_t kAanScales[64];

// coefficients: 64 values in natural order, dequantised and scaled.
// out: 8 x 8 samples at pitch bytes per row.
void IdctIntScalar(const int16_t* coefficients, uint8_t* out, int pitch);
void IdctFloatScalar(const float* coefficients, const float* scale, float* out, int pitch);
// The value every sample of a block with only a DC coefficient gets.
uint8_t IdctIntDcOnly(int16_t dc);

// count pixels; chromaShift 1 when one chroma sample covers two pixels.
void ColourRowIntScalar(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int chromaShift, int count,
                        uint32_t* out);
void ColourRowFloatScalar(const float* y, const float* cb, const float* cr, int chromaShift, int count,
                          uint32_t* out);

// Rows in pairs that share one chroma row (4:2:0): pair p is luma rows 2p and
// 2p + 1 over chroma row p, into output rows 2p and 2p + 1. Pitches in samples
// and pixels; count (pixels per row) even.
struct SRowPairs {
  const uint8_t* y;
  int32_t yPitch;
  const uint8_t* cb;
  const uint8_t* cr;
  int32_t chromaPitch;
  int32_t count;
  int32_t pairs;
  uint32_t* out;
  ptrdiff_t outPitch;
};
// Where pair p reads and writes.
struct SRowPair {
  const uint8_t* y;
  const uint8_t* cb;
  const uint8_t* cr;
  uint32_t* out;
};
inline SRowPair PairAt(const SRowPairs& rows, int32_t p) {
  return {rows.y + 2 * p * rows.yPitch, rows.cb + p * rows.chromaPitch, rows.cr + p * rows.chromaPitch,
          rows.out + 2 * p * rows.outPitch};
}
// The same as ColourRowIntScalar with chromaShift 1 on each row.
void ColourRowPairsIntScalar(const SRowPairs& rows);
// The scalar form from pixel 'from' of each row on (the vector forms' rest).
void ColourRowPairsTailScalar(const SRowPairs& rows, int32_t from);

// 1 when the SSE2 kernels below exist in this build.
int HaveSse2Kernels();
// Same results as the scalar forms; count a multiple of 8.
void IdctIntSse2(const int16_t* coefficients, uint8_t* out, int pitch);
void ColourRowIntSse2(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, int chromaShift, int count,
                      uint32_t* out);
// Eight pixels at a time, the rest of each row through the scalar form.
void ColourRowPairsIntSse2(const SRowPairs& rows);

// 1 when this build has the AVX2 kernels (else they are the scalar forms).
int BuiltAvx2Kernels();
// 1 when the AVX2 kernels exist and the processor runs them.
int HaveAvx2Kernels();
// Two blocks at once: the same as IdctIntScalar on each.
void IdctIntPairAvx2(const int16_t* a, uint8_t* outA, int pitchA, const int16_t* b, uint8_t* outB, int pitchB);
// Sixteen pixels at a time, the rest of each row through the scalar form.
void ColourRowPairsIntAvx2(const SRowPairs& rows);

// One 1-D AAN pass over eight values, the same sequence of operations for
// every kind of lane; L supplies the sums and the four rotations.
template <typename L, typename V>
inline void Aan1d(V v[8]) {
  // Even part.
  V t10 = L::Add(v[0], v[4]);
  V t11 = L::Sub(v[0], v[4]);
  V t13 = L::Add(v[2], v[6]);
  V t12 = L::Sub(L::Rot1414(L::Sub(v[2], v[6])), t13);
  V e0 = L::Add(t10, t13);
  V e3 = L::Sub(t10, t13);
  V e1 = L::Add(t11, t12);
  V e2 = L::Sub(t11, t12);
  // Odd part.
  V z13 = L::Add(v[5], v[3]);
  V z10 = L::Sub(v[5], v[3]);
  V z11 = L::Add(v[1], v[7]);
  V z12 = L::Sub(v[1], v[7]);
  V o7 = L::Add(z11, z13);
  V o11 = L::Rot1414(L::Sub(z11, z13));
  V z5 = L::Rot1847(L::Add(z10, z12));
  V o10 = L::Sub(L::Rot1082(z12), z5);
  V o12 = L::Add(L::RotM2613(z10), z5);
  V o6 = L::Sub(o12, o7);
  V o5 = L::Sub(o11, o6);
  V o4 = L::Add(o10, o5);
  v[0] = L::Add(e0, o7);
  v[7] = L::Sub(e0, o7);
  v[1] = L::Add(e1, o6);
  v[6] = L::Sub(e1, o6);
  v[2] = L::Add(e2, o5);
  v[5] = L::Sub(e2, o5);
  v[4] = L::Add(e3, o4);
  v[3] = L::Sub(e3, o4);
}


// Transposes 8 x 8 16-bit values (in each 128-bit half of wider lanes); L
// supplies the interleaves of 16-, 32- and 64-bit elements.
template <typename L, typename V>
inline void Transpose8x8(V r[8]) {
  V t[8];
  V u[8];
  for (int i = 0; i < 4; ++i) {
    t[2 * i] = L::Lo16(r[2 * i], r[2 * i + 1]);
    t[2 * i + 1] = L::Hi16(r[2 * i], r[2 * i + 1]);
  }
  for (int i = 0; i < 2; ++i) {
    u[4 * i] = L::Lo32(t[4 * i], t[4 * i + 2]);
    u[4 * i + 1] = L::Hi32(t[4 * i], t[4 * i + 2]);
    u[4 * i + 2] = L::Lo32(t[4 * i + 1], t[4 * i + 3]);
    u[4 * i + 3] = L::Hi32(t[4 * i + 1], t[4 * i + 3]);
  }
  for (int i = 0; i < 4; ++i) {
    r[2 * i] = L::Lo64(u[i], u[i + 4]);
    r[2 * i + 1] = L::Hi64(u[i], u[i + 4]);
  }
}

// The transform's output (v[k]: column k, lane r: row r) saturated to bytes
// and transposed back to rows: rows[i] holds rows 2i and 2i + 1 (in each
// 128-bit half of wider lanes). L supplies the saturating pack and the
// interleaves of 8- and 32-bit elements.
template <typename L, typename V>
inline void PackToRows(const V v[8], V rows[4]) {
  // Two columns to a register: column c, rows 0-7, then column c + 1.
  V p0 = L::Pack(v[0], v[1]);
  V p1 = L::Pack(v[2], v[3]);
  V p2 = L::Pack(v[4], v[5]);
  V p3 = L::Pack(v[6], v[7]);
  V t0 = L::Lo8(p0, p1);  // columns 0 and 2
  V t1 = L::Hi8(p0, p1);  // columns 1 and 3
  V t2 = L::Lo8(p2, p3);  // columns 4 and 6
  V t3 = L::Hi8(p2, p3);  // columns 5 and 7
  V u0 = L::Lo8(t0, t1);  // columns 0-3, rows 0-3
  V u1 = L::Hi8(t0, t1);  // columns 0-3, rows 4-7
  V u2 = L::Lo8(t2, t3);  // columns 4-7, rows 0-3
  V u3 = L::Hi8(t2, t3);  // columns 4-7, rows 4-7
  rows[0] = L::Lo32(u0, u2);
  rows[1] = L::Hi32(u0, u2);
  rows[2] = L::Lo32(u1, u3);
  rows[3] = L::Hi32(u1, u3);
}

}  // namespace tsumugi::jpeg
