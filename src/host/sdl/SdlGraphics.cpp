/*
 * Probes device nodes to choose how windows show their pixels, and reads a window's place from the
 * X server or, failing that, from SDL. The choice rests on the video driver in use and on a device
 * check whose answer is kept for the whole run.
 */
#include "host/sdl/SdlGraphics.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <glob.h>
#include <unistd.h>

#include <cstring>

namespace tsumugi {

bool MachineHasGraphicsDevice() {
  static const bool found = [] {
    glob_t nodes{};
    bool any = false;
    if (glob("/dev/dri/renderD*", 0, nullptr, &nodes) == 0) {
      for (size_t i = 0; i < nodes.gl_pathc && !any; ++i) any = access(nodes.gl_pathv[i], R_OK | W_OK) == 0;
    }
    // Also runs when glob failed; nodes was zeroed, so there is nothing to free then.
    globfree(&nodes);
    return any || access("/dev/nvidiactl", R_OK | W_OK) == 0;
  }();
  return found;
}

bool PreferWindowPixels() {
  // Other drivers either have no window pixels of their own (SDL would make
  // them with a renderer anyway) or no display to be light for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0 || MachineHasGraphicsDevice()) return false;
  // SDL reads the hint when it makes a window's surface, so this must come before the first one is
  // asked for.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
}

bool WindowOnDisplay(SDL_Window* window, SRect* area) {
  if (!window) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL compares this version with its own before filling info, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    ::Display* display = info.info.x11.display;
    ::Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // XGetGeometry gives x and y relative to the parent, which may be a window manager's frame;
    // the translation overwrites them with root coordinates.
    if (XGetGeometry(display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) &&
        XTranslateCoordinates(display, info.info.x11.window, root, 0, 0, &x, &y, &child)) {
      *area = {x, y, x + int(width), y + int(height)};
      return true;
    }
  }
#endif
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  *area = {x, y, x + width, y + height};
  return true;
}

}  // namespace tsumugi
