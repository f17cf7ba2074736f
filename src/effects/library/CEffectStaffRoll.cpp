/*
 * Draws a column of equally spaced pictures, blending each screen row at an opacity looked up by
 * its y. Start and Restore both bring the words within limits before the row table is built from
 * them. Print walks the pieces from the top, loads each one after the first into the picture of a
 * following layer, and blends it by mask or by colour key. The row table belongs to the effect
 * object, while the words it comes from belong to the record.
 */
#include "effects/library/CEffectStaffRoll.h"

#include <cstdio>

#include "effects/CAllEffect.h"
#include "effects/library/LayerEffectSupport.h"
#include "effects/library/ScreenEffectSupport.h"
#include "graphics/CPicture.h"

namespace tsumugi {

using namespace screenfx;

namespace {

constexpr int32_t kWords = 14;
// The highest layer a further piece of the roll may be loaded into.
constexpr int32_t kLastPieceLayer = 16;

// The limits every start and restore applies: y1..y4 on the screen and in
// order, at least one piece, and the layer cycle the piece count asks for.
void ApplyLimits(int32_t* w) {
  const int32_t H = std::max(ScreenH(), 0);
  int32_t previous = 0;
  for (int32_t k = 8; k <= 11; ++k) {
    // Each bound is raised to the one before it: 200 followed by 150 becomes 200 and 200. The
    // segments in BuildTable therefore never run backwards.
    w[k] = std::max(std::clamp(w[k], 0, H), previous);
    previous = w[k];
  }
  if (w[12] <= 0) w[12] = 1;
  // Two pieces need just one further layer, while longer rolls rotate through at least two.
  if (w[12] == 2) w[13] = 1;
  else if (w[12] > 2) w[13] = std::max(w[13], 2);
}

// Row a + d of a segment [a, b) running from `from` to `to` percent, as 0..256.
int32_t SegmentOpacity(int64_t from, int64_t to, int64_t d, int64_t length) {
  // From 0 to 50 percent over 100 rows, row 50 gets 25 percent, which is 64 of 256. The caller's
  // loop runs only when the segment has rows, so length is never 0.
  const int64_t percent = from + (to - from) * d / length;
  return static_cast<int32_t>(std::clamp<int64_t>(percent * 256 / 100, 0, 256));
}

}  // namespace

void CEffectStaffRoll::BuildTable(const CLayerRecord& record) {
  const int32_t H = std::max(ScreenH(), 0);
  rowOpacity_.assign(H, 0);
  const int32_t* w = record.area;
  // Six bounds make five segments, and words 2 to 7 hold the percent at each bound. A segment
  // stops one row short of its end value, which the next segment begins with.
  const int32_t bounds[6] = {0, w[8], w[9], w[10], w[11], H};
  for (int32_t s = 0; s < 5; ++s) {
    const int32_t a = std::clamp(bounds[s], 0, H), b = std::clamp(bounds[s + 1], 0, H);
    // Percent words come from the script or a save: held within int32 range by int64 arithmetic.
    for (int32_t y = a; y < b; ++y) rowOpacity_[y] = SegmentOpacity(w[2 + s], w[3 + s], y - a, b - a);
  }
}

int CEffectStaffRoll::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  static const SDefault kDefaults[kWords] = {{20}, {1},   {0},   {50},  {100}, {100}, {50},
                                             {0},  {100}, {200}, {280}, {380}, {1},   {0}};
  ApplyDefaults(record.area, count, params, kDefaults, kWords);
  ApplyLimits(record.area);
  BuildTable(record);
  StartRecord(record, kNumber, record.area[0]);
  return 1;
}

void CEffectStaffRoll::Restore(CLayerRecord& record, int32_t) {
  // Restored words pass the same limits as a script's, and the table has to be rebuilt because the
  // record does not hold it.
  ApplyLimits(record.area);
  BuildTable(record);
  StartRecord(record, kNumber, record.area[0]);
}

int CEffectStaffRoll::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectStaffRoll::Print(CLayerRecord& record, int32_t layer) {
  CPicture* first = layerfx::LayerPicture(owner, record, layer, layerfx::EPictureKind::k32);
  if (!first) return;
  // Rebuilt at every print, since the table is shared by all records of this effect and may hold
  // another layer's profile or an older screen height.
  BuildTable(record);
  const int32_t* w = record.area;
  const int32_t H = ScreenH(), W = ScreenW();
  const bool byMask = w[1] == 2;
  const int32_t cycle = std::max(w[13], 1);
  const int32_t pieces = std::max(w[12], 1);
  const int64_t pieceHeight = first->height;
  // Pieces wholly above the screen are passed over without being loaded.
  const int64_t above = -int64_t{record.currentDest.y} / std::max<int64_t>(pieceHeight, 1) - 1;
  // At y = -1000 with pieces 300 high, above is 2: piece 2 ends at -100 and is skipped, and piece
  // 3 is the first one visible.
  for (int64_t i = std::clamp<int64_t>(above, 0, pieces); i < pieces; ++i) {
    // The first picture's height spaces all pieces, so they need the same height to join without
    // gaps or overlap.
    const int64_t top = int64_t{record.currentDest.y} + i * pieceHeight;
    if (top + pieceHeight <= 0) continue;
    if (top >= H) break;
    CPicture* piece = first;
    if (i >= 1) {
      // On layer 3 with a cycle of 2, the pieces after the first use layers 4, 5, 4, 5 in turn.
      const int64_t n = int64_t{layer} + (i - 1) % cycle + 1;
      // Skips rather than stops, because the cycle can return to a layer that is within the limit.
      if (n > kLastPieceLayer || n >= CAllEffect::kLayerCount || first->name[0] == '\0') continue;
      piece = owner->GetLayerPicture(static_cast<int32_t>(n));
      char name[CPicture::kNameSize + 16];
      // The second piece, i = 1, is named with the suffix _2; the first keeps its plain name.
      std::snprintf(name, sizeof name, "%s_%d", first->name, static_cast<int>(i + 1));
      if (!piece->LoadDWQ(name) || !layerfx::IsDrawable(piece, layerfx::EPictureKind::k32)) continue;
    }
    if (byMask && (!piece->hasMask || !piece->mask)) continue;
    const int64_t left = record.currentDest.x;
    const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + piece->width, W);
    if (x0 >= x1) continue;
    // Without a mask, the piece's top left pixel gives the transparent colour.
    const uint32_t key = piece->Pixels32()[0];
    for (int64_t py = 0; py < piece->height; ++py) {
      const int64_t y = top + py;
      if (y < 0) continue;
      if (y >= H) break;
      const int32_t a = rowOpacity_[y];
      if (a == 0) continue;
      uint32_t* d = ScreenRow(y);
      // The source index that screen column 0 would have. It may be negative, but x starts at left
      // or later, so at + x stays inside the row.
      const int64_t at = py * piece->width - left;
      for (int64_t x = x0; x < x1; ++x) {
        const uint32_t s = piece->Pixels32()[at + x];
        if (byMask) {
          // Row opacity and mask multiply: 128 and 128 give j = 64, a quarter of the piece over
          // three quarters of the screen.
          const int32_t j = (a * piece->mask[at + x]) / 256;
          d[x] = layerfx::PerChannel(s, d[x], [j](int32_t sc, int32_t dc) {
            return std::min(((j * sc) >> 8) + (((256 - j) * dc) >> 8), 255);
          });
        } else if (s != key) {
          if (a == 256) {
            d[x] = s;
          } else {
            d[x] = layerfx::PerChannel(s, d[x], [a](int32_t sc, int32_t dc) {
              return std::min(((a * sc) >> 8) + (((256 - a) * dc) >> 8), 255);
            });
          }
        }
      }
    }
  }
}

}  // namespace tsumugi
