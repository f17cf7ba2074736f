// The screen as it stood under the top layer when that layer was last drawn:
// the layers, the windows and the text, without what the top layer drew over
// them. A frame that draws its changes under a top layer that stands still
// draws them into this picture (the screen is pointed at it meanwhile), so
// that they are drawn over what lies under the top layer, not over the top
// layer of the frame before; the screen then takes the changed rectangles
// back from it and the top layer is drawn over them again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "graphics/ScreenPixels.h"

namespace tsumugi {

class CUnderTopFrame {
 public:
  CUnderTopFrame() = default;
  ~CUnderTopFrame() { Close(); }
  CUnderTopFrame(const CUnderTopFrame&) = delete;
  CUnderTopFrame& operator=(const CUnderTopFrame&) = delete;

  // Keeps the whole screen as it stands (before the top layer is drawn over
  // it) for the frame numbered frame; false when there is no screen or no
  // memory for it (nothing is kept then).
  bool Keep(uint32_t frame);
  // True when what is kept stands for the frame before frame or for frame
  // itself, on a screen of the size kept.
  bool KeptFor(uint32_t frame) const;
  // What is kept for the frame before still holds for frame (the frame drew
  // nothing under the top layer).
  void Carry(uint32_t frame);
  void Forget() { kept_ = false; }

  // Points the screen at the kept picture, so that drawing goes into it;
  // false when nothing is kept or it is open already.
  bool Open();
  // Points the screen back at itself.
  void Close();
  bool IsOpen() const { return open_; }

  // Copies the kept picture's part r (clipped to the screen) onto the screen.
  void PutBack(const SDirtyRect& r) const;
  void PutBackWhole() const;

 private:
  // Something is kept, for a screen of the size it has now.
  bool Fits() const;
  struct SAlignedDelete {
    void operator()(uint32_t* p) const { ::operator delete[](p, std::align_val_t{64}); }
  };
  std::unique_ptr<uint32_t[], SAlignedDelete> pixels_;
  size_t capacity_ = 0;  // pixels allocated
  int32_t width_ = 0, height_ = 0;
  uint32_t frame_ = 0;
  bool kept_ = false;
  bool open_ = false;
  uint32_t* screen_ = nullptr;  // the screen's own pixels while open
};

}  // namespace tsumugi
