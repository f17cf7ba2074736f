// The SDL game window and text input on SDL's dummy display: the pointer as the
// mouse events leave it, the filtering of scaled frames, and the text being
// composed as the text-editing events give it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/Cp932.h"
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
