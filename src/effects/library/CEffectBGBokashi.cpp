#include "effects/library/CEffectBGBokashi.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "effects/library/BlurArea.h"
#include "effects/library/BlurSupport.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace blurfx;

namespace {

// One output row of n pixels: pixel x averages the window of columns
// x .. x + span - 1 of sums (lane 3 counting the pixels); windows without
// pixels leave the screen. sum holds the first window's sum.
void CountedRow(uint32_t* row, const uint64_t* sums, int64_t n, int64_t span, uint64_t sum,
                const int32_t* reciprocal) {
#if defined(__SSE2__)
  // 2 table[n] in every lane, one register per count.
  alignas(16) static thread_local uint16_t factors[257][8];
  if (factors[1][0] == 0) {
    for (int32_t k = 0; k <= 256; ++k)
      for (int32_t lane = 0; lane < 8; ++lane) factors[k][lane] = static_cast<uint16_t>(2 * reciprocal[k]);
  }
  __m128i s = _mm_cvtsi64_si128(static_cast<int64_t>(sum));
  for (int64_t x = 0; x < n; ++x) {
    if (x > 0) {
      s = _mm_add_epi16(s, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + x + span - 1)));
      s = _mm_sub_epi16(s, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + x - 1)));
    }
    const int32_t count = _mm_extract_epi16(s, 3);
    if (count <= 0) continue;
    // S x table[n] / 32768 as 2 x (((S >> 1) x 2 table[n]) >> 16).
    const __m128i t = _mm_load_si128(reinterpret_cast<const __m128i*>(factors[std::min(count, 256)]));
    const __m128i v = _mm_slli_epi16(_mm_mulhi_epu16(_mm_srli_epi16(s, 1), t), 1);
    row[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))) & 0x00FFFFFFu;
  }
#else
  for (int64_t x = 0; x < n; ++x) {
    if (x > 0) sum += sums[x + span - 1] - sums[x - 1];
    const int32_t count = static_cast<int32_t>((sum >> 48) & 0xFFFF);
    if (count <= 0) continue;
    row[x] = ScaledPixel(sum, 2 * static_cast<uint32_t>(reciprocal[std::min(count, 256)]));
  }
#endif
}

// A kept pixel no window reached: the screen keeps its own there. Drawn pixels
// have bits 24-31 clear.
constexpr uint32_t kSkipped = 0xFF000000u;

}  // namespace

CEffectBGBokashi::CEffectBGBokashi(CAllEffect* owner) : CCommonEffect(owner) {
  reciprocal_[0] = 0;
  for (int32_t n = 1; n <= 256; ++n) reciprocal_[n] = std::min(32768 / n, 32767);
}

int CEffectBGBokashi::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  kept_.Forget(layer);
  StartBlur(record, count, params, 8);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectBGBokashi::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

struct CEffectBGBokashi::SPlan {
  CPicture* picture = nullptr;
  SBlurArea a;
  int64_t c0 = 0, c1 = 0, colFrom = 0, colTo = 0;
  CBlurResultCache::SInput input;
  std::vector<int64_t> key;
};

bool CEffectBGBokashi::Prepare(CLayerRecord& record, int32_t layer, SPlan* plan) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!p) return false;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  if (u == 1 && v == 1) return false;
  SBlurArea& a = plan->a;
  if (p->indexed || !BlurAreaOf(*p, record, u, v, &a)) return false;
  plan->picture = p;
  // Column sums for every column a window of the area reaches.
  plan->c0 = int64_t{a.left} - a.beforeX;
  plan->c1 = int64_t{a.right} + a.afterX;
  plan->colFrom = std::max(plan->c0, a.rectLeft);
  plan->colTo = std::min(plan->c1, a.rectRight);
  // What the blur reads of the picture, and what fixes the rest: a blur whose
  // inputs stand still puts the result it kept.
  CBlurResultCache::SInput& input = plan->input;
  input.pixels = p->Pixels32();
  input.pitch = p->width;
  input.left = plan->colFrom - a.originX;
  input.right = plan->colTo - a.originX;
  input.top = std::max(int64_t{a.top} - a.beforeY, a.rectTop) - a.originY;
  input.bottom = std::min(int64_t{a.bottom} + a.afterY, a.rectBottom) - a.originY;
  plan->key = AreaKey(*p, a, u, v);
  return true;
}

int CEffectBGBokashi::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // A curve with a random factor is not asked: that would draw a random number.
  if (CurveIsRandom(record.area[5])) return 0;
  SPlan plan;
  return Prepare(record, layer, &plan) && kept_.WouldReplay(layer, plan.key, plan.input) ? 1 : 0;
}

void CEffectBGBokashi::Print(CLayerRecord& record, int32_t layer) {
  CPicture* layerPicture = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  if (!layerPicture) return;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  if (u == 1 && v == 1) {
    const SLayerRect& d = record.currentDest;
    layerPicture->Put(d.x, d.y, 0, 0, d.w, d.h, 0);
    return;
  }
  SPlan plan;
  if (!Prepare(record, layer, &plan)) return;
  CPicture* p = plan.picture;
  const SBlurArea& a = plan.a;
  const int64_t c0 = plan.c0, n = plan.c1 - plan.c0, colFrom = plan.colFrom, colTo = plan.colTo;
  const uint32_t* px = p->Pixels32();
  const CBlurResultCache::SInput& input = plan.input;
  const std::vector<int64_t>& key = plan.key;
  const int64_t areaW = a.right - a.left, areaH = a.bottom - a.top;
  const CBlurResultCache::EUse use = kept_.Decide(layer, key, input, size_t(areaW * areaH));
  uint32_t* result = use == CBlurResultCache::EUse::kDraw ? nullptr : kept_.Result(layer, size_t(areaW * areaH));
  // The kept result onto the screen: every pixel a window reached.
  auto putRow = [&](int32_t y) {
    const uint32_t* from = result + (y - a.top) * areaW;
    uint32_t* row = screenfx::ScreenRow(y) + a.left;
    for (int64_t x = 0; x < areaW; ++x) row[x] = from[x] == kSkipped ? row[x] : from[x];
  };
  if (use != CBlurResultCache::EUse::kReplay) {
    if (static_cast<int64_t>(sums_.size()) < n) sums_.resize(n);
    uint64_t* col = sums_.data();
    std::fill(col, col + n, 0);
    auto addRow = [&](int64_t y, bool add) {
      if (y < a.rectTop || y >= a.rectBottom || colFrom >= colTo) return;
      const uint32_t* s = px + (y - a.originY) * p->width + (colFrom - a.originX);
      AddLanes(col + (colFrom - c0), s, colTo - colFrom, add ? 1 : -1, true);
    };
    for (int64_t y = int64_t{a.top} - a.beforeY; y <= int64_t{a.top} + a.afterY; ++y) addRow(y, true);
    for (int32_t y = a.top; y < a.bottom; ++y) {
      if (y > a.top) {
        addRow(int64_t{y} - a.beforeY - 1, false);
        addRow(int64_t{y} + a.afterY, true);
      }
      uint32_t* row = result ? result + (y - a.top) * areaW : screenfx::ScreenRow(y) + a.left;
      // A row filled into the result is put while it is at hand.
      if (result) std::fill(row, row + areaW, kSkipped);
      uint64_t sum = 0;
      for (int64_t c = 0; c < a.beforeX + a.afterX + 1; ++c) sum += col[c];
      CountedRow(row, col, a.right - a.left, a.beforeX + a.afterX + 1, sum, reciprocal_);
      if (result) putRow(y);
    }
    return;
  }
  for (int32_t y = a.top; y < a.bottom; ++y) putRow(y);
}

}  // namespace tsumugi
