#include "host/sdl/SdlGraphics.h"

#include <SDL.h>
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
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
}

}  // namespace tsumugi
