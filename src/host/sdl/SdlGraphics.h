// What the machine offers for drawing windows, and the lightest way SDL can
// show a window's own pixels there.
#pragma once

namespace tsumugi {

// Whether the machine has a graphics device a renderer can use: a render node
// of the kernel's graphics drivers that the process may open, or the device of
// the driver that brings its own. Looked at once; no graphics library is loaded.
bool MachineHasGraphicsDevice();

// Called once SDL's video part runs. On an X11 desktop of a machine without a
// graphics device, windows that draw their own pixels (the game window, message
// boxes) hand them to the display as they are, through shared memory, rather
// than through a renderer that would load a GL stack only to run its software
// rasteriser; answers whether that is the case.
bool PreferWindowPixels();

}  // namespace tsumugi
