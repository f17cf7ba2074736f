// What the place, object, shop and owned-items screens share on top of the
// mode base: the tail of their set-up (quick buttons, music, fades, voices,
// the date layer and the anime layers, every frame drawn whole), the in-game
// button bar of a selection screen, and the drawing order of the date and
// anime layers around the screen's own parts.
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"
#include "graphics/CSavedScreenRects.h"

namespace tsumugi {

class CCommonButtonGroup;

class CGameSystemScreen : public CCommonGeneral {
 public:
  // What StepGameButtons gives when the bar did nothing this frame.
  static constexpr int32_t kBarIdle = -2;

  using CCommonGeneral::CCommonGeneral;

 protected:
  // The base's quick-button, music, fade, enter/exit voice, date-layer and
  // anime-layer set-ups, then the whole screen drawn every frame (unless the
  // screen draws by its changes).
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

  // A screen drawn by its changes draws its picture over a whole frame and,
  // on the frames between, only its controls, each over what lay under it.
  // StandingFrame tells which: on a standing frame all that lay under the
  // controls is put back at once and the controls are drawn again, in their
  // order; on a whole frame the screen draws its under parts, keeps what lies
  // under every control (KeepUnder) and draws the rest. A back script, anime
  // layers or a date drawn over a control draw every frame whole.
  bool StandingFrame();
  void KeepUnder(int32_t x, int32_t y, int32_t w, int32_t h);
  void KeepUnder(const CCommonButtonGroup* group);

 private:
  CSavedScreenRects underControls_;
  bool underKept_ = false;
};

}  // namespace tsumugi
