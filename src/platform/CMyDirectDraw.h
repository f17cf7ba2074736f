// The display wrapper: puts the finished software frame on the game window.
//
// It owns the back surface, a 32-bit 0x00RRGGBB buffer of the size it is built
// with, into which the frame routine converts the screen buffer between Lock
// and Unlock; a presentation hands a rectangle of it to the host window, which
// scales it into the destination rectangle and fills the rest of the client area
// with the border colour ("outerFillColorR/G/B"). The window itself stands for
// the primary surface: destinations are moved to desktop coordinates, clipped to
// the window clip (the desktop area a presentation may cover) with the source
// cut in proportion, and moved back into the client area.
//
// The wrapper keeps a record of the back surface's changes since the last
// presentation (the converter notes what it wrote into it); a presentation
// hands the window only those, so a frame that changed nothing shows nothing
// new.
//
// With "notUseDirectDraw" the wrapper makes nothing and every operation returns
// at once; the frame is then shown unscaled by PresentWindowCopy.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/CSurfaceChanges.h"

namespace tsumugi {

class IWindow;

// Process-wide values of the display, written by the game's configuration
// before a wrapper is built. Components are used by their low 8 bits.
void SetNotUseDirectDraw(int32_t on);
int32_t NotUseDirectDraw();
void SetUseDirect2D(int32_t on);  // read and ignored
int32_t UseDirect2D();
void SetOuterFillColor(int32_t red, int32_t green, int32_t blue);
int32_t OuterFillColorR();
int32_t OuterFillColorG();
int32_t OuterFillColorB();
// The border colour as 0x00RRGGBB.
uint32_t OuterFillColor();
// Back to the defaults (switches off, black border).
void ResetDisplaySettings();

class CMyDirectDraw {
 public:
  // The largest back-surface side; larger sizes leave the wrapper not ready.
  static constexpr int32_t kMaxSide = 16384;

  // instance is kept and never read; every caller passes exclusive 0 and
  // adapter 0.
  CMyDirectDraw(IWindow* window, void* instance, int32_t width, int32_t height, int32_t bits,
                int32_t exclusive = 0, int32_t adapter = 0);
  virtual ~CMyDirectDraw();
  CMyDirectDraw(const CMyDirectDraw&) = delete;
  CMyDirectDraw& operator=(const CMyDirectDraw&) = delete;

  virtual int Release();
  virtual int IsReady();
  virtual int Lock();
  virtual int Unlock();
  virtual int Present();
  virtual int PresentRect(int32_t x, int32_t y, int32_t w, int32_t h, int waitVBlank);
  virtual int PresentStretch(int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t srcX, int32_t srcY,
                             int32_t srcW, int32_t srcH, int waitVBlank);
  virtual int DoPresentStretch(int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t srcX, int32_t srcY,
                               int32_t srcW, int32_t srcH, int waitVBlank);
  virtual uint8_t* GetSurfacePointer();
  virtual int32_t GetSurfacePitch();
  virtual int SetFullScreen();
  virtual int UpdateWindowMetrics();
  virtual intptr_t GetSurfaceDC();
  virtual void ReleaseSurfaceDC(intptr_t dc);
  virtual int RestoreSurfaces(int flag);
  virtual void SetDisplaySize(int32_t w, int32_t h);
  virtual void SetWindowClipOrigin(int32_t left, int32_t top);
  virtual void SetWindowClipEnd(int32_t right, int32_t bottom);
  virtual int Is565();
  virtual int IsStandardOrder24();
  virtual int IsStandardOrder32();
  virtual int RestoreSurfacesAlways(int flag);
  virtual int CountLeadingZeros(uint32_t mask);
  virtual void WriteErrorLog(const char* text);
  virtual void ClearBackSurface();

  // 1 while the window sits borderless at the desktop's top-left corner (full
  // screen): presentations then add no window offset. Set by the owner.
  void SetOriginFlag(int32_t on) { originFlag_ = on; }
  int32_t OriginFlag() const { return originFlag_; }

  // The frame copied unscaled to the client area's top-left corner, the rest of
  // the client area in the border colour: the window copy of the plain frame
  // path ("notUseDirectDraw"). Works whatever the switch; 0 without a window.
  int PresentWindowCopy(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // What changed in the back surface since the last presentation; the
  // converter notes its writes here between Lock and Unlock.
  CSurfaceChanges& BackSurfaceChanges() { return changes_; }

 private:
  struct SStretch;
  bool PrimaryLost();
  int RestoreStep();
  bool ClipToWindow(SStretch* s) const;
  int ShowOnWindow(const SStretch& s, bool moved, int waitVBlank, bool whole);

  int32_t width_ = 0;
  int32_t height_ = 0;
  // The colour depth the game passed; only a display-mode change would use it.
  [[maybe_unused]] int32_t bits_ = 0;
  int32_t windowLeft_ = 0;
  int32_t windowTop_ = 0;
  int32_t frameWidth_ = 0;
  int32_t frameHeight_ = 0;
  int32_t captionHeight_ = 0;
  int32_t exclusive_ = 0;
  IWindow* window_ = nullptr;
  [[maybe_unused]] void* instance_ = nullptr;
  // The window while it stands for the visible screen (null after Release).
  IWindow* primary_ = nullptr;
  int32_t ready_ = 0;
  uint8_t* lockedPointer_ = nullptr;
  int32_t lockedPitch_ = 0;
  int32_t locked_ = 0;
  // The back surface: width x height pixels, pitch = width.
  std::unique_ptr<uint32_t[]> backSurface_;
  bool primaryLost_ = false;
  uint32_t redMask_ = 0;
  uint32_t greenMask_ = 0;
  uint32_t blueMask_ = 0;
  int32_t displayClipWidth_ = 0;
  int32_t displayClipHeight_ = 0;
  int32_t clipLeft_ = 0;
  int32_t clipTop_ = 0;
  int32_t clipRight_ = 0;
  int32_t clipBottom_ = 0;
  int32_t is555_ = 0;
  int32_t is565_ = 0;
  int32_t standardOrder24_ = 1;
  int32_t standardOrder32_ = 1;
  int32_t originFlag_ = 0;
  uint32_t rgbBitCount_ = 0;
  // "notUseDirectDraw" as it was when the wrapper was built.
  bool off_ = false;
  CSurfaceChanges changes_;
  std::vector<SRect> changedRects_;
  // The plain frame path's copy of the frame last shown, to find what changed.
  std::vector<uint32_t> windowCopy_;
  int32_t windowCopyWidth_ = 0;
  int32_t windowCopyHeight_ = 0;
  CSurfaceChanges windowCopyChanges_;
};

}  // namespace tsumugi
