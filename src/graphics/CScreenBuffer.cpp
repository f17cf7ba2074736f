/*
 * Allocates the frame and the span table, publishes both through ScreenPixels, and builds the
 * drawing objects over them. Create takes effect once until Release, which undoes its steps in
 * exactly the reverse order. The span table thus outlives geo, which was handed its address.
 */
#include "graphics/CScreenBuffer.h"

#include <cstring>
#include <new>

#include "graphics/CAllGeo.h"
#include "graphics/CAllGraphics.h"
#include "graphics/CAllPicture.h"
#include "graphics/CPlaneReserve.h"
#include "graphics/PicturePacks.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

CScreenBuffer* CScreenBuffer::Create(int32_t width, int32_t height, int useDIB) {
  if (created_ || width <= 0 || height <= 0) return this;
  created_ = true;
  ScreenPixels.width = width;
  ScreenPixels.height = height;
  dibFlag = useDIB ? 1 : 0;
  ClipWindow = {0, 0, width, height};

  // Two spare rows below the visible height belong to the frame.
  // 64-byte aligned rows start, as the picture planes do, for the row kernels.
  const size_t count = static_cast<size_t>(width) * (static_cast<size_t>(height) + 2);
  // If this fails, Create still goes on and ScreenPixels.pixels stays null, which drawing code has
  // to check for. A 1920 x 1080 screen takes 1920 x 1082 pixels.
  pixels_.reset(new (std::align_val_t{64}, std::nothrow) uint32_t[count]);
  if (pixels_) std::memset(pixels_.get(), 0, count * sizeof(uint32_t));
  ScreenPixels.pixels = pixels_.get();
  CPlaneReserve::SetPlaneBytes(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);

  // 32 bytes for each visible row, zeroed by the trailing parentheses.
  spanTable_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(height) * 32]());
  ScreenPixels.spanTable = spanTable_.get();

  OpenPicturePacks();
  graphics = new CAllGraphics();
  geo = new CAllGeo(ScreenPixels.spanTable);
  blitters = new CAllPicture();
  return this;
}

void CScreenBuffer::Release() {
  if (!created_) return;
  created_ = false;
  delete blitters;
  blitters = nullptr;
  delete geo;
  geo = nullptr;
  delete graphics;
  graphics = nullptr;
  ReleasePicturePacks();
  spanTable_.reset();
  ScreenPixels.spanTable = nullptr;
  pixels_.reset();
  ScreenPixels.pixels = nullptr;
  CPlaneReserve::SetPlaneBytes(0);
}

}  // namespace tsumugi
