// The SDL game window on SDL's dummy display: the pointer as the mouse events
// leave it, and the filtering of scaled frames.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace tsumugi
