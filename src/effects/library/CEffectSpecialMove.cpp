/*
 * Draws the layer's picture with four independently timed parts: path offset, opacity, zoom and
 * colour. Start resolves the script's words, later ones falling back on earlier ones. Print turns
 * the layer's single frame into a sub-frame for each part, evaluates the part's curve there, and
 * picks a drawing call by whether zoom, colour or partial opacity is in play. The sub-frames are
 * kept in the record's words but are worked out afresh at each print.
 */
#include "effects/library/CEffectSpecialMove.h"

#include <algorithm>
#include <cmath>

#include "effects/library/LayerEffectSupport.h"
#include "graphics/CPicture.h"
#include "graphics/blitters/CStretchAddSubBlt.h"

namespace tsumugi {

using namespace layerfx;

namespace {

// The sub-frames of the four parts.
constexpr int32_t kMoveFrame = 17;
constexpr int32_t kOpacityFrame = 18;
constexpr int32_t kZoomFrame = 62;
constexpr int32_t kColourFrame = 63;

// A part's own frame count, loop switch, curve type and period from its first word.
struct SPart {
  int32_t loops;
  int32_t frames;
  int32_t type;
  int32_t period;
};

// The part's frame: the layer's frame while below the part's count, then
// wrapped when the part loops, else held at the count.
int32_t SubFrame(int32_t frame, const SPart& part) {
  // A count of at least 1 keeps the remainder below defined. With 10 frames, layer frame 23 gives
  // 3 when the part loops and 10 when it is held.
  const int32_t count = std::max(part.frames, 1);
  if (frame < count) return frame;
  return part.loops != 0 ? frame % count : count;
}

// A zoom percent in thousandths.
int32_t Tenfold(int32_t percent) { return SaturateInt32(int64_t{percent} * 10); }

}  // namespace

int CEffectSpecialMove::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  const auto param = [&](int32_t k, int32_t def) { return Param(count, params, k, def); };
  w[0] = param(0, 20);
  w[1] = param(1, 0);
  w[2] = param(2, 1);
  w[3] = param(3, 1);
  // Later defaults read the words set before them, so the assignments have to stay in this order.
  w[4] = param(4, w[0]);
  w[5] = param(5, 0);
  w[6] = param(6, 0);
  for (int32_t k = 7; k <= 10; ++k) w[k] = param(k, 0);
  // The opacity words are taken from the script only from these counts on.
  w[11] = count >= 13 ? param(11, 100) : 100;
  // With a count of 12, word 11 stays at 100 even if the script gives it, and word 12 follows it.
  w[12] = count >= 14 ? param(12, w[11]) : w[11];
  w[13] = count >= 15 ? param(13, w[3]) : w[3];
  w[14] = count >= 15 ? param(14, w[4]) : w[4];
  w[15] = param(15, w[5]);
  w[16] = param(16, w[6]);
  // The zoom's timing falls back on the move's: words 19 to 22 take words 3 to 6. The colour's
  // words 27 to 30 do the same further down.
  for (int32_t k = 19; k <= 22; ++k) w[k] = param(k, w[k - 16]);
  w[23] = param(23, 100);
  w[24] = param(24, 100);
  w[25] = param(25, w[23]);
  w[26] = param(26, w[24]);
  for (int32_t k = 27; k <= 30; ++k) w[k] = param(k, w[k - 24]);
  for (int32_t k = 31; k <= 33; ++k) w[k] = param(k, 0);
  for (int32_t k = 34; k <= 36; ++k) w[k] = param(k, w[k - 3]);
  w[kMoveFrame] = w[kOpacityFrame] = w[kZoomFrame] = w[kColourFrame] = 0;
  StartRecord(record, kNumber, w[0]);
  return 1;
}

int CEffectSpecialMove::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectSpecialMove::Print(CLayerRecord& record, int32_t layer) {
  int32_t* w = record.area;
  // The braces fill SPart in its field order: loops, frames, type, period.
  const SPart move{w[3], w[4], w[5], w[6]}, opacityPart{w[13], w[14], w[15], w[16]};
  const SPart zoomPart{w[19], w[20], w[21], w[22]}, colourPart{w[27], w[28], w[29], w[30]};
  w[kMoveFrame] = SubFrame(record.frame, move);
  w[kOpacityFrame] = SubFrame(record.frame, opacityPart);
  w[kZoomFrame] = SubFrame(record.frame, zoomPart);
  w[kColourFrame] = SubFrame(record.frame, colourPart);
  const auto curve = [&](int32_t frame, const SPart& part, int32_t from, int32_t to) {
    // GetCurveValue takes the period before the type, the reverse of SPart and of the words.
    return GetCurveValue(frame, std::max(part.frames, 1), from, to, part.period, part.type);
  };

  // Equal ends bypass the curve, so a constant opacity stays exact whatever the curve type.
  const int32_t opacity = w[12] == w[11] ? w[12] : curve(w[kOpacityFrame], opacityPart, w[12], w[11]);
  CPicture* p = LayerPicture(owner, record, layer, EPictureKind::kAny);
  if (opacity == 0 || !p) return;
  // The last test stands in for w[24]: when w[26] is 100, any difference between the two means
  // that w[24] is not 100.
  const bool zoomed = w[25] != 100 || w[23] != 100 || w[26] != 100 || w[26] != w[24];
  // The curve runs on tenths of a percent for finer steps: 150 percent becomes 1500 and then a
  // factor of 1.5.
  const double zoomX = curve(w[kZoomFrame], zoomPart, Tenfold(w[25]), Tenfold(w[23])) / 1000.0;
  const double zoomY = curve(w[kZoomFrame], zoomPart, Tenfold(w[26]), Tenfold(w[24])) / 1000.0;
  const bool coloured = w[31] != 0 || w[32] != 0 || w[33] != 0 || w[34] != 0 || w[35] != 0 || w[36] != 0;
  const int32_t red = curve(w[kColourFrame], colourPart, w[34], w[31]);
  const int32_t green = curve(w[kColourFrame], colourPart, w[35], w[32]);
  const int32_t blue = curve(w[kColourFrame], colourPart, w[36], w[33]);

  // The offset along the path.
  const int64_t g = curve(w[kMoveFrame], move, 0, 1000);
  // An unknown path number leaves both offsets at 0, so the picture stays at the layer's position.
  int64_t ox = 0, oy = 0;
  const auto rounded = [](double v) { return static_cast<int64_t>(TruncToInt32(v + 0.5)); };
  if (w[1] == 0) {
    // g is the progress in thousandths: from 0 to 300 at g = 250 the offset is 75. The subtraction
    // is done in 64 bits because the words may be any int32.
    ox = w[7] + (int64_t{w[9]} - w[7]) * g / 1000;
    oy = w[8] + (int64_t{w[10]} - w[8]) * g / 1000;
  } else if (w[1] == 1) {
    // Half a cosine wave, slow at both ends and halfway at g = 500. The clamp absorbs what the
    // shortened pi and rounding could add outside 0..1.
    const double c = std::clamp((1.0 - std::cos(static_cast<double>(g) * 3.14159 / 1000.0)) * 0.5, 0.0, 1.0);
    ox = w[7] + rounded(c * (static_cast<double>(w[9]) - w[7]));
    oy = w[8] + rounded(c * (static_cast<double>(w[10]) - w[8]));
  } else if (w[1] == 2) {
    const double u = static_cast<double>(g) / 1000.0;
    const auto pull = [u](int32_t from, int32_t to) {
      // A quadratic curve that starts at offset 0 and uses words 7 and 8 as its control point, not
      // as its start. With from 100, to 200 and u = 0.5 the result is 50 + 50 = 100; at u = 1 it
      // is exactly the end offset.
      return static_cast<double>(from) * 2 * u * (1 - u) + static_cast<double>(to) * u * u;
    };
    ox = rounded(pull(w[7], w[9]));
    oy = rounded(pull(w[8], w[10]));
  }
  int64_t x = record.currentDest.x + ox, y = record.currentDest.y + oy;
  const int key = w[2];

  if (!zoomed) {
    const int32_t px = SaturateInt32(x), py = SaturateInt32(y);
    if (coloured) {
      p->ColorAddPut(px, py, 0, 0, p->width, p->height, key, red, green, blue, opacity);
    } else if (opacity != 100) {
      p->TransMaskPut(px, py, 0, 0, p->width, p->height, opacity);
    } else {
      p->Put(px, py, 0, 0, p->width, p->height, key);
    }
    return;
  }
  // At a factor of 1.5 a 100 pixel wide picture becomes 150 wide, and x then moves by -25.
  const int64_t zw = rounded(zoomX * p->width), zh = rounded(zoomY * p->height);
  if (zw < 1 || zh < 1) return;
  // Scaled about the picture's centre.
  x += (p->width - zw) / 2;
  y += (p->height - zh) / 2;
  const int32_t px = SaturateInt32(x), py = SaturateInt32(y);
  if (!coloured) {
    p->StretchPut(px, py, static_cast<int32_t>(zw), static_cast<int32_t>(zh), 0, 0, p->width, p->height, opacity,
                  key);
  } else if (!p->indexed && TheStretchAddSubBlt) {
    // Zoom and colour together need a picture that is not indexed and the stretch blitter to be
    // present; otherwise nothing is drawn.
    TheStretchAddSubBlt->Blt(p->Pixels32(), p->hasMask ? p->mask : nullptr, key, opacity, red, green, blue, px, py, 0,
                             0, static_cast<int32_t>(zw), static_cast<int32_t>(zh), p->width, p->height, p->width,
                             p->height);
  }
}

}  // namespace tsumugi
