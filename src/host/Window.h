// The game window: one top-level window that shows a 32-bit frame inside a fit
// rectangle, and the events that reach the window procedure, translated into its
// vocabulary (Windows virtual-key codes, code page 932 characters).
#pragma once

#include <cstdint>
#include <string_view>

namespace tsumugi {

struct SRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

struct SDesktopMetrics {
  int32_t bitsPerPixel = 32;  // bytes per pixel x 8
  int32_t left = 0;           // the virtual screen spanning every monitor
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

enum class EWindowEvent : uint32_t {
  kNone,
  kClose,
  kKeyDown,       // key: virtual-key code; repeat: auto-repeat
  kKeyUp,
  kChar,          // text: code page 932 bytes of one character
  kMouseMove,     // x, y: client coordinates
  kMouseDown,     // button: 0 left, 1 right, 2 middle
  kMouseUp,
  kMouseWheel,    // wheel: +1 away from the user, -1 towards
  kActivate,      // active: 1 gained focus, 0 lost it
  kResized,
  kPaint,
  kMovieNotify,   // the movie player's end notification
};

struct SWindowEvent {
  EWindowEvent type = EWindowEvent::kNone;
  int32_t key = 0;
  int32_t repeat = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  int32_t wheel = 0;
  int32_t active = 0;
  char text[8] = {};
};

struct SWindowSettings {
  std::string_view titleCp932;
  int32_t x = 0;
  int32_t y = 0;
  int32_t clientWidth = 800;
  int32_t clientHeight = 600;
  bool fullScreen = false;
  bool visible = true;
};

class IWindow {
 public:
  virtual ~IWindow() = default;
  virtual void SetTitle(std::string_view titleCp932) = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual void SetFullScreen(bool fullScreen) = 0;
  virtual bool IsFullScreen() const = 0;
  virtual void SetPosition(int32_t x, int32_t y) = 0;
  virtual void GetPosition(int32_t* x, int32_t* y) const = 0;
  virtual void SetClientSize(int32_t width, int32_t height) = 0;
  virtual void GetClientSize(int32_t* width, int32_t* height) const = 0;
  virtual bool HasFocus() const = 0;
  // Shows a frame of 0x00RRGGBB pixels (pitch in pixels) scaled into fit, with
  // border filling the rest of the client area.
  virtual void Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                       const SRect& fit, uint32_t border) = 0;
  // Takes the next pending event; false when none is pending.
  virtual bool PollEvent(SWindowEvent* event) = 0;
};

class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;
  virtual SDesktopMetrics DesktopMetrics() = 0;
  virtual IWindow* CreateGameWindow(const SWindowSettings& settings) = 0;  // owned by the system
  virtual void DestroyGameWindow() = 0;
};

}  // namespace tsumugi
