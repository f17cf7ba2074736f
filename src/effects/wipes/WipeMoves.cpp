// Kinds that move whole pictures, drawn with opaque puts (so 256-colour
// pictures go through their palette where the kind accepts them): Move
// (10-17), Door (18-21), Tokoroten (61-64), Grav (23, 73), Slot (69-72,
// 74-77) and Center (84-87).
#include <algorithm>
#include <cmath>

#include "effects/wipes/WipeKindClasses.h"
#include "graphics/CPicture.h"

namespace tsumugi {

namespace {

// Positions are worked out in 64 bits because a step times a screen size can exceed int32; the way
// back saturates at the int32 limits instead of wrapping.
int32_t Narrow(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// FROM stays where it is and TO slides over it; FROM is drawn just where TO has not arrived yet.
// With variant 1 the sides are exchanged first, so the moving picture is the old one leaving and
// uncovering the new one.
int32_t CEffectSimpleWipeMove::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                    const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  if (variant == 1) RunBackwards();
  const int32_t W = screenW, H = screenH;
  // Read after RunBackwards, which changes pos. e is the part of the run still to go, so g and c
  // are the rows and columns FROM keeps. With H = 480, maxPos = 10 and pos = 3, e is 7 and g is
  // 336: in case 0 FROM keeps rows 144 to 479 and TO, put at -336, shows its last 144 rows above
  // them.
  const int64_t e = int64_t{maxPos} - pos;
  const int32_t g = static_cast<int32_t>(H * e / maxPos);
  const int32_t c = static_cast<int32_t>(W * e / maxPos);
  switch (direction) {
    case 0:  // TO comes down from the top
      PutFrom(0, H - g, 0, H - g, W, g);
      PutTo(0, -g, 0, 0, W, H);
      break;
    case 1:  // from the right
      PutFrom(0, 0, 0, 0, c, H);
      PutTo(c, 0, 0, 0, W, H);
      break;
    case 2:  // up from the bottom
      PutFrom(0, 0, 0, 0, W, g);
      PutTo(0, g, 0, 0, W, H);
      break;
    default:  // from the left
      PutFrom(W - c, 0, W - c, 0, c, H);
      PutTo(-c, 0, 0, 0, W, H);
      break;
  }
  return 1;
}

// TO comes in as two halves from opposite edges that meet in the middle, over a FROM that does not
// move. Variant 1 turns this into the old picture parting from the middle.
int32_t CEffectSimpleWipeDoor::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                    const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  if (variant == 1) RunBackwards();
  const int32_t W = screenW, H = screenH;
  const int64_t e = int64_t{maxPos} - pos;
  if (orientation == 1) {
    // Half the width of the FROM strip left in the middle. For W = 640 with 7 of 10 steps to go, a
    // is 224: FROM keeps columns 96 to 543, the left half of TO sits at -224 and the right half
    // starts at 544.
    const int32_t a = static_cast<int32_t>((W / 2) * e / maxPos);
    PutFrom(W / 2 - a, 0, W / 2 - a, 0, 2 * a, H);
    PutTo(-a, 0, 0, 0, W / 2, H);
    // W - W / 2 rather than W / 2, so that the second half takes the extra column of an odd width;
    // the rows below are split in the same way.
    PutTo(W / 2 + a, 0, W / 2, 0, W - W / 2, H);
  } else {
    const int32_t b = static_cast<int32_t>((H / 2) * e / maxPos);
    PutFrom(0, H / 2 - b, 0, H / 2 - b, W, 2 * b);
    PutTo(0, -b, 0, 0, W, H / 2);
    PutTo(0, H / 2 + b, 0, H / 2, W, H - H / 2);
  }
  return 1;
}

// Both pictures travel together as one strip, with TO one whole screen behind FROM, so one pushes
// the other out.
int32_t CEffectSimpleWipeTokoroten::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                         const int32_t* toOffset) {
  static constexpr int32_t kStep[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  // The mask keeps the index inside the four rows of kStep: down, left, up, right. One of dx and
  // dy is always 0, so the other axis stays at 0 for both puts.
  const int32_t dx = kStep[direction & 3][0], dy = kStep[direction & 3][1];
  const int32_t x = static_cast<int32_t>(int64_t{pos} * dx * W / maxPos);
  const int32_t y = static_cast<int32_t>(int64_t{pos} * dy * H / maxPos);
  PutFrom(x, y, 0, 0, W, H);
  // For direction 1 with W = 640 and pos 3 of 10, x is -192 and TO lands at 448, exactly where
  // FROM ends.
  PutTo(x - dx * W, y - dy * H, 0, 0, W, H);
  return 1;
}

// Returns how far the falling picture still is from its resting place, from h at t = 0 down to 0
// at t = m, always within 0..h.
int32_t CEffectSimpleWipeGrav::DropHeight(int32_t t, int32_t m, int32_t h) {
  // A fall over 9/17 of the run, a bounce of h / 9 over 6/17 and one of h / 81 over the rest.
  const int64_t T1 = std::max<int64_t>(int64_t{m} * 9 / 17, 1);
  // The lower limits of 1 keep very short runs from dividing by zero in g.
  const int64_t T2 = std::max<int64_t>(int64_t{m} * 6 / 17, 1);
  // The acceleration that covers h in T1 steps, which makes the landing speed T1 * g. The bounces
  // start at a third and a ninth of that speed, and this gives both their heights and their
  // lengths. With m = 17 and h = 450, T1 is 9 and T2 is 6; t = 12 is the top of the first bounce,
  // at 50.
  const double g = 2.0 * h / (static_cast<double>(T1) * static_cast<double>(T1));
  double y = 0;
  if (t < T1) {
    const double r = static_cast<double>(t) / static_cast<double>(T1);
    y = (1 - r * r) * h;
  } else if (t < T1 + T2) {
    const double u = static_cast<double>(t - T1);
    y = u * (static_cast<double>(T1) * g / 3) - u * u * g / 2;
  } else {
    // For a tiny m the two minimums can add up to more than m; the last bounce is then left out,
    // since t cannot be below E here. In a normal run t = m also fails the test below, so the
    // picture ends at rest.
    const int64_t E = (int64_t{m} - T2 - T1 >= 0) ? m : T1 + T2;
    if (t < E) {
      const double u = static_cast<double>(t - T1 - T2);
      y = u * (static_cast<double>(T1) * g / 9) - u * u * g / 2;
    }
  }
  const double v = std::trunc(y + 0.5);
  // Written as a negated test so that a NaN would also give 0.
  if (!(v > 0)) return 0;
  return v >= h ? h : static_cast<int32_t>(v);
}

int32_t CEffectSimpleWipeGrav::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                    const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  // y is a height above the resting place: y = H at the start leaves FROM filling the screen, and
  // y = 0 at the end leaves TO filling it, in both modes.
  const int32_t y = DropHeight(pos, maxPos, H);
  if (mode == 0) {  // TO falls in and bounces
    PutFrom(0, H - y, 0, H - y, W, y);
    PutTo(0, -y, 0, 0, W, H);
  } else {  // FROM falls out and bounces, uncovering TO
    PutFrom(0, H - y, 0, 0, W, H);
    PutTo(0, 0, 0, 0, W, H - y);
  }
  return 1;
}

// Cuts the screen into up to five reels, each an endless loop of FROM and TO that spins, slows
// down and stops on TO. Odd-numbered reels turn the other way.
int32_t CEffectSimpleWipeSlot::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                    const int32_t* toOffset) {
  static constexpr int32_t kSpeed[5] = {2, 3, 5, 4, 1};
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  const int32_t W = screenW, H = screenH;
  const int64_t M = maxPos, t = pos;
  // The last reel stops at M - 2, so from M - 1 on the plain TO picture is the whole result.
  if (t >= M - 1) {
    PutTo(0, 0, 0, 0, W, H);
    return 1;
  }
  // Held to the five entries of kSpeed.
  const int32_t n = std::clamp(reels, 1, 5);
  const int32_t side = bands ? H : W;  // the size the reels divide
  const int32_t L = bands ? 2 * W : 2 * H;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t start = i * (side / n);
    // The last reel takes the remainder: 640 columns in 3 reels give 213, 213 and 214.
    const int32_t size = i == n - 1 ? side - (n - 1) * (side / n) : side / n;
    // The step at which reel i stops, each one step after the reel before it: with M = 60 and 3
    // reels, 56, 57 and 58. The minimum of 1 keeps the division by s * s valid in short runs.
    int64_t s = M + i - n - 1;
    if (s < 1) s = 1;
    const int64_t k = std::max<int64_t>(std::min(s, s - t), 0);
    // An odd number of screen lengths to travel, which makes the ends fit. At t = 0 the distance
    // is an odd multiple of L / 2, so r becomes 0 and FROM is in place; at the stop it is 0, so r
    // is L / 2 and TO is in place. The product with k * k can exceed 64 bits, hence the 128-bit
    // type.
    const __int128 v = 2 * kSpeed[i] + 1;
    // The reel slows quadratically until it stops with TO in place.
    __int128 d = v * k * k * (L / 2) / (static_cast<__int128>(s) * s);
    int32_t dd = static_cast<int32_t>(d % L);
    if (i & 1) dd = (L - dd) % L;
    const int32_t r = (L / 2 + dd) % L;
    // r lies in 0..L-1, and four pictures laid end to end from r - L to r + L cover the screen for
    // each such r; the puts clip the rest.
    if (bands) {
      PutFrom(r - 2 * W, start, 0, start, W, size);
      PutTo(r - W, start, 0, start, W, size);
      PutFrom(r, start, 0, start, W, size);
      PutTo(r + W, start, 0, start, W, size);
    } else {
      PutFrom(start, r - 2 * H, start, 0, size, H);
      PutTo(start, r - H, start, 0, size, H);
      PutFrom(start, r, start, 0, size, H);
      PutTo(start, r + H, start, 0, size, H);
    }
  }
  return 1;
}

// A copy of TO, scaled down to a rectangle around the centre, grows until it fills the screen. The
// two ends are drawn as plain puts, without scaling.
int32_t CEffectSimpleWipeCenter::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                      const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  if (variant == 1) RunBackwards();
  const int32_t W = screenW, H = screenH;
  const int64_t M = maxPos, t = pos;
  if (t < 1) {
    PutFrom(0, 0, 0, 0, W, H);
    return 1;
  }
  if (t >= M) {
    PutTo(0, 0, 0, 0, W, H);
    return 1;
  }
  // The rectangle reaches t / M of half the screen each way from the centre. For 640 x 480 at 3 of
  // 10 it spans columns 224 to 415 and rows 168 to 311.
  const int32_t y0 = Narrow(std::max<int64_t>(H / 2 - t * H / M / 2, 0));
  const int32_t y1 = Narrow(std::min<int64_t>(H, t * H / M / 2 + H / 2));
  const int32_t x0 = Narrow(std::max<int64_t>(W / 2 - t * W / M / 2, 0));
  const int32_t x1 = Narrow(std::min<int64_t>(W, t * W / M / 2 + W / 2));
  // In the first steps the scaled size can round to nothing; the stretch is skipped then and FROM
  // still covers the whole screen.
  const bool rect = x1 > x0 && y1 > y0;
  if (mode == 0) {
    // Four FROM strips, above, below, left and right, leave out just the rectangle that the
    // stretch fills.
    PutFrom(0, 0, 0, 0, W, y0);
    PutFrom(0, y1, 0, y1, W, H - y1);
    PutFrom(0, y0, 0, y0, x0, y1 - y0);
    PutFrom(x1, y0, x1, y0, W - x1, y1 - y0);
    if (rect) toPicture->StretchPut(x0, y0, x1 - x0, y1 - y0, toX, toY, W, H, 100, 0);
  } else {
    PutFrom(0, 0, 0, 0, W, H);
    // Here FROM is laid under the rectangle too, and the stretch gets the progress in percent, 30
    // at step 3 of 10. It reads toPicture directly, so the offset must be passed along.
    if (rect) toPicture->StretchPut(x0, y0, x1 - x0, y1 - y0, toX, toY, W, H, static_cast<int>(t * 100 / M), 1);
  }
  return 1;
}

}  // namespace tsumugi
