// The SDL game window and text input on SDL's dummy display: the pointer as the
// mouse events leave it, the filtering of scaled frames (through a renderer and
// on the window's own pixels), full screen drawn for the size the window really
// has, and the text being composed as the text-editing events give it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Cp932.h"
#include "host/sdl/FrameScaler.h"
#include "host/sdl/SdlTextInput.h"
#include "host/sdl/SdlWindowSystem.h"

namespace tsumugi {
namespace {

// SDL's display-less video driver for the test, whatever the environment says.
class CDummyVideo {
 public:
  CDummyVideo() { SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE); }
  ~CDummyVideo() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
};

struct SWindowRig {
  CDummyVideo video;
  CSdlWindowSystem windows;
  IWindow* window = nullptr;

  SWindowRig(int32_t x, int32_t y, int32_t width, int32_t height) {
    SWindowSettings settings;
    settings.x = x;
    settings.y = y;
    settings.clientWidth = width;
    settings.clientHeight = height;
    window = windows.CreateGameWindow(settings);
  }
  Uint32 Id() const { return SDL_GetWindowID(windows.NativeWindow()); }
  std::vector<SWindowEvent> Drain() const {
    std::vector<SWindowEvent> events;
    SWindowEvent e;
    while (window->PollEvent(&e)) events.push_back(e);
    return events;
  }
};

TEST(SdlWindow, ThePointerIsWhereTheMouseEventsLeftIt) {
  SWindowRig rig(200, 100, 320, 240);
  ASSERT_NE(rig.window, nullptr);
  // Moves as another program makes them: events only, SDL's own idea of the
  // pointer (what polling asks) stays where it was.
  for (int32_t x : {10, 123}) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = rig.Id();
    motion.motion.x = x;
    motion.motion.y = 45;
    SDL_PushEvent(&motion);
  }
  std::vector<SWindowEvent> events = rig.Drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, EWindowEvent::kMouseMove);
  int32_t x = 0, y = 0;
  rig.window->MouseState(&x, &y);
  EXPECT_EQ(x, 123);
  EXPECT_EQ(y, 45);
  // Once the pointer has left the window it is nowhere inside it.
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  leave.window.windowID = rig.Id();
  SDL_PushEvent(&leave);
  rig.Drain();
  rig.window->MouseState(&x, &y);
  EXPECT_TRUE(x < 0 || y < 0 || x >= 320 || y >= 240) << x << ", " << y;
}

// The window moved under a resting pointer (the desktop putting its caption
// above it, a move by the keyboard or by the game): no motion comes, and SDL's
// clicks carry the pointer's place in the window as it was before the move.
// The pointer stays where it is on the desktop, so in the window it is off by
// the move until the mouse moves again.
TEST(SdlWindow, APointerAtRestStaysPutWhenTheWindowMovesUnderIt) {
  SWindowRig rig(200, 100, 320, 240);
  ASSERT_NE(rig.window, nullptr);
  auto push = [&](Uint32 type, int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = rig.Id();
      e.motion.x = x;
      e.motion.y = y;
    } else if (type == SDL_WINDOWEVENT) {
      e.window.windowID = rig.Id();
      e.window.event = SDL_WINDOWEVENT_MOVED;
      e.window.data1 = x;
      e.window.data2 = y;
    } else {
      e.button.windowID = rig.Id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = SDL_PRESSED;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  };
  auto pointer = [&] {
    int32_t x = 0, y = 0;
    rig.window->MouseState(&x, &y);
    return std::pair{x, y};
  };
  auto lastClick = [&](const std::vector<SWindowEvent>& events) {
    for (auto e = events.rbegin(); e != events.rend(); ++e)
      if (e->type == EWindowEvent::kMouseDown) return std::pair{e->x, e->y};
    return std::pair{-99, -99};
  };
  push(SDL_MOUSEMOTION, 100, 80);
  rig.Drain();
  ASSERT_EQ(pointer(), std::pair(100, 80));
  // The window goes a caption's height down and 1 pixel right.
  push(SDL_WINDOWEVENT, 201, 120);
  rig.Drain();
  EXPECT_EQ(pointer(), std::pair(99, 60));
  push(SDL_MOUSEBUTTONDOWN, 100, 80);
  EXPECT_EQ(lastClick(rig.Drain()), std::pair(99, 60));
  EXPECT_EQ(pointer(), std::pair(99, 60));
  // A second move adds to the first.
  push(SDL_WINDOWEVENT, 181, 110);
  rig.Drain();
  EXPECT_EQ(pointer(), std::pair(119, 70));
  // The next motion tells where the pointer is; clicks follow it again.
  push(SDL_MOUSEMOTION, 150, 90);
  rig.Drain();
  EXPECT_EQ(pointer(), std::pair(150, 90));
  push(SDL_MOUSEBUTTONDOWN, 150, 90);
  EXPECT_EQ(lastClick(rig.Drain()), std::pair(150, 90));
  // The game moves its window itself (SDL's display-less driver draws no frame).
  rig.window->SetFramePosition(191, 130);
  rig.Drain();
  EXPECT_EQ(pointer(), std::pair(140, 70));
  push(SDL_MOUSEBUTTONDOWN, 150, 90);
  EXPECT_EQ(lastClick(rig.Drain()), std::pair(140, 70));
}

TEST(SdlWindow, FractionalScalesAreFilteredWholeOnesStaySharp) {
  SWindowRig rig(0, 0, 8, 2);
  ASSERT_NE(rig.window, nullptr);
  SDL_Renderer* renderer = SDL_GetRenderer(rig.windows.NativeWindow());
  ASSERT_NE(renderer, nullptr);
  const uint32_t frame[4] = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
  auto greys = [&](const SRect& fit) {
    rig.window->Present(frame, 4, 1, 4, fit, 0, false);
    uint32_t shown[16] = {};
    SDL_Rect all{0, 0, 8, 2};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &all, SDL_PIXELFORMAT_RGB888, shown, 8 * 4), 0);
    int count = 0;
    for (int i = 0; i < fit.right; ++i) {
      const uint32_t p = shown[i] & 0xFFFFFF;
      if (p != 0x000000 && p != 0xFFFFFF) ++count;
    }
    return count;
  };
  EXPECT_EQ(greys(SRect{0, 0, 8, 2}), 0) << "2 x 2";
  EXPECT_EQ(greys(SRect{0, 0, 4, 1}), 0) << "1 x 1";
  EXPECT_GT(greys(SRect{0, 0, 6, 2}), 0) << "1.5 x 2";
  EXPECT_EQ(greys(SRect{0, 0, 8, 2}), 0) << "back to 2 x 2";
}

// A frame scaled in parts, each part drawn when it changed, shows what the
// whole frame scaled at once shows, at every kind of scale.
TEST(FrameScaler, APartDrawnAloneMatchesTheWhole) {
  const int32_t w = 40, h = 30;
  std::vector<uint32_t> before(size_t(w) * h), after;
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (uint32_t& p : before) p = next() | 0xFF000000u;  // the top byte is not the picture's
  const struct {
    const char* what;
    SRect target;
    bool linear;
  } cases[] = {
      {"1:1", {0, 0, 40, 30}, false},           {"3 x 3 at an offset", {5, 7, 125, 97}, false},
      {"1.8 x 1.8", {0, 0, 72, 54}, true},      {"1.5 x 2", {3, 0, 63, 60}, true},
      {"0.75 x 0.5", {0, 0, 30, 15}, true},     {"5.5 x 5.5", {0, 0, 220, 165}, true},
  };
  const SRect changes[] = {{0, 0, 1, 1}, {39, 29, 40, 30}, {10, 5, 17, 9}, {-5, -5, 3, 50}, {20, 0, 21, 30}};
  for (const auto& c : cases) {
    const CFrameScaler scaler(w, h, c.target);
    EXPECT_EQ(scaler.Linear(), c.linear) << c.what;
    const int32_t pw = c.target.right + 4, ph = c.target.bottom + 4;
    const SRect all{0, 0, pw, ph};
    for (const SRect& changed : changes) {
      after = before;
      for (int32_t y = std::max(changed.top, 0); y < std::min(changed.bottom, h); ++y)
        for (int32_t x = std::max(changed.left, 0); x < std::min(changed.right, w); ++x) after[size_t(y) * w + x] = next();
      std::vector<uint32_t> parts(size_t(pw) * ph, 0x123456), whole = parts;
      scaler.Draw(before.data(), w, all, parts.data(), pw);
      scaler.Draw(after.data(), w, scaler.AreaShowing(changed, pw, ph), parts.data(), pw);
      scaler.Draw(after.data(), w, all, whole.data(), pw);
      EXPECT_EQ(parts, whole) << c.what << ", change at " << changed.left << "," << changed.top;
    }
    // Outside the target nothing is drawn; inside, the top byte is 0.
    std::vector<uint32_t> picture(size_t(pw) * ph, 0x123456);
    scaler.Draw(before.data(), w, all, picture.data(), pw);
    EXPECT_EQ(picture[size_t(ph - 1) * pw + pw - 1], 0x123456u) << c.what;
    EXPECT_EQ(picture[size_t(c.target.top) * pw + c.target.left] >> 24, 0u) << c.what;
  }
}

// On a machine without a graphics device the window draws into its own
// pixels: filtered at fractional scales, sharp at whole ones, only the changed
// part drawn anew, and the mouse mapped back to the client area in full screen.
TEST(SdlWindow, OnItsOwnPixelsTheWindowScalesAsTheRendererDoes) {
  CDummyVideo video;
  CSdlWindowSystem windows;
  windows.ForceWindowSurface(true);
  SWindowSettings settings;
  settings.clientWidth = 8;
  settings.clientHeight = 2;
  IWindow* window = windows.CreateGameWindow(settings);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(SDL_GetRenderer(windows.NativeWindow()), nullptr);
  uint32_t frame[4] = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
  auto shown = [&](int32_t x, int32_t y) {
    SDL_Surface* s = SDL_GetWindowSurface(windows.NativeWindow());
    return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] & 0xFFFFFF;
  };
  auto greys = [&](const SRect& fit) {
    window->Present(frame, 4, 1, 4, fit, 0x0000FF, false);
    int count = 0;
    for (int i = 0; i < fit.right; ++i) {
      const uint32_t p = shown(i, 0);
      if (p != 0x000000 && p != 0xFFFFFF) ++count;
    }
    return count;
  };
  EXPECT_EQ(greys(SRect{0, 0, 8, 2}), 0) << "2 x 2";
  EXPECT_EQ(greys(SRect{0, 0, 4, 1}), 0) << "1 x 1";
  EXPECT_EQ(shown(5, 1), 0x0000FFu) << "the border around the fit";
  EXPECT_GT(greys(SRect{0, 0, 6, 2}), 0) << "1.5 x 2";
  EXPECT_EQ(greys(SRect{0, 0, 8, 2}), 0) << "back to 2 x 2";
  // A change draws only its own pixels: what lies outside it stays as it was,
  // even where the frame differs there (the window was told nothing changed).
  frame[0] = 0xFF0000;
  frame[3] = 0x00FF00;
  const SRect changed{0, 0, 1, 1};
  window->Present(frame, 4, 1, 4, SRect{0, 0, 8, 2}, 0x0000FF, false, SFrameChanges{false, &changed, 1});
  EXPECT_EQ(shown(0, 0), 0xFF0000u);
  EXPECT_EQ(shown(1, 1), 0xFF0000u);
  EXPECT_EQ(shown(7, 0), 0xFFFFFFu);

  // Full screen on the display-less driver's 1024 x 768 desktop: a client of
  // 512 x 384 shows at twice its size, and the mouse comes back halved.
  window->SetClientSize(512, 384);
  window->SetFullScreen(true);
  ASSERT_TRUE(window->IsFullScreen());
  std::vector<uint32_t> big(size_t(512) * 384, 0x336699);
  big[0] = 0xFFFFFF;
  window->Present(big.data(), 512, 384, 512, SRect{0, 0, 512, 384}, 0, false);
  EXPECT_EQ(shown(1, 1), 0xFFFFFFu);
  EXPECT_EQ(shown(2, 1), 0x336699u);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(windows.NativeWindow());
  motion.motion.x = 641;
  motion.motion.y = 300;
  SDL_PushEvent(&motion);
  SWindowEvent e;
  bool moved = false;
  while (window->PollEvent(&e)) {
    if (e.type != EWindowEvent::kMouseMove) continue;
    moved = true;
    EXPECT_EQ(e.x, 320);
    EXPECT_EQ(e.y, 150);
  }
  EXPECT_TRUE(moved);
}

// Full screen that the display does not carry out (an X11 display without a
// window manager): SDL takes the window to cover the 1024 x 768 desktop while
// it keeps its 512 x 384. The picture is drawn for the window's real size, on
// its own pixels and through a renderer, and the mouse (its events, a warp, the
// input method's point) is mapped through that size; a later size event that
// the display did carry out is followed too.
TEST(SdlWindow, FullScreenIsDrawnForTheSizeTheWindowReallyHas) {
  for (const bool onSurface : {true, false}) {
    const char* what = onSurface ? "on its own pixels" : "through a renderer";
    CDummyVideo video;
    CSdlWindowSystem windows;
    windows.ForceWindowSurface(onSurface);
    SRect real{0, 0, 512, 384};
    windows.SetWindowOnDisplay([&](SDL_Window*, SRect* area) {
      *area = real;
      return true;
    });
    SWindowSettings settings;
    settings.clientWidth = 512;
    settings.clientHeight = 384;
    IWindow* window = windows.CreateGameWindow(settings);
    ASSERT_NE(window, nullptr) << what;
    window->SetFullScreen(true);
    ASSERT_TRUE(window->IsFullScreen()) << what;
    int sdlWidth = 0, sdlHeight = 0;
    SDL_GetWindowSize(windows.NativeWindow(), &sdlWidth, &sdlHeight);
    ASSERT_EQ(sdlWidth, 1024) << what;

    std::vector<uint32_t> frame(size_t(512) * 384, 0x336699);
    frame[0] = 0xFFFFFF;
    frame[size_t(383) * 512 + 511] = 0xFF0000;
    auto shown = [&](int32_t x, int32_t y) -> uint32_t {
      uint32_t p = 0;
      SDL_Rect at{x, y, 1, 1};
      if (SDL_Renderer* renderer = SDL_GetRenderer(windows.NativeWindow())) {
        EXPECT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &p, 4), 0);
      } else {
        SDL_Surface* s = SDL_GetWindowSurface(windows.NativeWindow());
        p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
      }
      return p & 0xFFFFFF;
    };
    auto motion = [&](int32_t x, int32_t y) {
      SDL_Event e{};
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = SDL_GetWindowID(windows.NativeWindow());
      e.motion.x = x;
      e.motion.y = y;
      SDL_PushEvent(&e);
      SWindowEvent ev;
      std::pair<int32_t, int32_t> at{-1, -1};
      while (window->PollEvent(&ev)) {
        if (ev.type == EWindowEvent::kMouseMove) at = {ev.x, ev.y};
      }
      return at;
    };
    // One to one, the whole picture inside the window.
    window->Present(frame.data(), 512, 384, 512, SRect{0, 0, 512, 384}, 0, false);
    EXPECT_EQ(shown(0, 0), 0xFFFFFFu) << what;
    EXPECT_EQ(shown(1, 1), 0x336699u) << what;
    EXPECT_EQ(shown(511, 383), 0xFF0000u) << what;
    EXPECT_EQ(motion(300, 150), std::pair(300, 150)) << what;
    auto toWindow = [&](int32_t x, int32_t y) {
      std::pair<int32_t, int32_t> at{-1, -1};
      EXPECT_TRUE(windows.ClientToWindow(windows.NativeWindow(), x, y, &at.first, &at.second)) << what;
      return at;
    };
    auto warped = [&](int32_t x, int32_t y) {
      window->WarpMouse(x, y);
      int wx = -1, wy = -1;
      SDL_GetMouseState(&wx, &wy);
      motion(wx, wy);
      return std::pair{wx, wy};
    };
    EXPECT_EQ(toWindow(100, 50), std::pair(100, 50)) << what;
    EXPECT_EQ(warped(100, 50), std::pair(100, 50)) << what;

    // The display covers the desktop after all and says so with a size event:
    // twice the size, the mouse halved.
    real = {0, 0, 1024, 768};
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(windows.NativeWindow());
    resized.window.data1 = 1024;
    resized.window.data2 = 768;
    SDL_PushEvent(&resized);
    EXPECT_EQ(motion(641, 300), std::pair(320, 150)) << what;
    EXPECT_EQ(toWindow(100, 50), std::pair(200, 100)) << what;
    EXPECT_EQ(warped(100, 50), std::pair(200, 100)) << what;
    window->Present(frame.data(), 512, 384, 512, SRect{0, 0, 512, 384}, 0, false);
    EXPECT_EQ(shown(1, 1), 0xFFFFFFu) << what;
    EXPECT_EQ(shown(1023, 767), 0xFF0000u) << what;
  }
}

TEST(SdlTextInput, TheCompositionComesFromTheTextEditingEvents) {
  SWindowRig rig(0, 0, 64, 64);
  ASSERT_NE(rig.window, nullptr);
  CSdlTextInput input;
  input.Start();
  auto editing = [&](const char* utf8, int32_t start) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = rig.Id();
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    e.edit.start = start;
    SDL_PushEvent(&e);
    rig.Drain();
  };
  int32_t cursor = -1;
  EXPECT_EQ(input.Composition(&cursor), "");
  // The cursor counts characters; the box wants bytes of code page 932.
  editing("にほん", 1);
  EXPECT_EQ(input.Composition(&cursor), *Utf8ToCp932("にほん"));
  EXPECT_EQ(cursor, 2);
  // A character code page 932 lacks is left out, before the cursor too.
  editing("\xF0\x9F\x98\x80あ", 1);
  EXPECT_EQ(input.Composition(&cursor), *Utf8ToCp932("あ"));
  EXPECT_EQ(cursor, 0);
  // A long text arrives whole in the extended event; the window frees it.
  std::string longText;
  for (int i = 0; i < 20; ++i) longText += "か";
  SDL_Event e{};
  e.type = SDL_TEXTEDITING_EXT;
  e.editExt.windowID = rig.Id();
  e.editExt.text = SDL_strdup(longText.c_str());
  e.editExt.start = 20;
  SDL_PushEvent(&e);
  rig.Drain();
  EXPECT_EQ(input.Composition(&cursor), *Utf8ToCp932(longText));
  EXPECT_EQ(cursor, 40);
  // Committed or given up: an empty composition; stopping forgets it as well.
  editing("", 0);
  EXPECT_EQ(input.Composition(&cursor), "");
  editing("に", 1);
  input.Stop();
  EXPECT_EQ(input.Composition(&cursor), "");
}

}  // namespace
}  // namespace tsumugi
