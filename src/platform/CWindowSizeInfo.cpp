/*
 * Works out the margins and the shown size of the game screen within the window.
 */
#include "platform/CWindowSizeInfo.h"

namespace tsumugi {

void CWindowSizeInfo::Fill(int32_t gameW, int32_t gameH, int32_t windowW, int32_t windowH,
                           int32_t keepAspectSwitch) {
  gameWidth = gameW;
  gameHeight = gameH;
  windowWidth = windowW;
  windowHeight = windowH;
  centreMarginX = (windowW - gameW) / 2;
  centreMarginY = (windowH - gameH) / 2;
  keepAspect = keepAspectSwitch;
  fitWidth = gameW;
  fitHeight = gameH;
  if (keepAspect && windowW > gameW && windowH > gameH && gameW > 0 && gameH > 0) {
    // Cross-multiplying compares the shapes without fractions. For 640x480 in 1920x1080, 921600 >
    // 691200, so the height limits: the fit is 1440x1080 with a side margin of 240.
    if (static_cast<int64_t>(gameH) * windowW > static_cast<int64_t>(windowH) * gameW) {
      fitHeight = windowH;
      fitWidth = static_cast<int32_t>(static_cast<int64_t>(windowH) * gameW / gameH);
    } else {
      fitWidth = windowW;
      fitHeight = static_cast<int32_t>(static_cast<int64_t>(gameH) * windowW / gameW);
    }
  }
  fitMarginX = (windowW - fitWidth) / 2;
  fitMarginY = (windowH - fitHeight) / 2;
}

}  // namespace tsumugi
