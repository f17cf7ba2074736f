// The shape kinds: each builds one span record per screen row and the shared
// Draw composes the rows from them. Circle (6, 7), Clock (9), Gaza (24, 25,
// 48-53), Star (28, 29), Heart (30, 31), TurnStar (32, 33, 78, 79), Beach (36,
// 37, 54-59), Naname (65-68), Togari (88-93) and WTogari (94, 95).
#include <algorithm>
#include <cmath>

#include "effects/wipes/WipeKindClasses.h"
#include "effects/wipes/WipeRows.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using wiperows::ComposeRuns;
using wiperows::Copy;
using wiperows::Radians;
using wiperows::Rounded;
using wiperows::ScreenRow;

namespace {

// A run of TO columns [a, b) of one row.
struct SInterval {
  // Half-open and not yet clipped: a may be negative, b may lie past the row, and a run with a >=
  // b is dropped by WriteIntervals.
  int64_t a, b;
};

// Writes an alternating record (FROM, TO, FROM, ...) that shows TO over the
// union of the intervals, clipped to the row, and FROM elsewhere; the counts
// of a row add up to w (as far as `length` ints can hold them).
void WriteIntervals(int32_t* rec, int32_t length, int32_t w, SInterval* iv, int32_t n) {
  // Clipping compacts the array in place, so the caller's intervals are overwritten.
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t a = std::clamp<int64_t>(iv[i].a, 0, w), b = std::clamp<int64_t>(iv[i].b, 0, w);
    if (a < b) iv[kept++] = {a, b};
  }
  // By start; a row has a handful of runs.
  for (int32_t i = 1; i < kept; ++i) {
    // The merge below looks just at the next run, so it relies on this order by start.
    const SInterval run = iv[i];
    int32_t j = i;
    for (; j > 0 && iv[j - 1].a > run.a; --j) iv[j] = iv[j - 1];
    iv[j] = run;
  }
  // Counts that are not used must be 0, because ComposeRuns goes through the whole record and the
  // buffer still holds what an earlier step wrote.
  std::fill(rec, rec + length, 0);
  int32_t idx = 0;
  int64_t x = 0;
  for (int32_t i = 0; i < kept && idx + 1 < length; ++i) {
    int64_t a = iv[i].a, b = iv[i].b;
    while (i + 1 < kept && iv[i + 1].a <= b) b = std::max(b, iv[++i].b);  // overlapping runs merge
    a = std::max(a, x);
    if (a >= b) continue;
    // Each TO run is stored as the FROM gap before it and its own length. With w = 640, the runs
    // [100, 200), [150, 300) and [400, 500) give 100, 200, 100, 100, and the line after the loop
    // adds the last FROM count, 140.
    rec[idx++] = static_cast<int32_t>(a - x);
    rec[idx++] = static_cast<int32_t>(b - a);
    x = b;
  }
  if (idx < length) rec[idx] = static_cast<int32_t>(w - x);
}

// Relies on FROM being the first run of an alternating record.
void AllFrom(int32_t* rec, int32_t length, int32_t w) {
  std::fill(rec, rec + length, 0);
  rec[0] = w;
}

}  // namespace

// --- the shared Draw and the compositors --------------------------------------

int32_t* CEffectSimpleWipeShape::Record(int32_t y) const {
  // There is no range check here: Draw makes sure that the buffer holds RecordLength() ints for
  // each of the H rows before it calls BuildSpans, so y must be in 0..H-1.
  return kindSet->SpanBuffer() + static_cast<int64_t>(y) * RecordLength();
}

// For a soft kind e is where the blend begins, and FROM starts at e + softWidth; a step shows no
// TO in a row once e is at or below -softWidth, and only TO once e reaches W.
void CEffectSimpleWipeShape::EdgeRecord(int32_t y, int64_t e) const {
  int32_t* rec = Record(y);
  const int64_t W = screenW;
  if (!soft) {
    rec[0] = static_cast<int32_t>(std::clamp<int64_t>(e, 0, W));
    return;
  }
  const int64_t S = softWidth;
  // Must stay the same as the weight step in Draw, since the start weight below continues that
  // ramp to the left of the screen.
  const int64_t step = S > 0 ? 256 / S : 4;
  const int64_t lead = std::clamp<int64_t>(e, 0, W), tail = std::clamp<int64_t>(e + S, 0, W);
  rec[0] = static_cast<int32_t>(lead);
  rec[1] = static_cast<int32_t>(tail - lead);
  // With W = 640 and a soft width of 64, e = 100 gives 100, 64, 256, 476. With e = -16 the first
  // 16 blend pixels are off the screen, so the record is 0, 48, 192, 592 and the blend starts at
  // the weight its seventeenth pixel would have.
  rec[2] = static_cast<int32_t>(e < 0 ? std::max<int64_t>(256 + e * step, -1) : 256);
  rec[3] = static_cast<int32_t>(W - tail);
}

// The order matters: Prepare sets the screen size the builders use, the buffer is checked before
// they write to it, and RunBackwards comes before BuildSpans so that both the position and the row
// pointers belong to the exchanged sides. The buffer is shared by the kinds, so the records are
// built and used within one call.
int32_t CEffectSimpleWipeShape::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                     const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  int32_t* span = wiperows::SpanBuffer(kindSet, int64_t{RecordLength()} * H);
  if (!span) return 0;
  if (variant == 1) RunBackwards();
  // Set again for each Draw, or one failed step would stop all later ones.
  spansBuilt = 1;
  BuildSpans(pos, maxPos);
  // Nothing has been written to the screen yet, so a failed build leaves it unchanged.
  if (!spansBuilt) return 0;
  const int32_t len = RecordLength();
  if (soft) {
    const int32_t s = softWidth > 0 ? 256 / softWidth : 4;
    for (int32_t y = 0; y < H; ++y) {
      const int32_t* rec = span + int64_t{y} * len;
      uint32_t* out = ScreenRow(y);
      const uint32_t* f = FromRow(y);
      const uint32_t* t = ToRow(y);
      int64_t x = std::clamp<int64_t>(rec[0], 0, W);
      Copy(out, t, x);
      const int64_t blend = std::clamp<int64_t>(rec[1], 0, W - x);
      // The stored start weight can be -1 for an edge far to the left; as an unsigned value it has
      // to be clamped first.
      uint32_t w = static_cast<uint32_t>(std::clamp(rec[2], 0, 256));
      uint32_t iw = 256 - w;
      for (int64_t i = 0; i < blend; ++i, ++x) {
        uint32_t v = 0;
        // Blends all four bytes of the pixel separately. At weight 192, a TO byte of 200 and a
        // FROM byte of 100 give 150 + 25 = 175.
        for (int32_t shift = 0; shift < 32; shift += 8) {
          const uint32_t c = (((t[x] >> shift) & 0xFFu) * w >> 8) + (((f[x] >> shift) & 0xFFu) * iw >> 8);
          v |= std::min(c, 255u) << shift;
        }
        out[x] = v;
        // w is unsigned, so it is compared before subtracting to stop at 0 instead of wrapping
        // round; iw stops at 256 in the same step, which keeps their sum at 256.
        w = w > static_cast<uint32_t>(s) ? w - s : 0;
        iw = std::min(iw + s, 256u);
      }
      Copy(out + x, f + x, std::clamp<int64_t>(rec[3], 0, W - x));
    }
  } else if (spanCount == 1) {
    for (int32_t y = 0; y < H; ++y) {
      // A split record is a single int, so the row number is its index.
      const int64_t c = std::clamp<int64_t>(span[y], 0, W);
      uint32_t* out = ScreenRow(y);
      Copy(out, ToRow(y), c);
      Copy(out + c, FromRow(y) + c, W - c);
    }
  } else {
    for (int32_t y = 0; y < H; ++y) ComposeRuns(ScreenRow(y), FromRow(y), ToRow(y), span + int64_t{y} * len, len, W);
  }
  return 1;
}

// --- Circle ------------------------------------------------------------------------

void CEffectSimpleWipeCircle::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  const int64_t cx = W / 2, cy = H / 2;
  // The distance from the centre to a corner plus a margin, so that the last step covers the
  // corners. For 640 x 480 it is 400 + 1 = 401.
  const int64_t reach = static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(cx * cx + cy * cy)) + 1));
  const int64_t R = int64_t{t} * reach / M;
  for (int32_t y = 0; y < H; ++y) {
    int32_t* rec = Record(y);
    // The squared half-width of the circle in this row; zero or less means that the row misses it.
    // At R = 200 on a 640-wide screen the middle row gets 120 FROM, 400 TO, 120 FROM.
    const int64_t q = R * R - (y - cy) * (y - cy);
    if (q <= 0) {
      AllFrom(rec, 4, W);
      continue;
    }
    const int64_t h = Rounded(std::sqrt(static_cast<double>(q)));
    if (h < cx) {
      rec[0] = static_cast<int32_t>(cx - h);
      rec[1] = static_cast<int32_t>(2 * h);
      rec[2] = static_cast<int32_t>(cx - h);
      rec[3] = 0;
    } else {
      rec[0] = 0;
      rec[1] = W;
      rec[2] = rec[3] = 0;
    }
  }
}

// --- Clock -------------------------------------------------------------------------

void CEffectSimpleWipeClock::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  const int32_t cx = W / 2;
  auto set = [](int32_t* rec, int64_t a, int64_t b, int64_t c, int64_t d) {
    rec[0] = static_cast<int32_t>(a);
    rec[1] = static_cast<int32_t>(b);
    rec[2] = static_cast<int32_t>(c);
    rec[3] = static_cast<int32_t>(d);
  };
  // Both ends have the hand pointing straight up, with a tangent near 0, so nothing but t tells an
  // empty screen from a full one.
  if (t == 0 || t == M) {
    for (int32_t y = 0; y < H; ++y) set(Record(y), t == 0 ? W : 0, t == 0 ? 0 : W, 0, 0);
    return;
  }
  const int64_t quarter = M >> 2, half = M >> 1, threeQuarters = int64_t{M} * 3 / 4;
  double s = std::tan(t * 6.28318 / M);
  // The hand is horizontal here and its tangent is not a usable number. cx + 1 is steep enough to
  // push h to cx in each row but the centre one; the sign has no effect because of fabs.
  if (t == quarter) {
    s = cx + 1;
  } else if (t == threeQuarters) {
    s = -(cx + 1);
  }
  for (int32_t i = 0; i < H; ++i) {
    const int64_t dy = i - H / 2;
    const bool lower = i > H / 2;
    const double g = std::fabs(static_cast<double>(dy) * s) + 0.5;
    // Compared as a double before the cast, since near the horizontal g can be far larger than the
    // screen.
    const int64_t h = g >= cx ? cx : static_cast<int64_t>(g);
    const int64_t l = std::max<int64_t>(cx - h, 0);
    int32_t* rec = Record(i);
    // At 45 degrees on a 640-wide screen, a row 100 above the centre has h = 100: 320 FROM, 100
    // TO, 220 FROM. Rows below the centre are still all FROM in this quarter.
    if (t <= quarter) {
      lower ? set(rec, W, 0, 0, 0) : set(rec, cx, h, l, 0);
    } else if (t <= half) {
      lower ? set(rec, cx + h, l, 0, 0) : set(rec, cx, cx, 0, 0);
    } else if (t > threeQuarters) {
      // In the last quarter an upper row is TO up to the hand, FROM between the hand and the
      // centre line, and TO again in the finished right half.
      lower ? set(rec, 0, W, 0, 0) : set(rec, 0, l, h, cx);
    } else {
      lower ? set(rec, cx - h, std::min<int64_t>(W, cx + h), 0, 0) : set(rec, cx, cx, 0, 0);
    }
  }
}

// --- edge kinds ----------------------------------------------------------------------

void CEffectSimpleWipeGaza::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  // The same random values serve every step, so each row keeps its own speed and the jagged edge
  // advances smoothly instead of flickering.
  const int32_t* table = kindSet->RandomTable(H);
  if (!table) {
    spansBuilt = 0;
    return;
  }
  // Each row's edge runs from a random start left of the screen to a random
  // end up to half a screen past the right edge.
  for (int32_t y = 0; y < H; ++y) {
    const int64_t r1 = table[2 * y], r2 = table[2 * y + 1];
    // A soft edge starts its own width further left, so that no blend shows at t = 0. With W =
    // 640, a hard edge and both values 16384, the row runs from -320 to 800 and is at 240 halfway.
    const int64_t s0 = -(W * r1 / 32768) - (soft ? softWidth : 0);
    EdgeRecord(y, s0 + int64_t{t} * (W + W * r2 / 65536 - s0) / M);
  }
}

// The edge is a straight front moving right, plus three sine waves down the rows. The waves drift
// with t, and each one's height also swells and shrinks over time.
void CEffectSimpleWipeBeach::BuildSpans(int32_t t, int32_t M) {
  static constexpr int32_t kBase[3] = {8, 5, 2}, kSpeed[3] = {35, 53, 21};
  static constexpr int32_t kFrequency[3] = {2, 3, 7}, kPhase[3] = {0, 70, 250};
  const int32_t W = screenW, H = screenH;
  // Each amplitude varies between 0.2 and 1 times its share of the width: 8, 5 and 2 percent.
  double A[3];
  for (int32_t k = 0; k < 3; ++k)
    A[k] = (std::sin(Radians(static_cast<double>(int64_t{t} * kSpeed[k] % 360))) + 1.5) / 2.5 *
           static_cast<double>(W * kBase[k] / 100);
  // The front starts 15 percent of W left of the screen and ends 15 percent past it. The waves add
  // at most 7.5 percent, so the edge line is off the screen at both ends: for W = 640 it goes from
  // -96 to 736 with waves of up to 47.5.
  const double c = static_cast<double>(int64_t{t} * W * 13 / (int64_t{M} * 10) - (W * 3) / 20);
  for (int32_t y = 0; y < H; ++y) {
    double d = 0;
    for (int32_t k = 0; k < 3; ++k)
      d += 0.5 * A[k] *
           std::sin(Radians(static_cast<double>((int64_t{y} * kFrequency[k] + kPhase[k] + 17 * int64_t{t}) % 360)));
    EdgeRecord(y, Rounded(d + c));
  }
}

// A diagonal front at 45 degrees: each row is one pixel behind its neighbour. The top row leads
// for directions 0 and 3, the bottom row for the others.
void CEffectSimpleWipeNaname::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  const int64_t S = softWidth;
  // The travel is the width plus the lag of the rows plus the soft edge, which is what the last
  // row needs to finish at t = M. With 640 x 480 and a width of 64, halfway gives a = 592, so for
  // direction 0 the edge is at 528 in row 0 and at 49 in row 479.
  const int64_t a = int64_t{t} * (S + H + W) / M;
  for (int32_t y = 0; y < H; ++y) EdgeRecord(y, (direction == 0 || direction == 3) ? a - y - S : a + y - S - H);
}

void CEffectSimpleWipeTogari::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  const int64_t S = soft ? softWidth : 0;
  const int64_t a = int64_t{t} * (W + (H / 2) * 2 + S) / M;
  for (int32_t y = 0; y < H; ++y) {
    // Grows by two per row from the top to the middle and falls again below it, so the front is a
    // point as deep as the screen is high. With 640 x 480, a hard edge and variant 0, halfway puts
    // the edge at 80 in row 0 and at 560 in row 240.
    const int64_t h = y < H / 2 ? 2 * int64_t{y} : 2 * int64_t{H} - 2 * y;
    // Variant 0: the point (middle rows lead); variant 1: the notched front, run reversed.
    EdgeRecord(y, variant == 0 ? a + h - (H / 2) * 2 - S : a - h - S);
  }
}

// Two points, one from each side, move towards each other; the middle rows lead.
void CEffectSimpleWipeWTogari::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  const int64_t b = int64_t{t} * (H / 2 + W / 2) / M;
  for (int32_t y = 0; y < H; ++y) {
    const int64_t h = y < H / 2 ? y : H - y;
    // g is W - f, the mirror image of f. With 640 x 480 halfway through, b is 280: row 240 has f =
    // 280 and g = 360, row 0 has 40 and 600. Once f reaches g the points have met and the row is
    // all TO.
    const int64_t f = h + b - H / 2, g = H / 2 + W - h - b;
    int32_t* rec = Record(y);
    if (f < g) {
      // TO left of f and from g on, FROM between.
      const int64_t a = std::clamp<int64_t>(f, 0, W), c = std::clamp<int64_t>(g, a, W);
      // The record must begin with a FROM run, so a row that starts with TO gets an empty one.
      rec[0] = 0;
      rec[1] = static_cast<int32_t>(a);
      rec[2] = static_cast<int32_t>(c - a);
      rec[3] = static_cast<int32_t>(W - c);
    } else {
      rec[0] = 0;
      rec[1] = W;
      rec[2] = rec[3] = 0;
    }
  }
}

// --- Star ------------------------------------------------------------------------------

namespace {

// A coordinate rounded by its magnitude, so the shapes stay symmetric.
int64_t Symmetric(double v) { return v < 0 ? -int64_t{Rounded(-v)} : int64_t{Rounded(v)}; }

// x of an edge k rows below its upper end.
int64_t EdgeX(int64_t x0, int64_t x1, int64_t k, int64_t d) { return x0 + (x1 - x0) * k / std::max<int64_t>(d, 1); }

}  // namespace

// An upright five-pointed star grows from the centre. Its rows fall into four bands between the
// heights of its vertices, and within a band each edge is a straight line from one vertex to the
// next. At t = 0 all bands are empty and WriteIntervals fills the rows with FROM.
void CEffectSimpleWipeStar::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  const int64_t cx = W / 2, cy = H / 2;
  const double a18 = 0.314159, a36 = 0.628318;
  const double R = t * (W * 1.8) / M;
  // The inner radius of a regular star, about 0.382 R; with this ratio the edges of opposite
  // points lie on common straight lines.
  const double r = (3 - std::sqrt(5.0)) * R * 0.5;
  // Vertices relative to the centre, right-hand x (the left ones mirror them).
  const int64_t topY = -Symmetric(R);
  const int64_t sideX = static_cast<int64_t>(std::trunc(R * std::cos(a18)));
  const int64_t sideY = -Symmetric(R * std::sin(a18));
  const int64_t upperInnerX = Symmetric(r * std::sin(a36));
  const int64_t innerSideX = Symmetric(r * std::cos(a18)), innerSideY = Symmetric(r * std::sin(a18));
  const int64_t bottomY = Symmetric(r);
  const int64_t outerX = Symmetric(R * std::sin(a36)), outerY = Symmetric(R * std::cos(a36));
  const int64_t top = cy + topY, side = cy + sideY, innerSide = cy + innerSideY, bottom = cy + bottomY,
                outer = cy + outerY;
  for (int32_t y = 0; y < H; ++y) {
    int32_t* rec = Record(y);
    SInterval iv[2];
    int32_t n = 0;
    if (y >= top && y < side) {  // the top point
      // k counts from the real top, which may lie above the screen, so that cut-off rows do not
      // change the slope. The + 1 on the right makes the last column part of the half-open run.
      const int64_t k = y - top, d = side - top - 1;
      iv[n++] = {cx + EdgeX(0, -upperInnerX, k, d), cx + EdgeX(0, upperInnerX, k, d) + 1};
    } else if (y >= side && y < innerSide) {  // between the side points
      const int64_t k = y - side, d = innerSide - side - 1;
      iv[n++] = {cx + EdgeX(-sideX, -innerSideX, k, d), cx + EdgeX(sideX, innerSideX, k, d) + 1};
    } else if (y >= innerSide && y < bottom) {  // the legs joined
      const int64_t k = y - innerSide, d = outer - innerSide;
      iv[n++] = {cx + EdgeX(-innerSideX, -outerX, k, d), cx + EdgeX(innerSideX, outerX, k, d) + 1};
    } else if (y >= bottom && y < outer) {  // two legs
      const int64_t k = y - innerSide, d = outer - 1 - innerSide;
      const int64_t k2 = y - bottom, d2 = outer - 1 - bottom;
      // Below the inner vertex at the bottom the star splits, and each leg is its own run: the
      // outer edge still counts from innerSide, the inner one from the notch.
      iv[n++] = {cx + EdgeX(-innerSideX, -outerX, k, d), cx + EdgeX(0, -outerX, k2, d2) + 1};
      iv[n++] = {cx + EdgeX(0, outerX, k2, d2), cx + EdgeX(innerSideX, outerX, k, d) + 1};
    }
    WriteIntervals(rec, 6, W, iv, n);
  }
}

// --- Heart -------------------------------------------------------------------------------

void CEffectSimpleWipeHeart::BuildSpans(int32_t t, int32_t M) {
  // The heart is two circles of radius f that touch at the centre column, with a triangle below
  // them.
  const int32_t W = screenW, H = screenH;
  const int64_t cx = W / 2, cy = H / 2;
  const double f = t * (W * 0.6) / M;
  // Lifting the circles by f / sqrt(2) puts their outer edge at f + g from the centre in row cy,
  // where the triangle takes over. With W = 640 at a quarter of the run, f is 96 and the circles
  // are centred on columns 224 and 416.
  const double g = std::sqrt(2.0) * f / 2;
  // The loops below visit just the rows the heart touches, so the others need a complete record
  // beforehand.
  for (int32_t y = 0; y < H; ++y) AllFrom(Record(y), 6, W);
  // A heart of no size covers nothing.
  if (!(f > 0)) return;
  const int64_t L = cy + Rounded(-g);
  const double fx = static_cast<double>(cx);
  const int64_t upperFirst = cy + Rounded(-(g + f));
  for (int64_t y = std::max<int64_t>(upperFirst, 0); y <= std::min<int64_t>(L, H - 1); ++y) {
    const double w = static_cast<double>(L - y);
    // L is rounded, so w can be slightly larger than f; the limit of 0 avoids the root of a
    // negative number.
    const double C = std::sqrt(std::max(f * f - w * w, 0.0));
    SInterval iv[2] = {{Rounded(fx - f - C), int64_t{Rounded(fx - f + C)} + 1},
                       {Rounded(fx + f - C), int64_t{Rounded(fx + f + C)} + 1}};
    WriteIntervals(Record(static_cast<int32_t>(y)), 6, W, iv, 2);
  }
  for (int64_t y = std::max<int64_t>(L + 1, 0); y <= std::min<int64_t>(cy, H - 1); ++y) {
    const double j = static_cast<double>(y - (L + 1));
    const double C = std::sqrt(std::max(f * f - j * j, 0.0));
    // Below the circles' centres the gap between them belongs to the heart, so one run goes from
    // the left circle's outer edge to the right one's.
    SInterval iv{Rounded(fx - f - C), int64_t{Rounded(fx + f + C)} + 1};
    WriteIntervals(Record(static_cast<int32_t>(y)), 6, W, &iv, 1);
  }
  const int64_t depth = Rounded(2 * f);
  const int64_t left0 = cx + Rounded(-(g + f)), right0 = cx - Rounded(-(g + f));
  const int64_t d = std::max<int64_t>(depth - 1, 1);
  for (int64_t y = std::max<int64_t>(cy + 1, 0); y <= std::min<int64_t>(cy + depth, H - 1); ++y) {
    const int64_t k = y - (cy + 1);
    // Both sides run straight to the centre column, which they reach in the last of the depth
    // rows.
    SInterval iv{left0 + (cx - left0) * k / d, right0 + (cx - right0) * k / d + 1};
    WriteIntervals(Record(static_cast<int32_t>(y)), 6, W, &iv, 1);
  }
}

// --- TurnStar ------------------------------------------------------------------------------

void CEffectSimpleWipeTurnStar::BuildSpans(int32_t t, int32_t M) {
  const int32_t W = screenW, H = screenH;
  const double cx = W / 2, cy = H / 2;
  const double R = W * 1.8 * t / M;
  const double r = (3 - std::sqrt(5.0)) * R * 0.5;
  const int64_t turn = turnMode == 0 ? 720 : 216;
  // The star looks the same after each 72 degrees, so the angle is reduced to that range. This
  // keeps each vertex within a fixed sector, which the edge list below depends on. Both 720 and
  // 216 are multiples of 72, so the star is upright at the end as well as at the start.
  const int64_t theta = (int64_t{t} * turn / M) % 72 + 234;
  struct SPoint {
    int64_t x, y;
  };
  SPoint outer[5], inner[5];
  for (int32_t k = 0; k < 5; ++k) {
    const double ao = Radians(static_cast<double>(((theta - 36 + 72 * k) % 360 + 360) % 360));
    const double ai = Radians(static_cast<double>((theta + 72 * k) % 360));
    outer[k] = {Rounded(cx + std::cos(ao) * R), Rounded(cy + std::sin(ao) * R)};
    inner[k] = {Rounded(cx + std::cos(ai) * r), Rounded(cy + std::sin(ai) * r)};
  }
  struct SEdge {
    SPoint a, b;
    bool left;
  };
  // The flag says whether the edge is the left border of the star when followed downwards from a
  // to b. The list order matters too: the walk fills a row's crossings in the order in which the
  // edges come.
  const SEdge edges[10] = {
      {outer[0], inner[4], true},  {outer[0], inner[0], false}, {inner[4], outer[4], true}, {inner[3], outer[4], false},
      {outer[1], inner[0], true},  {outer[1], inner[1], false}, {inner[3], outer[3], true}, {inner[2], outer[3], false},
      {outer[2], inner[2], false}, {inner[1], outer[2], false},
  };
  // While walking, a row's record holds left1, right1, left2, right2, -, state.
  for (int32_t y = 0; y < H; ++y) std::fill(Record(y), Record(y) + 6, 0);
  for (const SEdge& e : edges) {
    const bool swapped = e.b.y < e.a.y;
    // With the ends swapped the edge is followed the other way, which turns a left border into a
    // right one.
    const bool left = swapped ? !e.left : e.left;
    const SPoint& up = swapped ? e.b : e.a;
    const SPoint& down = swapped ? e.a : e.b;
    // A level edge has no height; the minimum of 1 avoids a division by zero and the edge marks
    // one row at up.x.
    const int64_t d = std::max<int64_t>(down.y - up.y, 1);
    for (int64_t y = std::max<int64_t>(up.y, 0); y <= std::min<int64_t>(down.y, H - 1); ++y) {
      const int32_t x = static_cast<int32_t>(up.x + (y - up.y) * (down.x - up.x) / d);
      int32_t* rec = Record(static_cast<int32_t>(y));
      // The state counts the crossings found so far: 1 after the first left, 2 after its right, 3
      // and 4 for the second run. Edges include both end rows, so a vertex row is met more than
      // once; a left edge in state 1 is ignored and a further right edge in state 2 can only widen
      // the run.
      int32_t& state = rec[5];
      if (left) {
        if (state == 0) {
          rec[0] = x;
          state = 1;
        } else if (state == 2) {
          rec[2] = x;
          state = 3;
        }
      } else if (state == 1) {
        rec[1] = x;
        state = 2;
      } else if (state == 2) {
        rec[1] = std::max(rec[1], x);
      } else if (state == 3) {
        rec[3] = x;
        state = 4;
      }
    }
  }
  for (int32_t y = 0; y < H; ++y) {
    int32_t* rec = Record(y);
    // Read before the record is rewritten, because state and crossings share the ints that
    // WriteIntervals clears; the intervals are copies for the same reason. At t = 0 all points
    // coincide, so both runs are empty and the row is all FROM.
    const int32_t state = rec[5];
    if (state == 0) {
      AllFrom(rec, 6, W);
      continue;
    }
    // Crossings the row lacks lie at the right edge.
    SInterval iv[2] = {{rec[0], state >= 2 ? rec[1] : W}, {state >= 3 ? rec[2] : W, state >= 4 ? rec[3] : W}};
    WriteIntervals(rec, 6, W, iv, 2);
  }
}

}  // namespace tsumugi
