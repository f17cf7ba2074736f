// The peers of the colour puts no library does: each the same colour work as
// the blitter, written as a straightforward loop over a whole screen of n
// pixels (the source plane has the screen's pitch), one pixel at a time with
// its channels spelled out and branch-free selects, so the optimiser is free to
// vectorise it. Each loop is built twice, for AVX2 and for the base set, and
// the processor's form is chosen at load time, as the blitters choose theirs.
// bench_blitters checks that each gives the blitter's pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define TSUMUGI_PLAIN_LOOP __attribute__((target_clones("avx2", "default"))) inline
#else
#define TSUMUGI_PLAIN_LOOP inline
#endif

namespace tsumugi::bench::plain {

inline uint32_t Ch(uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// Luminance ((29 b + 150 g) >> 8) + ((76 r) >> 8).
inline uint32_t Luma(uint32_t p) { return ((29 * Ch(p, 0) + 150 * Ch(p, 8)) >> 8) + ((76 * Ch(p, 16)) >> 8); }

// (x wx + y wy) >> 8 per byte, wx + wy at most 256.
inline uint32_t Mix(uint32_t x, uint32_t y, uint32_t wx, uint32_t wy) {
  return ((Ch(x, 0) * wx + Ch(y, 0) * wy) >> 8) | ((Ch(x, 8) * wx + Ch(y, 8) * wy) >> 8) << 8 |
         ((Ch(x, 16) * wx + Ch(y, 16) * wy) >> 8) << 16 | ((Ch(x, 24) * wx + Ch(y, 24) * wy) >> 8) << 24;
}

// (t (k + 1) + d (255 - k)) >> 8 per byte.
inline uint32_t Toned(uint32_t t, uint32_t d, uint32_t k) { return Mix(t, d, k + 1, 255 - k); }

inline uint32_t GreyOfGreen(uint32_t p) { return Ch(p, 8) * 0x010101u; }

TSUMUGI_PLAIN_LOOP void GreyBeta(uint32_t* d, const uint32_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i) d[i] = GreyOfGreen(s[i]);
}

TSUMUGI_PLAIN_LOOP void GreyKey(uint32_t* d, const uint32_t* s, size_t n, uint32_t key) {
  for (size_t i = 0; i < n; ++i) d[i] = s[i] != key ? GreyOfGreen(s[i]) : d[i];
}

TSUMUGI_PLAIN_LOOP void Grey256(uint32_t* d, const uint8_t* idx, const uint32_t* palette, size_t n) {
  for (size_t i = 0; i < n; ++i) d[i] = GreyOfGreen(palette[idx[i]]);
}

TSUMUGI_PLAIN_LOOP void GreyMask(uint32_t* d, const uint32_t* s, const uint8_t* m, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t k = m[i], y = Luma(s[i]) * 0x01010101u;
    const uint32_t v = k == 255 ? y : Mix(y, d[i], k, 255 - k);
    d[i] = k == 0 ? d[i] : v;
  }
}

TSUMUGI_PLAIN_LOOP void RedKey(uint32_t* d, const uint32_t* s, size_t n, uint32_t key) {
  for (size_t i = 0; i < n; ++i) d[i] = s[i] != key ? s[i] & 0x00FF0000u : d[i];
}

TSUMUGI_PLAIN_LOOP void Red256Key(uint32_t* d, const uint8_t* idx, const uint32_t* palette, size_t n,
                                  uint8_t keyIndex) {
  for (size_t i = 0; i < n; ++i) d[i] = idx[i] != keyIndex ? palette[idx[i]] & 0x00FF0000u : d[i];
}

TSUMUGI_PLAIN_LOOP void RedMask(uint32_t* d, const uint32_t* s, const uint8_t* m, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t k = m[i], r = s[i] & 0x00FF0000u;
    const uint32_t v = k == 255 ? r : Mix(r, d[i], k, 255 - k);
    d[i] = k == 0 ? d[i] : v;
  }
}

inline uint32_t TowardsGrey(uint32_t p, uint32_t w) { return Mix(Luma(p) * 0x01010101u, p, w, 256 - w); }

// ((Y t) >> 8) per channel moved towards by w; tint is 0x00RRGGBB.
inline uint32_t TowardsTint(uint32_t p, uint32_t w, uint32_t tint) {
  const uint32_t y = Luma(p);
  const uint32_t t = ((y * Ch(tint, 0)) >> 8) | ((y * Ch(tint, 8)) >> 8) << 8 | ((y * Ch(tint, 16)) >> 8) << 16;
  return Mix(t, p, w, 256 - w);
}

TSUMUGI_PLAIN_LOOP void LayerGrey(uint32_t* d, const uint32_t* s, size_t n, uint32_t w) {
  for (size_t i = 0; i < n; ++i) d[i] = TowardsGrey(s[i], w);
}

TSUMUGI_PLAIN_LOOP void LayerGreyMask(uint32_t* d, const uint32_t* s, const uint8_t* m, size_t n, uint32_t w) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t k = m[i], t = TowardsGrey(s[i], w);
    const uint32_t v = k == 255 ? t : Toned(t, d[i], k);
    d[i] = k == 0 ? d[i] : v;
  }
}

TSUMUGI_PLAIN_LOOP void LayerSepia(uint32_t* d, const uint32_t* s, size_t n, uint32_t w, uint32_t tint) {
  for (size_t i = 0; i < n; ++i) d[i] = TowardsTint(s[i], w, tint);
}

TSUMUGI_PLAIN_LOOP void LayerSepiaMask(uint32_t* d, const uint32_t* s, const uint8_t* m, size_t n, uint32_t w,
                                       uint32_t tint) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t k = m[i], t = TowardsTint(s[i], w, tint);
    const uint32_t v = k == 255 ? t : Toned(t, d[i], k);
    d[i] = k == 0 ? d[i] : v;
  }
}

// Wipe kind 60: x moved towards the product (x y) >> 8 by u (0-256), per byte.
TSUMUGI_PLAIN_LOOP void TowardsProduct(uint32_t* out, const uint32_t* x, const uint32_t* y, size_t n, uint32_t u) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t v = 0;
    for (int c = 0; c < 32; c += 8) {
      const uint32_t a = Ch(x[i], c);
      v |= ((a * (256 - u) + ((Ch(y[i], c) * a) >> 8) * u) >> 8) << c;
    }
    out[i] = v;
  }
}

// The mask wipe: per byte the TO weight k = weight[mask byte], then
// (from (256 - k) + to k) >> 8.
TSUMUGI_PLAIN_LOOP void MaskWipe(uint32_t* out, const uint32_t* from, const uint32_t* to, const uint32_t* mask,
                                 size_t n, const uint32_t weight[256]) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t v = 0;
    for (int c = 0; c < 32; c += 8) {
      const uint32_t k = weight[Ch(mask[i], c)];
      v |= ((Ch(from[i], c) * (256 - k) + Ch(to[i], c) * k) >> 8) << c;
    }
    out[i] = v;
  }
}

// The whole-screen filters, in place.
TSUMUGI_PLAIN_LOOP void Grey(uint32_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] = Luma(p[i]) * 0x010101u;
}

TSUMUGI_PLAIN_LOOP void Nega(uint32_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) p[i] ^= 0x00FFFFFFu;
}

// Red, green and blue by kr, kg, kb (0-256), X cleared.
TSUMUGI_PLAIN_LOOP void Multi(uint32_t* p, size_t n, uint32_t kr, uint32_t kg, uint32_t kb) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t v = p[i];
    p[i] = ((Ch(v, 16) * kr) >> 8) << 16 | ((Ch(v, 8) * kg) >> 8) << 8 | ((Ch(v, 0) * kb) >> 8);
  }
}

// Per channel (B, G, R) min(255, v + add) then max(0, v - sub); X untouched.
TSUMUGI_PLAIN_LOOP void AddSub(uint32_t* p, size_t n, const int32_t add[3], const int32_t sub[3]) {
  for (size_t i = 0; i < n; ++i) {
    uint32_t out = p[i] & 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
      int32_t v = static_cast<int32_t>(Ch(p[i], 8 * c)) + add[c];
      v = (v > 255 ? 255 : v) - sub[c];
      out |= static_cast<uint32_t>(v < 0 ? 0 : v) << (8 * c);
    }
    p[i] = out;
  }
}

}  // namespace tsumugi::bench::plain

#undef TSUMUGI_PLAIN_LOOP
