/*
 * Runs a full-screen wipe by turning the two chosen sides into pictures with offsets, and the
 * current frame into a position, and then leaving the drawing to the kind set. Start puts the
 * parameters into the record's area, where Print finds them again at each step. The kind set
 * belongs to the effect object and serves all its Print calls.
 */
#include "effects/wipes/CEffectSimpleWipe.h"

#include <algorithm>

#include "effects/CAllEffect.h"
#include "effects/SavedScreen.h"
#include "effects/wipes/WipeKinds.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

enum EWord : int32_t {
  kFrames = 0,
  kKind = 1,
  kToLayer = 2,
  kCurveType = 3,
  kCurvePeriod = 4,
  kToPercent = 5,
  kFromPercent = 6,
  kToSaved = 7,
  kFromSaved = 8,
};

// A picture that can stand for a whole screen side.
bool CoversScreen(const CPicture* p) { return p && p->width >= ScreenPixels.width && p->height >= ScreenPixels.height; }

}  // namespace

CEffectSimpleWipe::CEffectSimpleWipe(CAllEffect* owner)
    : CCommonEffect(owner), kindSet_(std::make_unique<CWipeKindSet>()) {}

// The destructor is defined here because the header only forward-declares CWipeKindSet, and
// unique_ptr needs the complete type to delete it. Release runs first, while the set still exists.
CEffectSimpleWipe::~CEffectSimpleWipe() { kindSet_->Release(); }

int CEffectSimpleWipe::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  if (!params || count < 2) return 0;
  count = std::min(count, 9);
  int32_t* w = record.area;
  w[kFrames] = params[0];
  w[kKind] = std::max(params[1], 0);
  w[kToLayer] = Param(count, params, 2, 13);
  w[kCurveType] = Param(count, params, 3, 0);
  w[kCurvePeriod] = Param(count, params, 4, 0);
  w[kToPercent] = Param(count, params, 5, 100);
  w[kFromPercent] = Param(count, params, 6, 0);
  w[kToSaved] = Param(count, params, 7, 0);
  w[kFromSaved] = Param(count, params, 8, 0);
  StartRecord(record, kNumber, w[kFrames]);
  return 1;
}

int CEffectSimpleWipe::End(CLayerRecord&, int32_t) { return 1; }

int CEffectSimpleWipe::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectSimpleWipe::Print(CLayerRecord& record, int32_t layer) {
  const int32_t* w = record.area;
  if (record.picture == -1 && w[kFromSaved] == 0) return;
  if (w[kToLayer] == -1 && w[kToSaved] == 0) return;
  // A layer side is looked up through owner; without one, Print can go on only when both sides are
  // the saved screen.
  if (!owner && (w[kFromSaved] == 0 || w[kToSaved] == 0)) return;

  // Each side: the saved screen at (0, 0), or a layer picture read from the
  // point that stands on the screen's top-left corner.
  auto side = [&](bool saved, int32_t sideLayer, int32_t* offset) -> CPicture* {
    if (saved) {
      offset[0] = offset[1] = 0;
      return SavedScreenPicture;
    }
    // Out-of-range layer numbers are pulled to the nearest valid one, so records is not indexed
    // outside its range. The value -1 for TO has already been turned away above.
    const int32_t n = std::clamp(sideLayer, 0, CAllEffect::kLayerCount - 1);
    const SLayerRect& dest = owner->records[n].currentDest;
    // A layer drawn at x = -20 has its column 20 on the screen's left edge, hence the negation; it
    // is done in 64 bits because the lowest int32 has no positive counterpart.
    offset[0] = SaturateInt32(-int64_t{dest.x});
    offset[1] = SaturateInt32(-int64_t{dest.y});
    return owner->GetLayerPicture(n);
  };
  int32_t fromOffset[2], toOffset[2];
  CPicture* from = side(w[kFromSaved] != 0, layer, fromOffset);
  CPicture* to = side(w[kToSaved] != 0, w[kToLayer], toOffset);
  if (!CoversScreen(from) || !CoversScreen(to)) return;

  // Percents become hundredths, on the same scale as kLength: 100 gives 10000. Saturation keeps
  // very large percents from wrapping round.
  const int32_t pos = GetCurveValue(record.frame, record.total, SaturateInt32(int64_t{w[kFromPercent]} * 100),
                                    SaturateInt32(int64_t{w[kToPercent]} * 100), w[kCurvePeriod], w[kCurveType]);
  kindSet_->DrawKind(w[kKind], from, to, pos, kLength, fromOffset, toOffset);
}

}  // namespace tsumugi
