/*
 * Draws a picture through a swirl by working backwards: for each screen pixel it finds the picture
 * pixel that the twist brings there. Print turns the record's words into an SWarp, and Draw
 * tabulates the twist by distance, then splits the screen into bands of rows. Each band goes
 * through DrawBand to the AVX2 or the plain loop, which must give identical pixels. Bands share
 * the tables and the warp read-only and write separate rows, so the tables must be complete before
 * a band starts and stay unchanged until the last one ends.
 */
#include "effects/library/CEffectMovieWarp.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

using namespace layerfx;

// Index 359 holds angle 0, as twists may be negative: 90 degrees is entry 449 and -90 entry 269.
CEffectMovieWarp::CEffectMovieWarp(CAllEffect* owner) : CCommonEffect(owner) {
  for (int k = -359; k <= 359; ++k) {
    const double angle = static_cast<double>(k) / 360 * 6.28318;
    cos_[k + 359] = std::cos(angle);
    sin_[k + 359] = std::sin(angle);
  }
}

int CEffectMovieWarp::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const int32_t sw = owner ? owner->screenWidth : 0, sh = owner ? owner->screenHeight : 0;
  const auto p = [&](int k, int32_t def) { w[k] = Param(count, params, k, def); };
  p(0, 20);
  p(1, sw / 2);
  p(2, sh / 2);
  p(3, 180);
  for (int k = 4; k <= 6; ++k) p(k, 0);
  p(7, 100);
  // The start values for opacity and scale default to the end values, so word 7 must be stored
  // before 8 and word 11 before 12.
  p(8, w[7]);
  p(9, 0);
  p(10, 0);
  p(11, 100);
  p(12, w[11]);
  for (int k = 13; k <= 15; ++k) p(k, 0);
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectMovieWarp::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectMovieWarp::Print(CLayerRecord& record, int32_t layer) {
  CPicture* pic = LayerPicture(owner, record, std::clamp(layer, 0, 31), EPictureKind::k32Masked);
  if (!pic || !ScreenPixels.pixels) return;
  const int32_t* w = record.area;
  const int32_t f = record.frame, t = record.total;
  const int64_t progress = GetCurveValue(f, t, 0, 10000, w[6], w[5]);
  SWarp warp;
  warp.picture = pic;
  warp.opacity = std::clamp(GetCurveValue(f, t, w[8], w[7], w[10], w[9]), 0, 100);
  // Percent becomes thousandths, 100 giving 1000; at least 1, since the scale is used as a
  // divisor.
  warp.scale = std::max(
      GetCurveValue(f, t, SaturateInt32(int64_t{w[12]} * 10), SaturateInt32(int64_t{w[11]} * 10), w[14], w[13]), 1);
  // A twist of 180 is 180 degrees at progress 0, 90 at 5000 and 0 at 10000, where the picture lies
  // untwisted.
  warp.twist = (10000 - progress) * w[3] / 10000;
  // Half the shorter side, in tenths of a pixel. For a 640 x 480 picture it is 2400, so the full
  // twist is reached 240 scaled pixels from the centre and doubles at 480.
  warp.unit = std::max<int64_t>(std::min(pic->width, pic->height) / 2, 1) * 10;
  warp.centreX = w[1];
  warp.centreY = w[2];
  warp.originX = int64_t{record.currentDest.x} + w[1];
  warp.originY = int64_t{record.currentDest.y} + w[2];
  Draw(warp);
}

namespace {

bool UsesAvx2() {
  // Initialised once even when several bands ask at the same moment, as the language guarantees
  // for a local static.
  static const bool use = [] {
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
  }();
  return use;
}

}  // namespace

// Worker k (1..n) draws band k of every run that has more than k bands; the
// caller draws band 0 and waits for the rest.
struct CEffectMovieWarp::SBandPool {
  // Threads start in the body, when the mutex and all other members already exist. An exception
  // leaving the body would destroy joinable threads and end the program, so it is caught here.
  SBandPool(const CEffectMovieWarp* effect, int32_t n) : effect(effect) {
    try {
      workers.reserve(static_cast<size_t>(n));
      for (int32_t k = 1; k <= n; ++k) workers.emplace_back([this, k] { Work(k); });
    } catch (const std::exception&) {
      // No more threads to be had (or no memory for one): the pool works with
      // those it started, and the frame thread draws what they cannot take.
    }
  }
  ~SBandPool() {
    {
      // Set under the lock, so a worker that has just tested its condition cannot go to sleep and
      // miss it.
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
    }
    go.notify_all();
    for (std::thread& worker : workers) worker.join();
  }
  // Blocks until every band is drawn, so w need only live as long as the call. With fewer workers
  // than asked for, n shrinks and the bands grow to cover the same rows.
  void Run(const SWarp& w, int32_t n) {
    n = std::min(n, static_cast<int32_t>(workers.size()) + 1);
    const int64_t H = ScreenPixels.height;
    {
      std::lock_guard<std::mutex> lock(mutex);
      warp = &w;
      bands = n;
      pending = n - 1;
      // Marks a new run; a worker compares it with the last number it saw, so it neither repeats a
      // run nor is fooled by a spurious wake-up.
      ++generation;
    }
    go.notify_all();
    effect->DrawBand(w, 0, H / n);
    std::unique_lock<std::mutex> lock(mutex);
    // Returning earlier would let the caller drop the warp or refill the turn table while workers
    // still read them.
    done.wait(lock, [this] { return pending == 0; });
    warp = nullptr;
  }
  void Work(int32_t k) {
    uint64_t seen = 0;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      go.wait(lock, [&] { return quit || generation != seen; });
      if (quit) return;
      seen = generation;
      // Workers without a band in this run are not counted in pending. They have already noted the
      // generation, so they go back to sleep.
      if (k >= bands) continue;
      const SWarp* w = warp;
      const int64_t n = bands, H = ScreenPixels.height;
      // The band is drawn unlocked; holding the mutex would make the workers take turns.
      lock.unlock();
      // Neighbouring bands share their bound, so no row is lost to rounding: 1000 rows in 3 bands
      // split at 333 and 666.
      effect->DrawBand(*w, H * k / n, H * (k + 1) / n);
      lock.lock();
      if (--pending == 0) done.notify_one();
    }
  }

  const CEffectMovieWarp* effect;
  std::vector<std::thread> workers;
  std::mutex mutex;
  std::condition_variable go, done;
  const SWarp* warp = nullptr;
  int32_t bands = 0, pending = 0;
  uint64_t generation = 0;
  bool quit = false;
};

// Defined here, where SBandPool is complete, as unique_ptr needs. The pool is the last member and
// so goes first, joining its workers while the tables they use still exist.
CEffectMovieWarp::~CEffectMovieWarp() = default;

void CEffectMovieWarp::Draw(const SWarp& warp) {
  const CPicture* pic = warp.picture;
  if (!pic || !pic->mask || pic->indexed || !ScreenPixels.pixels) return;
  const int64_t W = ScreenPixels.width, H = ScreenPixels.height;
  // The twist angle depends only on the whole tenths of the scaled distance:
  // one table entry per tenth when the screen needs few of them.
  const double ratio = 1000.0 / std::max(warp.scale, 1);
  // Distance to the farthest screen corner, which bounds the table. A centred swirl on 1280 x 720
  // at scale 1000 reaches 734.3 pixels and gets 7346 entries; the 2 added leaves room for
  // rounding.
  const double farX = static_cast<double>(std::max(std::abs(warp.centreX), std::abs(W - 1 - warp.centreX)));
  const double farY = static_cast<double>(std::max(std::abs(warp.centreY), std::abs(H - 1 - warp.centreY)));
  const double most = std::sqrt(farX * farX + farY * farY) * ratio * 10 + 2;
  // An empty table is also a signal: DrawBand then takes the plain loop, and DrawPixel works out
  // each twist through Turn.
  turns_.clear();
  if (most < kMaxTurnTable) {
    turns_.resize(static_cast<size_t>(most) + 1);
    for (size_t t = 0; t < turns_.size(); ++t) turns_[t] = static_cast<int16_t>(Turn(static_cast<int64_t>(t), warp));
  }
  // With the table every distance, offset and tenth stays far inside int32,
  // which the four-wide conversions need.
  const int64_t hardware = std::max<int64_t>(std::thread::hardware_concurrency(), 1);
  // One band per 65536 pixels begun, at most 8, and no more than there are processors or rows. A
  // 320 x 240 screen gives at most 2.
  const int64_t bands = std::min<int64_t>({hardware, 8, W * H / 65536 + 1, H});
  if (bands <= 1) {
    DrawBand(warp, 0, H);
    return;
  }
  // Sized for the most bands a draw can ask for, not for this draw, so a later, larger screen
  // needs no new pool.
  if (!pool_) pool_ = std::make_unique<SBandPool>(this, static_cast<int32_t>(std::min<int64_t>(hardware, 8) - 1));
  pool_->Run(warp, static_cast<int32_t>(bands));
}

void CEffectMovieWarp::DrawBand(const SWarp& warp, int64_t y0, int64_t y1) const {
  // With the table every distance, offset and tenth stays far inside int32,
  // which the four-wide conversions need.
  if (!turns_.empty() && UsesAvx2()) {
    DrawRowsAvx2(warp, y0, y1);
    return;
  }
  DrawRows(warp, y0, y1);
}


// The remainder keeps the sign of the twist, hence the range -359 to 359 of the tables. With unit
// 2400 and twist 180, 1200 tenths give 90 degrees.
int64_t CEffectMovieWarp::Turn(int64_t tenths, const SWarp& warp) {
  // (tenths x twist / unit) mod 360, truncating; in 128 bits when the product
  // does not fit 64.
  const int64_t unit = std::max<int64_t>(warp.unit, 1);
  int64_t product = 0;
  if (!__builtin_mul_overflow(tenths, warp.twist, &product)) return product / unit % 360;
  return static_cast<int64_t>((static_cast<__int128>(tenths) * warp.twist / unit) % 360);
}

namespace {

// The picture pixel at offset (ox, oy) from the origin laid over *dst by its mask and the opacity.
inline void PutWarped(const CPicture& pic, const CEffectMovieWarp::SWarp& warp, int64_t ox, int64_t oy,
                      uint32_t* dst) {
  const int64_t px = warp.originX + ox, py = warp.originY + oy;
  // Points outside the picture leave the scene as it is.
  if (px < 0 || py < 0 || px >= pic.width || py >= pic.height) return;
  const int64_t at = py * pic.width + px;
  int32_t a = pic.mask[at];
  if (a == 0) return;
  if (warp.opacity != 100) a = warp.opacity * a / 100;
  const uint32_t s = pic.Pixels32()[at];
  // Copied outright, because blending over 256 would turn 255 on black into 254.
  if (a == 255) {
    *dst = s;
    return;
  }
  *dst = PerChannel(s, *dst, [a](int32_t pc, int32_t dc) { return (pc * a + dc * (256 - a)) / 256; });
}

// Square tiles keep the picture pixels one tile reads close together.
constexpr int64_t kTile = 32;

}  // namespace

// Turns the pixel's direction from the centre by the twist and steps the scaled distance along it.
// Any change to the arithmetic here must be repeated in DrawRowsAvx2.
void CEffectMovieWarp::DrawPixel(const SWarp& warp, int64_t x, int64_t y, uint32_t* row) const {
  const double ratio = 1000.0 / std::max(warp.scale, 1);
  const int64_t turnCount = static_cast<int64_t>(turns_.size());
  const double fdy = static_cast<double>(y - warp.centreY);
  const double fdx = static_cast<double>(x - warp.centreX);
  const double dist = std::sqrt(fdx * fdx + fdy * fdy);
  const double L = dist * ratio;
  const int64_t tenths = static_cast<int64_t>(L * 10);
  const int64_t turn = tenths < turnCount ? turns_[static_cast<size_t>(tenths)] : Turn(tenths, warp);
  const double c = cos_[turn + 359], s = sin_[turn + 359];
  // cos and sin of turn + atan2(dy, dx), through the direction (dx, dy) / dist.
  double cosA = c, sinA = s;
  // The centre pixel has no direction, so it keeps the bare twist angle and avoids a division by
  // zero.
  if (dist > 0) {
    const double inv = 1 / dist;
    const double ux = fdx * inv, uy = fdy * inv;
    cosA = c * ux - s * uy;
    sinA = s * ux + c * uy;
  }
  // L stays below 2^43 (distance below 2^33, ratio at most 1000), so the
  // casts below truncate toward zero without leaving int64.
  const double r = std::max(static_cast<double>(static_cast<int64_t>(L)), 1.0);
  // Adding 0.5 and truncating takes 2.6 to 3 but -2.6 to -2; the four-wide loop does the same.
  PutWarped(*warp.picture, warp, static_cast<int64_t>(cosA * r + 0.5), static_cast<int64_t>(sinA * r + 0.5),
            row + x);
}

void CEffectMovieWarp::DrawRows(const SWarp& warp, int64_t y0, int64_t y1) const {
  const int64_t W = ScreenPixels.width;
  for (int64_t ty = y0; ty < y1; ty += kTile)
    for (int64_t tx = 0; tx < W; tx += kTile)
      for (int64_t y = ty; y < std::min(ty + kTile, y1); ++y) {
        uint32_t* row = ScreenPixels.pixels + y * W;
        for (int64_t x = tx; x < std::min(tx + kTile, W); ++x) DrawPixel(warp, x, y, row);
      }
}

#if defined(__x86_64__)
// The same steps as DrawPixel on four pixels of a row at once, each rounded
// alike (no fused multiply-adds), so the pixels match bit for bit.
__attribute__((target("avx2"))) void CEffectMovieWarp::DrawRowsAvx2(const SWarp& warp, int64_t y0,
                                                                     int64_t y1) const {
  const int64_t W = ScreenPixels.width;
  const double ratio = 1000.0 / std::max(warp.scale, 1);
  const int16_t* turns = turns_.data();
  const __m256d ratioV = _mm256_set1_pd(ratio), ten = _mm256_set1_pd(10), one = _mm256_set1_pd(1);
  const __m256d half = _mm256_set1_pd(0.5), zero = _mm256_setzero_pd(), steps = _mm256_set_pd(3, 2, 1, 0);
  alignas(32) int32_t ox[4], oy[4];
  const CPicture& pic = *warp.picture;
  // Highest valid table index, compared with four tenths at once.
  const __m128i lastTenth = _mm_set1_epi32(static_cast<int32_t>(turns_.size()) - 1);
  for (int64_t ty = y0; ty < y1; ty += kTile)
    for (int64_t tx = 0; tx < W; tx += kTile) {
      const int64_t xEnd = std::min(tx + kTile, W);
      for (int64_t y = ty; y < std::min(ty + kTile, y1); ++y) {
        uint32_t* row = ScreenPixels.pixels + y * W;
        const __m256d fdy = _mm256_set1_pd(static_cast<double>(y - warp.centreY));
        const __m256d dy2 = _mm256_mul_pd(fdy, fdy);
        int64_t x = tx;
        for (; x + 4 <= xEnd; x += 4) {
          // The steps are listed highest lane first, so lane 0 is pixel x and lane 3 is x + 3.
          const __m256d fdx = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x - warp.centreX)), steps);
          const __m256d dist = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(fdx, fdx), dy2));
          const __m256d L = _mm256_mul_pd(dist, ratioV);
          const __m128i t = _mm256_cvttpd_epi32(_mm256_mul_pd(L, ten));
          // If even one of the four lies beyond the table, all four go through DrawPixel, which
          // can compute a twist without it.
          if (_mm_movemask_epi8(_mm_cmpgt_epi32(t, lastTenth)) != 0) {
            for (int k = 0; k < 4; ++k) DrawPixel(warp, x + k, y, row);
            continue;
          }
          // Plain loads: gathers are slow on many processors.
          alignas(16) int32_t tenths[4];
          _mm_store_si128(reinterpret_cast<__m128i*>(tenths), t);
          const int32_t k0 = turns[tenths[0]] + 359, k1 = turns[tenths[1]] + 359;
          const int32_t k2 = turns[tenths[2]] + 359, k3 = turns[tenths[3]] + 359;
          const __m256d cv = _mm256_set_pd(cos_[k3], cos_[k2], cos_[k1], cos_[k0]);
          const __m256d sv = _mm256_set_pd(sin_[k3], sin_[k2], sin_[k1], sin_[k0]);
          // At the centre this gives infinity and then NaN in ux and uy; the blends on inside
          // discard them for the plain cosine and sine.
          const __m256d inv = _mm256_div_pd(one, dist);
          const __m256d ux = _mm256_mul_pd(fdx, inv), uy = _mm256_mul_pd(fdy, inv);
          const __m256d inside = _mm256_cmp_pd(dist, zero, _CMP_GT_OQ);
          const __m256d cosA =
              _mm256_blendv_pd(cv, _mm256_sub_pd(_mm256_mul_pd(cv, ux), _mm256_mul_pd(sv, uy)), inside);
          const __m256d sinA =
              _mm256_blendv_pd(sv, _mm256_add_pd(_mm256_mul_pd(sv, ux), _mm256_mul_pd(cv, uy)), inside);
          const __m256d r = _mm256_max_pd(_mm256_round_pd(L, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC), one);
          const __m128i ox4 = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(cosA, r), half));
          const __m128i oy4 = _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(sinA, r), half));
          _mm_store_si128(reinterpret_cast<__m128i*>(ox), ox4);
          _mm_store_si128(reinterpret_cast<__m128i*>(oy), oy4);
          // Written singly, since the four source points may lie anywhere in the picture and each
          // has its own mask value.
          for (int k = 0; k < 4; ++k) PutWarped(pic, warp, ox[k], oy[k], row + x + k);
        }
        // Leftover pixels at the right edge when the width is no multiple of 4: width 1366 leaves
        // 2.
        for (; x < xEnd; ++x) DrawPixel(warp, x, y, row);
      }
    }
}
#else
// UsesAvx2 is false on these processors, so this only satisfies the declaration.
void CEffectMovieWarp::DrawRowsAvx2(const SWarp& warp, int64_t y0, int64_t y1) const { DrawRows(warp, y0, y1); }
#endif

}  // namespace tsumugi
