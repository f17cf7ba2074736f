// Where and at what size the game screen is shown in the window. The window-size
// check fills it; the game maps mouse positions and presents the screen with it.
#pragma once

#include <cstdint>

namespace tsumugi {

struct CWindowSizeInfo {
  int32_t gameWidth = 0;
  int32_t gameHeight = 0;
  int32_t centreMarginX = 0;  // (window width - game width) / 2
  int32_t centreMarginY = 0;
  int32_t windowWidth = 0;    // client size of the real window
  int32_t windowHeight = 0;
  int32_t fitMarginX = 0;     // (window width - fit width) / 2
  int32_t fitMarginY = 0;
  int32_t keepAspect = 0;     // bit 0 of the system file's window option word
  int32_t fitWidth = 0;       // the size the game screen is shown at
  int32_t fitHeight = 0;

  // Fills every field from the game and window sizes. The fit size is the game
  // size, scaled up to the window keeping the aspect ratio only when keepAspect
  // is on and the window is larger than the game screen both ways.
  void Fill(int32_t gameW, int32_t gameH, int32_t windowW, int32_t windowH, int32_t keepAspectSwitch);
};

}  // namespace tsumugi
