// The window system of the program, on SDL: the desktop's metrics, and one game
// window drawn by an SDL renderer. Frames go through one streaming XRGB texture
// of the frame's size, scaled into the fit rectangle by the nearest pixel at
// whole-number scales and filtered linearly at any other. On an X11 desktop of
// a machine without a graphics device the window scales frames into its own
// pixels the same way and gives the display only the changed part. Either way
// the frame is drawn for the window's size as the display shows it. SDL
// events become window events with Windows virtual-key codes and code page 932
// characters. SDL's video part is started on first use, so message boxes keep
// working on a machine without a display.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/Window.h"
#include "host/sdl/SdlGraphics.h"

struct SDL_Window;

namespace tsumugi {

class CSdlWindow;

// Tells where a window's client area is on the desktop as the display shows
// it; false when it cannot tell.
using FWindowOnDisplay = std::function<bool(SDL_Window* window, SRect* area)>;

class CSdlWindowSystem final : public IWindowSystem {
 public:
  CSdlWindowSystem();
  ~CSdlWindowSystem() override;
  CSdlWindowSystem(const CSdlWindowSystem&) = delete;
  CSdlWindowSystem& operator=(const CSdlWindowSystem&) = delete;

  // The union of every display's bounds; bits per pixel are the desktop mode's
  // bytes per pixel x 8. Zero sizes when no display can be reached.
  SDesktopMetrics DesktopMetrics() override;
  // On X11 and Wayland the class is the desktop connection's: it is given
  // before the connection opens, else the connection is opened again.
  void SetWindowClass(std::string_view classNameCp932) override;
  IWindow* CreateGameWindow(const SWindowSettings& settings) override;
  void DestroyGameWindow() override;

  // The game window's SDL window, null when there is none (for tests).
  SDL_Window* NativeWindow() const;
  // Game windows made from now on draw into their own pixels on any display
  // (for tests).
  void ForceWindowSurface(bool force) { forceSurface_ = force; }
  // Game windows made from now on learn where they are on the display from
  // onDisplay (for tests: a display that does not carry out a switch).
  void SetWindowOnDisplay(FWindowOnDisplay onDisplay) { onDisplay_ = std::move(onDisplay); }
  // The game window's client area on the desktop as the display shows it;
  // false when there is no game window.
  bool GameWindowOnDisplay(SRect* area) const;
  // A point of the game window's client area in the coordinates of its SDL
  // window (they differ in full screen); false when window is not the game's.
  bool ClientToWindow(SDL_Window* window, int32_t x, int32_t y, int32_t* wx, int32_t* wy) const;

 private:
  bool StartVideo();

  std::string className_;  // UTF-8

  bool videoStarted_ = false;
  bool videoFailed_ = false;
  bool forceSurface_ = false;
  FWindowOnDisplay onDisplay_ = WindowOnDisplay;
  std::unique_ptr<CSdlWindow> window_;
};

}  // namespace tsumugi
