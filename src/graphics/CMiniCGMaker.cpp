/*
 * Shrinks a 32-bit screen image into a thumbnail, lays a masked picture over it, and works out
 * copy counts and mask picture names. SetFactor compares the factor with the size fields and
 * stores its choice in exact. Make only reads that flag, so the sizes must be set before
 * SetFactor; changing them later does not renew the choice. BlendPicture changes the thumbnail in
 * place and therefore follows the reducer.
 */
#include "graphics/CMiniCGMaker.h"

#include <algorithm>

#include "base/TextCut.h"
#include "graphics/CPicture.h"

namespace tsumugi {
namespace {

constexpr int32_t kLaneFactorLow = 2;    // the 16-bit lanes give true averages from here
// At 11 the largest block sum is 121 x 255 = 30,855, which fits a signed 16-bit lane; at 12 it
// would be 36,720, which does not.
constexpr int32_t kLaneFactorHigh = 11;  // up to here

// The 800 x 600 screen with a 132 x 100 thumbnail at factor 6: 800 / 6 is 133,
// one more column than the thumbnail has.
bool IsStandardCase(int32_t f, int32_t W, int32_t H, int32_t w, int32_t h) {
  return f == 6 && W == 800 && H == 600 && w == 132 && h == 100;
}

uint32_t ByteOf(uint32_t pixel, int k) { return (pixel >> (8 * k)) & 0xFF; }

}  // namespace

CMiniCGMaker::CMiniCGMaker() = default;

void CMiniCGMaker::SetFactor(int32_t f) {
  factor = f;
  // Keeps the divisions below from dividing by zero or a negative factor; the factor field itself
  // keeps the value given.
  const int32_t g = f >= 1 ? f : 1;
  const bool whole = screenWidth / g == thumbnailWidth && screenHeight / g == thumbnailHeight;
  exact = whole || IsStandardCase(f, screenWidth, screenHeight, thumbnailWidth, thumbnailHeight) ? 1 : 0;
}

void CMiniCGMaker::Make(const uint32_t* screen, uint32_t* thumbnail) const {
  if (exact == 1) {
    MakeExact(screen, thumbnail);
  } else {
    MakeAverage(screen, thumbnail);
  }
}

void CMiniCGMaker::MakeExact(const uint32_t* screen, uint32_t* thumbnail) const {
  const int32_t W = screenWidth, H = screenHeight, w = thumbnailWidth, h = thumbnailHeight;
  if (!screen || !thumbnail || W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
  const int32_t f = std::max(factor, 1);
  const int32_t startRow = std::max<int64_t>(0, (int64_t{H} - int64_t{f} * h) / 2);
  // Centres the blocks by splitting the unused columns: 800 - 6 x 132 leaves 8, so the first block
  // starts at column 4. A negative remainder is held to 0.
  const int32_t startColumn = std::max<int64_t>(0, (int64_t{W} - int64_t{f} * w) / 2);
  int32_t rows = H / f;
  int32_t columns = IsStandardCase(f, W, H, w, h) ? w : W / f;
  // The last term keeps every block inside the screen after the centring offset. Thumbnail pixels
  // beyond these counts are not written.
  rows = std::min({rows, h, (H - startRow) / f});
  columns = std::min({columns, w, (W - startColumn) / f});
  // The 16-bit lanes with the truncated multiplier hold for factors 2-11; other
  // factors (1, or blocks whose sums would overflow a lane) take the plain
  // average rounded down.
  const bool lanes = f >= kLaneFactorLow && f <= kLaneFactorHigh;
  // For factor 6 this is 65536 / 36 = 1820, fraction dropped. A uniform 200 sums to 7,200, and
  // 7,200 x 1820 >> 16 gives 199. Factor 1 would not fit 16 bits, but it does not use m.
  const int16_t m = static_cast<int16_t>(65536 / (f * f));
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const uint32_t* block = screen + int64_t{startRow + f * r} * W + startColumn + f * c;
      uint32_t sums[4] = {};
      for (int32_t y = 0; y < f; ++y)
        for (int32_t x = 0; x < f; ++x)
          for (int k = 0; k < 4; ++k) sums[k] += ByteOf(block[int64_t{y} * W + x], k);
      uint32_t out = 0;
      for (int k = 0; k < 4; ++k) {
        int32_t v;
        if (lanes) {
          const int16_t sum = static_cast<int16_t>(static_cast<uint16_t>(sums[k]));
          v = (int32_t{sum} * int32_t{m}) >> 16;
        } else {
          v = static_cast<int32_t>(sums[k] / static_cast<uint32_t>(f * f));
        }
        out |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << (8 * k);
      }
      thumbnail[int64_t{r} * w + c] = out;
    }
  }
}

void CMiniCGMaker::MakeAverage(const uint32_t* screen, uint32_t* thumbnail) const {
  const int32_t W = screenWidth, H = screenHeight, w = thumbnailWidth, h = thumbnailHeight;
  if (!screen || !thumbnail || W <= 0 || H <= 0 || w <= 0 || h <= 0) return;
  const int32_t a = std::max(W / w, 1);
  const int32_t b = std::max(H / h, 1);
  // At least 1, since both sides are held to 1 or more, so the divisions by it are defined.
  const uint32_t cell = static_cast<uint32_t>(a * b);
  for (int32_t i = 0; i < h; ++i) {
    const int32_t sourceRow = static_cast<int32_t>(int64_t{i} * H / h);
    for (int32_t j = 0; j < w; ++j) {
      // Scaling each start separately spreads the remainder over the width: at 800 to 132, cells
      // 16 and 17 start at 96 and 103, so column 102 is not sampled. The last cell starts at 793
      // and ends at 798, inside the row.
      const int32_t sourceColumn = static_cast<int32_t>(int64_t{j} * W / w);
      uint32_t red = 0, green = 0, blue = 0;
      for (int32_t y = 0; y < b; ++y) {
        const uint32_t* row = screen + int64_t{sourceRow + y} * W + sourceColumn;
        for (int32_t x = 0; x < a; ++x) {
          red += ByteOf(row[x], 2);
          green += ByteOf(row[x], 1);
          blue += ByteOf(row[x], 0);
        }
      }
      // The top byte becomes 0 here, while MakeExact averages it like the other three.
      thumbnail[int64_t{i} * w + j] = (red / cell) << 16 | (green / cell) << 8 | (blue / cell);
    }
  }
}

void CMiniCGMaker::BlendPicture(uint32_t* thumbnail, const CPicture& picture) const {
  if (!thumbnail || !picture.HasPixels() || !picture.mask || picture.hasMask == 0 || picture.indexed != 0) return;
  const int32_t rows = std::min(picture.height, thumbnailHeight);
  const int32_t columns = std::min(picture.width, thumbnailWidth);
  if (rows <= 0 || columns <= 0) return;
  const int64_t picturePixels = int64_t{picture.width} * picture.height;
  // Both planes are indexed by width and height, so each must hold that many pixels, at 4 bytes
  // for colour and 1 for mask.
  if (picture.pixelCapacity < picturePixels * 4 || picture.maskCapacity < picturePixels) return;
  const uint32_t* source = picture.Pixels32();
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x) {
      const int64_t p = int64_t{y} * picture.width + x;
      const uint32_t e = picture.mask[p] >> 1;
      uint32_t& t = thumbnail[int64_t{y} * thumbnailWidth + x];
      uint32_t out = 0;
      for (int k = 0; k < 4; ++k) {
        // The weights add up to 127 but the shift divides by 128, so results come out slightly
        // darker: with mask 0, a thumbnail byte of 200 becomes 25,400 >> 7 = 198.
        const uint32_t v = (ByteOf(source[p], k) * e + ByteOf(t, k) * (127 - e)) >> 7;
        out |= std::min(v, 255u) << (8 * k);
      }
      t = out;
    }
  }
}

int64_t MiniCGCopyCount(int32_t kind, int32_t width, int32_t height, int32_t thumbW, int32_t thumbH,
                        int64_t destinationPixels) {
  int64_t count;
  switch (kind) {
    case 0:
      count = 4800;
      break;
    case -1:
      count = width > 0 && height > 0 ? int64_t{width} * height : 0;
      break;
    case -2:
      count = int64_t{thumbW} * thumbH;
      break;
    default:  // 1 and every other kind
      count = 13200;
      break;
  }
  // Both sides must be positive, because two negative ones would multiply to a positive count; the
  // minimum below then brings kind -2 to 0 as well.
  const int64_t source = thumbW > 0 && thumbH > 0 ? int64_t{thumbW} * thumbH : 0;
  count = std::min({count, source, destinationPixels});
  return count > 0 ? count : 0;
}

std::string SaveMaskPictureName(std::string_view key) {
  const size_t head = Cp932CutLength(key, 2);
  // A prefix length of 0 also gives an empty name, so no name starts with the backslash added
  // below.
  if (key.size() < 2 || head == 0) return {};
  std::string name(key.substr(0, head));
  name += '\\';
  name += key;
  return name;
}

}  // namespace tsumugi
