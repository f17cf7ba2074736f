// Words in the demo game's pictures, drawn by the build: labels set in the
// installed Japanese Gothic (the face "ＭＳ ゴシック", which the engine's font
// host maps to IPA Gothic through fontconfig), rendered four times larger and
// averaged down so their edges are smooth, with a soft shadow so they read on
// any colour; and the labelled button sheets every demo screen uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/DwqWriter.h"

namespace tsumugi::tools::demo {

struct SLabelStyle {
  int pixelSize = 20;           // the em height
  uint32_t colour = 0xFFFFFF;   // 0x00RRGGBB
  bool bold = false;
  bool shadow = true;           // a dark copy one pixel down and right, under the words
};

// False, with the reason in *error, when no Japanese font is installed: the
// demo's words cannot be drawn. The writers ask once before they draw.
bool LabelFontReady(std::string* error);

// The label's width in pixels as DrawLabel sets it.
int LabelWidth(std::string_view utf8, const SLabelStyle& style);

// Draws the label (UTF-8, one line) centred in the box x, y, w, h of the
// picture, blended over what is there; where the picture is transparent the
// words make it as opaque as their ink. Characters without a glyph are left
// out.
void DrawLabel(SDwqPicture& p, int x, int y, int w, int h, std::string_view utf8, const SLabelStyle& style);

// The same with its left edge at x (the box's height centres it).
void DrawLabelLeft(SDwqPicture& p, int x, int y, int h, std::string_view utf8, const SLabelStyle& style);

// A button sheet of four cells of w x h side by side (normal, pointed at,
// clicked, disabled): a rounded bar in the colour, light with a dark label
// when pointed at, darker when clicked, grey when disabled, with its label in
// the middle (pointed at and clicked, at a readable contrast with the bar); a
// lit button (a switch that is on) has a bright rim. The label's size follows
// the height unless pixelSize is given. A disabled label, when given, is what
// the disabled cell says in place of the label (why the button cannot be used).
SDwqPicture ButtonSheet(int w, int h, uint32_t colour, std::string_view label, bool lit = false, int pixelSize = 0,
                        std::string_view disabledLabel = {});

}  // namespace tsumugi::tools::demo
