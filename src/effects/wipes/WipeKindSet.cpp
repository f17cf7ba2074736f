// The kind table, the shared preparation of every Draw, and the wipe step of
// the effect manager.
#include <algorithm>
#include <utility>

#include "base/SystemRandom.h"
#include "effects/wipes/WipeKindClasses.h"
#include "effects/wipes/WipeKinds.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// A picture whose planes can be read whole: loaded, with width x height pixels.
bool Readable(const CPicture& p) {
  // The stored capacity is checked against the dimensions as well, at one byte per pixel for
  // indexed pictures and four for others, so row access by width and height stays inside the
  // buffer.
  if (!p.loaded || !p.HasPixels() || p.width <= 0 || p.height <= 0) return false;
  return p.pixelCapacity >= int64_t{p.width} * p.height * (p.indexed ? 1 : 4);
}

// Fits a side's offset so the screen-sized window stays inside the picture:
// an offset past the right or bottom edge is pulled back, a negative one
// becomes 0; false when the picture cannot cover the screen.
bool FitOffset(const CPicture& p, int32_t w, int32_t h, int32_t* x, int32_t* y) {
  // Worked in 64 bits so that w + ox cannot overflow. For a picture 800 wide and a 640 window, an
  // offset of 300 is pulled back to 160. A 600 wide picture gives -40, then 0, and fails the last
  // test. The caller's values change only on success.
  int64_t ox = *x, oy = *y;
  if (p.width < w + ox) ox = int64_t{p.width} - w;
  if (p.height < h + oy) oy = int64_t{p.height} - h;
  if (ox < 0) ox = 0;
  if (oy < 0) oy = 0;
  if (p.width < w + ox || p.height < h + oy) return false;
  *x = static_cast<int32_t>(ox);
  *y = static_cast<int32_t>(oy);
  return true;
}

}  // namespace

// --- the shared preparation ---------------------------------------------------

int32_t CEffectSimpleWipeCommon::Draw(CPicture*, CPicture*, int32_t, int32_t, const int32_t*, const int32_t*) {
  // The base kind draws nothing and reports 0, the same result a kind gives when its preparation
  // fails.
  return 0;
}

// Fills the fields that Reverse, RunBackwards, PutFrom and PutTo work on, so a Draw calls it first
// and stops when it returns 0. A null offset array means 0, 0.
int32_t CEffectSimpleWipeCommon::Prepare(CPicture* from, CPicture* to, int32_t p, int32_t m, const int32_t* fromOffset,
                                         const int32_t* toOffset) {
  fromX = fromOffset ? fromOffset[0] : 0;
  fromY = fromOffset ? fromOffset[1] : 0;
  toX = toOffset ? toOffset[0] : 0;
  toY = toOffset ? toOffset[1] : 0;
  fromPicture = from;
  toPicture = to;
  // At least 1, so kinds can divide by it, and pos is then held within 0..maxPos.
  maxPos = std::max(m, 1);
  pos = std::clamp(p, 0, maxPos);
  // Cleared before the checks, so a failed call leaves no row pointers from an earlier draw.
  fromStart = toStart = nullptr;
  screenW = ScreenPixels.width;
  screenH = ScreenPixels.height;
  if (!from || !to) return 0;
  if (!accepts8Bit && (from->indexed || to->indexed)) return 0;
  if (!ScreenPixels.pixels || screenW <= 0 || screenH <= 0) return 0;
  if (!Readable(*from) || !Readable(*to)) return 0;
  // Both offsets are settled before the start pointers are computed, because fitting may move
  // them.
  if (!FitOffset(*from, screenW, screenH, &fromX, &fromY)) return 0;
  if (!FitOffset(*to, screenW, screenH, &toX, &toY)) return 0;
  fromWidth = from->width;
  fromHeight = from->height;
  toWidth = to->width;
  toHeight = to->height;
  const int32_t fromBytes = from->indexed ? 1 : 4;
  const int32_t toBytes = to->indexed ? 1 : 4;
  fromPitch = fromWidth * fromBytes;
  toPitch = toWidth * toBytes;
  // The pixel offset is scaled to bytes: at fromX = 10, fromY = 2 in a picture 800 wide with 4
  // bytes per pixel, that is (1600 + 10) * 4 = 6440.
  fromStart = from->Indices() + (int64_t{fromY} * fromWidth + fromX) * fromBytes;
  toStart = to->Indices() + (int64_t{toY} * toWidth + toX) * toBytes;
  return 1;
}

// Swaps each field that Prepare sets per side. They have to move together, or the row pointers
// would be used with the other picture's pitch. A new per-side field needs a swap here too.
void CEffectSimpleWipeCommon::Reverse() {
  std::swap(fromPicture, toPicture);
  std::swap(fromX, toX);
  std::swap(fromY, toY);
  std::swap(fromWidth, toWidth);
  std::swap(fromHeight, toHeight);
  std::swap(fromPitch, toPitch);
  std::swap(fromStart, toStart);
}

void CEffectSimpleWipeCommon::RunBackwards() {
  Reverse();
  // Mirrors the position, for example 30 of 100 becomes 70. Together with the swapped pictures, a
  // kind coded for one direction also plays in reverse.
  pos = std::max(maxPos - pos, 0);
}

// sx and sy count from the fitted window, not from the picture's corner. The picture is used
// without a null test, so Prepare must have succeeded. Empty rectangles are skipped.
void CEffectSimpleWipeCommon::PutFrom(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) const {
  if (w <= 0 || h <= 0) return;
  fromPicture->Put(x, y, fromX + sx, fromY + sy, w, h, 0);
}

void CEffectSimpleWipeCommon::PutTo(int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h) const {
  if (w <= 0 || h <= 0) return;
  toPicture->Put(x, y, toX + sx, toY + sy, w, h, 0);
}

// --- the kind set -----------------------------------------------------------------

CWipeKindSet::CWipeKindSet() {
  // The working buffer is sized once from the longer screen side, with eight entries per pixel:
  // 640 x 480 gives 5120. The 1 keeps it from being empty when there is no screen size yet.
  const int32_t side = std::max({ScreenPixels.width, ScreenPixels.height, 1});
  spanSize_ = side * 8;
  span_ = std::make_unique<int32_t[]>(static_cast<size_t>(spanSize_));
  table_ = std::make_unique<CEffectSimpleWipeCommon*[]>(kTableSize);
  // An entry left null is skipped by Release and makes DrawKind return 0.
  for (int32_t i = 0; i < kTableSize; ++i) table_[i] = nullptr;

  int32_t k = 0;
  // The order of the calls is the kind number, so an entry added in the middle would renumber all
  // that follow. There is no bounds check, and the calls below fill 96 entries, so kTableSize must
  // not be smaller.
  auto add = [&](CEffectSimpleWipeCommon* kind) { table_[k++] = kind; };
  add(new CEffectSimpleWipeOverrap(this));                                              // 0
  add(new CEffectSimpleWipeCurtain(this));                                              // 1
  add(new CEffectSimpleWipeCurtain2(this));                                             // 2
  add(new CEffectSimpleWipeZebra(this));                                                // 3
  add(new CEffectSimpleWipeSlide1(this));                                               // 4
  add(new CEffectSimpleWipeSlide2(this));                                               // 5
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeCircle(this, v, 4, 64, 0));  // 6, 7
  add(new CEffectSimpleWipeWarp1(this));                                                // 8
  add(new CEffectSimpleWipeClock(this, 0, 4, 64, 0));                                   // 9
  // The outer loop sets the variant and the inner one the direction, so the kind is 10 + 4 * v +
  // d: kind 15 is variant 1, direction 1.
  for (int32_t v = 0; v < 2; ++v)
    for (int32_t d = 0; d < 4; ++d) add(new CEffectSimpleWipeMove(this, v, d));  // 10-17
  for (int32_t v = 0; v < 2; ++v)
    for (int32_t o = 0; o < 2; ++o) add(new CEffectSimpleWipeDoor(this, v, o));        // 18-21
  add(new CEffectSimpleWipeNurikae(this));                                             // 22
  add(new CEffectSimpleWipeGrav(this, 0));                                             // 23
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeGaza(this, v, 1, 64, 0));   // 24, 25
  for (int32_t e = 0; e < 2; ++e) add(new CEffectSimpleWipeRaster(this, e));           // 26, 27
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeStar(this, v, 6, 64, 0));   // 28, 29
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeHeart(this, v, 6, 64, 0));  // 30, 31
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeTurnStar(this, v, 0));      // 32, 33
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeHahen(this, v));            // 34, 35
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeBeach(this, v, 1, 64, 0));  // 36, 37
  add(new CEffectSimpleWipeMozaic(this));                                              // 38
  add(new CEffectSimpleWipeRandomStrip(this));                                         // 39
  add(new CEffectSimpleWipeAdd(this));                                                 // 40
  add(new CEffectSimpleWipeMekuri(this));                                              // 41
  // Here the variant is the inner loop, so the kind is 42 + 2 * mode + v: kind 45 is mode 1,
  // variant 1.
  for (int32_t mode = 0; mode < 3; ++mode)
    for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeSudare(this, v, mode));  // 42-47
  // Variant outside, soft width inside: 48 to 50 are variant 0 with widths 64, 128 and 256, and 51
  // starts variant 1 at 64.
  for (int32_t v = 0; v < 2; ++v)
    for (int32_t s : {64, 128, 256}) add(new CEffectSimpleWipeGaza(this, v, 1, s, 1));  // 48-53
  for (int32_t v = 0; v < 2; ++v)
    for (int32_t s : {64, 128, 256}) add(new CEffectSimpleWipeBeach(this, v, 1, s, 1));  // 54-59
  add(new CEffectSimpleWipeMulti(this));                                                 // 60
  for (int32_t d = 0; d < 4; ++d) add(new CEffectSimpleWipeTokoroten(this, d));          // 61-64
  add(new CEffectSimpleWipeNaname(this, 0, 0));                                          // 65
  add(new CEffectSimpleWipeNaname(this, 0, 1));                                          // 66
  add(new CEffectSimpleWipeNaname(this, 1, 2));                                          // 67
  add(new CEffectSimpleWipeNaname(this, 1, 3));                                          // 68
  // The kind is 67 + n for n reels without bands. The later loop repeats the reel counts with
  // bands set to 1, as 72 + n.
  for (int32_t n = 2; n <= 5; ++n) add(new CEffectSimpleWipeSlot(this, n, 0));           // 69-72
  add(new CEffectSimpleWipeGrav(this, 1));                                               // 73
  for (int32_t n = 2; n <= 5; ++n) add(new CEffectSimpleWipeSlot(this, n, 1));           // 74-77
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeTurnStar(this, v, 1));        // 78, 79
  for (int32_t g = 0; g < 4; ++g) add(new CEffectSimpleWipeZoom(this, g));               // 80-83
  for (int32_t mode = 0; mode < 2; ++mode)
    for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeCenter(this, v, mode));    // 84-87
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeTogari(this, v, 1, 64, 0));  // 88, 89
  // Only two soft widths here, so 90 and 91 are variant 0 and 92 and 93 variant 1.
  for (int32_t v = 0; v < 2; ++v)
    for (int32_t s : {64, 256}) add(new CEffectSimpleWipeTogari(this, v, 1, s, 1));      // 90-93
  for (int32_t v = 0; v < 2; ++v) add(new CEffectSimpleWipeWTogari(this, v, 4, 64, 0));  // 94, 95
}

CWipeKindSet::~CWipeKindSet() { Release(); }

void CWipeKindSet::Release() {
  random_.reset();
  randomSize_ = 0;
  span_.reset();
  spanSize_ = 0;
  // Allows repeated calls: the destructor calls Release again, and after an explicit Release the
  // table is already gone.
  if (!table_) return;
  for (int32_t i = kTableSize - 1; i >= 0; --i) {
    if (!table_[i]) continue;
    // Each kind gets its own Release before it is deleted, working from the last entry back to the
    // first.
    table_[i]->Release();
    delete table_[i];
    table_[i] = nullptr;
  }
  table_.reset();
}

CEffectSimpleWipeCommon* CWipeKindSet::Kind(int32_t kind) const {
  // Out-of-range numbers and a released set both give null, which DrawKind turns into 0.
  if (!table_ || kind < 0 || kind >= kTableSize) return nullptr;
  return table_[kind];
}

int32_t CWipeKindSet::DrawKind(int32_t kind, CPicture* from, CPicture* to, int32_t pos, int32_t max,
                               const int32_t* fromOffset, const int32_t* toOffset) {
  CEffectSimpleWipeCommon* k = Kind(kind);
  return k ? k->Draw(from, to, pos, max, fromOffset, toOffset) : 0;
}

// The table holds two values per screen row, as counted at the first call, each masked to
// 0..32767.
const int32_t* CWipeKindSet::RandomTable(int32_t rows) {
  if (!random_) {
    // Drawn once, on the first use, and kept: every Gaza kind sees the same edge.
    const int32_t n = 2 * std::max(ScreenPixels.height, 1);
    random_ = std::make_unique<int32_t[]>(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) random_[i] = SystemRandom().Next() & 0x7FFF;
    randomSize_ = n;
  }
  // The table is not regrown: made at height 480 it has 960 entries, so a request for 600 rows,
  // needing 1200, gets null. Callers must handle that. Release drops the table, and the next call
  // draws new values.
  return int64_t{rows} * 2 <= randomSize_ ? random_.get() : nullptr;
}

}  // namespace tsumugi
