// The game window: one top-level window that shows a 32-bit frame inside a fit
// rectangle, and the events that reach the window procedure, translated into its
// vocabulary (Windows virtual-key codes, code page 932 characters).
//
// Sizes are those of the client area. The desktop may draw a frame (borders
// and a caption) around it: a window is placed by the top-left corner of its
// frame, while the move event and GetClientPosition give the client area's
// corner; FrameExtents tells how far the one lies inside the other. In full
// screen the window covers the desktop while its client area keeps the size
// last set: the whole client picture is scaled to the desktop keeping its
// aspect ratio (as a monitor shows a smaller display mode), and mouse positions
// stay in client coordinates. The picture always follows the size the window
// has on the display: where the display does not carry out the switch (no
// window manager), the window keeps its size and shows the picture at it.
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

// What changed in a frame since the window was given it last: rectangles of
// the frame (right and bottom exclusive, inside the frame), or everything.
struct SFrameChanges {
  bool whole = true;
  const SRect* rects = nullptr;
  int32_t count = 0;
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
  kClose,         // the close box, or the program asked to end
  kKeyDown,       // key: virtual-key code; repeat: 1 for an auto-repeat
  kKeyUp,
  kSysKeyDown,    // as kKeyDown, for keys pressed with Alt held (not Ctrl) and F10
  kSysKeyUp,
  kChar,          // text: code page 932 bytes of one character (1 or 2 bytes, zero-ended)
  kMouseMove,     // x, y: client coordinates; buttons: the held-buttons mask below
  kMouseDown,     // button: 0 left, 1 right, 2 middle; x, y as for kMouseMove
  kMouseUp,
  kMouseWheel,    // wheel: +1 away from the user, -1 towards
  kActivate,      // active: 1 gained focus, 0 lost it
  kMoved,         // x, y: the client area's new position on the desktop
  kResized,       // x, y: the new client width and height
  kMaximized,     // the user asked for the window to be maximised
  kPaint,         // the window's content must be drawn again (no region: all of it)
  kDisplayChanged,  // a monitor was added or removed
  kMovieNotify,   // the movie player's end notification
};

// The held-buttons mask of kMouseMove and IWindow::MouseState, in the bits the
// window procedure's mouse messages carry.
constexpr uint32_t kMouseLeftHeld = 0x0001;
constexpr uint32_t kMouseRightHeld = 0x0002;
constexpr uint32_t kMouseShiftHeld = 0x0004;
constexpr uint32_t kMouseControlHeld = 0x0008;
constexpr uint32_t kMouseMiddleHeld = 0x0010;

struct SWindowEvent {
  EWindowEvent type = EWindowEvent::kNone;
  int32_t key = 0;
  int32_t repeat = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  uint32_t buttons = 0;
  int32_t wheel = 0;
  int32_t active = 0;
  char text[8] = {};
};

struct SWindowSettings {
  std::string_view titleCp932;
  int32_t x = 0;  // the frame's top-left corner on the desktop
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
  virtual bool IsMinimized() const = 0;
  virtual bool IsMaximized() const = 0;
  // Puts the top-left corner of the window's frame at x, y of the desktop.
  virtual void SetFramePosition(int32_t x, int32_t y) = 0;
  // The client area's top-left corner on the desktop.
  virtual void GetClientPosition(int32_t* x, int32_t* y) const = 0;
  // The widths of the frame the desktop draws around the client area: left,
  // top (the caption included), right and bottom. All 0 in full screen, on a
  // desktop that draws no frame, and while the desktop has not told them.
  virtual SRect FrameExtents() const = 0;
  virtual void SetClientSize(int32_t width, int32_t height) = 0;
  virtual void GetClientSize(int32_t* width, int32_t* height) const = 0;
  virtual bool HasFocus() const = 0;
  // The picture the desktop shows for the window (its task bar entry, its
  // caption): width x height pixels 0xAARRGGBB, pitch in pixels.
  virtual void SetIcon(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) = 0;

  // Shows a frame of 0x00RRGGBB pixels (pitch in pixels) scaled into fit (client
  // coordinates, right and bottom exclusive); border (0x00RRGGBB) fills the rest
  // of the client area. An empty fit shows the border only. A frame shown at a
  // whole-number scale on the display keeps its pixels sharp (nearest pixel);
  // any other scale is filtered linearly, so text stays smooth. waitVBlank:
  // show it at the display's next refresh.
  //
  // changes tells what differs from the frame the window was given last. The
  // window takes only those rectangles anew and, when there are none, shows
  // nothing new at all; it shows the whole frame again when the changes say
  // whole, when the frame's memory, size, pitch, fit or border differ from the
  // last one, and when what it showed was lost: the window exposed, resized,
  // switched between window and full screen, or its drawing device reset.
  virtual void Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                       const SRect& fit, uint32_t border, bool waitVBlank, const SFrameChanges& changes) = 0;
  // The same for a frame that may have changed everywhere.
  void Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
               uint32_t border, bool waitVBlank) {
    Present(pixels, width, height, pitch, fit, border, waitVBlank, SFrameChanges{});
  }
  // True once after what the window showed was lost (the drawing device was
  // reset), so the next frame is drawn whole.
  virtual bool TakeContentLost() = 0;

  // Takes the next pending event; false when none is pending.
  virtual bool PollEvent(SWindowEvent* event) = 0;
  // Takes the next event, waiting for one up to timeout milliseconds (the
  // host's clock moves by the time waited); false when none came in that time.
  // An event posted from another thread ends the wait as well.
  virtual bool WaitEvent(SWindowEvent* event, uint32_t timeout) = 0;
  // Queues an event for a later PollEvent, ahead of input not yet taken, as a
  // posted message; safe from any thread (the movie player's notification, a
  // posted close request).
  virtual void PostEvent(const SWindowEvent& event) = 0;

  // The pointer in client coordinates (also outside the client area) and the
  // buttons held now, as the held-buttons mask. While the pointer is over the
  // window this is where the last mouse event put it, so it agrees with the
  // moves the window delivered (also when they come from another program, as a
  // remote desktop's do).
  virtual uint32_t MouseState(int32_t* x, int32_t* y) const = 0;
  // Moves the pointer to a client position.
  virtual void WarpMouse(int32_t x, int32_t y) = 0;
  virtual void ShowSystemCursor(bool shown) = 0;
  // Whether the key of a virtual-key code is held now.
  virtual bool IsKeyDown(int32_t virtualKey) const = 0;
};

class IWindowSystem {
 public:
  virtual ~IWindowSystem() = default;
  virtual SDesktopMetrics DesktopMetrics() = 0;
  // The window class: the name the desktop knows the program's windows by (it
  // groups them and picks its rules and icons by it). Applies to the game
  // window made next.
  virtual void SetWindowClass(std::string_view classNameCp932) = 0;
  // The one game window; a second call replaces the first window. Null when no
  // window can be made.
  virtual IWindow* CreateGameWindow(const SWindowSettings& settings) = 0;  // owned by the system
  virtual void DestroyGameWindow() = 0;
};

}  // namespace tsumugi
