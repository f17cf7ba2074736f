/*
 * Blurs a screen-covering picture with a box kernel whose windows are squeezed to stay inside the
 * screen's worth of pixels, so each window holds the full u x v pixels and one scale factor serves
 * them all. Prepare checks the cover and builds the plan; Print then computes the blur or copies
 * the kept result, as the cache decides. The work buffers are shared by all layers and refilled at
 * each computation.
 */
#include "effects/library/CEffectBokashi.h"

#include <algorithm>
#include <cstring>

#include "effects/library/BlurRows.h"
#include "effects/library/BlurSupport.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace blurfx;

// Forgets the layer's kept result before the new words are set; StartRecord needs word 0 from
// StartBlur.
int CEffectBokashi::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t layer) {
  kept_.Forget(layer);
  StartBlur(record, count, params, 8);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

int CEffectBokashi::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

bool CEffectBokashi::Prepare(CLayerRecord& record, int32_t layer, SPlan* plan, bool* plain) {
  *plain = false;
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::k32);
  const int32_t W = screenfx::ScreenW(), H = screenfx::ScreenH();
  if (!p || W <= 0 || H <= 0) return false;
  const SLayerRect& d = record.currentDest;
  // The destination must cover the screen: at x = -10 on a screen 800 wide it has to be at least
  // 810 wide.
  if (d.x > 0 || d.y > 0 || int64_t{d.w} < int64_t{W} - d.x || int64_t{d.h} < int64_t{H} - d.y) return false;
  plan->picture = p;
  int32_t u = 1, v = 1;
  KernelSize(record, &u, &v);
  // The picture is already in the plan at this point, because Print puts it from there when plain
  // is set.
  if (u == 1 && v == 1) {
    *plain = true;
    return false;
  }
  // The screen's worth of picture read from (-x, -y) must lie inside the picture.
  const int64_t ox = -int64_t{d.x}, oy = -int64_t{d.y};
  if (ox + W > p->width || oy + H > p->height) return false;
  // A kernel larger than the screen is cut to it, which keeps at least one window position in each
  // direction.
  plan->u = std::min(u, W);
  plan->v = std::min(v, H);
  plan->ox = ox;
  plan->oy = oy;
  // The blur reads the screen's worth of picture; a blur whose inputs stand
  // still puts the result it kept.
  CBlurResultCache::SInput& input = plan->input;
  input.pixels = p->Pixels32();
  input.pitch = p->width;
  input.stamp = p->PixelStamp();
  input.left = ox;
  input.top = oy;
  input.right = ox + W;
  input.bottom = oy + H;
  // Holds the kernel after the cut, so two curve values that end in the same kernel share one
  // result.
  plan->key = {plan->u, plan->v, W, H, p->width, p->height, d.x, d.y, d.w, d.h};
  return true;
}

// A plain put answers 0 as well, since Prepare gives no plan for it.
int CEffectBokashi::DrawsAsBefore(CLayerRecord& record, int32_t layer) {
  // A curve with a random factor is not asked: that would draw a random number.
  if (CurveIsRandom(record.area[5])) return 0;
  SPlan plan;
  bool plain = false;
  return Prepare(record, layer, &plan, &plain) && kept_.WouldReplay(layer, plan.key, plan.input) ? 1 : 0;
}

void CEffectBokashi::Print(CLayerRecord& record, int32_t layer) {
  SPlan plan;
  bool plain = false;
  if (!Prepare(record, layer, &plan, &plain)) {
    const SLayerRect& d = record.currentDest;
    if (plain) plan.picture->Put(d.x, d.y, 0, 0, d.w, d.h, 0);
    return;
  }
  CPicture* p = plan.picture;
  const int32_t W = screenfx::ScreenW(), H = screenfx::ScreenH();
  const int32_t u = plan.u, v = plan.v;
  const int64_t ox = plan.ox, oy = plan.oy;
  const CBlurResultCache::SInput& input = plan.input;
  const std::vector<int64_t>& key = plan.key;
  // With kDraw there is no result buffer and rows go straight to the screen. Otherwise the layer's
  // buffer is either filled now or, with kReplay, only copied.
  const CBlurResultCache::EUse use = kept_.Decide(layer, key, input, size_t(W) * size_t(H));
  const SRowKernels& rows = Kernels();
  uint32_t* result = use == CBlurResultCache::EUse::kDraw ? nullptr : kept_.Result(layer, size_t(W) * size_t(H));
  if (use != CBlurResultCache::EUse::kReplay) {
    if (static_cast<int32_t>(sums_.size()) < W) sums_.resize(W);
    if (static_cast<int32_t>(starts_.size()) < W) starts_.resize(W);
    if (static_cast<int64_t>(scaled_.size()) < int64_t{W} + 9) scaled_.resize(size_t(W) + 9);
    // The first column of each output pixel's window. With W = 8 and u = 3 the starts are 0, 0, 1,
    // 2, 3, 3, 4, 5, so the last window ends on column 7 and neighbouring pixels may share one.
    for (int32_t i = 0; i < W; ++i) starts_[i] = static_cast<int32_t>(int64_t{i} * (W - u + 1) / W);
    const uint32_t* src = p->Pixels32() + oy * p->width + ox;
    const int64_t pitch = p->width;
    uint64_t* col = sums_.data();
    std::fill(col, col + W, 0);
    for (int32_t r = 0; r < v; ++r) rows.addLanes(col, src + r * pitch, W, 1, false);
    // The reciprocal of the pixel count in 1/65536 units: 3 x 3 gives 7281. Two pixels would give
    // 32768, which is held at 32767.
    const uint32_t f = static_cast<uint32_t>(std::min(65536 / (u * v), 32767));
    int32_t topRow = 0;
    for (int32_t j = 0; j < H; ++j) {
      // The same squeeze for rows. It never falls as j grows and ends at H - v at most, so the
      // sums only move down and the entering row stays within the H rows read.
      const int32_t want = static_cast<int32_t>(int64_t{j} * (H - v + 1) / H);
      while (topRow < want) {
        rows.moveLanes(col, src + (topRow + v) * pitch, src + topRow * pitch, W);
        ++topRow;
      }
      uint32_t* row = result ? result + size_t(j) * size_t(W) : screenfx::ScreenRow(j);
      uint64_t sum = 0;
      // Sums the window at column 0, where the first start always lies; scaledRow goes on from it.
      for (int32_t c = 0; c < u; ++c) sum += col[c];
      rows.scaledRow(row, col, starts_.data(), W, u, sum, f, scaled_.data());
      // A row filled into the result is put while it is at hand.
      if (result) std::memcpy(screenfx::ScreenRow(j), row, size_t(W) * 4);
    }
    return;
  }
  // Reached only for a replay, when the buffer already holds the whole blurred screen.
  for (int32_t j = 0; j < H; ++j) std::memcpy(screenfx::ScreenRow(j), result + size_t(j) * size_t(W), size_t(W) * 4);
}

}  // namespace tsumugi
