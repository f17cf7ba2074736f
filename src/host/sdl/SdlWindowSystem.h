// The window system of the program, on SDL: the desktop's metrics, and one game
// window drawn by an SDL renderer. Frames go through one streaming XRGB texture
// of the frame's size, scaled into the fit rectangle by the nearest pixel; SDL
// events become window events with Windows virtual-key codes and code page 932
// characters. SDL's video part is started on first use, so message boxes keep
// working on a machine without a display.
#pragma once

#include <memory>

#include "host/Window.h"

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
  IWindow* CreateGameWindow(const SWindowSettings& settings) override;
  void DestroyGameWindow() override;

 private:
  bool StartVideo();

  bool videoStarted_ = false;
  bool videoFailed_ = false;
  std::unique_ptr<CSdlWindow> window_;
};

}  // namespace tsumugi
