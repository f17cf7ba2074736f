// Hahen (kinds 34, 35): FROM breaks into 32 polygon shards that crack apart
// during the first fifth of the run and then fly outward over TO, faster the
// farther they are from the centre of the screen.
#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/ShardDivision.h"
#include "effects/wipes/WipeKindClasses.h"
#include "effects/wipes/WipeRows.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using wiperows::Copy;
using wiperows::Rounded;
using wiperows::ScreenRow;

namespace {

// Marks a row that neither chain has written yet. Vertex columns lie between 0 and w - 1, so no
// real edge can equal it.
constexpr int32_t kUnset = INT32_MIN;

}  // namespace

CEffectSimpleWipeHahen::CEffectSimpleWipeHahen(CWipeKindSet* set, int32_t variant)
    : CEffectSimpleWipeCommon(set, 0), variant(variant) {
  for (int32_t i = 0; i < kShardCount; ++i) {
    // Each outline row holds its vertex count first, then that many indexes into the 66 shared
    // points.
    shards[i].vertexCount = kShardOutlines[i][0];
    for (int32_t k = 0; k < kShardOutlines[i][0]; ++k) shards[i].vertex[k] = kShardOutlines[i][1 + k];
  }
  Build(ScreenPixels.width, ScreenPixels.height);
}

// Scales the points first, because the centres are averaged from the scaled points and the
// velocities follow from the centres. speedScale is read here, so a change to it shows only after
// the next Build, while crackShare and crackSpeed are read at every Draw.
void CEffectSimpleWipeHahen::Build(int32_t w, int32_t h) {
  builtW_ = w;
  builtH_ = h;
  for (int32_t i = 0; i < 66; ++i) {
    // Points are stored on a 640 x 480 grid. With w = 1280, x = 320 becomes 640, and x = 640 would
    // become 1280, one past the last column, so it is held at 1279.
    vertexX_[i] = static_cast<int32_t>(std::min<int64_t>(w - 1, int64_t{w} * kShardPoints[i][0] / 640));
    vertexY_[i] = static_cast<int32_t>(std::min<int64_t>(h - 1, int64_t{h} * kShardPoints[i][1] / 480));
  }
  for (SShard& s : shards) {
    int64_t sx = 0, sy = 0;
    for (int32_t k = 0; k < s.vertexCount; ++k) {
      sx += vertexX_[s.vertex[k]];
      sy += vertexY_[s.vertex[k]];
    }
    s.centreX = static_cast<int32_t>(sx / s.vertexCount);
    s.centreY = static_cast<int32_t>(sy / s.vertexCount);
    const double dx = s.centreX - w / 2, dy = s.centreY - h / 2;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double angle = std::atan2(dy, dx);
    // Speed grows with distance from the screen centre: at speedScale 100 a shard 400 pixels away
    // gets (2 + 1) * 30 = 90, one at the centre about 30.
    const double speed = (std::max(1.0, distance) / 200 + 1) * (speedScale * 0.01 * 30);
    s.velocityX = std::cos(angle) * speed;
    s.velocityY = std::sin(angle) * speed;
    s.displacementX = s.displacementY = 0;
  }
}

int32_t CEffectSimpleWipeHahen::Draw(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                     const int32_t* toOffset) {
  if (!Prepare(from, to, p, m, fromOffset, toOffset)) return 0;
  // Has to follow Prepare, whose fields it swaps, and precede the reading of pos below. The shards
  // then carry the caller's `to` and fly together instead of apart.
  if (variant == 1) RunBackwards();
  const int32_t W = screenW, H = screenH;
  int32_t* span = wiperows::SpanBuffer(kindSet, 2 * int64_t{H});
  if (!span) return 0;
  if (builtW_ != W || builtH_ != H) Build(W, H);
  int32_t* leftX = span;
  int32_t* rightX = span + H;

  const int64_t M = maxPos, t = pos;
  const int64_t c = M * crackShare / 100;
  const double k = crackSpeed * 0.001;
  // Kept at 1 or more because it is a divisor, and a crackShare of 100 would leave no flight time.
  const int64_t flight = M - c > 0 ? M - c : 1;
  const double s = (std::sqrt(static_cast<double>(W) * W + static_cast<double>(H) * H) / 30) * 0.3;
  for (SShard& sh : shards) {
    // Displacement is computed afresh from the position, so steps may be drawn in any order. With
    // M = 1000 the crack lasts until c = 200. The flight term starts at zero and is added to the
    // full crack offset, so nothing jumps at c.
    if (t > c) {
      const double u = static_cast<double>(t - c);
      sh.displacementX = u * sh.velocityX * s / static_cast<double>(flight) + sh.velocityX * k * static_cast<double>(c);
      sh.displacementY = u * sh.velocityY * s / static_cast<double>(flight) + sh.velocityY * k * static_cast<double>(c);
    } else {
      sh.displacementX = sh.velocityX * k * static_cast<double>(t);
      sh.displacementY = sh.velocityY * k * static_cast<double>(t);
    }
  }

  PutTo(0, 0, 0, 0, W, H);

  for (const SShard& sh : shards) {
    const int32_t n = sh.vertexCount;
    int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    for (int32_t i = 0; i < n; ++i) {
      minX = std::min<int64_t>(minX, vertexX_[sh.vertex[i]]);
      maxX = std::max<int64_t>(maxX, vertexX_[sh.vertex[i]]);
      minY = std::min<int64_t>(minY, vertexY_[sh.vertex[i]]);
      maxY = std::max<int64_t>(maxY, vertexY_[sh.vertex[i]]);
    }
    const int64_t dxi = Rounded(sh.displacementX), dyi = Rounded(sh.displacementY);
    if (maxX + dxi < 0 || minX + dxi >= W || maxY + dyi < 0 || minY + dyi >= H) continue;

    // The outline must begin on its highest row, since both chains start here and walk down.
    const int32_t top = vertexY_[sh.vertex[0]];
    // The buffer still holds the previous shard's edges, so this shard's rows are cleared first.
    for (int64_t y = top; y <= maxY; ++y) leftX[y] = rightX[y] = kUnset;
    // Walks one chain of the outline downward from `start`, stepping through
    // the points by `dir`, and writes its x for each row it passes.
    auto chain = [&](int32_t start, int32_t dir, int32_t* out) {
      int32_t a = start;
      for (int32_t steps = 0; steps < n; ++steps) {
        const int32_t b = ((a + dir) % n + n) % n;
        const int32_t ax = vertexX_[sh.vertex[a]], ay = vertexY_[sh.vertex[a]];
        const int32_t bx = vertexX_[sh.vertex[b]], by = vertexY_[sh.vertex[b]];
        if (by < ay) return;
        if (by > ay) {  // a level segment adds no row
          const double inv = 1.0 / (by - ay);
          for (int32_t y = ay; y <= by; ++y) out[y] = Rounded(ax + (bx - ax) * inv * (y - ay));
        }
        if (by >= maxY) return;
        a = b;
      }
    };
    leftX[top] = vertexX_[sh.vertex[0]];
    chain(0, 1, leftX);
    // With a level top edge the second chain starts at its other end, the last vertex, so that the
    // top row gets its full width.
    const bool flatTop = vertexY_[sh.vertex[n - 1]] == top;
    rightX[top] = vertexX_[sh.vertex[flatTop ? n - 1 : 0]];
    chain(flatTop ? n - 1 : 0, -1, rightX);

    for (int64_t y = top; y <= maxY; ++y) {
      if (leftX[y] == kUnset || rightX[y] == kUnset) continue;
      const int64_t dy = y + dyi;
      if (dy < 0 || dy >= H) continue;
      int64_t l = std::min(leftX[y], rightX[y]), r = std::max(leftX[y], rightX[y]);
      l = std::max<int64_t>(l, 0);
      r = std::min<int64_t>(r, W - 1);
      // The run moved by the displacement, clipped to the screen.
      const int64_t dl = std::max<int64_t>(l + dxi, 0), dr = std::min<int64_t>(r + dxi, W - 1);
      if (dl > dr) continue;
      // The source column undoes the shift: for l = 10, r = 50 and dxi = -30, dl is 0 and dr is
      // 20, so 21 pixels are read from column 30.
      Copy(ScreenRow(static_cast<int32_t>(dy)) + dl, FromRow(static_cast<int32_t>(y)) + (dl - dxi), dr - dl + 1);
    }
  }
  return 1;
}

}  // namespace tsumugi
