// Kinds that cut the pictures into rows or columns, or distort and zoom them,
// writing the screen rows directly (32-bit pictures only): Curtain (1),
// Curtain2 (2), Zebra (3), Slide1 (4), Slide2 (5), Warp1 (8), Nurikae (22),
// Raster (26, 27), Mozaic (38), RandomStrip (39), Mekuri (41), Sudare
// (42-47) and Zoom (80-83).
#include <algorithm>
#include <cmath>

#include "base/SystemRandom.h"
#include "effects/wipes/WipeKindClasses.h"
#include "effects/wipes/WipeRows.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using wiperows::ComposeRuns;
using wiperows::Copy;
using wiperows::Fill;
using wiperows::ScreenRow;

namespace {

// Alternating run counts (FROM first) built left to right.
struct SRunBuilder {
  // Even entries are FROM lengths and odd entries TO lengths, so an entry's index alone tells its
  // side. The array belongs to the caller and must hold capacity entries.
  int32_t* counts;
  int32_t capacity;
  int32_t n = 0;
  // side 0 FROM, 1 TO.
  void Push(int32_t side, int64_t len) {
    if (len <= 0) return;
    // The last entry is n - 1, and its parity is its side. A run of the same side is joined to it,
    // which keeps the alternation.
    if (n > 0 && ((n - 1) & 1) == side) {
      counts[n - 1] += static_cast<int32_t>(len);
      return;
    }
    // The next free entry belongs to the other side, so an empty run is put in first. Pushing 32
    // columns of TO into an empty builder gives the counts 0, 32.
    if ((n & 1) != side) {
      if (n >= capacity) return;
      counts[n++] = 0;
    }
    if (n >= capacity) return;
    counts[n++] = static_cast<int32_t>(len);
  }
};

// The strips of the curtains: n strips of TO, then the opening strips (the
// j-th shows s - j of its 16 lines of TO per slat), then FROM.
struct SCurtain {
  // open is the s of the comment above: the lines of TO that the first opening strip shows in each
  // slat.
  int64_t toStrips, opening, open;
};

// The wave front l runs over strips + 16, so the last strip still has time to open fully. With 25
// strips at half way, l = 41 / 2 = 20: 5 strips are all TO, 15 are opening and 5 are still FROM,
// and the opening ones show 15, 14, ... 1 lines. At t = 0 all are FROM, at t = M all are TO. M is
// a divisor and must not be 0.
SCurtain CurtainState(int64_t strips, int64_t t, int64_t M) {
  const int64_t l = (strips + 16) * t / M;
  const int64_t n = std::min(std::max<int64_t>(l - 15, 0), strips);
  const int64_t c = std::max<int64_t>(strips - l, 0);
  const int64_t k = std::max<int64_t>(strips - c - n, 0);
  return {n, k, std::min<int64_t>(l + 1, 15)};
}

}  // namespace

int32_t CEffectSimpleWipeCurtain::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                       const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  int32_t* span = wiperows::SpanBuffer(kindSet, W);
  if (!span) return 0;
  const int32_t strips = W / 32;
  const SCurtain cs = CurtainState(strips, pos, maxPos);
  // The same columns in every row; columns from 32 x strips on are not drawn.
  SRunBuilder runs{span, W};
  runs.Push(1, 32 * cs.toStrips);
  for (int64_t j = 0; j < cs.opening; ++j) {
    const int64_t lines = std::clamp<int64_t>(cs.open - j, 0, 16);
    // A strip is 32 columns wide and holds two slats of 16, which open alike.
    for (int32_t slat = 0; slat < 2; ++slat) {
      runs.Push(1, lines);
      runs.Push(0, 16 - lines);
    }
  }
  // The remaining strips bring the total of the runs to exactly 32 * strips, the width handed to
  // ComposeRuns.
  runs.Push(0, 32 * (strips - cs.toStrips - cs.opening));
  for (int32_t y = 0; y < H; ++y) ComposeRuns(ScreenRow(y), FromRow(y), ToRow(y), span, runs.n, 32 * strips);
  return 1;
}

int32_t CEffectSimpleWipeCurtain2::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                        const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  // Rounded up so that a last, incomplete band is counted too: 600 rows give 19 bands, the last
  // one of 24 rows.
  const int32_t bands = (H + 31) / 32;
  const SCurtain cs = CurtainState(bands, pos, maxPos);
  for (int32_t y = 0; y < H; ++y) {
    const int64_t band = y / 32;
    bool showTo;
    if (band < cs.toStrips) {
      showTo = true;
    } else if (band < cs.toStrips + cs.opening) {
      const int64_t j = band - cs.toStrips;
      // The same two slats per band as in Curtain, here as rows: with open = 15 and j = 5, the
      // first 10 rows of each 16 show TO.
      showTo = (y % 16) < cs.open - j;
    } else {
      showTo = false;
    }
    Copy(ScreenRow(y), showTo ? ToRow(y) : FromRow(y), W);
  }
  return 1;
}

int32_t CEffectSimpleWipeZebra::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                     const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  const int64_t pairs = H / 2;
  // The even rows change from the bottom up and the odd rows from the top down. With 600 rows at
  // half way, r = 150: the even rows of pairs 150 to 299 and the odd rows of pairs 0 to 149 show
  // TO.
  const int64_t r = pairs * pos / maxPos;
  // Both pictures are read from their top-left pixel, whatever the offsets.
  const uint32_t* fromBase = fromPicture->Pixels32();
  const uint32_t* toBase = toPicture->Pixels32();
  // The step from row to row is the picture's own width, which may be larger than the screen's.
  auto row = [](const uint32_t* base, int32_t width, int64_t y) { return base + y * width; };
  for (int64_t k = 0; k < pairs; ++k) {
    const int64_t even = 2 * k, odd = 2 * k + 1;
    Copy(ScreenRow(static_cast<int32_t>(even)),
         k >= pairs - r ? row(toBase, toWidth, even) : row(fromBase, fromWidth, even), W);
    Copy(ScreenRow(static_cast<int32_t>(odd)), k < r ? row(toBase, toWidth, odd) : row(fromBase, fromWidth, odd), W);
  }
  return 1;
}

namespace {

// The slanted edge of the slides: FROM's columns left of c in row y.
int64_t SlideEdge(int64_t t, int64_t M, int32_t W, int32_t H, int32_t y) {
  // The edge runs over W + H so that the slant clears every row at both ends. On 800 x 600 at half
  // way, n = 700: row 0 keeps 700 columns of FROM and row 599 keeps 101. At t = 0 even the last
  // row has 1400 - 599 = 801, clamped to 800.
  const int64_t n = (M - t) * (int64_t{W} + H) / M;
  return std::clamp<int64_t>(n - y, 0, W);
}

}  // namespace

int32_t CEffectSimpleWipeSlide1::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                      const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  for (int32_t y = 0; y < H; ++y) {
    const int64_t c = SlideEdge(pos, maxPos, W, H, y);
    uint32_t* d = ScreenRow(y);
    // Both pictures stay in place here; only the edge between them moves.
    Copy(d, FromRow(y), c);
    Copy(d + c, ToRow(y), W - c);
  }
  return 1;
}

int32_t CEffectSimpleWipeSlide2::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                      const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  for (int32_t y = 0; y < H; ++y) {
    const int64_t c = SlideEdge(pos, maxPos, W, H, y);
    uint32_t* d = ScreenRow(y);
    // FROM is read from column W - c on, so its right border stays on the moving edge and the
    // picture slides out to the left.
    Copy(d, FromRow(y) + (W - c), c);
    Copy(d + c, ToRow(y), W - c);
  }
  return 1;
}

// Opens a circle of TO in the middle. span holds half the circle's width for each row, and FROM is
// pushed aside to the right of it instead of being covered.
int32_t CEffectSimpleWipeWarp1::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                     const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t H = screenH;
  const int64_t cx = screenW / 2, cy = H / 2;
  int32_t* span = wiperows::SpanBuffer(kindSet, H);
  if (!span) return 0;
  // The distance from the centre to a corner, plus one, so that the circle covers the corners at
  // the end: 800 x 600 gives 500 + 1 = 501.
  const int64_t reach = static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(cx * cx + cy * cy)) + 1));
  const int64_t R = int64_t{pos} * reach / maxPos;
  for (int32_t y = 0; y < H; ++y) {
    const int64_t q = R * R - (y - cy) * (y - cy);
    // Rows the circle does not reach have q <= 0 and get width 0, which also keeps a negative
    // number away from sqrt. The cap at cx keeps the copies below from having negative lengths.
    span[y] = q > 0 ? static_cast<int32_t>(std::min<int64_t>(
                          cx, static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(q)) + 0.5))))
                    : 0;
  }
  for (int32_t y = 0; y < H; ++y) {
    const int64_t h = span[y];
    uint32_t* d = ScreenRow(y);
    const uint32_t* f = FromRow(y);
    Copy(d, f, cx - h);
    Copy(d + (cx - h), ToRow(y), 2 * h);
    // FROM goes on at column cx - h, just where the left part stopped, so no column is lost at the
    // hole; the columns pushed past the right border are the ones that vanish.
    Copy(d + (cx + h), f + (cx - h), cx - h);
  }
  return 1;
}

int32_t CEffectSimpleWipeNurikae::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                       const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  // The counter covers two screen widths, the first for FROM's smear and the second for uncovering
  // TO. At W = 800, a = 400 smears half the row and a = 1200 shows 400 columns of TO.
  const int64_t a = std::min<int64_t>(2 * int64_t{W}, 2 * int64_t{W} * pos / maxPos);
  for (int32_t y = 0; y < H; ++y) {
    uint32_t* d = ScreenRow(y);
    if (a < W) {
      // FROM's own edge colour smeared in from the left.
      const int64_t c = a;
      const uint32_t* f = FromRow(y);
      // At c = 0 there is no column to the left to take a colour from, and f[-1] would lie outside
      // the row.
      if (c > 0) Fill(d, f[c - 1], c);
      Copy(d + c, f + c, W - c);
    } else {
      // TO uncovered from the left out of a smear of its own edge colour.
      const int64_t c = a - W;
      const uint32_t* s = ToRow(y);
      Copy(d, s, c);
      // At the end c equals W, and s[W] would lie beyond the row.
      if (c < W) Fill(d + c, s[c], W - c);
    }
  }
  return 1;
}

int32_t CEffectSimpleWipeRaster::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                      const int32_t* toOffset) {
  // The side is chosen from the position as given.
  const bool useTo = !(p < m / 2);
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  const int64_t h = pos, M = maxPos;
  // The amplitude rises from 0 to 0.9 W at half way and falls back, so the rows lie straight at
  // both ends and the change of picture falls where the distortion is greatest. A width of 800
  // peaks at 720.
  const double A = h < M ? W * 0.9 * static_cast<double>(h < M / 2 ? h : M - h) / (static_cast<double>(M) * 0.5) : 0.0;
  for (int32_t y = 0; y < H; ++y) {
    const uint32_t* src = useTo ? ToRow(y) : FromRow(y);
    // The cosine goes through four periods down the screen, and each unit of position moves the
    // pattern by 10 rows. With A = 0 the value is 0.5, which truncates to no shift.
    const double wave = std::cos(6.28318 / H * 4 * static_cast<double>(10 * h + y)) * A + 0.5;
    // At least one source column is left in each row, so the copy lengths below stay positive.
    const int64_t s = std::clamp<int64_t>(static_cast<int64_t>(std::trunc(wave)), -(W - 1), W - 1);
    uint32_t* d = ScreenRow(y);
    if (s < 0) {  // shifted right
      // The bared columns are filled with 0 if edgeFill is set, and otherwise with the row's own
      // border pixel.
      Fill(d, edgeFill ? 0u : src[0], -s);
      Copy(d - s, src, W + s);
    } else {  // shifted left
      Copy(d, src + s, W - s);
      Fill(d + (W - s), edgeFill ? 0u : src[W - 1], s);
    }
  }
  return 1;
}

int32_t CEffectSimpleWipeMozaic::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                      const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  const int64_t M = maxPos;
  const int64_t h = std::max<int64_t>(M / 2, 1);
  int64_t a = pos;
  if (a >= h) {
    // After the middle the other picture resolves out of the blocks.
    Reverse();
    a = std::min<int64_t>(h, M - pos);
  }
  // The block size grows towards the middle and stops at 64. With h = 5000, a = 2500 gives 2501 *
  // 64 / 5000 = 32, while a = 0 gives 0.
  const int32_t e = static_cast<int32_t>(std::min<int64_t>((std::min(h, std::max<int64_t>(a, 0)) + 1) * 64 / h, 64));
  // Blocks of one pixel or less are just the picture itself; leaving here also keeps a block size
  // of 0 out of the divisions below.
  if (e <= 1) {
    PutFrom(0, 0, 0, 0, W, H);
    return 1;
  }
  const int32_t n = H / e, d = H % e;
  const int32_t g = W / e, rest = W % e;
  // The sample point is drawn from the size of the incomplete last block, if there is one, so that
  // it fits there too. With W = 800 and e = 64, 12 blocks leave 32 columns, and the furthest
  // sample is 768 + 31 = 799. The rows are handled likewise.
  const int32_t jx = SystemRandom().Next() % (rest > 0 ? rest : e);
  const int32_t jy = SystemRandom().Next() % (d > 0 ? d : e);
  auto blockRow = [&](int32_t by, int32_t rows) {
    // One source row serves a whole row of blocks. Its first screen row is filled and then copied
    // down, so the copies must come after the fills.
    const uint32_t* sample = FromRow(by + jy);
    uint32_t* first = ScreenRow(by);
    for (int32_t b = 0; b < g; ++b) Fill(first + b * e, sample[b * e + jx], e);
    if (rest > 0) Fill(first + g * e, sample[g * e + jx], rest);
    for (int32_t r = 1; r < rows; ++r) Copy(ScreenRow(by + r), first, W);
  };
  for (int32_t i = 0; i < n; ++i) blockRow(i * e, e);
  if (d > 0) blockRow(n * e, d);
  return 1;
}

int32_t CEffectSimpleWipeRandomStrip::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m,
                                           const int32_t* fromOffset, const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  int32_t* span = wiperows::SpanBuffer(kindSet, H);
  if (!span) return 0;
  // One draw per row, top to bottom.
  for (int32_t y = 0; y < H; ++y) span[y] = SystemRandom().Next() % maxPos;
  // The remainders are below maxPos, so every row shows TO once pos reaches it. New numbers are
  // drawn at each call, so a row may change back and forth between steps.
  for (int32_t y = 0; y < H; ++y) Copy(ScreenRow(y), span[y] < pos ? ToRow(y) : FromRow(y), W);
  return 1;
}

int32_t CEffectSimpleWipeMekuri::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                      const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  const int64_t n = std::clamp<int64_t>(int64_t{H} * pos / maxPos, 0, H);
  // The back is limited by the n - 1 rows it can mirror and by the H - n rows left on the screen.
  // With H = 600 at half way, n = 300 and k = 299: row 300 shows TO row 298 and row 598 shows TO
  // row 0.
  const int64_t k = std::min(std::max<int64_t>(n - 1, 0), std::max<int64_t>(H - n, 0));
  for (int64_t y = 0; y < H; ++y) {
    const uint32_t* src;
    if (y < n) {
      src = ToRow(static_cast<int32_t>(y));
    } else if (y < n + k) {
      src = ToRow(static_cast<int32_t>(n - 2 - (y - n)));  // the page's back, mirrored
    } else {
      src = FromRow(static_cast<int32_t>(y));
    }
    Copy(ScreenRow(static_cast<int32_t>(y)), src, W);
  }
  return 1;
}

namespace {

// Places FROM rows first, first + dir, ... at destination rows that move away
// from `first` by 1, 2, ... 8 and then 8 rows per step; destinations in
// [lo, hi) take their FROM row when it lies in [srcLo, srcHi).
void Spread(int32_t* map, int64_t first, int32_t dir, int64_t lo, int64_t hi, int64_t srcLo, int64_t srcHi) {
  // From first = 100 going down the screen, source rows 100, 101, 102, 103 land on rows 100, 101,
  // 103, 106. The rows skipped keep what the map already held.
  int64_t dest = first, src = first;
  for (int64_t i = 0;; ++i) {
    if (i > 0) {
      dest += dir * std::min<int64_t>(i, 8);
      src += dir;
    }
    // Only leaving the range in the direction of travel ends the loop; a start on the near side of
    // it walks in first.
    if (dir > 0 ? dest >= hi : dest < lo) break;
    // The source test drops rows that are not in the picture, which occur when first lies outside
    // the screen.
    if (dest >= lo && dest < hi && src >= srcLo && src < srcHi) map[dest] = static_cast<int32_t>(src);
  }
}

}  // namespace

int32_t CEffectSimpleWipeSudare::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                      const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  int32_t* map = wiperows::SpanBuffer(kindSet, H);
  if (!map) return 0;
  const int64_t M = maxPos;
  int64_t e = pos;
  // The second variant plays the same movement backwards with the pictures exchanged, so TO rolls
  // in instead of FROM rolling out.
  if (variant == 1) {
    Reverse();
    e = M - e;
  }
  // Row map: -1 shows TO, y >= 0 shows FROM row y.
  std::fill(map, map + H, -1);
  // The edge travels further than the screen so that the spread rows leave it as well. With H =
  // 600, T = 703 and mode 0 ends at b = -103, where FROM row 0 would land on row 693, out of
  // sight.
  const int64_t T = H / 8 + H + 28;
  // Marks the rows that still lie flat; the clipping to 0..H allows edges outside the screen.
  auto identity = [&](int64_t a, int64_t b) {
    for (int64_t y = std::max<int64_t>(a, 0); y < std::min<int64_t>(b, H); ++y) map[y] = static_cast<int32_t>(y);
  };
  if (mode == 0) {  // rolls up from the bottom
    const int64_t b = H - e * T / M;
    identity(0, b);
    // The spread must follow the flat part, filling single rows below the edge while the gaps
    // between them keep -1 and show TO.
    Spread(map, b, 1, std::max<int64_t>(b, 0), H, 0, H);
  } else if (mode == 1) {  // from the top
    const int64_t b = e * T / M;
    identity(b, H);
    // hi is b + 1 because the row at the edge itself belongs to the spread, which runs upwards
    // from it.
    Spread(map, b, -1, 0, std::min<int64_t>(b + 1, H), 0, H);
  } else {  // from both edges toward the middle
    // Each edge has only half the way to go, so it covers T / 2.
    const int64_t b = e * (T / 2) / M;
    identity(b, H / 2);
    identity(H / 2, H - b);
    // Source and destination are both held to the upper half, and in the next call to the lower
    // half, so the two rolls cannot write into each other's rows.
    Spread(map, b, -1, 0, H / 2, 0, H / 2);
    Spread(map, H - b, 1, std::max<int64_t>(H - b, H / 2), H, H / 2, H);
  }
  for (int32_t y = 0; y < H; ++y) Copy(ScreenRow(y), map[y] >= 0 ? FromRow(map[y]) : ToRow(y), W);
  return 1;
}

int32_t CEffectSimpleWipeZoom::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                    const int32_t* toOffset) {
  static constexpr int32_t kMagnification[4] = {4, 8, 16, 32};
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  int32_t* columns = wiperows::SpanBuffer(kindSet, W);
  if (!columns) return 0;
  const int64_t M = maxPos;
  const int64_t h = std::max<int64_t>(M / 2, 1);
  int64_t d = pos;
  if (d >= h) {
    Reverse();
    d = std::min<int64_t>(h, M - pos);
  }
  // The mask keeps the index within the four entries of the table.
  const int64_t G = kMagnification[magnification & 3];
  // The source window shrinks evenly around the centre until it is 1/G of the screen. With W = 800
  // and G = 4 it spans 300 to 500 at the middle of the wipe, and 150 to 650 half way there.
  const int64_t x0 = std::max<int64_t>((W / 2 - W / G / 2) * d / h, 0);
  const int64_t x1 = std::min<int64_t>(W, W + d * (W / 2 + W / G / 2 - W) / h);
  const int64_t y0 = std::max<int64_t>((H / 2 - H / G / 2) * d / h, 0);
  const int64_t y1 = std::min<int64_t>(H, H + d * (H / 2 + H / G / 2 - H) / h);
  const int64_t width = x1 - x0, height = y1 - y0;
  // On a screen with fewer than G columns or rows the window can shrink to nothing; the step then
  // returns 0 before anything is drawn.
  if (width <= 0 || height <= 0) return 0;
  // Nearest neighbour in 16.16 fixed point.
  const int64_t sx = width * 65536 / W, sy = height * 65536 / H;
  // The source columns are the same for every row, so they are worked out once. A window of 200 on
  // 800 columns gives sx = 16384, a quarter pixel per step, and the last column reads 300 + 199 =
  // 499.
  for (int32_t i = 0; i < W; ++i) columns[i] = static_cast<int32_t>(x0 + ((i * sx) >> 16));
  int64_t lastRow = -1;
  for (int32_t j = 0; j < H; ++j) {
    const int64_t row = y0 + ((j * sy) >> 16);
    uint32_t* out = ScreenRow(j);
    // Enlarging repeats source rows, so the finished row above is copied instead of sampled again.
    // The start value -1 matches no row, so j = 0 never reads the row before the screen.
    if (row == lastRow) {
      Copy(out, ScreenRow(j - 1), W);
      continue;
    }
    const uint32_t* src = FromRow(static_cast<int32_t>(row));
    for (int32_t i = 0; i < W; ++i) out[i] = src[columns[i]];
    lastRow = row;
  }
  return 1;
}

}  // namespace tsumugi
