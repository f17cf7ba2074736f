// What the game core, the mode base and the menu screens ask of the mini-game
// screen's start areas. The mini-game screen (mode 40) implements it; the core
// finds it among the mode objects, so it needs nothing of the screen itself.
#pragma once

#include <cstdint>

namespace tsumugi {

class CCommonButtonGroup;

class CMiniGameStartAreas {
 public:
  virtual ~CMiniGameStartAreas() = default;

  // The mode whose areas are live, -1 for none.
  virtual int32_t AppearMode() const = 0;
  // The menu of `mode` is shown: its areas become live and, when the areas are
  // buttons, exactly the buttons of its live areas are shown. 0.
  virtual int CheckAppearButton(int32_t mode) = 0;
  // No mode's areas are live (every mode entry).
  virtual void HideStartAreas() = 0;
  // The area buttons, null unless the areas are buttons.
  virtual CCommonButtonGroup* AreaButtons() = 0;
  // The first area of `mode` that is live and holds the point, -1 for none.
  virtual int32_t FindLiveArea(int32_t mode, int32_t x, int32_t y) = 0;
};

}  // namespace tsumugi
