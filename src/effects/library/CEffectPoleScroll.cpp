/*
 * Scrolls the layer's picture as an endless tiling of the screen. Calcu multiplies the frames
 * passed since its last call by the speeds and adds them to the offsets kept in the record; Print
 * only brings those offsets into range and draws. Start zeroes the offsets and the last frame,
 * which the first Calcu builds on.
 */
#include "effects/library/CEffectPoleScroll.h"

#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

namespace {
constexpr int32_t kLastFrame = 12, kLastStep = 13, kOffsetX = 14, kOffsetY = 15;
}  // namespace

int CEffectPoleScroll::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[4] = {{0}, {32}, {0}, {1}};
  int32_t* w = record.area;
  ApplyDefaults(w, count, params, kDefaults, 4);
  w[kLastFrame] = 0;
  w[kLastStep] = 1;
  w[kOffsetX] = 0;
  w[kOffsetY] = 0;
  StartRecord(record, kNumber, 9999);
  return 1;
}

int CEffectPoleScroll::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectPoleScroll::Calcu(CLayerRecord& record, int32_t) {
  int32_t* w = record.area;
  const int64_t W = ScreenW(), H = ScreenH();
  if (W <= 0 || H <= 0) return;
  // Taken before the frame is wrapped below, so the advance that crosses the end still counts in
  // full: from frame 3 to 6 at speed 32 the offset moves by 96.
  int64_t step = int64_t{record.frame} - w[kLastFrame];
  if (record.frame >= record.total) {
    if (w[3] != 0) {
      record.frame = record.total > 0 ? record.frame % record.total : 0;
    } else {
      // Without looping the frame stays at the total and the step is 0, so the scroll stands
      // still.
      record.frame = record.total;
      step = 0;
    }
  }
  // Stores the wrapped frame, from which the next step is measured.
  w[kLastFrame] = record.frame;
  w[kLastStep] = SaturateInt32(step);
  // Remainders keep their sign. |step| < 2^32 and |speed| <= 2^31 keep the product inside 64 bits.
  w[kOffsetX] = static_cast<int32_t>((w[kOffsetX] % W + step * w[1]) % W);
  w[kOffsetY] = static_cast<int32_t>((w[kOffsetY] % H + step * w[2]) % H);
}

void CEffectPoleScroll::Print(CLayerRecord& record, int32_t layer) {
  CPicture* p = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::kAny);
  const int32_t W = ScreenW(), H = ScreenH();
  if (!p || W <= 0 || H <= 0) return;
  int32_t ox = record.area[kOffsetX] % W, oy = record.area[kOffsetY] % H;
  // A leftward scroll leaves a negative remainder: -32 on a screen 800 wide becomes 768, the same
  // place in the tiling.
  if (ox < 0) ox += W;
  if (oy < 0) oy += H;
  PutTiled(*p, ox, oy);
}

}  // namespace tsumugi
