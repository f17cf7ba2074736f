// What the machine offers for drawing windows, the lightest way SDL can show a
// window's own pixels there, and where a window really is on the display.
#pragma once

#include "host/Window.h"

struct SDL_Window;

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

// The window's client area on the desktop as the display shows it (right and
// bottom exclusive). On X11 the X server is asked: SDL takes a switch to full
// screen as done at once, with the desktop's size, also where nothing carries
// it out (no window manager), and the window then keeps its old size and
// place. Elsewhere SDL's own idea. False for no window.
bool WindowOnDisplay(SDL_Window* window, SRect* area);

}  // namespace tsumugi
