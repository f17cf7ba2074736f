// The auto pictures of the place and object selection screens: up to 16 story
// layers, each with a tag ("autoPicLayerTag%d"), get the picture "<tag's first
// two bytes>\<tag><n>" for the hovered place or object n (0 for none), so the
// scene behind the buttons follows the pointer. While the screen shows, those
// layers' auto-picture flags keep the script's picture loads off them.
#pragma once

#include <array>
#include <cstdint>

namespace tsumugi {

class CCommonGeneral;
class CGameCallBack;

class CAutoPictureLayers {
 public:
  static constexpr int32_t kLayers = 16;

  // "autoPicLoad" (0); when on, "autoPicCannotOk" (0), "autoPicRestartBackScript"
  // (0) and the tags. The tag texts stay inside the mode's list.
  void Read(const CCommonGeneral* mode);
  // The auto-picture flag word of every tagged layer becomes value.
  void SetFlags(CGameCallBack* game, int32_t value) const;
  // With the auto pictures on and n not the number loaded last: the picture of
  // n into every tagged layer; then, with restart and "autoPicRestartBackScript",
  // the back script from its start. 1 when it loaded.
  int Load(CGameCallBack* game, int32_t n, bool restart);
  // Nothing loaded yet (the next Load always loads).
  void Forget() { last = -1; }

  int32_t on = 0;
  int32_t cannotOk = 0;
  int32_t restartBackScript = 0;
  std::array<const char*, kLayers> tags{};  // null or empty: not an auto-picture layer
  int32_t last = -1;
};

}  // namespace tsumugi
