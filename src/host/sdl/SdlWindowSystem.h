// The window system of the program, on SDL: the desktop's metrics, and one game
// window drawn by an SDL renderer. Frames go through one streaming XRGB texture
// of the frame's size, scaled into the fit rectangle by the nearest pixel at
// whole-number scales and filtered linearly at any other. On an X11 desktop of
// a machine without a graphics device the window scales frames into its own
// pixels the same way and gives the display only the changed part. SDL
// events become window events with Windows virtual-key codes and code page 932
// characters. SDL's video part is started on first use, so message boxes keep
// working on a machine without a display.
#pragma once

#include <memory>
#include <string>

#include "host/Window.h"

struct SDL_Window;

namespace tsumugi {

class CSdlWindow;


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

 private:
  bool StartVideo();

  std::string className_;  // UTF-8

  bool videoStarted_ = false;
  bool videoFailed_ = false;
  bool forceSurface_ = false;
  std::unique_ptr<CSdlWindow> window_;
};

}  // namespace tsumugi
