#include "graphics/CPicture.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "base/Cp932.h"
#include "graphics/CPlaneReserve.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {
namespace {

constexpr uintptr_t kAlign = 64;
constexpr int64_t kPixelSlack = 128;  // bytes before the first pixel that belong to the block

uint8_t* AlignUp(uint8_t* p) {
  return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + kAlign - 1) & ~(kAlign - 1));
}

// A block of n usable bytes starting at an aligned position plus lead bytes.
std::unique_ptr<uint8_t[]> NewBlock(int64_t n, int64_t lead, uint8_t** plane) {
  if (n < 0 || n > (int64_t{1} << 40)) return nullptr;
  const size_t bytes = static_cast<size_t>(n + lead + kAlign);
  // A plane as large as the screen's comes from the spares already written
  // through, when one is ready. A new one is written through at once, so that
  // a plane made early (at start) is not paid for in the frame that first
  // fills it.
  std::unique_ptr<uint8_t[]> block = CPlaneReserve::Take(bytes);
  if (!block) {
    block.reset(new (std::nothrow) uint8_t[bytes]);
    if (block && CPlaneReserve::ScreenSized(bytes)) std::memset(block.get(), 0, bytes);
  }
  if (!block) return nullptr;
  *plane = AlignUp(block.get()) + lead;
  return block;
}

// Pixel stamps come from one count for every picture, so no two pictures and
// no two states of one picture share a stamp.
std::atomic<uint64_t> lastPixelStamp{0};

}  // namespace

void CPicture::RenewPixelStamp() { pixelStamp_ = lastPixelStamp.fetch_add(1, std::memory_order_relaxed) + 1; }

CPicture::CPicture() { Init(); }

CPicture::CPicture(const char* pictureName) {
  Init();
  jpegBody = maskInFile = packedBody = pngBody = 0;
  if (pictureName) LoadDWQ(pictureName, 0);
}

CPicture::CPicture(int32_t w, int32_t h, int wantMask, int indexedPlane) {
  Init();
  if (w < 0 || w > kMaxSide) w = 0;
  if (h < 0 || h > kMaxSide) h = 0;
  SetWholeSize(w, h);
  indexed = indexedPlane ? 1 : 0;
  int64_t bytes = int64_t{w} * h * (indexed ? 1 : 4);
  AllocPixels(bytes + 64);
  hasMask = wantMask ? AllocMask(int64_t{w} * h) : 0;
  loaded = pixels_ ? 1 : 0;
}

CPicture::~CPicture() { Release(); }

void CPicture::FreePlanes() {
  RenewPixelStamp();
  pixelBlock_.reset();
  pixels_ = nullptr;
  pixelCapacity = 0;
  maskBlock.reset();
  mask = nullptr;
  maskCapacity = 0;
  paletteBlock.reset();
  palette = nullptr;
  hasMask = 0;
  loaded = 0;
  name[0] = '\0';
}

// The opaque rectangle and the path are left as they are.
void CPicture::Init() {
  FreePlanes();
  indexed = 0;
  width = 1;
  height = 1;
}

void CPicture::Release() {
  FreePlanes();
  path[0] = '\0';
}

int CPicture::AllocPixels(int64_t n) {
  if (pixelBlock_ && pixelCapacity >= n) return 1;
  RenewPixelStamp();
  uint8_t* plane = nullptr;
  auto block = NewBlock(n, kPixelSlack, &plane);
  if (!block) {
    std::fprintf(stderr, "LOADDWQ メモリ確保できません File:%s\n", Cp932ToUtf8Lossy(name).c_str());
    pixelBlock_.reset();
    pixels_ = nullptr;
    pixelCapacity = 0;
    return 0;
  }
  pixelBlock_ = std::move(block);
  pixels_ = plane;
  pixelCapacity = n;
  return 1;
}

int CPicture::AllocMask(int64_t n) {
  if (maskBlock && maskCapacity >= n) {
    hasMask = 1;
    return 1;
  }
  maskBlock.reset();
  mask = nullptr;
  maskCapacity = 0;
  uint8_t* plane = nullptr;
  auto block = NewBlock(n, 0, &plane);
  if (!block) {
    hasMask = 0;
    return 0;
  }
  maskBlock = std::move(block);
  mask = plane;
  maskCapacity = n;
  hasMask = 1;
  return 1;
}

void CPicture::SetWholeSize(int32_t w, int32_t h) {
  width = w;
  height = h;
  opaqueLeft = 0;
  opaqueRight = w;
  opaqueTop = 0;
  opaqueBottom = h;
}

int CPicture::Resize(int32_t w, int32_t h) {
  if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return 0;
  int64_t bytes = int64_t{w} * h * (indexed ? 1 : 4);
  const bool grown = !pixelBlock_ || pixelCapacity < bytes;
  if (grown && !AllocPixels(bytes + 64)) return 0;
  RenewPixelStamp();
  // A picture that keeps its mask flag keeps a mask plane of its new size, so a
  // picture that held a smaller masked one before can still be drawn.
  const int64_t maskBytes = int64_t{w} * h;
  if (maskCapacity < maskBytes && (grown || hasMask)) {
    const int32_t keepFlag = hasMask;
    hasMask = AllocMask(maskBytes) ? keepFlag : 0;
  }
  SetWholeSize(w, h);
  return 1;
}

namespace {

// Clipping works on 64-bit copies so that no start or size near the int32
// limits can wrap; results always fit back into 32 bits.
struct SClipRect {
  int64_t dstX, dstY, srcX, srcY, w, h;
};

SClipRect Widen(const int32_t* dstX, const int32_t* dstY, const int32_t* srcX, const int32_t* srcY,
                const int32_t* w, const int32_t* h) {
  return {*dstX, *dstY, *srcX, *srcY, *w, *h};
}

void Narrow(const SClipRect& r, int32_t* dstX, int32_t* dstY, int32_t* srcX, int32_t* srcY, int32_t* w,
            int32_t* h) {
  auto n = [](int64_t v) {
    return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : v));
  };
  *dstX = n(r.dstX);
  *dstY = n(r.dstY);
  *srcX = n(r.srcX);
  *srcY = n(r.srcY);
  *w = n(r.w);
  *h = n(r.h);
}

}  // namespace

int CPicture::ClipToPicture(int32_t* dstX, int32_t* dstY, int32_t* srcX, int32_t* srcY, int32_t* w,
                            int32_t* h) const {
  SClipRect r = Widen(dstX, dstY, srcX, srcY, w, h);
  int result = 1;
  if (r.srcX < opaqueLeft) {
    int64_t d = opaqueLeft - r.srcX;
    r.dstX += d;
    r.w -= d;
    r.srcX = opaqueLeft;
    if (r.w <= 0) result = 0;
  }
  if (result && r.srcY < opaqueTop) {
    int64_t d = opaqueTop - r.srcY;
    r.dstY += d;
    r.h -= d;
    r.srcY = opaqueTop;
    if (r.h <= 0) result = 0;
  }
  if (result && r.srcX + r.w > opaqueRight) {
    r.w = opaqueRight - r.srcX;
    if (r.w <= 0) result = 0;
  }
  if (result && r.srcY + r.h > opaqueBottom) {
    r.h = opaqueBottom - r.srcY;
    if (r.h <= 0) result = 0;
  }
  Narrow(r, dstX, dstY, srcX, srcY, w, h);
  return result;
}

int CPicture::ClipToScreen(int32_t* dstX, int32_t* dstY, int32_t* srcX, int32_t* srcY, int32_t* w,
                           int32_t* h) const {
  const SClipWindow& c = ClipWindow;
  SClipRect r = Widen(dstX, dstY, srcX, srcY, w, h);
  auto reject = [&] {
    *w = 0;
    *h = 0;
    return 0;
  };
  if (r.dstX + r.w <= c.left || r.dstY + r.h <= c.top || r.dstX > c.right || r.dstY > c.bottom) return reject();
  // The right and bottom excess are measured before the left and top clip.
  const int64_t excessX = r.dstX + r.w - c.right;
  const int64_t excessY = r.dstY + r.h - c.bottom;
  if (r.dstX < c.left) {
    r.srcX += c.left - r.dstX;
    r.w -= c.left - r.dstX;
    r.dstX = c.left;
  }
  if (r.dstY < c.top) {
    r.srcY += c.top - r.dstY;
    r.h -= c.top - r.dstY;
    r.dstY = c.top;
  }
  if (r.srcX < 0) {
    r.w += r.srcX;
    r.srcX = 0;
  }
  if (r.srcY < 0) {
    r.h += r.srcY;
    r.srcY = 0;
  }
  if (excessX > 0) r.w -= excessX;
  if (excessY > 0) r.h -= excessY;
  if (r.srcX + r.w > width) r.w = width - r.srcX;
  if (r.srcY + r.h > height) r.h = height - r.srcY;
  if (r.w > 0 && r.h > 0 && r.srcX < width && r.srcY < height) {
    Narrow(r, dstX, dstY, srcX, srcY, w, h);
    return 1;
  }
  return reject();
}

int CPicture::Clip(int32_t* dstX, int32_t* dstY, int32_t* srcX, int32_t* srcY, int32_t* w, int32_t* h) const {
  if (!ClipToPicture(dstX, dstY, srcX, srcY, w, h)) return 0;
  return ClipToScreen(dstX, dstY, srcX, srcY, w, h);
}

int CPicture::GetScreenRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w == -1) w = width;
  if (h == -1) h = height;
  if (w <= 0 || h <= 0 || indexed || !pixels_ || !ScreenPixels.pixels) return 0;
  if (int64_t{w} > width || int64_t{h} > height || pixelCapacity < int64_t{width} * height * 4) return 0;
  // Picture pixel (i, j) takes screen pixel (x + i, y + j); columns and rows
  // that fall off the screen are left as they were.
  // Taken in 64 bits: the position may be anywhere in the 32-bit range.
  const int64_t i0 = x < 0 ? -int64_t{x} : 0;
  const int64_t j0 = y < 0 ? -int64_t{y} : 0;
  const int64_t i1 = std::min<int64_t>(w, int64_t{ScreenPixels.width} - x);
  const int64_t j1 = std::min<int64_t>(h, int64_t{ScreenPixels.height} - y);
  hasMask = 0;
  name[0] = '\0';
  path[0] = '\0';
  if (i0 >= i1 || j0 >= j1) return 0;
  uint32_t* dst = WritePixels32();
  for (int64_t j = j0; j < j1; ++j) {
    std::memcpy(dst + j * width + i0, ScreenPixels.pixels + (y + j) * ScreenPixels.width + (x + i0),
                static_cast<size_t>(i1 - i0) * 4);
  }
  return 1;
}

int CPicture::GetScreen() {
  const int32_t sw = ScreenPixels.width;
  const int32_t sh = ScreenPixels.height;
  // The screen has no mask: none of a picture held before stays, and the
  // resize need not grow one.
  hasMask = 0;
  if (!pixels_ || width < sw || height < sh || indexed) Resize(sw, sh);
  if (!ScreenPixels.pixels || !pixels_ || indexed || width < sw || height < sh) return 0;
  uint32_t* dst = WritePixels32();
  for (int32_t j = 0; j < sh; ++j) {
    std::memcpy(dst + int64_t{j} * width, ScreenPixels.pixels + int64_t{j} * sw, static_cast<size_t>(sw) * 4);
  }
  name[0] = '\0';
  path[0] = '\0';
  return 1;
}

int CPicture::FillOutFromScreen() {
  const int32_t sw = ScreenPixels.width;
  const int32_t sh = ScreenPixels.height;
  if (!pixels_ || indexed || !ScreenPixels.pixels) return 0;
  if (width >= sw && height >= sh) return 1;
  const int32_t ownW = std::min(width, sw);
  const int32_t ownH = std::min(height, sh);
  std::vector<uint32_t> own(static_cast<size_t>(ownW) * ownH);
  for (int32_t j = 0; j < ownH; ++j) {
    std::memcpy(own.data() + int64_t{j} * ownW, Pixels32() + int64_t{j} * width, static_cast<size_t>(ownW) * 4);
  }
  if (!GetScreen()) return 0;
  for (int32_t j = 0; j < ownH; ++j) {
    std::memcpy(WritePixels32() + int64_t{j} * width, own.data() + int64_t{j} * ownW, static_cast<size_t>(ownW) * 4);
  }
  return 1;
}

int CPicture::HitTest(int32_t x, int32_t y) const {
  if (!pixels_ || x < 0 || y < 0 || x >= width || y >= height) return 0;
  int64_t at = int64_t{y} * width + x;
  if (indexed) return pixels_[at] != pixels_[0] ? 1 : 0;
  if (maskInFile) {
    if (!mask || !hasMask) return 0;
    return mask[at] != 0 ? 1 : 0;
  }
  return Pixels32()[at] != Pixels32()[0] ? 1 : 0;
}

}  // namespace tsumugi
