// The window system of tests: desktop metrics the test chooses, and a window
// that records its settings, keeps the frames presented to it as whole
// client-area pictures (the frame scaled into its fit rectangle by the nearest
// pixel at every scale, the border colour around it), answers
// mouse and key queries from values the test sets, and plays back a scripted
// event queue. Like a real window it takes anew only what a presentation says
// changed, and it records what that was.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/Window.h"

namespace tsumugi {

// One presented frame as the client area showed it: width x height pixels,
// 0x00RRGGBB, pitch = width.
struct SCapturedFrame {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
  SRect fit;
  uint32_t border = 0;
  bool waitVBlank = false;

  uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Draws a frame into a client-area picture: border everywhere, the frame
// scaled into fit by the nearest pixel (each client pixel takes the frame pixel
// under its centre), cut to the client area.
void DrawFrameIntoClient(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                         uint32_t border, SCapturedFrame* client);
// Draws again the client pixels that show the frame rectangle changed (frame
// coordinates, inside the frame) of a client picture DrawFrameIntoClient made
// with the same frame geometry; gives the client rectangle drawn (empty when
// none of it shows).
SRect UpdateFrameInClient(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                          const SRect& changed, SCapturedFrame* client);

class CHeadlessWindow final : public IWindow {
 public:
  explicit CHeadlessWindow(const SWindowSettings& settings);

  void SetTitle(std::string_view titleCp932) override { title = std::string(titleCp932); }
  void SetVisible(bool shown) override { visible = shown; }
  // Asking for full screen while refuseFullScreen is set leaves the window as it
  // is, as a host that cannot give the window the whole desktop does.
  void SetFullScreen(bool on) override {
    if (on && refuseFullScreen) return;
    if (on != fullScreen) showWhole_ = true;
    fullScreen = on;
  }
  bool IsFullScreen() const override { return fullScreen; }
  bool IsMinimized() const override { return minimized; }
  bool IsMaximized() const override { return maximized; }
  void SetFramePosition(int32_t newX, int32_t newY) override { x = newX; y = newY; }
  void GetClientPosition(int32_t* outX, int32_t* outY) const override;
  SRect FrameExtents() const override { return fullScreen ? SRect{} : frame; }
  void SetClientSize(int32_t width, int32_t height) override;
  void GetClientSize(int32_t* width, int32_t* height) const override;
  bool HasFocus() const override { return focus; }
  void SetIcon(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override;
  using IWindow::Present;
  void Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
               uint32_t border, bool waitVBlank, const SFrameChanges& changes) override;
  bool TakeContentLost() override;
  bool PollEvent(SWindowEvent* event) override;
  // Sleeps the host's clock until the first event arrives (one queued, or one
  // pushed for a later time when that time comes) or the timeout has passed.
  bool WaitEvent(SWindowEvent* event, uint32_t timeout) override;
  void PostEvent(const SWindowEvent& event) override;
  uint32_t MouseState(int32_t* mouseX, int32_t* mouseY) const override;
  void WarpMouse(int32_t toX, int32_t toY) override;
  void ShowSystemCursor(bool shown) override { cursorShown = shown; }
  bool IsKeyDown(int32_t virtualKey) const override { return keysHeld.count(virtualKey) != 0; }

  // --- for the test --------------------------------------------------------
  // Queues an event as the user would cause it.
  void PushEvent(const SWindowEvent& event) { PostEvent(event); }
  // Queues an event that arrives when the host's clock reaches ticks (events
  // of one time arrive in the order pushed), as input that comes while the
  // program sleeps.
  void PushEventAt(uint32_t ticks, const SWindowEvent& event);
  // Events queued, those still to arrive included.
  size_t PendingEvents() const;
  // One call of WaitEvent: the clock when it began, the timeout asked for,
  // the milliseconds it slept, and whether it ended with an event.
  struct SWait {
    uint32_t start = 0;
    uint32_t timeout = 0;
    uint32_t slept = 0;
    bool event = false;
  };
  // The waits made while recordWaits is set, and how many were made in all.
  const std::vector<SWait>& Waits() const { return waits_; }
  uint64_t WaitCount() const { return waitCount_; }
  bool recordWaits = false;
  // Makes the next TakeContentLost answer true; what the window showed is gone.
  void LoseContent() {
    contentLost_ = true;
    showWhole_ = true;
  }
  // Frames presented so far, and the last ones kept (oldest first).
  uint64_t PresentCount() const { return presentCount_; }
  const std::deque<SCapturedFrame>& Frames() const { return frames_; }
  const SCapturedFrame* LastFrame() const { return frames_.empty() ? nullptr : &frames_.back(); }
  // How many frames are kept (0: all); older ones are dropped. Default 16.
  // With 1 the one kept picture is updated in place.
  void KeepFrames(size_t count);
  // What the last presentation drew anew in the client area: nothing (the
  // frame changed nothing), some rectangles, or the whole client area
  // (LastUpdateWhole).
  const std::vector<SRect>& LastUpdate() const { return lastUpdate_; }
  bool LastUpdateWhole() const { return lastUpdateWhole_; }
  // Writes the last frame as an RGB PNG file at a host path; false when there is
  // no frame or the file cannot be written (an old file then stays as it was).
  bool SavePng(const std::string& hostPath) const;

  std::string title;  // code page 932
  std::string className;  // the window system's class when the window was made
  bool visible = true;
  bool fullScreen = false;
  bool refuseFullScreen = false;
  bool minimized = false;
  bool maximized = false;
  bool focus = true;
  bool cursorShown = true;
  // The frame's top-left corner, and the frame the desktop draws around the
  // client area (none unless the test gives one; none in full screen).
  int32_t x = 0;
  int32_t y = 0;
  SRect frame;
  int32_t clientWidth = 0;
  int32_t clientHeight = 0;
  // What MouseState answers; WarpMouse moves mouseX, mouseY.
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  uint32_t mouseButtons = 0;
  std::set<int32_t> keysHeld;
  // The last icon given: iconWidth x iconHeight pixels 0xAARRGGBB.
  int32_t iconWidth = 0;
  int32_t iconHeight = 0;
  std::vector<uint32_t> icon;

 private:
  // Moves the timed events whose time has come to the queue (eventsLock_ held).
  void TakeArrivedEvents();

  mutable std::mutex eventsLock_;
  std::deque<SWindowEvent> events_;
  // Events still to arrive, by their arrival time (oldest push first in a tie).
  std::deque<std::pair<uint32_t, SWindowEvent>> timed_;
  std::vector<SWait> waits_;
  uint64_t waitCount_ = 0;
  std::deque<SCapturedFrame> frames_;
  size_t keepFrames_ = 16;
  uint64_t presentCount_ = 0;
  bool contentLost_ = false;
  // The next presentation shows the whole frame: the window was exposed,
  // resized, switched or lost what it showed.
  bool showWhole_ = true;
  // The geometry of the frame shown last.
  const uint32_t* lastPixels_ = nullptr;
  int32_t lastWidth_ = 0, lastHeight_ = 0, lastPitch_ = 0;
  SRect lastFit_;
  uint32_t lastBorder_ = 0;
  std::vector<SRect> lastUpdate_;
  bool lastUpdateWhole_ = false;
};

class CHeadlessWindowSystem final : public IWindowSystem {
 public:
  SDesktopMetrics DesktopMetrics() override { return desktop; }
  void SetWindowClass(std::string_view name) override { windowClass = std::string(name); }
  IWindow* CreateGameWindow(const SWindowSettings& settings) override;
  void DestroyGameWindow() override { window_.reset(); }

  // The window made last, null when there is none.
  CHeadlessWindow* Window() const { return window_.get(); }

  SDesktopMetrics desktop{32, 0, 0, 1920, 1080};
  std::string windowClass;  // code page 932
  int32_t windowsCreated = 0;
  // Windows made from now on refuse full screen (their refuseFullScreen starts set).
  bool refuseFullScreen = false;
  // The frame of windows made from now on (their frame starts as this).
  SRect frame;

 private:
  std::unique_ptr<CHeadlessWindow> window_;
};

}  // namespace tsumugi
