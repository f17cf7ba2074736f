// The drawn mouse cursor, built from the setup list "gameMouse": an animated
// picture with its hot point on the pointer, drawn over the finished frame.
// The game picks its design through the script value and the kind. The cursor's
// animation and drawing land with the interface parts: for now AnimeStep and
// Print do nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/CPicture.h"
#include "ui/CFloatingLayer.h"

namespace tsumugi {

class CGameMouse : public CFloatingLayer {
 public:
  CGameMouse(CLayerSaveBuffer* saveBuffer, int32_t firstSlot);
  ~CGameMouse() override;

  // Frees the picture and the setup list.
  void Release() override;

  // Advances the animation by n frames.
  virtual void AnimeStep(int32_t n);
  // Draws the cursor with its hot point at (x, y) from the given row of its
  // picture; saveBackground 1 saves the background under it first.
  virtual void Print(int32_t x, int32_t y, int32_t row, int32_t saveBackground);

  int32_t hotPointX = 0;
  int32_t hotPointY = 0;
  int32_t sizeX = 32;
  int32_t sizeY = 32;
  std::unique_ptr<CPicture> picture;  // the current design's sheet
  int32_t kind = 0;         // the design chosen by the configuration
  int32_t scriptValue = 0;  // the design chosen by the script
};

}  // namespace tsumugi
