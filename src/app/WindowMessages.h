// The window procedure's message vocabulary: the Windows message numbers and
// virtual-key codes the game's handlers understand, and the default procedure
// that answers what a handler leaves alone.
#pragma once

#include <cstdint>

namespace tsumugi {

class IWindow;

enum : uint32_t {
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_ACTIVATEAPP = 0x001C,
  WM_SETCURSOR = 0x0020,
  WM_DISPLAYCHANGE = 0x007E,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
  MM_MCINOTIFY = 0x03B9,
  WM_APP = 0x8000,
  WM_MOVIE_NOTIFY = WM_APP + 1,
};

constexpr uintptr_t SIZE_MAXIMIZED = 2;
constexpr int32_t WHEEL_DELTA = 120;

enum : int32_t {
  VK_BACK = 0x08,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_NUMPAD2 = 0x62,
  VK_NUMPAD4 = 0x64,
  VK_NUMPAD6 = 0x66,
  VK_NUMPAD8 = 0x68,
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D,
  VK_F4 = 0x73,
  VK_F5 = 0x74,
  VK_F9 = 0x78,
  VK_F12 = 0x7B,
};

// lparam of the mouse and move messages: y in the high word, x in the low word.
inline intptr_t MakePointParam(int32_t x, int32_t y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}

// What the system does with a message no handler took: the close request
// destroys the window (its destroy message reaches the window procedure) and
// Alt+F4 asks to close; everything else answers 0.
intptr_t DefaultWindowProc(IWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

}  // namespace tsumugi
