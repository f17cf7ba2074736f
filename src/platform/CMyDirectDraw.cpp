#include "platform/CMyDirectDraw.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "data/FileOpen.h"
#include "host/Window.h"
#include "platform/CScreenConverter.h"

namespace tsumugi {
namespace {

struct SDisplaySettings {
  int32_t notUseDirectDraw = 0;
  int32_t useDirect2D = 0;
  int32_t outerFillColorR = 0;
  int32_t outerFillColorG = 0;
  int32_t outerFillColorB = 0;
};
SDisplaySettings g_display;

// The presentation arithmetic is 32-bit and wraps as the machine's registers
// do; unsigned operations keep that defined for any value a caller passes.
int32_t Add32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t Sub32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t Mul32(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

}  // namespace

void SetNotUseDirectDraw(int32_t on) { g_display.notUseDirectDraw = on; }
int32_t NotUseDirectDraw() { return g_display.notUseDirectDraw; }
void SetUseDirect2D(int32_t on) { g_display.useDirect2D = on; }
int32_t UseDirect2D() { return g_display.useDirect2D; }
void SetOuterFillColor(int32_t red, int32_t green, int32_t blue) {
  g_display.outerFillColorR = red;
  g_display.outerFillColorG = green;
  g_display.outerFillColorB = blue;
}
int32_t OuterFillColorR() { return g_display.outerFillColorR; }
int32_t OuterFillColorG() { return g_display.outerFillColorG; }
int32_t OuterFillColorB() { return g_display.outerFillColorB; }
uint32_t OuterFillColor() {
  return (uint32_t(g_display.outerFillColorR) & 0xFF) << 16 | (uint32_t(g_display.outerFillColorG) & 0xFF) << 8 |
         (uint32_t(g_display.outerFillColorB) & 0xFF);
}
void ResetDisplaySettings() { g_display = SDisplaySettings{}; }

// A presentation: destination (left, top, right, bottom) and source (left,
// top, right, bottom), right and bottom exclusive.
struct CMyDirectDraw::SStretch {
  int32_t dstX, dstY, dstRight, dstBottom;
  int32_t srcX, srcY, srcRight, srcBottom;
  int32_t dstW, dstH, srcW, srcH;
  int32_t clipLeft, clipTop, clipRight, clipBottom;
};

CMyDirectDraw::CMyDirectDraw(IWindow* window, void* instance, int32_t width, int32_t height, int32_t bits,
                             int32_t exclusive, int32_t adapter)
    : width_(width),
      height_(height),
      bits_(bits),
      exclusive_(exclusive),
      window_(window),
      instance_(instance),
      displayClipWidth_(width),
      displayClipHeight_(height),
      originFlag_(exclusive),
      off_(NotUseDirectDraw() != 0) {
  if (off_) return;
  // The host window system puts the window on a display of its own choosing:
  // there is no display device to pick by number.
  (void)adapter;
  // The window stands for the visible screen; without it nothing can be shown.
  if (!window_) return;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
  primary_ = window_;
  backSurface_.reset(new (std::nothrow) uint32_t[size_t(width) * size_t(height)]);
  if (!backSurface_) return;
  // The back surface is 32-bit with red in the high byte.
  rgbBitCount_ = 32;
  redMask_ = 0x00FF0000;
  greenMask_ = 0x0000FF00;
  blueMask_ = 0x000000FF;
  is565_ = rgbBitCount_ == 16 && greenMask_ == 0x07E0;
  is555_ = rgbBitCount_ == 16 && greenMask_ == 0x03E0;
  standardOrder24_ = !(rgbBitCount_ == 24 && redMask_ == 0xFF);
  standardOrder32_ = !(rgbBitCount_ == 32 && redMask_ == 0xFF);
  changes_.Reset(width, height);
  ready_ = 1;
  ClearBackSurface();
  UpdateWindowMetrics();
}

CMyDirectDraw::~CMyDirectDraw() {
  if (!off_) Release();
}

int CMyDirectDraw::Release() {
  if (off_) return 0;
  // Nothing is handed back to a display driver here, so there is no settling
  // time to wait for around the release.
  locked_ = 0;
  lockedPointer_ = nullptr;
  lockedPitch_ = 0;
  backSurface_.reset();
  primary_ = nullptr;
  return 0;
}

int CMyDirectDraw::IsReady() { return off_ ? 1 : ready_; }

int CMyDirectDraw::Lock() {
  if (off_) return 0;
  if (!backSurface_) {
    locked_ = 0;
    return 0;
  }
  lockedPointer_ = reinterpret_cast<uint8_t*>(backSurface_.get());
  lockedPitch_ = width_ * 4;
  locked_ = 1;
  return 1;
}

int CMyDirectDraw::Unlock() {
  if (off_ || !backSurface_) return 0;
  int wasLocked = locked_;
  locked_ = 0;
  return wasLocked ? 1 : 0;
}

uint8_t* CMyDirectDraw::GetSurfacePointer() { return !off_ && locked_ ? lockedPointer_ : nullptr; }

int32_t CMyDirectDraw::GetSurfacePitch() { return !off_ && locked_ ? lockedPitch_ : 0; }

// The window reports a lost picture once; the wrapper keeps it until restored.
bool CMyDirectDraw::PrimaryLost() {
  if (primary_ && primary_->TakeContentLost()) primaryLost_ = true;
  return primaryLost_;
}

// A lost window picture needs nothing but the next presentation to come back;
// the answer 1 makes the frame draw everything again. The back surface is the
// wrapper's own memory and is never lost.
int CMyDirectDraw::RestoreStep() {
  int result = 0;
  if (PrimaryLost()) {
    primaryLost_ = false;
    result = 1;
  }
  return result;
}

int CMyDirectDraw::Present() {
  if (off_ || !primary_ || !backSurface_) return 0;
  if (PrimaryLost()) return 0;
  SStretch s{};
  s.dstX = Add32(frameWidth_, windowLeft_);
  s.dstY = Add32(Add32(captionHeight_, frameHeight_), windowTop_);
  s.dstRight = Add32(s.dstX, width_);
  s.dstBottom = Add32(s.dstY, height_);
  s.srcX = 0;
  s.srcY = 0;
  s.srcRight = width_;
  s.srcBottom = height_;
  s.dstW = s.srcW = width_;
  s.dstH = s.srcH = height_;
  s.clipLeft = 0;
  s.clipTop = 0;
  s.clipRight = displayClipWidth_;
  s.clipBottom = displayClipHeight_;
  if (!ClipToWindow(&s)) return 0;
  return ShowOnWindow(s, true, 0, true);
}

int CMyDirectDraw::PresentRect(int32_t x, int32_t y, int32_t w, int32_t h, int waitVBlank) {
  // Unscaled: a stretch whose source and destination are the same rectangle
  // cuts the source by exactly the amounts it cuts the destination.
  return DoPresentStretch(x, y, w, h, x, y, w, h, waitVBlank);
}

int CMyDirectDraw::PresentStretch(int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t srcX,
                                  int32_t srcY, int32_t srcW, int32_t srcH, int waitVBlank) {
  return DoPresentStretch(dstX, dstY, dstW, dstH, srcX, srcY, srcW, srcH, waitVBlank);
}

int CMyDirectDraw::DoPresentStretch(int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t srcX,
                                    int32_t srcY, int32_t srcW, int32_t srcH, int waitVBlank) {
  if (off_ || !primary_ || !backSurface_) return 0;
  // A lost window picture is restored by this very presentation.
  if (PrimaryLost()) primaryLost_ = false;
  // The clip below cuts the source in proportion to the destination; an empty
  // destination (a minimised window) has no proportion and shows nothing.
  if (dstW <= 0 || dstH <= 0) return 0;
  bool moved = !exclusive_ && !originFlag_;
  SStretch s{};
  s.srcX = srcX;
  s.srcY = srcY;
  s.srcRight = Add32(srcX, srcW);
  s.srcBottom = Add32(srcY, srcH);
  s.dstX = dstX;
  s.dstY = dstY;
  if (moved) {
    s.dstX = Add32(s.dstX, Add32(frameWidth_, windowLeft_));
    s.dstY = Add32(s.dstY, Add32(Add32(captionHeight_, frameHeight_), windowTop_));
  }
  s.dstRight = Add32(s.dstX, dstW);
  s.dstBottom = Add32(s.dstY, dstH);
  s.dstW = dstW;
  s.dstH = dstH;
  s.srcW = srcW;
  s.srcH = srcH;
  if (exclusive_) {
    s.clipLeft = 0;
    s.clipTop = 0;
    s.clipRight = displayClipWidth_;
    s.clipBottom = displayClipHeight_;
  } else {
    s.clipLeft = clipLeft_;
    s.clipTop = clipTop_;
    s.clipRight = clipRight_;
    s.clipBottom = clipBottom_;
  }
  if (!ClipToWindow(&s)) return 0;
  ShowOnWindow(s, moved, waitVBlank, false);
  // The result of the blit itself is not reported.
  return 1;
}

// The destination is cut to the clip, left, top, right, bottom in this order,
// and the source by the same share of its size (truncated toward zero). False
// when no source is left.
bool CMyDirectDraw::ClipToWindow(SStretch* s) const {
  if (s->dstX < s->clipLeft) {
    s->srcX = Add32(s->srcX, Mul32(Sub32(s->clipLeft, s->dstX), s->srcW) / s->dstW);
    s->dstX = s->clipLeft;
  }
  if (s->dstY < s->clipTop) {
    s->srcY = Add32(s->srcY, Mul32(Sub32(s->clipTop, s->dstY), s->srcH) / s->dstH);
    s->dstY = s->clipTop;
  }
  if (s->dstRight > s->clipRight) {
    s->srcRight = Sub32(s->srcRight, Mul32(Sub32(s->dstRight, s->clipRight), s->srcW) / s->dstW);
    s->dstRight = s->clipRight;
  }
  if (s->dstBottom > s->clipBottom) {
    s->srcBottom = Sub32(s->srcBottom, Mul32(Sub32(s->dstBottom, s->clipBottom), s->srcH) / s->dstH);
    s->dstBottom = s->clipBottom;
  }
  return s->srcX < s->srcRight && s->srcY < s->srcBottom;
}

// Moves the clipped destination back into the client area and hands the source
// rectangle to the window with what changed in it (everything when whole). A
// source reaching past the back surface is cut to it, the destination by the
// same share, so nothing outside the surface is read. The changes handed over
// are then forgotten.
int CMyDirectDraw::ShowOnWindow(const SStretch& s, bool moved, int waitVBlank, bool whole) {
  int64_t dx = s.dstX, dy = s.dstY, dr = s.dstRight, db = s.dstBottom;
  if (moved) {
    int64_t offX = Add32(frameWidth_, windowLeft_);
    int64_t offY = Add32(Add32(captionHeight_, frameHeight_), windowTop_);
    dx -= offX;
    dr -= offX;
    dy -= offY;
    db -= offY;
  }
  int64_t sx = s.srcX, sy = s.srcY, sr = s.srcRight, sb = s.srcBottom;
  int64_t sw = sr - sx, sh = sb - sy, dw = dr - dx, dh = db - dy;
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return 0;
  if (sx < 0) {
    dx += -sx * dw / sw;
    sx = 0;
  }
  if (sy < 0) {
    dy += -sy * dh / sh;
    sy = 0;
  }
  if (sr > width_) {
    dr -= (sr - width_) * dw / sw;
    sr = width_;
  }
  if (sb > height_) {
    db -= (sb - height_) * dh / sh;
    sb = height_;
  }
  if (sx >= sr || sy >= sb || dx >= dr || dy >= db) return 0;
  auto clamp32 = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  SRect fit{clamp32(dx), clamp32(dy), clamp32(dr), clamp32(db)};
  SFrameChanges changes;
  changes.whole = whole || !changes_.Collect(static_cast<int32_t>(sx), static_cast<int32_t>(sy),
                                             static_cast<int32_t>(sr - sx), static_cast<int32_t>(sb - sy),
                                             &changedRects_);
  if (!changes.whole) {
    changes.rects = changedRects_.data();
    changes.count = static_cast<int32_t>(changedRects_.size());
  }
  // The window shows the frame at its next refresh when asked to; there is no
  // separate wait for the vertical blank before it.
  primary_->Present(backSurface_.get() + sy * width_ + sx, static_cast<int32_t>(sr - sx),
                    static_cast<int32_t>(sb - sy), width_, fit, OuterFillColor(), waitVBlank != 0, changes);
  changes_.Clear();
  return 1;
}

int CMyDirectDraw::PresentWindowCopy(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  if (!window_ || !pixels || width <= 0 || height <= 0 || pitch < width) return 0;
  // The window is told what differs from the frame it was shown last, found
  // against a copy of that frame.
  SFrameChanges changes;
  if (windowCopyWidth_ != width || windowCopyHeight_ != height) {
    windowCopy_.assign(size_t(width) * size_t(height), 0);
    windowCopyWidth_ = width;
    windowCopyHeight_ = height;
    windowCopyChanges_.Reset(width, height);
    for (int32_t row = 0; row < height; ++row) {
      std::memcpy(windowCopy_.data() + size_t(row) * size_t(width), pixels + int64_t{row} * pitch, size_t(width) * 4);
    }
  } else {
    CSurfaceChanges& found = windowCopyChanges_;
    found.Clear();
    for (int32_t row = 0; row < height; ++row) {
      int32_t first = 0, end = 0;
      if (CopyChangedRow(reinterpret_cast<uint8_t*>(windowCopy_.data() + size_t(row) * size_t(width)),
                         pixels + int64_t{row} * pitch, width, &first, &end)) {
        found.AddRowSpan(row, first, end);
      }
    }
    found.Collect(0, 0, width, height, &changedRects_);
    changes.whole = false;
    changes.rects = changedRects_.data();
    changes.count = static_cast<int32_t>(changedRects_.size());
  }
  window_->Present(pixels, width, height, pitch, SRect{0, 0, width, height}, OuterFillColor(), false, changes);
  return 1;
}

int CMyDirectDraw::SetFullScreen() {
  if (off_) return 1;
  // The window shares the desktop like every other: there is no exclusive
  // level to take, only a lost picture to restore.
  if (!primary_) return 0;
  RestoreStep();
  return 1;
}

int CMyDirectDraw::UpdateWindowMetrics() {
  if (off_) return 1;
  if (exclusive_) return 0;
  // The position read is the client area's itself, so there is no frame or
  // caption to step over.
  frameWidth_ = 0;
  frameHeight_ = 0;
  captionHeight_ = 0;
  if (window_) window_->GetClientPosition(&windowLeft_, &windowTop_);
  return 1;
}

// The back surface is plain memory, not a device surface: there is no device
// context to give, and 0 is the failure callers already handle.
intptr_t CMyDirectDraw::GetSurfaceDC() { return 0; }

void CMyDirectDraw::ReleaseSurfaceDC(intptr_t) {}

int CMyDirectDraw::RestoreSurfaces(int flag) {
  if (off_ || flag == 0) return 0;
  return RestoreStep();
}

int CMyDirectDraw::RestoreSurfacesAlways(int flag) {
  if (off_) return 1;
  return RestoreSurfaces(flag);
}

void CMyDirectDraw::SetDisplaySize(int32_t w, int32_t h) {
  displayClipWidth_ = w;
  displayClipHeight_ = h;
}

void CMyDirectDraw::SetWindowClipOrigin(int32_t left, int32_t top) {
  clipLeft_ = left;
  clipTop_ = top;
}

void CMyDirectDraw::SetWindowClipEnd(int32_t right, int32_t bottom) {
  clipRight_ = right;
  clipBottom_ = bottom;
}

int CMyDirectDraw::Is565() { return is565_ || !is555_ ? 1 : 0; }

int CMyDirectDraw::IsStandardOrder24() { return standardOrder24_; }

int CMyDirectDraw::IsStandardOrder32() { return standardOrder32_; }

int CMyDirectDraw::CountLeadingZeros(uint32_t mask) { return mask == 0 ? 32 : __builtin_clz(mask); }

void CMyDirectDraw::WriteErrorLog(const char* text) {
  if (!text) return;
  UniqueFile file(OpenFile("dxerrorlog.txt", "ab"));
  if (!file) return;
  std::fwrite(text, 1, std::strlen(text), file.get());
  std::fwrite("\r\n", 1, 2, file.get());
}

void CMyDirectDraw::ClearBackSurface() {
  if (!backSurface_ || !Lock()) return;
  // The back surface always has 4-byte pixels (B, G, R, 0 in memory).
  uint32_t border = OuterFillColor();
  for (int32_t row = 0; row < height_; ++row) {
    uint32_t* line = reinterpret_cast<uint32_t*>(lockedPointer_ + int64_t{row} * lockedPitch_);
    std::fill(line, line + width_, border);
  }
  changes_.MarkWhole();
  Unlock();
}

}  // namespace tsumugi
