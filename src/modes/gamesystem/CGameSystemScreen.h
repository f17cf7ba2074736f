// What the place, object, shop and owned-items screens share on top of the
// mode base: the tail of their set-up (quick buttons, music, fades, voices,
// the date layer and the anime layers, every frame drawn whole), the in-game
// button bar of a selection screen, and the drawing order of the date and
// anime layers around the screen's own parts.
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CGameSystemScreen : public CCommonGeneral {
 public:
  // What StepGameButtons gives when the bar did nothing this frame.
  static constexpr int32_t kBarIdle = -2;

  using CCommonGeneral::CCommonGeneral;

 protected:
  // The base's quick-button, music, fade, enter/exit voice, date-layer and
  // anime-layer set-ups, then the whole screen drawn every frame.
  void ReadScreenTailSetup();
  // The in-game button bar: its system menu, configuration or backlog leaves
  // for that screen (the script keeps waiting); a press still running gives -1;
  // else kBarIdle.
  int32_t StepGameButtons();
  // Leaves for a system screen (13, 12 or 7) that comes back to this mode.
  int OpenSystem(int32_t mode);
  // The background with the date and anime layers that come before the
  // screen's parts, and those that come after them.
  void PrintUnderParts();
  void PrintOverParts();
};

}  // namespace tsumugi
