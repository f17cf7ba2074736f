#include "graphics/JpegBody.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numbers>
#include <string>

#include "base/Cp932.h"
#include "graphics/CPicture.h"
#include "graphics/JpegIdct.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tsumugi {
namespace {

// Natural (row-major) position of the k-th coefficient in zigzag order.
constexpr uint8_t kZigzag[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,   //
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,  //
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,  //
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

constexpr int kLookBits = 10;
constexpr int kLookSize = 1 << kLookBits;

// One decoding table. Codes up to kLookBits long are found with one lookup of
// the next kLookBits bits; longer ones by comparing with the code past the
// largest of each length.
struct SHuffman {
  int32_t defined;
  // What the next kLookBits bits start with.
  struct SLook {
    uint8_t length;  // of the code; 0: the code is longer (or there is none)
    uint8_t value;
    // The length of the code and its extra bits, and the size (the number of
    // extra bits). AC tables: a coefficient (a value with a non-zero size);
    // total 0 for the end of the block, the run of sixteen zeros and every
    // other value of size 0. DC tables: the size is the value; total 0 for a
    // value above 15.
    uint8_t total;
    uint8_t size;
  } look[kLookSize];
  int32_t smallest[17];  // smallest code of each length
  int32_t past[17];      // code past the largest of each length (0: no codes)
  int32_t first[17];     // index of the first value of each length
  int32_t count;
  uint8_t values[256];
};

struct SQuant {
  int32_t defined;
  uint16_t natural[64];
  // Times the AAN factors 16384 x a(i) x a(j), for the integer transform, in
  // zigzag (stream) order.
  int32_t scaled[64];
};

struct SComponent {
  int32_t h, v, table;
};

// The decoder's state, kept in the work area and rebuilt for every picture.
struct SDecoderState {
  int32_t restartInterval;
  int32_t frameSeen;
  int32_t width, height;
  SComponent components[3];
  SQuant quant[4];
  SHuffman huffman[4];  // DC 0, DC 1, AC 0, AC 1 (class x 2 + number)
  int32_t predictors[3];
  // One MCU: up to four luminance blocks, then Cb and Cr.
  int16_t intBlocks[6][64];
  float floatBlocks[6][64];
  uint8_t lumaSamples[16 * 16];
  uint8_t chromaSamples[2][64];
  float lumaFloat[16 * 16];
  float chromaFloat[2][64];
  int32_t acSeen[6];
};
static_assert(sizeof(SDecoderState) + 8 <= kJpegWorkAreaBytes, "the decoder state fits its work area");
static_assert(16 * 16 * 4 + 8 <= kJpegPixelAreaBytes, "one MCU of pixels fits its work area");

uint8_t* gWorkArea = nullptr;
uint8_t* gPixelArea = nullptr;
float* gScaleTable = nullptr;
int gJpegTransform = 1;
int gJpegSimd = 2;

// The kernels asked for, within what this build and processor run: 0 scalar,
// 1 SSE2, 2 AVX2.
int32_t KernelLevel() {
  if (gJpegSimd >= 2 && jpeg::HaveAvx2Kernels()) return 2;
  if (gJpegSimd >= 1 && jpeg::HaveSse2Kernels()) return 1;
  return 0;
}

// 4:2:0 row pairs through the kernels of that level.
void ColourPairs(const jpeg::SRowPairs& rows, int32_t kernels) {
  if (kernels == 2) {
    jpeg::ColourRowPairsIntAvx2(rows);
  } else if (kernels == 1) {
    jpeg::ColourRowPairsIntSse2(rows);
  } else {
    jpeg::ColourRowPairsIntScalar(rows);
  }
}

template <typename T>
T* FromEightByteBoundary(uint8_t* area) {
  uintptr_t at = (reinterpret_cast<uintptr_t>(area) + 7) & ~uintptr_t{7};
  return reinterpret_cast<T*>(at);
}

void Report(const CPicture* picture, const char* what) {
  std::string name = picture ? Cp932ToUtf8Lossy(picture->name) : std::string();
  std::fprintf(stderr, "JPEG body of \"%s\": %s\n", name.c_str(), what);
}

inline uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }

// --- entropy-coded data ----------------------------------------------------------

// Bits of the entropy-coded data, most significant first. At a marker or at
// the end of the stream the reader stops and feeds zero bits, counted in
// padded; a decode that used any of them has run out of data.
struct SBits {
  const uint8_t* p;
  const uint8_t* end;
  uint64_t buf;  // next bit in bit 63; bits below the valid ones are zero
  int32_t bits;
  int32_t padded;
  int32_t stopped;

  // At least 56 bits in the buffer afterwards (counting the padding). Without
  // a 0xFF among the next eight bytes it takes whole bytes at once, with no
  // branch on how many bits are left (that branch would be a coin toss).
  void Fill() {
    if (!stopped && bits < 64 && end - p >= 8) {
      uint64_t raw;
      std::memcpy(&raw, p, 8);
      uint64_t inverted = ~raw;
      if (((inverted - 0x0101010101010101ull) & raw & 0x8080808080808080ull) == 0) {
        buf |= __builtin_bswap64(raw) >> bits;
        p += (63 - bits) >> 3;
        bits |= 56;
        return;
      }
    }
    while (bits <= 56) {
      uint32_t byte = 0;
      if (!stopped) {
        if (p < end && *p != 0xFF) {
          byte = *p++;
        } else if (end - p >= 2 && p[1] == 0x00) {
          byte = 0xFF;
          p += 2;
        } else {
          stopped = 1;  // a marker (left in place) or the end
        }
      }
      if (stopped) padded += 8;
      buf |= uint64_t{byte} << (56 - bits);
      bits += 8;
    }
  }
  void Consume(int32_t n) {
    buf <<= n;
    bits -= n;
  }
  // n in 1..16.
  uint32_t Take(int32_t n) {
    uint32_t v = static_cast<uint32_t>(buf >> (64 - n));
    Consume(n);
    return v;
  }
  bool RanOut() const { return bits < padded; }

  // Drops what is buffered, moves past the next marker and starts afresh.
  void Restart() {
    const uint8_t* q = p;
    for (;;) {
      while (q < end && *q != 0xFF) ++q;
      while (q < end && *q == 0xFF) ++q;  // fill bytes
      if (q >= end) break;
      if (*q++ != 0x00) break;            // the marker's code
    }
    p = q;
    buf = 0;
    bits = 0;
    padded = 0;
    stopped = 0;
  }
};

// The value of s extra bits v (s in 1..15): v when its top bit is set, else
// v - (2^s - 1). Without a branch: the sign of a coefficient is a coin toss.
inline int32_t Extend(uint32_t v, int32_t s) {
  uint32_t low = (v >> (s - 1)) - 1;  // all ones when the top bit is clear
  return static_cast<int32_t>(v - (low & ((1u << s) - 1)));
}

// The next symbol, or -1 when no code matches.
inline int32_t DecodeSymbol(SBits& b, const SHuffman& t) {
  const SHuffman::SLook e = t.look[b.buf >> (64 - kLookBits)];
  if (e.length) {
    b.Consume(e.length);
    return e.value;
  }
  for (int32_t l = kLookBits + 1; l <= 16; ++l) {
    int32_t code = static_cast<int32_t>(b.buf >> (64 - l));
    if (code < t.past[l] && code >= t.smallest[l]) {
      int32_t at = t.first[l] + code - t.smallest[l];
      if (at >= t.count) return -1;
      b.Consume(l);
      return t.values[at];
    }
  }
  return -1;
}

// A block's 128 bytes cleared with plain vector stores (a memset of unknown
// alignment becomes a string instruction that costs more than the rest of a
// smooth block's decode).
inline void ClearBlock(int16_t* block) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int i = 0; i < 64; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(block + i), zero);
#else
  std::memset(block, 0, 64 * sizeof(int16_t));
#endif
}

// The integer path stores the dequantised coefficient scaled by its AAN factor
// with two fraction bits (one rounding, so that small quantisation steps lose
// nothing), wrapped to the 16-bit lane; the floating-point path stores the
// dequantised coefficient.
struct SIntStore {
  int16_t* block;
  const SQuant* q;
  void Clear() { ClearBlock(block); }
  // Bits 12-27 of v x scaled + 2048 are all the lane keeps, and 32-bit
  // arithmetic that wraps gives them exactly.
  void Put(int32_t k, int32_t v) {
    block[kZigzag[k]] =
        static_cast<int16_t>((static_cast<uint32_t>(v) * static_cast<uint32_t>(q->scaled[k]) + 2048u) >> 12);
  }
};
struct SFloatStore {
  float* block;
  const SQuant* q;
  void Clear() { std::memset(block, 0, 64 * sizeof(float)); }
  void Put(int32_t k, int32_t v) { block[kZigzag[k]] = static_cast<float>(int64_t{v} * q->natural[kZigzag[k]]); }
};

// One AC code: a coefficient or a run of sixteen zeros (1), the end of the
// block (0) or a failure (-1): a code that matches nothing or a coefficient
// past the block's end. At least 25 bits in the buffer: a code within the
// lookup bits and its extra bits; longer codes fill it first.
template <typename Store>
inline int32_t DecodeAc(SBits& b, const SHuffman& ac, Store& store, int32_t& k, int32_t& seen) {
  const SHuffman::SLook e = ac.look[b.buf >> (64 - kLookBits)];
  if (e.total) {
    k += e.value >> 4;
    if (k > 63) return -1;
    uint32_t extra = static_cast<uint32_t>((b.buf << e.length) >> (64 - e.size));
    b.Consume(e.total);
    store.Put(k, Extend(extra, e.size));
    seen = 1;
    ++k;
    return 1;
  }
  int32_t sym;
  if (e.length) {  // the end of the block or a run of zeros, within the lookup bits
    b.Consume(e.length);
    sym = e.value;
  } else {
    b.Fill();
    sym = DecodeSymbol(b, ac);
    if (sym < 0) return -1;
  }
  int32_t run = sym >> 4;
  int32_t size = sym & 15;
  if (size) {
    k += run;
    if (k > 63) return -1;
    store.Put(k, Extend(b.Take(size), size));
    seen = 1;
    ++k;
    return 1;
  }
  if (run == 15) {
    k += 16;
    return 1;
  }
  return 0;
}

// One block: the DC difference and the AC coefficients. False on a code that
// matches nothing or coefficients past the block's end.
template <typename Store>
inline bool DecodeBlock(SBits& b, const SHuffman& dc, const SHuffman& ac, int32_t& predictor, Store store,
                        int32_t* acSeen) {
  store.Clear();
  b.Fill();
  const SHuffman::SLook e = dc.look[b.buf >> (64 - kLookBits)];
  if (e.total) {
    // The difference without a branch on its size (often 0 in smooth pictures).
    uint32_t extra = static_cast<uint32_t>(((b.buf << e.length) >> 1) >> (63 - e.size));
    uint32_t ones = (1u << e.size) - 1;
    uint32_t low = 0u - static_cast<uint32_t>(extra < (ones + 1) >> 1);  // all ones when the top bit is clear
    b.Consume(e.total);
    predictor = static_cast<int32_t>(static_cast<uint32_t>(predictor) + (extra - (low & ones)));
  } else {
    int32_t s = DecodeSymbol(b, dc);
    if (s < 0 || s > 15) return false;
    if (s) predictor = static_cast<int32_t>(static_cast<uint32_t>(predictor) + Extend(b.Take(s), s));
  }
  store.Put(0, predictor);
  int32_t seen = 0;
  // Two codes to a fill: the 56 bits it leaves hold two codes of the lookup
  // with their extra bits.
  for (int32_t k = 1; k < 64;) {
    b.Fill();
    int32_t r = DecodeAc(b, ac, store, k, seen);
    if (r <= 0) {
      if (r < 0) return false;
      break;
    }
    if (k > 63) break;
    r = DecodeAc(b, ac, store, k, seen);
    if (r <= 0) {
      if (r < 0) return false;
      break;
    }
  }
  *acSeen = seen;
  return true;
}

// --- tables -------------------------------------------------------------------------

const char* BuildHuffman(SHuffman& t, const uint8_t counts[16], const uint8_t* values, int32_t total, int32_t isAc) {
  std::memset(&t, 0, sizeof t);
  t.count = total;
  std::memcpy(t.values, values, static_cast<size_t>(total));
  int32_t code = 0;
  int32_t index = 0;
  for (int32_t l = 1; l <= 16; ++l) {
    int32_t n = counts[l - 1];
    t.smallest[l] = code;
    t.first[l] = index;
    code += n;
    if (code > (1 << l)) return "Huffman table with more codes than its lengths allow";
    t.past[l] = n ? code : 0;
    if (l <= kLookBits) {
      for (int32_t i = 0; i < n; ++i) {
        int32_t c = t.smallest[l] + i;
        uint8_t value = values[index + i];
        int32_t size = value & 15;
        int32_t total = isAc ? (size ? l + size : 0) : (value <= 15 ? l + value : 0);
        int32_t spread = kLookBits - l;
        for (int32_t j = 0; j < (1 << spread); ++j) {
          t.look[(c << spread) | j] = {static_cast<uint8_t>(l), value, static_cast<uint8_t>(total),
                                       static_cast<uint8_t>(size)};
        }
      }
    }
    index += n;
    code <<= 1;
  }
  t.defined = 1;
  return nullptr;
}

// --- the decode of one stream ------------------------------------------------------------

class CJpegDecode {
 public:
  CJpegDecode(CPicture* picture, const uint8_t* stream, size_t length, SDecoderState& st)
      : picture_(picture), s_(stream), length_(stream ? length : 0), st_(st) {}

  int Run();

 private:
  int Refuse(const char* what);
  const char* Frame(const uint8_t* seg, size_t len);
  const char* Huffman(const uint8_t* seg, size_t len);
  const char* Quant(const uint8_t* seg, size_t len);
  int Scan(size_t from);
  template <bool kFloat>
  // The bit reader by value: a copy of its own that can stay in registers.
  bool ScanLoop(SBits b, int32_t* failX, int32_t* failY);
  template <bool kFloat>
  void PutMcu(int32_t mx, int32_t my);
  void ClearFrom(int32_t mx, int32_t my);
  void ClearPlane();
  // Where block i of the MCU puts its samples.
  uint8_t* IntSamples(int32_t i) {
    const int32_t h = st_.components[0].h;
    const int32_t lumaBlocks = h * st_.components[0].v;
    return i < lumaBlocks ? st_.lumaSamples + (i / h) * 8 * 16 + (i % h) * 8 : st_.chromaSamples[i - lumaBlocks];
  }

  CPicture* picture_;
  // The picture's plane, taken for writing once the frame is applied.
  uint32_t* plane_ = nullptr;
  const uint8_t* s_;
  size_t length_;
  SDecoderState& st_;
  int32_t frameApplied_ = 0;
};

int CJpegDecode::Refuse(const char* what) {
  if (frameApplied_) {
    ClearFrom(0, 0);
  } else {
    ClearPlane();
  }
  Report(picture_, what);
  return 0;
}

// The plane as it stands (no frame was read): cleared within its capacity.
void CJpegDecode::ClearPlane() {
  if (!picture_->HasPixels() || picture_->width <= 0 || picture_->height <= 0) return;
  int64_t bytes = int64_t{picture_->width} * picture_->height * (picture_->indexed ? 1 : 4);
  bytes = std::min(bytes, picture_->pixelCapacity);
  if (bytes > 0) std::memset(picture_->WriteIndices(), 0, static_cast<size_t>(bytes));
}

void CJpegDecode::ClearFrom(int32_t mx, int32_t my) {
  const int32_t w = st_.width;
  const int32_t h = st_.height;
  const int32_t mcuW = 8 * st_.components[0].h;
  const int32_t mcuH = 8 * st_.components[0].v;
  uint32_t* px = plane_;
  int64_t y0 = int64_t{my} * mcuH;
  int64_t y1 = std::min<int64_t>(y0 + mcuH, h);
  int64_t x0 = int64_t{mx} * mcuW;
  if (x0 < w) {
    for (int64_t y = y0; y < y1; ++y) std::fill(px + y * w + x0, px + y * w + w, 0u);
  }
  if (y1 < h) std::fill(px + y1 * w, px + int64_t{h} * w, 0u);
}

const char* CJpegDecode::Frame(const uint8_t* seg, size_t len) {
  if (len < 6) return "frame header too short";
  if (seg[0] != 8) return "sample precision other than 8 bits";
  uint32_t height = Be16(seg + 1);
  uint32_t width = Be16(seg + 3);
  if (seg[5] != 3) return "component count other than 3";
  if (len < 6 + 9) return "frame header too short";
  SComponent c[3];
  for (int i = 0; i < 3; ++i) {
    const uint8_t* at = seg + 6 + 3 * i;
    c[i] = {at[1] >> 4, at[1] & 15, at[2]};
    if (c[i].table > 3) return "quantisation table number out of range";
  }
  if (c[0].h < 1 || c[0].h > 2 || c[0].v < 1 || c[0].v > 2) return "luminance sampling outside 1..2";
  if (c[1].h != 1 || c[1].v != 1 || c[2].h != 1 || c[2].v != 1) return "chroma sampling other than 1 x 1";
  if (width == 0 || height == 0) return "width or height 0";
  if (width > static_cast<uint32_t>(kJpegMaxSide) || height > static_cast<uint32_t>(kJpegMaxSide) ||
      int64_t{width} * height * 4 > kJpegMaxPlaneBytes)
    return "width or height too large";
  // The body becomes 32-bit pixels whatever the loader was asked to keep.
  picture_->indexed = 0;
  if (!picture_->Resize(static_cast<int32_t>(width), static_cast<int32_t>(height)) || !picture_->HasPixels() ||
      picture_->pixelCapacity < int64_t{width} * height * 4) {
    frameApplied_ = 0;
    return "no pixel plane for the frame";
  }
  std::memcpy(st_.components, c, sizeof c);
  st_.width = static_cast<int32_t>(width);
  st_.height = static_cast<int32_t>(height);
  st_.frameSeen = 1;
  frameApplied_ = 1;
  plane_ = picture_->WritePixels32();
  return nullptr;
}

const char* CJpegDecode::Huffman(const uint8_t* seg, size_t len) {
  size_t p = 0;
  while (p < len) {
    int32_t tableClass = seg[p] >> 4;
    int32_t number = seg[p] & 15;
    ++p;
    if (tableClass > 1 || number > 1) return "Huffman table class or number out of range";
    if (len - p < 16) return "Huffman table runs past its segment";
    const uint8_t* counts = seg + p;
    p += 16;
    int32_t total = 0;
    for (int i = 0; i < 16; ++i) total += counts[i];
    if (total > 256) return "Huffman table with more than 256 codes";
    if (len - p < static_cast<size_t>(total)) return "Huffman table runs past its segment";
    const char* bad = BuildHuffman(st_.huffman[tableClass * 2 + number], counts, seg + p, total, tableClass);
    if (bad) return bad;
    p += static_cast<size_t>(total);
  }
  return nullptr;
}

const char* CJpegDecode::Quant(const uint8_t* seg, size_t len) {
  size_t p = 0;
  while (p < len) {
    int32_t precision = seg[p] >> 4;
    int32_t number = seg[p] & 15;
    ++p;
    if (precision > 1) return "quantisation table precision other than 8 or 16 bits";
    if (number > 3) return "quantisation table number out of range";
    size_t need = precision ? 128 : 64;
    if (len - p < need) return "quantisation table runs past its segment";
    SQuant& q = st_.quant[number];
    for (int k = 0; k < 64; ++k) {
      uint32_t v = precision ? Be16(seg + p + 2 * k) : seg[p + k];
      int n = kZigzag[k];
      q.natural[n] = static_cast<uint16_t>(v);
      q.scaled[k] = static_cast<int32_t>(v) * jpeg::kAanScales[n];  // at most 65535 x 31521
    }
    q.defined = 1;
    p += need;
  }
  return nullptr;
}

int CJpegDecode::Run() {
  size_t pos = 0;
  for (;;) {
    // Up to a 0xFF followed by a byte that is neither 0xFF nor 0x00.
    while (pos + 1 < length_ && !(s_[pos] == 0xFF && s_[pos + 1] != 0xFF && s_[pos + 1] != 0x00)) ++pos;
    if (pos + 1 >= length_) return Refuse("stream ended before its scan");
    uint8_t marker = s_[pos + 1];
    pos += 2;
    if (marker == 0xD9) {
      // A frame without a scan shows black; so does a stream without a frame,
      // at the size the picture had.
      if (frameApplied_) {
        ClearFrom(0, 0);
      } else {
        ClearPlane();
      }
      return 1;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (length_ - pos < 2) return Refuse("segment length past the end of the stream");
    size_t segLength = Be16(s_ + pos);
    if (segLength < 2 || segLength > length_ - pos) return Refuse("segment runs past the end of the stream");
    const uint8_t* seg = s_ + pos + 2;
    size_t len = segLength - 2;
    const char* bad = nullptr;
    switch (marker) {
      case 0xC0:
        bad = Frame(seg, len);
        break;
      case 0xC4:
        bad = Huffman(seg, len);
        break;
      case 0xDB:
        bad = Quant(seg, len);
        break;
      case 0xDD:
        if (len != 2) bad = "restart interval segment of the wrong length";
        else st_.restartInterval = static_cast<int32_t>(Be16(seg));
        break;
      case 0xC1: case 0xC2: case 0xC3: case 0xC5: case 0xC6: case 0xC7:
      case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        bad = "frame type other than baseline (progressive, lossless, hierarchical or arithmetic)";
        break;
      case 0xDA: {
        if (!st_.frameSeen) return Refuse("scan without a frame header");
        if (len < 1 || seg[0] != 3 || len != 4 + 2u * seg[0]) return Refuse("scan of other than the three components");
        for (int i = 0; i < 4; ++i) {
          if (!st_.huffman[i].defined) return Refuse("scan without its Huffman tables");
        }
        for (const SComponent& c : st_.components) {
          if (!st_.quant[c.table].defined) return Refuse("scan without its quantisation tables");
        }
        return Scan(pos + segLength);
      }
      default:
        break;  // application data, comments and the rest
    }
    if (bad) return Refuse(bad);
    pos += segLength;
  }
}

int CJpegDecode::Scan(size_t from) {
  SBits b{s_ + from, s_ + length_, 0, 0, 0, 0};
  std::memset(st_.predictors, 0, sizeof st_.predictors);
  int32_t failX = 0;
  int32_t failY = 0;
  bool ok = gJpegTransform ? ScanLoop<false>(b, &failX, &failY) : ScanLoop<true>(b, &failX, &failY);
  if (ok) return 1;
  ClearFrom(failX, failY);
  Report(picture_, "entropy-coded data damaged or cut short; the rest of the picture is black");
  return 0;
}

template <bool kFloat>
bool CJpegDecode::ScanLoop(SBits b, int32_t* failX, int32_t* failY) {
  const int32_t h = st_.components[0].h;
  const int32_t v = st_.components[0].v;
  const int32_t mcusX = ((st_.width + 7) / 8 + h - 1) / h;
  const int32_t mcusY = ((st_.height + 7) / 8 + v - 1) / v;
  const int32_t lumaBlocks = h * v;
  const SHuffman& dc0 = st_.huffman[0];
  const SHuffman& dc1 = st_.huffman[1];
  const SHuffman& ac0 = st_.huffman[2];
  const SHuffman& ac1 = st_.huffman[3];
  const SQuant* q[3] = {&st_.quant[st_.components[0].table], &st_.quant[st_.components[1].table],
                        &st_.quant[st_.components[2].table]};
  const int32_t interval = st_.restartInterval;
  int32_t untilRestart = interval;
  for (int32_t my = 0; my < mcusY; ++my) {
    for (int32_t mx = 0; mx < mcusX; ++mx) {
      if (interval) {
        if (untilRestart == 0) {
          b.Restart();
          std::memset(st_.predictors, 0, sizeof st_.predictors);
          untilRestart = interval;
        }
        --untilRestart;
      }
      bool ok = true;
      for (int32_t i = 0; i < lumaBlocks + 2 && ok; ++i) {
        int32_t c = i < lumaBlocks ? 0 : i - lumaBlocks + 1;
        const SHuffman& dc = c ? dc1 : dc0;
        const SHuffman& ac = c ? ac1 : ac0;
        if constexpr (kFloat) {
          ok = DecodeBlock(b, dc, ac, st_.predictors[c], SFloatStore{st_.floatBlocks[i], q[c]}, &st_.acSeen[i]);
        } else {
          ok = DecodeBlock(b, dc, ac, st_.predictors[c], SIntStore{st_.intBlocks[i], q[c]}, &st_.acSeen[i]);
        }
      }
      if (!ok || b.RanOut()) {
        *failX = mx;
        *failY = my;
        return false;
      }
      PutMcu<kFloat>(mx, my);
    }
  }
  return true;
}

template <bool kFloat>
void CJpegDecode::PutMcu(int32_t mx, int32_t my) {
  const int32_t h = st_.components[0].h;
  const int32_t v = st_.components[0].v;
  const int32_t lumaBlocks = h * v;
  const int32_t mcuW = 8 * h;
  const int32_t mcuH = 8 * v;
  const int32_t kernels = KernelLevel();
  // Transform: luminance blocks into a 16-wide sample plane, chroma into 8 x 8.
  // The AVX2 kernel transforms two blocks at once: a block waits for the next
  // one that needs a transform.
  int32_t waiting = -1;
  for (int32_t i = 0; i < lumaBlocks + 2; ++i) {
    if constexpr (kFloat) {
      float* out = i < lumaBlocks ? st_.lumaFloat + (i / h) * 8 * 16 + (i % h) * 8 : st_.chromaFloat[i - lumaBlocks];
      int32_t pitch = i < lumaBlocks ? 16 : 8;
      if (!st_.acSeen[i]) {
        float dc = st_.floatBlocks[i][0] * gScaleTable[0];
        for (int32_t r = 0; r < 8; ++r) std::fill(out + r * pitch, out + r * pitch + 8, dc);
      } else {
        jpeg::IdctFloatScalar(st_.floatBlocks[i], gScaleTable, out, pitch);
      }
    } else {
      uint8_t* out = IntSamples(i);
      int32_t pitch = i < lumaBlocks ? 16 : 8;
      if (!st_.acSeen[i]) {
        uint8_t dc = jpeg::IdctIntDcOnly(st_.intBlocks[i][0]);
        for (int32_t r = 0; r < 8; ++r) std::memset(out + r * pitch, dc, 8);
      } else if (kernels == 2) {
        if (waiting < 0) {
          waiting = i;
        } else {
          jpeg::IdctIntPairAvx2(st_.intBlocks[waiting], IntSamples(waiting), waiting < lumaBlocks ? 16 : 8,
                                st_.intBlocks[i], out, pitch);
          waiting = -1;
        }
      } else if (kernels == 1) {
        jpeg::IdctIntSse2(st_.intBlocks[i], out, pitch);
      } else {
        jpeg::IdctIntScalar(st_.intBlocks[i], out, pitch);
      }
    }
  }
  if (waiting >= 0) jpeg::IdctIntSse2(st_.intBlocks[waiting], IntSamples(waiting), waiting < lumaBlocks ? 16 : 8);
  // Colour conversion, cut at the right and bottom edges.
  const int32_t x0 = mx * mcuW;
  const int32_t y0 = my * mcuH;
  const int32_t cols = std::min(mcuW, st_.width - x0);
  const int32_t rows = std::min(mcuH, st_.height - y0);
  uint32_t* spare = FromEightByteBoundary<uint32_t>(gPixelArea);
  uint32_t* px = plane_;
  const int32_t chromaShift = h - 1;
  if constexpr (!kFloat) {
    if (h == 2 && v == 2) {
      // 4:2:0: rows in pairs that share one chroma row, straight into the
      // picture where the MCU lies whole within it.
      jpeg::SRowPairs pairs{st_.lumaSamples, 16, st_.chromaSamples[0], st_.chromaSamples[1], 8, mcuW, rows / 2,
                            px + int64_t{y0} * st_.width + x0, st_.width};
      if (cols == mcuW) {
        ColourPairs(pairs, kernels);
      } else {
        for (int32_t p = 0; p < rows / 2; ++p) {
          jpeg::SRowPairs one = pairs;
          one.y += 32 * p;
          one.cb += 8 * p;
          one.cr += 8 * p;
          one.pairs = 1;
          one.out = spare;
          one.outPitch = 16;
          ColourPairs(one, kernels);
          for (int32_t r = 0; r < 2; ++r) {
            std::memcpy(px + int64_t{y0 + 2 * p + r} * st_.width + x0, spare + 16 * r, static_cast<size_t>(cols) * 4);
          }
        }
      }
      if (rows % 2 == 0) return;
    }
  }
  for (int32_t r = (!kFloat && h == 2 && v == 2) ? rows - 1 : 0; r < rows; ++r) {
    uint32_t* dst = px + int64_t{y0 + r} * st_.width + x0;
    uint32_t* into = cols == mcuW ? dst : spare;
    int32_t chromaRow = (r >> (v - 1)) * 8;
    const uint8_t* cb = st_.chromaSamples[0] + chromaRow;
    const uint8_t* cr = st_.chromaSamples[1] + chromaRow;
    if constexpr (kFloat) {
      jpeg::ColourRowFloatScalar(st_.lumaFloat + r * 16, st_.chromaFloat[0] + chromaRow,
                                 st_.chromaFloat[1] + chromaRow, chromaShift, mcuW, into);
    } else if (kernels) {
      jpeg::ColourRowIntSse2(st_.lumaSamples + r * 16, cb, cr, chromaShift, mcuW, into);
    } else {
      jpeg::ColourRowIntScalar(st_.lumaSamples + r * 16, cb, cr, chromaShift, mcuW, into);
    }
    if (into != dst) std::memcpy(dst, spare, static_cast<size_t>(cols) * 4);
  }
}

}  // namespace

int DecodeJpegBody(CPicture* picture, const uint8_t* stream, size_t length) {
  if (!picture) {
    Report(nullptr, "no picture");
    return 0;
  }
  if (!gWorkArea || !gPixelArea || !gScaleTable) {
    Report(picture, "the decoder's work areas do not exist");
    return 0;
  }
  SDecoderState* st = FromEightByteBoundary<SDecoderState>(gWorkArea);
  std::memset(st, 0, sizeof *st);
  CJpegDecode decode(picture, stream, length, *st);
  return decode.Run();
}

int CreateJpegWorkAreas() {
  if (!gWorkArea) gWorkArea = new (std::nothrow) uint8_t[kJpegWorkAreaBytes];
  if (!gPixelArea) gPixelArea = new (std::nothrow) uint8_t[kJpegPixelAreaBytes];
  if (!gScaleTable) {
    gScaleTable = new (std::nothrow) float[64];
    if (gScaleTable) {
      double a[8];
      a[0] = 1.0;
      for (int k = 1; k < 8; ++k) a[k] = std::cos(k * std::numbers::pi / 16.0) * std::sqrt(2.0);
      for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) gScaleTable[i * 8 + j] = static_cast<float>(a[i] * a[j] * 0.125);
      }
    }
  }
  return gWorkArea && gPixelArea && gScaleTable ? 1 : 0;
}

void ReleaseJpegWorkAreas() {
  delete[] gScaleTable;
  gScaleTable = nullptr;
  delete[] gPixelArea;
  gPixelArea = nullptr;
  delete[] gWorkArea;
  gWorkArea = nullptr;
}

void SetJpegTransform(int jpegMMX) { gJpegTransform = jpegMMX ? 1 : 0; }
int JpegTransform() { return gJpegTransform; }
void SetJpegSimd(int kernels) { gJpegSimd = std::clamp(kernels, 0, 2); }

}  // namespace tsumugi
