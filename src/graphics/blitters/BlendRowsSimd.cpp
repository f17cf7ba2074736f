// blend::simd: each kernel in the widest form the processor runs.
#include "graphics/blitters/BlendRows.h"

namespace tsumugi::blend {

// True only if the AVX2 kernels were built and the processor reports AVX2. Both conditions are
// needed: without the first there may be no AVX2 code behind the names, and without the second the
// processor would stop on an unknown instruction.
bool UsesAvx2() {
  // A function-local static is initialised once, on the first call, and the language makes that
  // safe when several threads arrive together. Later calls only read the stored bool, which keeps
  // the test cheap enough to run for each row. The lambda lets the preprocessor choose between two
  // bodies for one const value.
  static const bool use = [] {
#if defined(__x86_64__) || defined(__i386__)
    // The compiler's processor data has to be filled in before __builtin_cpu_supports reads it.
    // That normally happens at program start, but a first call from a static constructor could
    // come earlier; repeating it does no harm.
    __builtin_cpu_init();
    // Built() comes first, so a build without AVX2 kernels gives false whatever the processor
    // reports.
    return avx2::Built() && __builtin_cpu_supports("avx2");
#else
    // Other processors have neither the builtins' x86 feature names nor AVX2, so every kernel goes
    // to the sse2 namespace there.
    return false;
#endif
  }();
  return use;
}

namespace simd {

// Defines one forwarding function. Params and Args each carry their own parentheses, so the commas
// inside do not split them into more macro arguments, and they can be pasted directly after the
// function name. The choice is made once per call, so a row is never split between the two forms.
// The calls name their namespace, which keeps simd::CopyRow from calling itself.
#define TSUMUGI_DISPATCH(Name, Params, Args) \
  void Name Params {                         \
    if (UsesAvx2()) {                        \
      avx2::Name Args;                       \
    } else {                                 \
      sse2::Name Args;                       \
    }                                        \
  }

// Each entry needs a function of that name in both avx2 and sse2 that accepts the same arguments,
// because both branches are compiled whichever one runs. Args must repeat the parameter names in
// the order the kernels take them: two swapped values of one type, such as wA and wB, would still
// compile and give wrong pixels. This line becomes simd::CopyRow(d, s, n), which passes the three
// values on unchanged.
TSUMUGI_DISPATCH(CopyRow, (uint32_t* d, const uint32_t* s, int32_t n), (d, s, n))
TSUMUGI_DISPATCH(FillRow, (uint32_t* d, int32_t n, uint32_t colour), (d, n, colour))
TSUMUGI_DISPATCH(KeyRow, (uint32_t* d, const uint32_t* s, int32_t n, uint32_t key), (d, s, n, key))
TSUMUGI_DISPATCH(PaletteRow, (uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n),
                 (d, idx, palette, n))
TSUMUGI_DISPATCH(PaletteKeyRow,
                 (uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n, uint8_t keyIndex),
                 (d, idx, palette, n, keyIndex))
TSUMUGI_DISPATCH(ShapeRow, (uint32_t* d, const uint8_t* shape, int32_t n, uint8_t keyByte, uint32_t colour),
                 (d, shape, n, keyByte, colour))
TSUMUGI_DISPATCH(TransRow, (uint32_t* d, const uint32_t* s, int32_t n, int32_t a), (d, s, n, a))
TSUMUGI_DISPATCH(TransKeyRow, (uint32_t* d, const uint32_t* s, int32_t n, int32_t a, uint32_t key),
                 (d, s, n, a, key))
TSUMUGI_DISPATCH(TransMaskRow, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t a),
                 (d, s, m, n, a))
TSUMUGI_DISPATCH(MaskRow, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n), (d, s, m, n))
TSUMUGI_DISPATCH(Mask255Row, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n), (d, s, m, n))
TSUMUGI_DISPATCH(Mask255WeightRow,
                 (uint32_t* d, const uint32_t* s, const uint8_t* skip, const uint8_t* k, int32_t n),
                 (d, s, skip, k, n))
TSUMUGI_DISPATCH(OffsetRow, (uint32_t* d, const uint32_t* s, int32_t n, const SColorOffset& offset),
                 (d, s, n, offset))
TSUMUGI_DISPATCH(AddRow, (uint32_t* d, const uint32_t* s, int32_t n), (d, s, n))
TSUMUGI_DISPATCH(AddSubRow, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t a),
                 (d, s, m, n, a))
TSUMUGI_DISPATCH(ColorAddRow,
                 (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, const SColorAddRow& how),
                 (d, s, m, n, how))
TSUMUGI_DISPATCH(GreyRow, (uint32_t* d, const uint32_t* s, int32_t n), (d, s, n))
TSUMUGI_DISPATCH(GreyKeyRow, (uint32_t* d, const uint32_t* s, int32_t n, uint32_t key), (d, s, n, key))
TSUMUGI_DISPATCH(GreyPaletteRow, (uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n),
                 (d, idx, palette, n))
TSUMUGI_DISPATCH(GreyPaletteKeyRow,
                 (uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n, uint8_t keyIndex),
                 (d, idx, palette, n, keyIndex))
TSUMUGI_DISPATCH(GreyMaskRow, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n), (d, s, m, n))
TSUMUGI_DISPATCH(XorRow, (uint32_t* d, const uint32_t* s, int32_t n, uint32_t bits), (d, s, n, bits))
TSUMUGI_DISPATCH(LumaRow, (uint32_t* d, const uint32_t* s, int32_t n), (d, s, n))
TSUMUGI_DISPATCH(ScaleChannelsRow,
                 (uint32_t* d, const uint32_t* s, int32_t n, int32_t kb, int32_t kg, int32_t kr),
                 (d, s, n, kb, kg, kr))
TSUMUGI_DISPATCH(RedKeyRow, (uint32_t* d, const uint32_t* s, int32_t n, uint32_t key), (d, s, n, key))
TSUMUGI_DISPATCH(RedPaletteKeyRow,
                 (uint32_t* d, const uint8_t* idx, const uint32_t* palette, int32_t n, uint8_t keyIndex),
                 (d, idx, palette, n, keyIndex))
TSUMUGI_DISPATCH(RedMaskRow, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n), (d, s, m, n))
TSUMUGI_DISPATCH(LayerGreyRow, (uint32_t* d, const uint32_t* s, int32_t n, int32_t w), (d, s, n, w))
TSUMUGI_DISPATCH(LayerGreyMaskRow, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t w),
                 (d, s, m, n, w))
TSUMUGI_DISPATCH(LayerSepiaRow, (uint32_t* d, const uint32_t* s, int32_t n, int32_t w, uint32_t tint),
                 (d, s, n, w, tint))
TSUMUGI_DISPATCH(LayerSepiaMaskRow,
                 (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, int32_t w, uint32_t tint),
                 (d, s, m, n, w, tint))
TSUMUGI_DISPATCH(CrossFadeRow,
                 (uint32_t* d, const uint32_t* a, const uint32_t* b, int32_t n, int32_t wA, int32_t wB),
                 (d, a, b, n, wA, wB))
TSUMUGI_DISPATCH(CrossFadeMaskRow,
                 (uint32_t* d, const uint32_t* a, const uint32_t* b, const uint8_t* mA, const uint8_t* mB, int32_t n,
                  int32_t wA, int32_t wB),
                 (d, a, b, mA, mB, n, wA, wB))
TSUMUGI_DISPATCH(CrossFadePaletteRow,
                 (uint32_t* d, const uint8_t* ia, const uint8_t* ib, const uint32_t* palA, const uint32_t* palB,
                  int32_t n, int32_t wA, int32_t wB),
                 (d, ia, ib, palA, palB, n, wA, wB))
TSUMUGI_DISPATCH(WeightedSumRow,
                 (uint32_t* out, const uint32_t* x, const uint32_t* y, int32_t n, int32_t wx, int32_t wy),
                 (out, x, y, n, wx, wy))
TSUMUGI_DISPATCH(MaskWipeRow,
                 (uint32_t* out, const uint32_t* from, const uint32_t* to, const uint32_t* mask, int32_t n,
                  SMaskRamp ramp),
                 (out, from, to, mask, n, ramp))
TSUMUGI_DISPATCH(TowardsProductRow, (uint32_t* out, const uint32_t* x, const uint32_t* y, int32_t n, int32_t u),
                 (out, x, y, n, u))
TSUMUGI_DISPATCH(YuvRow, (uint32_t* d, const uint32_t* s, const uint8_t* m, int32_t n, const YuvTable& table),
                 (d, s, m, n, table))

#undef TSUMUGI_DISPATCH

}  // namespace simd
}  // namespace tsumugi::blend
