// The program's message box in a window of SDL's dummy driver (opened there
// for the test): Return, Escape and a click answer it; the game window's events
// that are not input come back after it, its input does not; SIGTERM closes a
// box that is open; and it opens over the game window, on the screen.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/MessageLoop.h"
#include "base/Cp932.h"
#include "host/CMessageBoxDialog.h"
#include "host/MemoryReserve.h"
#include "host/headless/HeadlessFonts.h"
#include "host/sdl/SdlMessageBoxes.h"
#include "host/sdl/SdlWindowSystem.h"
#include "support/FailingFonts.h"

namespace tsumugi {
namespace {

// Keeps SDL's video up around a box, as the game window does.
class CVideo {
 public:
  CVideo() { ok_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
  ~CVideo() {
    if (ok_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool Ok() const { return ok_; }

 private:
  bool ok_ = false;
};

SDL_Event Key(uint32_t window, SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = window;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  return e;
}

SDL_Event Button(uint32_t window, uint32_t type, int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = type;
  e.button.windowID = window;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(SdlMessageBoxes, KeysAndClicksAnswerTheBoxInItsOwnWindow) {
  CVideo video;
  if (!video.Ok()) GTEST_SKIP() << "no SDL video driver";
  CHeadlessFonts fonts;
  CMessageBoxDialog layout(&fonts, "?", EMessageBoxButtons::kYesNo, EMessageBoxIcon::kWarning);
  const SMessageBoxRect no = layout.ButtonRect(1);
  struct {
    const char* what;
    EMessageBoxButtons buttons;
    std::vector<SDL_Event> (*events)(uint32_t window, const SMessageBoxRect& no);
    EMessageBoxAnswer answer;
  } const cases[] = {
      {"Return", EMessageBoxButtons::kYesNo,
       [](uint32_t w, const SMessageBoxRect&) { return std::vector<SDL_Event>{Key(w, SDLK_RETURN)}; },
       EMessageBoxAnswer::kYes},
      {"Escape", EMessageBoxButtons::kYesNo,
       [](uint32_t w, const SMessageBoxRect&) { return std::vector<SDL_Event>{Key(w, SDLK_ESCAPE)}; },
       EMessageBoxAnswer::kNo},
      {"a click on No", EMessageBoxButtons::kYesNo,
       [](uint32_t w, const SMessageBoxRect& r) {
         return std::vector<SDL_Event>{Button(w, SDL_MOUSEBUTTONDOWN, r.x + 5, r.y + 5),
                                       Button(w, SDL_MOUSEBUTTONUP, r.x + 6, r.y + 6)};
       },
       EMessageBoxAnswer::kNo},
      {"the close box", EMessageBoxButtons::kOk,
       [](uint32_t w, const SMessageBoxRect&) {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.windowID = w;
         e.window.event = SDL_WINDOWEVENT_CLOSE;
         return std::vector<SDL_Event>{e};
       },
       EMessageBoxAnswer::kOk},
  };
  for (const auto& c : cases) {
    CSdlMessageBoxes boxes(&fonts);
    const uint32_t game = 4000;  // a window id of the game's
    boxes.SetTestHooks(true, [&](uint32_t window) {
      SDL_Event exposed{};
      exposed.type = SDL_WINDOWEVENT;
      exposed.window.windowID = game;
      exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
      SDL_PushEvent(&exposed);
      SDL_Event typed = Key(game, SDLK_a);
      SDL_PushEvent(&typed);
      for (SDL_Event e : c.events(window, no)) SDL_PushEvent(&e);
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes.Show("?", "Error", c.buttons, EMessageBoxIcon::kWarning), c.answer) << c.what;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Error] ?\n") << c.what;
    int exposedEvents = 0;
    int keys = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_WINDOWEVENT && e.window.windowID == game && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        ++exposedEvents;
      }
      if (e.type == SDL_KEYDOWN || e.type == SDL_QUIT) ++keys;
    }
    EXPECT_EQ(exposedEvents, 1) << c.what;
    EXPECT_EQ(keys, 0) << c.what;
  }
}

TEST(SdlMessageBoxes, SigtermClosesAnOpenBox) {
  CVideo video;
  if (!video.Ok()) GTEST_SKIP() << "no SDL video driver";
  CHeadlessFonts fonts;
  CSdlMessageBoxes boxes(&fonts);
  std::thread sender;
  boxes.SetTestHooks(true, [&](uint32_t) {
    sender = std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(getpid(), SIGTERM);
    });
  });
  CCloseSignals signals;
  const auto start = std::chrono::steady_clock::now();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(boxes.Show("?", "Error", EMessageBoxButtons::kYesNo, EMessageBoxIcon::kWarning), EMessageBoxAnswer::kNo);
  ::testing::internal::GetCapturedStderr();
  sender.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(SdlMessageBoxes, ABoxMadeReadyShowsWhenNothingCanBeAllocated) {
  CVideo video;
  if (!video.Ok()) GTEST_SKIP() << "no SDL video driver";
  testing::CFailingFonts fonts;
  CSdlMessageBoxes boxes(&fonts);
  const std::string text = *Utf8ToCp932("メモリー不足にゃ");
  boxes.Prepare(text, "ERROR", EMessageBoxButtons::kOk, EMessageBoxIcon::kError);
  CMessageBoxDialog expected(&fonts, text, EMessageBoxButtons::kOk, EMessageBoxIcon::kError);
  const std::vector<uint32_t> picture = expected.Picture();
  // From here on the font library allocates nothing; the end's reserve makes
  // room for the box's window.
  fonts.failing = true;
  ASSERT_TRUE(EndReserve().Take(size_t{1} << 20));
  bool reserveHeld = true;
  std::vector<uint32_t> shown;
  boxes.SetTestHooks(true, [&](uint32_t window) {
    reserveHeld = EndReserve().Held();
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(window));
    if (surface && surface->w == expected.Width() && surface->h == expected.Height()) {
      shown.resize(picture.size());
      SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGB888, shown.data(), surface->w * 4);
      for (uint32_t& p : shown) p &= 0xFFFFFF;
    }
    SDL_Event e = Key(window, SDLK_RETURN);
    SDL_PushEvent(&e);
  });
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(boxes.Show(text, "ERROR", EMessageBoxButtons::kOk, EMessageBoxIcon::kError), EMessageBoxAnswer::kOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ERROR] メモリー不足にゃ\n");
  EXPECT_EQ(shown, picture);
  EXPECT_FALSE(reserveHeld);
  EXPECT_TRUE(EndReserve().Held());
  EndReserve().Release();
}

// Centred on the game window, or on the screen without one, and moved onto
// the screen as little as it takes.
TEST(SdlMessageBoxes, ABoxIsPlacedOverTheGameWindowAndOnTheScreen) {
  const SRect screen{0, 0, 1280, 800};
  const SRect right{1280, 0, 3200, 1080};  // a second screen, right of the first
  const struct {
    const char* what;
    bool hasOver;
    SRect over;
    SRect screen;
    int32_t x, y;
  } cases[] = {
      {"no game window", false, {}, screen, 520, 344},
      {"a window at the top-left", true, {0, 0, 800, 600}, screen, 280, 244},
      {"a window in the middle", true, {300, 100, 1100, 700}, screen, 580, 344},
      {"a window half off the right and bottom", true, {900, 600, 1700, 1200}, screen, 1040, 688},
      {"a window half off the left and top", true, {-600, -500, 200, 100}, screen, 0, 0},
      {"a window on the second screen", true, {2000, 200, 2800, 800}, right, 2280, 444},
  };
  for (const auto& c : cases) {
    const SRect at = PlaceMessageBox(240, 112, c.hasOver ? &c.over : nullptr, c.screen);
    EXPECT_EQ(at.left, c.x) << c.what;
    EXPECT_EQ(at.top, c.y) << c.what;
    EXPECT_EQ(at.right - at.left, 240) << c.what;
    EXPECT_EQ(at.bottom - at.top, 112) << c.what;
  }
  // A box larger than the screen keeps its top-left corner on it.
  const SRect big = PlaceMessageBox(2000, 1200, nullptr, right);
  EXPECT_EQ(big.left, 1280);
  EXPECT_EQ(big.top, 0);
}

// The game window as the display shows it: switched to full screen, which the
// display did not carry out, it is still 400 x 300 at 100, 50, while SDL takes
// it to cover the 1024 x 768 desktop. The box opens in the middle of it.
TEST(SdlMessageBoxes, ABoxOpensOverTheGameWindowAsTheDisplayShowsIt) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  {
    CSdlWindowSystem windows;
    windows.SetWindowOnDisplay([](SDL_Window*, SRect* area) {
      *area = {100, 50, 500, 350};
      return true;
    });
    SWindowSettings settings;
    settings.x = 100;
    settings.y = 50;
    settings.clientWidth = 400;
    settings.clientHeight = 300;
    IWindow* game = windows.CreateGameWindow(settings);
    ASSERT_NE(game, nullptr);
    game->SetFullScreen(true);
    CHeadlessFonts fonts;
    CSdlMessageBoxes boxes(&fonts);
    boxes.OpenOver(&windows);
    CMessageBoxDialog layout(&fonts, "?", EMessageBoxButtons::kOk, EMessageBoxIcon::kNone);
    int boxX = -1, boxY = -1;
    boxes.SetTestHooks(true, [&](uint32_t window) {
      SDL_GetWindowPosition(SDL_GetWindowFromID(window), &boxX, &boxY);
      SDL_Event e = Key(window, SDLK_RETURN);
      SDL_PushEvent(&e);
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(boxes.Show("?", "Error", EMessageBoxButtons::kOk, EMessageBoxIcon::kNone), EMessageBoxAnswer::kOk);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxX, 300 - layout.Width() / 2);
    EXPECT_EQ(boxY, 200 - layout.Height() / 2);
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
}  // namespace tsumugi
