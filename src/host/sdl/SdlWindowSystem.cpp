#include "host/sdl/SdlWindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "host/sdl/FrameScaler.h"
#include "host/sdl/SdlGraphics.h"
#include "host/sdl/SdlKeyMap.h"

namespace tsumugi {

// The game window: an SDL window, its renderer and the frame texture. The
// client picture is scaled to the window as the display shows it (in full
// screen, the desktop), and the window maps mouse events back into client
// coordinates. The window's size is the display's, not SDL's: SDL takes a
// switch to full screen as done at once, also where nothing carries it out (an
// X11 display without a window manager), and a picture drawn for the desktop's
// size would then be cut at the window's right and bottom.
//
// On a machine without a graphics device a renderer would draw through the
// software rasteriser of a GL stack: its libraries, threads and memory cost far
// more than the frame's own scaling. There the window draws into its own
// pixels (the window surface) and hands the display only what changed.
//
// The pointer is where the mouse events put it while it is over the window.
// Asking the desktop for it instead is only a fallback (before the first event,
// and outside the window): a desktop's answer can lag behind moves made by
// another program (a remote desktop, an input-sharing tool) until the next
// click. A window that moves under a resting pointer (the desktop putting its
// caption above it, a move by the keyboard or by the game) gets no motion, and
// SDL's clicks keep the pointer's place in the window from before the move: the
// pointer is moved the other way in the window, and clicks take it from there
// until the next motion.
class CSdlWindow final : public IWindow {
 public:
  ~CSdlWindow() override;
  // Null when SDL cannot make the window or its renderer.
  // onSurface: draw into the window's own pixels instead of a renderer, when
  // they have the frame's pixel layout. onDisplay tells where the window is on
  // the display.
  static std::unique_ptr<CSdlWindow> Create(const SWindowSettings& settings, bool onSurface,
                                            FWindowOnDisplay onDisplay);

  void SetTitle(std::string_view titleCp932) override;
  void SetVisible(bool visible) override;
  void SetFullScreen(bool fullScreen) override;
  bool IsFullScreen() const override;
  bool IsMinimized() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }
  bool IsMaximized() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0; }
  void SetFramePosition(int32_t x, int32_t y) override;
  void GetClientPosition(int32_t* x, int32_t* y) const override;
  SRect FrameExtents() const override;
  void SetClientSize(int32_t width, int32_t height) override;
  void GetClientSize(int32_t* width, int32_t* height) const override;
  bool HasFocus() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }
  void SetIcon(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override;
  using IWindow::Present;
  void Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
               uint32_t border, bool waitVBlank, const SFrameChanges& changes) override;
  bool TakeContentLost() override;
  bool PollEvent(SWindowEvent* event) override;
  bool WaitEvent(SWindowEvent* event, uint32_t timeout) override;
  void PostEvent(const SWindowEvent& event) override;
  uint32_t MouseState(int32_t* x, int32_t* y) const override;
  void WarpMouse(int32_t x, int32_t y) override;
  void ShowSystemCursor(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
  bool IsKeyDown(int32_t virtualKey) const override;

  SDL_Window* Native() const { return window_; }
  void ClientToWindow(float cx, float cy, int32_t* wx, int32_t* wy) const;

 private:
  // Where the client area shows in a window of width x height pixels: scaled
  // to fit it keeping its aspect ratio, centred (the renderer's logical size).
  struct SViewport {
    int32_t x = 0;
    int32_t y = 0;
    float scale = 1;
  };

  CSdlWindow() = default;
  SViewport Viewport() const;
  // The fit rectangle (client coordinates) on the window, its edges on the
  // nearest pixel.
  SRect OnWindow(const SRect& fit) const;
  // Asks the display where the window is now.
  void FollowDisplay();
  void WindowToClient(int32_t wx, int32_t wy, float* cx, float* cy) const;
  // A mouse event's position in client coordinates.
  void EventPoint(int32_t wx, int32_t wy, int32_t* cx, int32_t* cy) const;
  void PresentOnRenderer(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                         uint32_t border, bool hasFrame, bool whole, const SFrameChanges& changes);
  void PresentOnSurface(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                        uint32_t border, bool hasFrame, bool whole, const SFrameChanges& changes);
  void Translate(const SDL_Event& e);
  void TranslateKey(const SDL_KeyboardEvent& key);
  void PushChar(const char* bytes, size_t length);
  void KeepPointer(int32_t x, int32_t y);
  void FollowMove(int32_t x, int32_t y);
  void ChooseScaleMode(int32_t width, int32_t height, const SRect& target);

  SDL_Window* window_ = nullptr;
  // Null while the window draws into its surface.
  SDL_Renderer* renderer_ = nullptr;
  // The renderer draws through GL, whose rows count from the window's bottom.
  bool bottomUp_ = false;
  FWindowOnDisplay onDisplay_;
  // The client area on the desktop as the display showed it last: the size
  // the picture is drawn for and mouse positions are mapped through.
  SRect shown_;
  // The window surface drawn last (owned by SDL, new after a size change) and
  // its size then.
  SDL_Surface* surface_ = nullptr;
  int32_t surfaceWidth_ = 0;
  int32_t surfaceHeight_ = 0;
  SDL_Texture* texture_ = nullptr;
  int32_t textureWidth_ = 0;
  int32_t textureHeight_ = 0;
  int32_t clientWidth_ = 1;
  int32_t clientHeight_ = 1;
  int vsync_ = -1;  // unknown until the first presentation
  int scaleMode_ = -1;  // the texture's SDL_ScaleMode, unknown until set
  bool contentLost_ = false;
  // The next presentation draws the window anew from the whole frame: the
  // window was exposed, resized or switched, or the texture is new or lost.
  bool showWhole_ = true;
  // The frame the texture holds, as it was given.
  const uint32_t* lastPixels_ = nullptr;
  int32_t lastPitch_ = 0;
  SRect lastFit_;
  uint32_t lastBorder_ = 0;
  // The pointer as the mouse events left it (client coordinates).
  bool pointerKnown_ = false;
  bool pointerInside_ = false;
  int32_t pointerX_ = 0;
  int32_t pointerY_ = 0;
  // The window moved since the last motion event: SDL's click positions are
  // out of date by that move.
  bool pointerShifted_ = false;
  // The client area's corner on the desktop as last seen.
  int32_t clientX_ = 0;
  int32_t clientY_ = 0;
  // The frame last reported with a move event.
  SRect reportedFrame_;
  std::deque<SWindowEvent> pending_;
  std::mutex postedLock_;
  std::condition_variable postedArrived_;
  std::deque<SWindowEvent> posted_;
  // The display's own events can be waited for (SDL's display-less drivers
  // have none: only posted events end a wait there).
  bool displayEvents_ = true;
  // The SDL event that wakes a wait for a posted event (0: none registered).
  uint32_t wakeEvent_ = 0;
};

namespace {

uint32_t HeldModifiers() {
  SDL_Keymod mod = SDL_GetModState();
  return ((mod & KMOD_SHIFT) ? kMouseShiftHeld : 0) | ((mod & KMOD_CTRL) ? kMouseControlHeld : 0);
}

uint32_t HeldButtons(uint32_t sdlButtons) {
  return ((sdlButtons & SDL_BUTTON_LMASK) ? kMouseLeftHeld : 0) |
         ((sdlButtons & SDL_BUTTON_RMASK) ? kMouseRightHeld : 0) |
         ((sdlButtons & SDL_BUTTON_MMASK) ? kMouseMiddleHeld : 0) | HeldModifiers();
}

// Whether the window's own pixels are 0x00RRGGBB words, as frames are.
bool HasFramePixels(const SDL_Surface* surface) {
  return surface && surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000 &&
         surface->format->Gmask == 0x00FF00 && surface->format->Bmask == 0x0000FF;
}

}  // namespace

std::unique_ptr<CSdlWindow> CSdlWindow::Create(const SWindowSettings& settings, bool onSurface,
                                               FWindowOnDisplay onDisplay) {
  std::unique_ptr<CSdlWindow> w(new CSdlWindow());
  w->onDisplay_ = std::move(onDisplay);
  w->clientWidth_ = std::max<int32_t>(settings.clientWidth, 1);
  w->clientHeight_ = std::max<int32_t>(settings.clientHeight, 1);
  Uint32 flags = settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (settings.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string title = Cp932ToUtf8Lossy(settings.titleCp932);
  w->window_ = SDL_CreateWindow(title.c_str(), settings.x, settings.y, w->clientWidth_, w->clientHeight_, flags);
  if (!w->window_) {
    std::fprintf(stderr, "The game window cannot be made: %s\n", SDL_GetError());
    return nullptr;
  }
  if (onSurface) {
    w->surface_ = SDL_GetWindowSurface(w->window_);
    if (!HasFramePixels(w->surface_)) w->surface_ = nullptr;
  }
  if (!w->surface_) {
    // Without a graphics device SDL's own software renderer is the light one;
    // each kind stands in where the other cannot be made.
    const Uint32 first = MachineHasGraphicsDevice() ? 0 : SDL_RENDERER_SOFTWARE;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, first);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, first == 0 ? SDL_RENDERER_SOFTWARE : 0);
    if (!w->renderer_) {
      std::fprintf(stderr, "The game window cannot be drawn: %s\n", SDL_GetError());
      return nullptr;
    }
    SDL_RendererInfo info;
    w->bottomUp_ = SDL_GetRendererInfo(w->renderer_, &info) == 0 && info.name &&
                   std::strncmp(info.name, "opengl", 6) == 0;
  }
  w->FollowDisplay();
  w->GetClientPosition(&w->clientX_, &w->clientY_);
  const char* driver = SDL_GetCurrentVideoDriver();
  w->displayEvents_ = !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
  if (w->displayEvents_) {
    // One event number for the process: every window made again uses it.
    static const Uint32 wake = SDL_RegisterEvents(1);
    if (wake != Uint32(-1)) w->wakeEvent_ = wake;
  }
  // SDL delivers typed text from the start; the game asks for it only while a
  // text box is open, so the input method cannot take the keys of other screens.
  SDL_StopTextInput();
  return w;
}

CSdlWindow::~CSdlWindow() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

void CSdlWindow::FollowDisplay() {
  SRect area;
  if (!onDisplay_ || !onDisplay_(window_, &area)) return;
  if (area.right - area.left != shown_.right - shown_.left || area.bottom - area.top != shown_.bottom - shown_.top) {
    showWhole_ = true;
  }
  shown_ = area;
}

CSdlWindow::SViewport CSdlWindow::Viewport() const {
  // As SDL's logical size: the scale of the side that fits, the other side
  // centred (its size rounded down).
  SViewport v;
  const int32_t width = shown_.right - shown_.left;
  const int32_t height = shown_.bottom - shown_.top;
  if (width <= 0 || height <= 0) return v;
  const float want = float(clientWidth_) / float(clientHeight_);
  const float real = float(width) / float(height);
  if (std::fabs(want - real) < 0.0001f || want > real) {
    v.scale = float(width) / float(clientWidth_);
    if (want > real) v.y = (height - int32_t(std::floor(clientHeight_ * v.scale))) / 2;
  } else {
    v.scale = float(height) / float(clientHeight_);
    v.x = (width - int32_t(std::floor(clientWidth_ * v.scale))) / 2;
  }
  return v;
}

SRect CSdlWindow::OnWindow(const SRect& fit) const {
  const SViewport v = Viewport();
  auto place = [&](int32_t at, int32_t origin) { return int32_t(std::floor(float(at) * v.scale + origin + 0.5f)); };
  return {place(fit.left, v.x), place(fit.top, v.y), place(fit.right, v.x), place(fit.bottom, v.y)};
}

void CSdlWindow::WindowToClient(int32_t wx, int32_t wy, float* cx, float* cy) const {
  const SViewport v = Viewport();
  *cx = float(wx - v.x) / v.scale;
  *cy = float(wy - v.y) / v.scale;
}

void CSdlWindow::EventPoint(int32_t wx, int32_t wy, int32_t* cx, int32_t* cy) const {
  float x = 0, y = 0;
  WindowToClient(wx, wy, &x, &y);
  // Cut toward zero.
  *cx = int32_t(x);
  *cy = int32_t(y);
}

void CSdlWindow::ClientToWindow(float cx, float cy, int32_t* wx, int32_t* wy) const {
  const SViewport v = Viewport();
  *wx = int32_t(cx * v.scale + float(v.x));
  *wy = int32_t(cy * v.scale + float(v.y));
}

void CSdlWindow::SetTitle(std::string_view titleCp932) {
  SDL_SetWindowTitle(window_, Cp932ToUtf8Lossy(titleCp932).c_str());
}

void CSdlWindow::SetVisible(bool visible) {
  if (visible) {
    SDL_ShowWindow(window_);
  } else {
    SDL_HideWindow(window_);
  }
}

void CSdlWindow::SetFullScreen(bool fullScreen) {
  showWhole_ = true;
  SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!fullScreen) SDL_SetWindowSize(window_, clientWidth_, clientHeight_);
  FollowDisplay();
  int32_t x = 0, y = 0;
  GetClientPosition(&x, &y);
  FollowMove(x, y);
}

bool CSdlWindow::IsFullScreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void CSdlWindow::SetFramePosition(int32_t x, int32_t y) {
  if (IsFullScreen()) return;
  // SDL places the client area; the frame lies around it.
  const SRect f = FrameExtents();
  SDL_SetWindowPosition(window_, x + f.left, y + f.top);
  FollowDisplay();
  // SDL reports no move to where it already placed the window.
  int32_t cx = 0, cy = 0;
  GetClientPosition(&cx, &cy);
  FollowMove(cx, cy);
}

void CSdlWindow::GetClientPosition(int32_t* x, int32_t* y) const {
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window_, &wx, &wy);
  *x = wx;
  *y = wy;
}

SRect CSdlWindow::FrameExtents() const {
  if (IsFullScreen()) return {};
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return {};
  return {std::max(left, 0), std::max(top, 0), std::max(right, 0), std::max(bottom, 0)};
}

void CSdlWindow::SetIcon(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  if (!pixels || width <= 0 || height <= 0 || pitch < width) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height, 32,
                                                         pitch * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

void CSdlWindow::SetClientSize(int32_t width, int32_t height) {
  clientWidth_ = std::max<int32_t>(width, 1);
  clientHeight_ = std::max<int32_t>(height, 1);
  showWhole_ = true;
  if (!IsFullScreen()) SDL_SetWindowSize(window_, clientWidth_, clientHeight_);
  FollowDisplay();
}

void CSdlWindow::GetClientSize(int32_t* width, int32_t* height) const {
  *width = clientWidth_;
  *height = clientHeight_;
}

void CSdlWindow::Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                         uint32_t border, bool waitVBlank, const SFrameChanges& changes) {
  if (renderer_ && vsync_ != int(waitVBlank)) {
    SDL_RenderSetVSync(renderer_, waitVBlank ? 1 : 0);
    vsync_ = waitVBlank;
  }
  bool hasFrame = pixels && width > 0 && height > 0 && pitch >= width && fit.right > fit.left &&
                  fit.bottom > fit.top;
  if (!renderer_) {
    // A new surface (the window's size changed) holds nothing yet.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!HasFramePixels(surface)) return;
    if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) showWhole_ = true;
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
  } else if (hasFrame && (!texture_ || textureWidth_ != width || textureHeight_ != height)) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    scaleMode_ = -1;
    textureWidth_ = texture_ ? width : 0;
    textureHeight_ = texture_ ? height : 0;
    showWhole_ = true;
  }
  const bool sameFrame = !showWhole_ && pixels == lastPixels_ && pitch == lastPitch_ && fit.left == lastFit_.left &&
                         fit.top == lastFit_.top && fit.right == lastFit_.right && fit.bottom == lastFit_.bottom &&
                         border == lastBorder_;
  const bool whole = !sameFrame || changes.whole;
  // Nothing changed: the window keeps showing what it shows.
  if (!whole && changes.count <= 0) return;
  lastPixels_ = pixels;
  lastPitch_ = pitch;
  lastFit_ = fit;
  lastBorder_ = border;
  showWhole_ = false;
  if (renderer_) {
    PresentOnRenderer(pixels, width, height, pitch, fit, border, hasFrame, whole, changes);
  } else {
    PresentOnSurface(pixels, width, height, pitch, fit, border, hasFrame, whole, changes);
  }
}

void CSdlWindow::PresentOnRenderer(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                                   const SRect& fit, uint32_t border, bool hasFrame, bool whole,
                                   const SFrameChanges& changes) {
  bool uploaded = false;
  if (hasFrame && texture_) {
    // The texture takes the changed rectangles straight from the frame.
    if (whole) {
      uploaded = SDL_UpdateTexture(texture_, nullptr, pixels, pitch * 4) == 0;
    } else {
      uploaded = true;
      for (int32_t i = 0; i < changes.count; ++i) {
        const SRect& r = changes.rects[i];
        const int32_t left = std::max(r.left, 0), top = std::max(r.top, 0);
        const int32_t right = std::min(r.right, width), bottom = std::min(r.bottom, height);
        if (left >= right || top >= bottom) continue;
        SDL_Rect area{left, top, right - left, bottom - top};
        if (SDL_UpdateTexture(texture_, &area, pixels + int64_t{top} * pitch + left, pitch * 4) != 0) {
          uploaded = false;
        }
      }
    }
    // A texture that could not take the frame shows it whole next time.
    if (!uploaded) showWhole_ = true;
  }
  // The window's picture is drawn whole from the texture: what a renderer shows
  // after a presentation is not kept for the next one.
  SDL_SetRenderDrawColor(renderer_, Uint8(border >> 16), Uint8(border >> 8), Uint8(border), 255);
  SDL_RenderClear(renderer_);
  const SRect target = OnWindow(fit);
  if (uploaded && target.right > target.left && target.bottom > target.top) {
    ChooseScaleMode(width, height, target);
    SDL_Rect dst{target.left, target.top, target.right - target.left, target.bottom - target.top};
    if (bottomUp_) {
      // GL puts the renderer's last row on the window's last: on a window
      // smaller than SDL takes it to be, the rows SDL counts from its top lie
      // above the window's.
      int outputWidth = 0, outputHeight = 0;
      if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0) {
        dst.y += outputHeight - (shown_.bottom - shown_.top);
      }
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

void CSdlWindow::PresentOnSurface(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                                  const SRect& fit, uint32_t border, bool hasFrame, bool whole,
                                  const SFrameChanges& changes) {
  // The surface is as large as SDL takes the window to be; the display shows
  // its top-left part of the window's own size.
  SDL_Surface* s = surface_;
  const SRect target = OnWindow(fit);
  hasFrame = hasFrame && target.right > target.left && target.bottom > target.top;
  const CFrameScaler scaler(width, height, target);
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
    showWhole_ = true;
    return;
  }
  auto* picture = static_cast<uint32_t*>(s->pixels);
  const int32_t picturePitch = s->pitch / 4;
  if (whole) {
    // The border around the frame, then the frame.
    const Uint32 fill = SDL_MapRGB(s->format, Uint8(border >> 16), Uint8(border >> 8), Uint8(border));
    if (!hasFrame) {
      SDL_FillRect(s, nullptr, fill);
    } else {
      const SDL_Rect bands[4] = {{0, 0, s->w, target.top},
                                 {0, target.bottom, s->w, s->h - target.bottom},
                                 {0, target.top, target.left, target.bottom - target.top},
                                 {target.right, target.top, s->w - target.right, target.bottom - target.top}};
      for (const SDL_Rect& band : bands) {
        if (band.w > 0 && band.h > 0) SDL_FillRect(s, &band, fill);
      }
      scaler.Draw(pixels, pitch, SRect{0, 0, s->w, s->h}, picture, picturePitch);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(window_);
    return;
  }
  std::vector<SDL_Rect> shown;
  for (int32_t i = 0; hasFrame && i < changes.count; ++i) {
    const SRect area = scaler.AreaShowing(changes.rects[i], s->w, s->h);
    if (area.left >= area.right || area.top >= area.bottom) continue;
    scaler.Draw(pixels, pitch, area, picture, picturePitch);
    shown.push_back(SDL_Rect{area.left, area.top, area.right - area.left, area.bottom - area.top});
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!shown.empty()) SDL_UpdateWindowSurfaceRects(window_, shown.data(), int(shown.size()));
}

void CSdlWindow::ChooseScaleMode(int32_t width, int32_t height, const SRect& target) {
  // Sharp at a whole-number scale, filtered at any other, as on the window's
  // own pixels.
  const int mode = CFrameScaler(width, height, target).Linear() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  if (mode == scaleMode_) return;
  if (SDL_SetTextureScaleMode(texture_, static_cast<SDL_ScaleMode>(mode)) == 0) scaleMode_ = mode;
}

bool CSdlWindow::TakeContentLost() {
  bool lost = contentLost_;
  contentLost_ = false;
  return lost;
}

void CSdlWindow::PostEvent(const SWindowEvent& event) {
  {
    std::lock_guard<std::mutex> hold(postedLock_);
    posted_.push_back(event);
  }
  postedArrived_.notify_all();
  if (wakeEvent_ != 0) {
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
  }
}

bool CSdlWindow::WaitEvent(SWindowEvent* event, uint32_t timeout) {
  if (PollEvent(event)) return true;
  if (timeout == 0) return false;
  if (displayEvents_) {
    // SDL sleeps on the display connection until an event comes, a posted
    // one included (its wake event), or the time is up.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint32_t>(timeout, INT32_MAX)))) Translate(e);
  } else {
    std::unique_lock<std::mutex> hold(postedLock_);
    postedArrived_.wait_for(hold, std::chrono::milliseconds(timeout), [&] { return !posted_.empty(); });
  }
  return PollEvent(event);
}

bool CSdlWindow::PollEvent(SWindowEvent* event) {
  for (;;) {
    if (!pending_.empty()) {
      *event = pending_.front();
      pending_.pop_front();
      return true;
    }
    {
      std::lock_guard<std::mutex> hold(postedLock_);
      if (!posted_.empty()) {
        pending_.swap(posted_);
        continue;
      }
    }
    SDL_Event e;
    if (!SDL_PollEvent(&e)) {
      // The desktop can tell (or change) its frame after the window moved
      // into it: the frame's corner moved, so the move is reported again.
      const SRect f = FrameExtents();
      if (f.left == reportedFrame_.left && f.top == reportedFrame_.top) return false;
      reportedFrame_ = f;
      if (IsFullScreen()) return false;
      SWindowEvent moved;
      moved.type = EWindowEvent::kMoved;
      GetClientPosition(&moved.x, &moved.y);
      pending_.push_back(moved);
      continue;
    }
    Translate(e);
  }
}

void CSdlWindow::PushChar(const char* bytes, size_t length) {
  SWindowEvent ev;
  ev.type = EWindowEvent::kChar;
  std::memcpy(ev.text, bytes, std::min(length, sizeof ev.text - 1));
  pending_.push_back(ev);
}

void CSdlWindow::TranslateKey(const SDL_KeyboardEvent& key) {
  const SDL_Keysym& k = key.keysym;
  int32_t vk = VirtualKeyFromSdl(k.scancode, k.sym, (k.mod & KMOD_NUM) != 0);
  if (vk == 0) return;
  bool down = key.type == SDL_KEYDOWN;
  bool ctrl = (k.mod & KMOD_CTRL) != 0;
  bool system = IsSystemKey(vk, (k.mod & KMOD_ALT) != 0, ctrl);
  SWindowEvent ev;
  if (down) {
    ev.type = system ? EWindowEvent::kSysKeyDown : EWindowEvent::kKeyDown;
  } else {
    ev.type = system ? EWindowEvent::kSysKeyUp : EWindowEvent::kKeyUp;
  }
  ev.key = vk;
  ev.repeat = key.repeat ? 1 : 0;
  pending_.push_back(ev);
  // Keys that type a control character give it after their key-down, as the
  // keyboard's character translation does; SDL's text events never carry them.
  if (down && !system) {
    if (int32_t c = ControlCharForKey(vk, ctrl)) {
      char byte = static_cast<char>(c);
      PushChar(&byte, 1);
    }
  }
}

void CSdlWindow::Translate(const SDL_Event& e) {
  SWindowEvent ev;
  switch (e.type) {
    case SDL_QUIT:
      ev.type = EWindowEvent::kClose;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: ev.type = EWindowEvent::kClose; break;
        case SDL_WINDOWEVENT_MOVED:
          ev.type = EWindowEvent::kMoved;
          ev.x = e.window.data1;
          ev.y = e.window.data2;
          reportedFrame_ = FrameExtents();
          FollowDisplay();
          FollowMove(ev.x, ev.y);
          break;
        case SDL_WINDOWEVENT_ENTER:
          pointerInside_ = true;
          return;
        case SDL_WINDOWEVENT_LEAVE:
          pointerInside_ = false;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          showWhole_ = true;
          FollowDisplay();
          ev.type = EWindowEvent::kResized;
          ev.x = clientWidth_;
          ev.y = clientHeight_;
          break;
        case SDL_WINDOWEVENT_MAXIMIZED: ev.type = EWindowEvent::kMaximized; break;
        case SDL_WINDOWEVENT_EXPOSED:
          showWhole_ = true;
          ev.type = EWindowEvent::kPaint;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          ev.type = EWindowEvent::kActivate;
          ev.active = 1;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          ev.type = EWindowEvent::kActivate;
          ev.active = 0;
          break;
        default: return;
      }
      break;
    case SDL_DISPLAYEVENT:
      if (e.display.event != SDL_DISPLAYEVENT_CONNECTED && e.display.event != SDL_DISPLAYEVENT_DISCONNECTED) return;
      ev.type = EWindowEvent::kDisplayChanged;
      break;
    case SDL_RENDER_DEVICE_RESET:
      // The textures went with the device; the next presentation makes a new one.
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = nullptr;
      textureWidth_ = textureHeight_ = 0;
      contentLost_ = true;
      showWhole_ = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
      contentLost_ = true;
      showWhole_ = true;
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      TranslateKey(e.key);
      return;
    case SDL_TEXTEDITING_EXT:
      // The text input saw it as it came; its copy of the text is freed here.
      SDL_free(e.editExt.text);
      return;
    case SDL_TEXTINPUT:
      for (const std::string& c : TextToCp932Characters(e.text.text)) PushChar(c.data(), c.size());
      return;
    case SDL_MOUSEMOTION:
      ev.type = EWindowEvent::kMouseMove;
      EventPoint(e.motion.x, e.motion.y, &ev.x, &ev.y);
      ev.buttons = HeldButtons(e.motion.state);
      KeepPointer(ev.x, ev.y);
      pointerShifted_ = false;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      switch (e.button.button) {
        case SDL_BUTTON_LEFT: ev.button = 0; break;
        case SDL_BUTTON_RIGHT: ev.button = 1; break;
        case SDL_BUTTON_MIDDLE: ev.button = 2; break;
        default: return;
      }
      ev.type = e.type == SDL_MOUSEBUTTONDOWN ? EWindowEvent::kMouseDown : EWindowEvent::kMouseUp;
      EventPoint(e.button.x, e.button.y, &ev.x, &ev.y);
      if (pointerShifted_) {
        ev.x = pointerX_;
        ev.y = pointerY_;
      }
      ev.buttons = HeldButtons(SDL_GetMouseState(nullptr, nullptr));
      KeepPointer(ev.x, ev.y);
      break;
    case SDL_MOUSEWHEEL: {
      // Each event counts one step, whatever its size; the sign tells the way.
      int32_t y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (y == 0) return;
      ev.type = EWindowEvent::kMouseWheel;
      ev.wheel = y > 0 ? 1 : -1;
      break;
    }
    default:
      return;
  }
  pending_.push_back(ev);
}

void CSdlWindow::KeepPointer(int32_t x, int32_t y) {
  // A mouse event for the window means the pointer is over it (or held by it
  // while a button is down).
  pointerKnown_ = pointerInside_ = true;
  pointerX_ = x;
  pointerY_ = y;
}

void CSdlWindow::FollowMove(int32_t x, int32_t y) {
  const int32_t dx = x - clientX_;
  const int32_t dy = y - clientY_;
  clientX_ = x;
  clientY_ = y;
  if (!pointerKnown_ || (dx == 0 && dy == 0)) return;
  // The pointer stayed where it was on the desktop: in the window it went the
  // other way.
  int32_t wx = 0, wy = 0;
  ClientToWindow(float(pointerX_), float(pointerY_), &wx, &wy);
  float lx = 0, ly = 0;
  WindowToClient(wx - dx, wy - dy, &lx, &ly);
  pointerX_ = static_cast<int32_t>(std::floor(lx));
  pointerY_ = static_cast<int32_t>(std::floor(ly));
  pointerShifted_ = true;
}

uint32_t CSdlWindow::MouseState(int32_t* x, int32_t* y) const {
  if (pointerKnown_ && pointerInside_) {
    *x = pointerX_;
    *y = pointerY_;
    return HeldButtons(SDL_GetMouseState(nullptr, nullptr));
  }
  int gx = 0, gy = 0;
  uint32_t buttons = SDL_GetGlobalMouseState(&gx, &gy);
  float lx = 0, ly = 0;
  WindowToClient(gx - shown_.left, gy - shown_.top, &lx, &ly);
  *x = static_cast<int32_t>(std::floor(lx));
  *y = static_cast<int32_t>(std::floor(ly));
  if (pointerKnown_ && *x >= 0 && *y >= 0 && *x < clientWidth_ && *y < clientHeight_) {
    // The window saw the pointer leave; an answer inside it is out of date.
    *x = -1;
    *y = -1;
  }
  return HeldButtons(buttons);
}

void CSdlWindow::WarpMouse(int32_t x, int32_t y) {
  int32_t wx = 0, wy = 0;
  ClientToWindow(float(x), float(y), &wx, &wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

bool CSdlWindow::IsKeyDown(int32_t virtualKey) const {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  bool numLock = (SDL_GetModState() & KMOD_NUM) != 0;
  for (int scancode = 0; scancode < count; ++scancode) {
    if (!state[scancode]) continue;
    SDL_Keycode keycode = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    if (VirtualKeyFromSdl(scancode, keycode, numLock) == virtualKey) return true;
  }
  return false;
}

CSdlWindowSystem::CSdlWindowSystem() = default;

CSdlWindowSystem::~CSdlWindowSystem() {
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CSdlWindowSystem::SetWindowClass(std::string_view classNameCp932) {
  std::string name = Cp932ToUtf8Lossy(classNameCp932);
  if (name == className_) return;
  className_ = std::move(name);
  // The desktop connection takes the class when it opens: one opened with
  // another class is opened again while no window needs it.
  if (videoStarted_ && !window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }
}

bool CSdlWindowSystem::StartVideo() {
  if (videoStarted_) return true;
  if (videoFailed_) return false;
  if (!className_.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", className_.c_str(), 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", className_.c_str(), 1);
  }
  // Closing the window is the game's to handle; it must not also end SDL.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The text being composed comes as text-editing events, for the game's text
  // box to show, long texts whole (the text input keeps them).
  SDL_SetHint(SDL_HINT_IME_INTERNAL_EDITING, "0");
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "No display can be reached: %s\n", SDL_GetError());
    videoFailed_ = true;
    return false;
  }
  videoStarted_ = true;
  return true;
}

SDesktopMetrics CSdlWindowSystem::DesktopMetrics() {
  SDesktopMetrics m{32, 0, 0, 0, 0};
  if (!StartVideo()) return m;
  int displays = SDL_GetNumVideoDisplays();
  bool any = false;
  int left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < displays; ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    if (!any) {
      left = b.x, top = b.y, right = b.x + b.w, bottom = b.y + b.h;
      any = true;
    } else {
      left = std::min(left, b.x), top = std::min(top, b.y);
      right = std::max(right, b.x + b.w), bottom = std::max(bottom, b.y + b.h);
    }
  }
  if (any) m = {32, left, top, right - left, bottom - top};
  SDL_DisplayMode mode;
  if (displays > 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0 && SDL_BYTESPERPIXEL(mode.format) > 0) {
    m.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
  }
  return m;
}

IWindow* CSdlWindowSystem::CreateGameWindow(const SWindowSettings& settings) {
  window_.reset();
  if (!StartVideo()) return nullptr;
  // The window draws its own pixels where SDL's renderer would have only the
  // GL stack's software rasteriser, unless the player chose a renderer.
  const bool preferPixels = PreferWindowPixels();
  const bool onSurface = forceSurface_ || (preferPixels && !SDL_GetHint(SDL_HINT_RENDER_DRIVER));
  window_ = CSdlWindow::Create(settings, onSurface, onDisplay_);
  return window_.get();
}

void CSdlWindowSystem::DestroyGameWindow() { window_.reset(); }

SDL_Window* CSdlWindowSystem::NativeWindow() const { return window_ ? window_->Native() : nullptr; }

bool CSdlWindowSystem::GameWindowOnDisplay(SRect* area) const {
  return window_ && onDisplay_ && onDisplay_(window_->Native(), area);
}

bool CSdlWindowSystem::ClientToWindow(SDL_Window* window, int32_t x, int32_t y, int32_t* wx, int32_t* wy) const {
  if (!window_ || !window || window_->Native() != window) return false;
  window_->ClientToWindow(float(x), float(y), wx, wy);
  return true;
}

}  // namespace tsumugi
