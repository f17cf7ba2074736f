// The owner of the screen buffer: creates the frame, the picture packs and the
// drawing sets (filters, fills, blitters) at start and frees them at the end.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

namespace tsumugi {

class CAllGraphics;
class CAllGeo;
class CAllPicture;

class CScreenBuffer {
 public:
  CScreenBuffer() = default;
  ~CScreenBuffer() { Release(); }
  CScreenBuffer(const CScreenBuffer&) = delete;
  CScreenBuffer& operator=(const CScreenBuffer&) = delete;

  // useDIB: the frame is presented by the plain window copy (the display path
  // is switched off); it changes nothing about the frame's memory here.
  CScreenBuffer* Create(int32_t width, int32_t height, int useDIB);
  void Release();

  int32_t dibFlag = 0;
  CAllGraphics* graphics = nullptr;
  CAllGeo* geo = nullptr;
  CAllPicture* blitters = nullptr;

 private:
  struct SAlignedDelete {
    void operator()(uint32_t* p) const { ::operator delete[](p, std::align_val_t{64}); }
  };
  bool created_ = false;
  std::unique_ptr<uint32_t[], SAlignedDelete> pixels_;
  std::unique_ptr<uint8_t[]> spanTable_;
};

}  // namespace tsumugi
