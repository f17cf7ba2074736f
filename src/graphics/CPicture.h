// A picture in memory: a plane of 32-bit 0x00RRGGBB pixels or of 8-bit palette
// indices, an optional 8-bit mask plane (0 transparent .. 255 opaque), the opaque
// rectangle every put clips to first, a loaded flag and the name it was loaded
// under. Filled by the DWQ loader, by capture from the screen or by its owner;
// drawn into the screen buffer by the puts.
//
// The members are spread over several files by concern: the object, its planes,
// clipping and capture (CPicture.cpp); loading (CPictureLoad.cpp with the body
// decoders); the puts (CPicturePut.cpp).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace tsumugi {

class CPicture {
 public:
  static constexpr int kNameSize = 256;
  // The largest width or height a picture may have; larger sizes are refused.
  static constexpr int32_t kMaxSide = 32768;

  CPicture();
  // Loads the named picture (not kept as indices) when a name is given.
  explicit CPicture(const char* name);
  // A blank loaded picture of w x h (planes not cleared); with wantMask a mask plane too.
  CPicture(int32_t w, int32_t h, int wantMask, int indexed);
  virtual ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // --- object and planes ---------------------------------------------------
  void Init();
  void Release();
  // Keeps the plane when its capacity already holds n bytes; else a new block.
  int AllocPixels(int64_t n);
  int AllocMask(int64_t n);
  int Resize(int32_t w, int32_t h);

  // --- clipping -------------------------------------------------------------
  int ClipToPicture(int32_t* dstX, int32_t* dstY, int32_t* srcX, int32_t* srcY, int32_t* w, int32_t* h) const;
  int ClipToScreen(int32_t* dstX, int32_t* dstY, int32_t* srcX, int32_t* srcY, int32_t* w, int32_t* h) const;
  int Clip(int32_t* dstX, int32_t* dstY, int32_t* srcX, int32_t* srcY, int32_t* w, int32_t* h) const;

  // --- capture and hit test -------------------------------------------------
  int GetScreenRect(int32_t x, int32_t y, int32_t w, int32_t h);
  int GetScreen();
  // A picture smaller than the screen grows to the screen's size: its own
  // pixels stay at its top left and the rest is what the screen shows there
  // now, so putting it whole covers the whole screen. The result has no mask.
  int FillOutFromScreen();
  int HitTest(int32_t x, int32_t y) const;

  // --- loading (CPictureLoad.cpp) -------------------------------------------
  // 1 when the picture holds the named picture afterwards. keepIndices keeps
  // 8-bit bodies as indices with their palette.
  int LoadDWQ(const char* name, int keepIndices = 0, int unused = 0);
  // The picture's file: from a picture pack when one holds the name, else the
  // loose file (both through the pack-aware open). Sets fromPack and byteBudget.
  FILE* OpenFile(const char* path, const char* name);

  // --- puts (CPicturePut.cpp); puts never add dirty rectangles ---------------
  int Put(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag);
  int PutAll(int32_t x, int32_t y, int keyFlag);
  void TransPut0(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int percent);
  void TransPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int percent);
  int TransMaskPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int percent);
  void GreyPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag);
  void RedPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag);
  void AddPut(int32_t x, int32_t y, int32_t ignoredX, int32_t ignoredY, int32_t w, int32_t h);
  void StretchPut(int32_t dstX, int32_t dstY, int32_t dstW, int32_t dstH, int32_t srcX, int32_t srcY,
                  int32_t srcW, int32_t srcH, int percent, int keyFlag);
  void ColorAddPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag,
                   int32_t red, int32_t green, int32_t blue, int percent);
  int ChangeTransPut(int32_t x, int32_t y, int32_t srcXA, int32_t srcYA, int32_t w, int32_t h, int percentA,
                     int percentB, CPicture* b, int32_t srcXB, int32_t srcYB);
  int ChangeTransPutNoMask(int32_t x, int32_t y, int32_t srcXA, int32_t srcYA, int32_t w, int32_t h,
                           int percentA, int percentB, CPicture* b, int32_t srcXB, int32_t srcYB);
  // offsets: one x offset per row of the rectangle.
  void RasterPut(int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w, int32_t h, int keyFlag,
                 const int32_t* offsets);
  // limits: one picture column per row of the requested rectangle.
  void TransMaskPutRowsTo(int32_t x, int32_t y, int32_t ignoredX, int32_t ignoredY, int32_t w, int32_t h,
                          int32_t ignored, const int32_t* limits, int percent);
  void TransMaskPutRowsFrom(int32_t x, int32_t y, int32_t ignoredX, int32_t ignoredY, int32_t w, int32_t h,
                            int32_t ignored, const int32_t* limits, int percent);
  // offsetA, offsetB: {x, y} of the picture point that lands on the screen's
  // top-left corner; null means (0, 0).
  void OverrapPut(CPicture* b, int percent, const int32_t* offsetA, const int32_t* offsetB);

  // --- plane access ----------------------------------------------------------
  // Reading the pixel plane (null when there is none).
  const uint32_t* Pixels32() const { return reinterpret_cast<const uint32_t*>(pixels_); }
  const uint8_t* Indices() const { return pixels_; }
  bool HasPixels() const { return pixels_ != nullptr; }
  // Writing the pixel plane. Every writable pointer handed out renews the
  // pixel stamp, so whatever is written through it counts as a change. Keep
  // one only for the write it was taken for, never from one frame to the next.
  uint32_t* WritePixels32() {
    RenewPixelStamp();
    return reinterpret_cast<uint32_t*>(pixels_);
  }
  uint8_t* WriteIndices() {
    RenewPixelStamp();
    return pixels_;
  }
  // A number that no other picture, and no earlier state of this one, has
  // had: while it stands, the pixel plane holds what it held. It is renewed by
  // every writable access above and whenever the plane is made or dropped.
  uint64_t PixelStamp() const { return pixelStamp_; }

  // --- fields ------------------------------------------------------------------
  // Opaque rectangle, right and bottom exclusive.
  int32_t opaqueLeft = 0;
  int32_t opaqueRight = 1;
  int32_t opaqueTop = 0;
  int32_t opaqueBottom = 1;
  int32_t width = 1;
  int32_t height = 1;

  // The number of usable bytes from the pixel plane's start.
  int64_t pixelCapacity = 0;
  std::unique_ptr<uint8_t[]> maskBlock;
  uint8_t* mask = nullptr;  // 64-byte aligned, pitch = width
  int64_t maskCapacity = 0;
  std::unique_ptr<uint8_t[]> paletteBlock;  // 1088 bytes
  uint32_t* palette = nullptr;              // 256 entries, 64-byte aligned

  int32_t indexed = 0;  // 1: one palette index per pixel, pitch = width bytes
  int32_t hasMask = 0;  // the mask flag: a mask plane of width x height bytes exists

  // Loader state.
  int32_t bmpStride = 0;
  int32_t bodySize = 0;
  int32_t loaded = 0;
  int32_t jpegBody = 0;
  int32_t maskInFile = 0;
  int32_t packedBody = 0;
  int32_t pngBody = 0;
  int32_t maskRectGiven = 0;
  int32_t fromPack = 0;
  int64_t byteBudget = 0;

  char name[kNameSize] = {};
  char path[kNameSize] = {};
  uint8_t dwqHeader[64] = {};
  uint8_t bmpFileHeader[14] = {};
  uint8_t bmpInfoHeader[40] = {};

 private:
  // Frees every block and empties the planes, flags and name.
  void FreePlanes();
  void RenewPixelStamp();
  // The size w x h with the whole picture as its opaque rectangle.
  void SetWholeSize(int32_t w, int32_t h);

  // The pixel plane starts 128 bytes past the first 64-byte boundary of its
  // block.
  std::unique_ptr<uint8_t[]> pixelBlock_;
  uint8_t* pixels_ = nullptr;
  uint64_t pixelStamp_ = 0;
};

}  // namespace tsumugi
