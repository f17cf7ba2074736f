/*
 * Exercises the headless window, which captures what would be shown so that tests can compare
 * pixels. The drawing tests hand Present a frame, a fit rectangle and a border colour, then read
 * the result back through LastFrame or Frames. Partial updates are checked against
 * DrawFrameIntoClient, which draws the same frame in one go. The remaining tests cover the event
 * queue, the lost-content flag, window creation through the host and PNG output. Tests that need
 * the host or the disk construct CTempGameFolder first, because the window system that Host()
 * returns lives inside it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// Differs from the small pixel values of the handwritten frames, so a border pixel cannot pass for
// a picture pixel there.
constexpr uint32_t kBorder = 0x00102030;

// Builds the window directly instead of through the host, so the calling test owns it and
// windowsCreated is not involved.
std::unique_ptr<CHeadlessWindow> MakeWindow(int32_t w, int32_t h) {
  SWindowSettings settings;
  settings.clientWidth = w;
  settings.clientHeight = h;
  return std::make_unique<CHeadlessWindow>(settings);
}

// The captured client area as rows of pixels, for a readable comparison.
std::vector<std::vector<uint32_t>> Rows(const SCapturedFrame& f) {
  std::vector<std::vector<uint32_t>> rows;
  for (int32_t y = 0; y < f.height; ++y) {
    // Captured rows are packed without padding: at width 4, row 1 is pixels 4 up to but not
    // including 8.
    rows.emplace_back(f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
  }
  return rows;
}

TEST(HeadlessWindow, LetterboxesTheFrameIntoItsFitRectangle) {
  auto window = MakeWindow(6, 4);
  // A 2 x 1 frame scaled 2 x 2 into the middle; the unused top byte is not shown.
  const uint32_t frame[] = {0xFF000001, 0x00000002};
  window->Present(frame, 2, 1, 2, SRect{1, 1, 5, 3}, kBorder, true);
  ASSERT_NE(window->LastFrame(), nullptr);
  const uint32_t B = kBorder;
  std::vector<std::vector<uint32_t>> want = {
      {B, B, B, B, B, B},
      {B, 1, 1, 2, 2, B},
      {B, 1, 1, 2, 2, B},
      {B, B, B, B, B, B},
  };
  EXPECT_EQ(Rows(*window->LastFrame()), want);
  EXPECT_TRUE(window->LastFrame()->waitVBlank);
}

TEST(HeadlessWindow, SamplesThePixelUnderEachCentreAndCutsToTheClient) {
  auto window = MakeWindow(4, 1);
  const uint32_t frame[] = {10, 11, 12, 13, 14, 15, 16, 17};  // two rows of four, pitch 4
  // Shrinking 4 -> 2 takes frame pixels 1 and 3.
  window->Present(frame, 4, 1, 4, SRect{0, 0, 2, 1}, kBorder, false);
  // Client pixel 0 has its centre at 0.5, which scaled by 4/2 gives 1.0, hence frame pixel 1;
  // centre 1.5 gives 3.0, hence pixel 3. Sampling from left edges would give 10 and 12 instead.
  EXPECT_EQ(Rows(*window->LastFrame()), (std::vector<std::vector<uint32_t>>{{11, 13, kBorder, kBorder}}));
  // A fit reaching past the client is cut; the part inside keeps its place in
  // the scaled picture. Row 1 of the frame shows through the pitch.
  window->Present(frame + 4, 4, 1, 4, SRect{-4, 0, 4, 1}, kBorder, false);
  // The fit is 8 wide for 4 frame pixels, and client pixel 0 is its column 4. Centres 4.5 and 5.5
  // halve to 2.25 and 2.75, both frame pixel 2 (16); 6.5 and 7.5 land in pixel 3 (17).
  EXPECT_EQ(Rows(*window->LastFrame()), (std::vector<std::vector<uint32_t>>{{16, 16, 17, 17}}));
  // No frame, or an empty fit: border only.
  window->Present(nullptr, 4, 1, 4, SRect{0, 0, 4, 1}, kBorder, false);
  EXPECT_EQ(Rows(*window->LastFrame()), (std::vector<std::vector<uint32_t>>{{kBorder, kBorder, kBorder, kBorder}}));
  window->Present(frame, 4, 1, 4, SRect{3, 0, 3, 1}, kBorder, false);
  EXPECT_EQ(Rows(*window->LastFrame()), (std::vector<std::vector<uint32_t>>{{kBorder, kBorder, kBorder, kBorder}}));
  // Presentations that showed only the border are counted too.
  EXPECT_EQ(window->PresentCount(), 4u);
}

TEST(HeadlessWindow, KeepsTheLastFramesOnly) {
  auto window = MakeWindow(1, 1);
  uint32_t pixel = 0;
  // The same variable is presented each time, so the older values found below prove that the
  // window copies pixels during Present and keeps no pointer to them.
  for (pixel = 1; pixel <= 20; ++pixel) window->Present(&pixel, 1, 1, 1, SRect{0, 0, 1, 1}, 0, false);
  EXPECT_EQ(window->PresentCount(), 20u);
  ASSERT_EQ(window->Frames().size(), 16u);
  // 16 frames are kept by default: of 1 to 20, the oldest left is 20 - 16 + 1 = 5.
  EXPECT_EQ(window->Frames().front().At(0, 0), 5u);
  // Lowering the limit drops the oldest frames at once, without waiting for the next Present.
  window->KeepFrames(2);
  ASSERT_EQ(window->Frames().size(), 2u);
  EXPECT_EQ(window->Frames().front().At(0, 0), 19u);
  EXPECT_EQ(window->LastFrame()->At(0, 0), 20u);
}

TEST(HeadlessWindow, TakesOnlyTheChangedRectanglesAndShowsWhatAWholeFrameWould) {
  // Frames scaled up, down and not at all into fits that reach past the client.
  const struct {
    int32_t frameW, frameH;
    SRect fit;
  } cases[] = {{7, 5, {2, 1, 15, 12}}, {16, 9, {-3, 0, 9, 7}}, {10, 6, {0, 0, 10, 6}}, {9, 9, {4, 3, 13, 12}}};
  // A fixed seed makes each run draw the same rectangles and pixels, so a failing round can be
  // repeated. The unsigned arithmetic wraps by definition.
  uint32_t seed = 7;
  auto next = [&] { return seed = seed * 1103515245u + 12345u; };
  for (const auto& c : cases) {
    auto window = MakeWindow(12, 10);
    std::vector<uint32_t> frame(size_t(c.frameW) * c.frameH);
    for (uint32_t& p : frame) p = next() >> 8;
    // Partial updates build on a picture already drawn with the same fit, so a full one has to
    // come first.
    window->Present(frame.data(), c.frameW, c.frameH, c.frameW, c.fit, kBorder, false);
    for (int round = 0; round < 20; ++round) {
      std::vector<SRect> changed;
      for (int k = 0; k < 2; ++k) {
        // The shift leaves 24 bits, so the cast stays non-negative and the remainder is a valid
        // coordinate.
        const int32_t x = int32_t(next() >> 8) % c.frameW, y = int32_t(next() >> 8) % c.frameH;
        // Keeps each rectangle non-empty and inside the frame: with frameW 7 and x 4 the remainder
        // is 0 to 2, so right is 5 to 7. The divisor is at least 1 because x is below frameW.
        const SRect r{x, y, x + 1 + int32_t(next() >> 8) % (c.frameW - x), y + 1 + int32_t(next() >> 8) % (c.frameH - y)};
        for (int32_t yy = r.top; yy < r.bottom; ++yy)
          for (int32_t xx = r.left; xx < r.right; ++xx) frame[size_t(yy) * c.frameW + xx] = next() >> 8;
        changed.push_back(r);
      }
      // Both rectangles are already written to the frame, so overlaps are harmless. With 7 columns
      // stretched over 13, or 16 squeezed into 12, the edges of a change fall between client
      // pixels; the update must round as the full drawing does or stale pixels remain.
      window->Present(frame.data(), c.frameW, c.frameH, c.frameW, c.fit, kBorder, false,
                      SFrameChanges{false, changed.data(), 2});
      EXPECT_FALSE(window->LastUpdateWhole());
      SCapturedFrame whole;
      whole.width = 12;
      whole.height = 10;
      DrawFrameIntoClient(frame.data(), c.frameW, c.frameH, c.frameW, c.fit, kBorder, &whole);
      // Stops at the first mismatch, since later rounds draw over the same client picture and
      // would repeat the error.
      ASSERT_EQ(Rows(*window->LastFrame()), Rows(whole)) << c.frameW << "x" << c.frameH << " round " << round;
    }
    // Nothing changed: nothing drawn.
    window->Present(frame.data(), c.frameW, c.frameH, c.frameW, c.fit, kBorder, false, SFrameChanges{false, nullptr, 0});
    EXPECT_TRUE(window->LastUpdate().empty());
    // Another fit: the whole frame again.
    window->Present(frame.data(), c.frameW, c.frameH, c.frameW, SRect{0, 0, 3, 3}, kBorder, false,
                    SFrameChanges{false, nullptr, 0});
    // An empty change list does not prevent this: the old picture was placed by another fit, so
    // none of it can be reused.
    EXPECT_TRUE(window->LastUpdateWhole());
  }
}

TEST(HeadlessWindow, EventsComeBackInOrderFromAnyThread) {
  auto window = MakeWindow(8, 8);
  SWindowEvent key;
  key.type = EWindowEvent::kKeyDown;
  key.key = 0x0D;
  window->PushEvent(key);
  std::thread movie([&] {
    SWindowEvent notify;
    notify.type = EWindowEvent::kMovieNotify;
    window->PostEvent(notify);
  });
  // Joining before the first poll guarantees that the notification is queued; the key was pushed
  // before the thread started, so the order is fixed.
  movie.join();
  SWindowEvent e;
  ASSERT_TRUE(window->PollEvent(&e));
  EXPECT_EQ(e.type, EWindowEvent::kKeyDown);
  EXPECT_EQ(e.key, 0x0D);
  ASSERT_TRUE(window->PollEvent(&e));
  EXPECT_EQ(e.type, EWindowEvent::kMovieNotify);
  EXPECT_FALSE(window->PollEvent(&e));
  EXPECT_EQ(window->PendingEvents(), 0u);

  // Lost content is reported once.
  EXPECT_FALSE(window->TakeContentLost());
  window->LoseContent();
  EXPECT_TRUE(window->TakeContentLost());
  EXPECT_FALSE(window->TakeContentLost());
}

TEST(HeadlessWindow, TheHostMakesOneWindowWithTheSettingsAsked) {
  testing::CTempGameFolder folder;
  IWindowSystem* windows = Host().windows;
  ASSERT_EQ(windows, &folder.host.windows);
  SDesktopMetrics m = windows->DesktopMetrics();
  EXPECT_EQ(m.bitsPerPixel, 32);
  EXPECT_EQ(m.width, 1920);
  EXPECT_EQ(m.height, 1080);
  folder.host.windows.desktop.bitsPerPixel = 16;
  // The metrics are read from the desktop field at each call, so a test can change them after the
  // host is set up.
  EXPECT_EQ(windows->DesktopMetrics().bitsPerPixel, 16);

  SWindowSettings settings;
  settings.titleCp932 = "\x83\x51\x81\x5B\x83\x80";  // a title in code page 932
  settings.x = 30;
  settings.y = 40;
  settings.clientWidth = 640;
  settings.clientHeight = 480;
  settings.fullScreen = true;
  IWindow* first = windows->CreateGameWindow(settings);
  ASSERT_NE(first, nullptr);
  CHeadlessWindow* w = folder.host.windows.Window();
  ASSERT_EQ(w, first);
  // The title is kept as the code page 932 bytes it was given, without conversion.
  EXPECT_EQ(w->title, settings.titleCp932);
  int32_t x = 0, y = 0, cw = 0, ch = 0;
  w->GetClientPosition(&x, &y);
  w->GetClientSize(&cw, &ch);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(cw, 640);
  EXPECT_EQ(ch, 480);
  EXPECT_TRUE(w->IsFullScreen());

  // The mouse and the keys answer what the test set.
  w->mouseButtons = kMouseLeftHeld | kMouseMiddleHeld;
  // The position lies outside the 640 x 480 client area on purpose: it comes back unclamped.
  w->WarpMouse(-5, 700);
  w->keysHeld.insert(0x10);
  EXPECT_EQ(w->MouseState(&x, &y), kMouseLeftHeld | kMouseMiddleHeld);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(y, 700);
  EXPECT_TRUE(w->IsKeyDown(0x10));
  EXPECT_FALSE(w->IsKeyDown(0x11));

  settings.fullScreen = false;
  windows->CreateGameWindow(settings);
  // Counts creations, not living windows; Window() gives the newest one, so first and w are not
  // used from here on.
  EXPECT_EQ(folder.host.windows.windowsCreated, 2);
  EXPECT_FALSE(folder.host.windows.Window()->IsFullScreen());
  windows->DestroyGameWindow();
  EXPECT_EQ(folder.host.windows.Window(), nullptr);
}

TEST(HeadlessWindow, SavesTheLastFrameAsPng) {
  testing::CTempGameFolder folder;
  auto window = MakeWindow(3, 2);
  std::string path = folder.Path() + "/shot.png";
  EXPECT_FALSE(window->SavePng(path));  // nothing presented yet
  EXPECT_FALSE(folder.Exists("shot.png"));
  const uint32_t frame[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 1, 2, 3};
  window->Present(frame, 3, 2, 3, SRect{0, 0, 3, 2}, 0, false);
  ASSERT_TRUE(window->SavePng(path));
  std::string bytes = folder.Read("shot.png");
  // The 8-byte signature plus the 25-byte IHDR chunk (length 4, type 4, data 13, checksum 4) make
  // 33, so the substr calls below stay in range.
  ASSERT_GT(bytes.size(), 33u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  // Width 3 and height 2 as big-endian 32-bit numbers. The explicit length is needed because the
  // literal starts with a zero byte, which would otherwise end the string.
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\0\3\0\0\0\2", 8));
  // A successful save leaves no temporary file beside the picture.
  EXPECT_FALSE(folder.Exists("shot.png.tmp"));
  // A folder that cannot be written to leaves no file and reports it.
  EXPECT_FALSE(window->SavePng(folder.Path() + "/missing/shot.png"));
}

}  // namespace
}  // namespace tsumugi
