/*
 * Simulates a desktop window in memory. Present decides whether the last picture can be patched or
 * must be redrawn in full, picks the picture to draw on, and hands the pixels to two drawing
 * functions that share one nearest-pixel mapping, so a patch lines up with a full redraw. Scripted
 * events sit in two queues under one lock, those ready now and those waiting for the host clock;
 * polling moves what has come due from the second to the first. The newest picture can also be
 * encoded with libpng and written through a temporary file.
 */
#include "host/headless/HeadlessWindowSystem.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <new>
#include <vector>

#include "host/Clock.h"

namespace tsumugi {

namespace {

// Draws client pixels [left, right) x [top, bottom), which lie inside the fit
// rectangle and the client area, from the frame: each takes the frame pixel
// under its centre. At the frame's own size that is a plain row copy.
void DrawClientArea(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                    int32_t left, int32_t top, int32_t right, int32_t bottom, SCapturedFrame* client) {
  const int64_t fitW = int64_t{fit.right} - fit.left, fitH = int64_t{fit.bottom} - fit.top;
  const bool unscaled = fitW == width && fitH == height;
  std::vector<int32_t> columns;
  for (int32_t cy = top; cy < bottom; ++cy) {
    // Doubling keeps the half-pixel centre in whole numbers. With height 2 and fitH 4, client rows
    // 0 to 3 of the fit give 2/8, 6/8, 10/8 and 14/8, so frame rows 0, 0, 1, 1.
    const int64_t sy = unscaled ? cy - fit.top : ((int64_t{cy} - fit.top) * 2 + 1) * height / (fitH * 2);
    const uint32_t* row = pixels + sy * pitch;
    uint32_t* out = client->pixels.data() + size_t(cy) * size_t(client->width);
    if (unscaled) {
      // Shifted by the fit's left edge so that one client column index serves both input and
      // output.
      const uint32_t* in = row - fit.left;
      for (int32_t cx = left; cx < right; ++cx) out[cx] = in[cx] & 0x00FFFFFF;
      continue;
    }
    // The source column of every client column, worked out once for the area.
    if (columns.empty()) {
      columns.resize(size_t(std::max(right - left, 0)));
      for (int32_t i = 0; i < right - left; ++i)
        columns[size_t(i)] = int32_t(((int64_t{left} + i - fit.left) * 2 + 1) * width / (fitW * 2));
    }
    for (int32_t i = 0; i < right - left; ++i) out[left + i] = row[columns[size_t(i)]] & 0x00FFFFFF;
  }
}

// Rounds up for either sign of a, with b positive. Plain division truncates toward zero, which is
// already upward for negatives: -3 / 4 gives 0, while 5 / 4 becomes 8 / 4 = 2.
int64_t CeilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// The client columns (or rows) whose centres fall on frame pixels [from, to):
// client c shows frame pixel ((c - fitStart) x 2 + 1) x frameSize / (2 x fitSize).
void ClientSpan(int64_t from, int64_t to, int64_t frameSize, int64_t fitStart, int64_t fitSize, int64_t clientSize,
                int32_t* outFrom, int32_t* outTo) {
  // Solves the centre formula for the first client pixel that reaches frame pixel from; hi does
  // the same for to, so spans of adjoining frame ranges meet without a gap or overlap. Frame size
  // 2 in a fit of 4 starting at 0, range [1, 2): lo is 6/4 rounded up to 2, hi is 14/4 rounded up
  // to 4, so client pixels 2 and 3.
  const int64_t lo = fitStart + CeilDiv(2 * from * fitSize - frameSize, 2 * frameSize);
  const int64_t hi = fitStart + CeilDiv(2 * to * fitSize - frameSize, 2 * frameSize);
  *outFrom = static_cast<int32_t>(std::max<int64_t>({lo, fitStart, 0}));
  *outTo = static_cast<int32_t>(std::min<int64_t>({hi, fitStart + fitSize, clientSize}));
}

}  // namespace

void DrawFrameIntoClient(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                         uint32_t border, SCapturedFrame* client) {
  const size_t count = size_t(std::max(client->width, 0)) * size_t(std::max(client->height, 0));
  client->fit = fit;
  client->border = border;
  int64_t fitW = int64_t{fit.right} - fit.left, fitH = int64_t{fit.bottom} - fit.top;
  const bool drawn = pixels && width > 0 && height > 0 && fitW > 0 && fitH > 0;
  // The border shows only where the fit rectangle leaves the client uncovered.
  const bool covered = drawn && fit.left <= 0 && fit.top <= 0 && fit.right >= client->width && fit.bottom >= client->height;
  // Every pixel is about to be overwritten, so filling with the border first would be wasted work;
  // resize may leave old pixels in place until then.
  if (covered) {
    client->pixels.resize(count);
  } else {
    client->pixels.assign(count, border);
  }
  // With nothing to draw, the client picture stays all border.
  if (!drawn) return;
  int32_t left = std::max(fit.left, 0), right = std::min(fit.right, client->width);
  int32_t top = std::max(fit.top, 0), bottom = std::min(fit.bottom, client->height);
  DrawClientArea(pixels, width, height, pitch, fit, left, top, right, bottom, client);
}

SRect UpdateFrameInClient(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                          const SRect& changed, SCapturedFrame* client) {
  const int64_t fitW = int64_t{fit.right} - fit.left, fitH = int64_t{fit.bottom} - fit.top;
  if (!pixels || width <= 0 || height <= 0 || fitW <= 0 || fitH <= 0) return {};
  const int64_t x0 = std::clamp<int64_t>(changed.left, 0, width), x1 = std::clamp<int64_t>(changed.right, 0, width);
  const int64_t y0 = std::clamp<int64_t>(changed.top, 0, height), y1 = std::clamp<int64_t>(changed.bottom, 0, height);
  if (x0 >= x1 || y0 >= y1) return {};
  SRect area;
  ClientSpan(x0, x1, width, fit.left, fitW, client->width, &area.left, &area.right);
  ClientSpan(y0, y1, height, fit.top, fitH, client->height, &area.top, &area.bottom);
  // When the frame is shrunk, a narrow change can fall between the sampled centres, and then no
  // client pixel shows it.
  if (area.left >= area.right || area.top >= area.bottom) return {};
  DrawClientArea(pixels, width, height, pitch, fit, area.left, area.top, area.right, area.bottom, client);
  return area;
}

CHeadlessWindow::CHeadlessWindow(const SWindowSettings& settings)
    : title(settings.titleCp932),
      visible(settings.visible),
      fullScreen(settings.fullScreen),
      x(settings.x),
      y(settings.y) {
  SetClientSize(settings.clientWidth, settings.clientHeight);
}

void CHeadlessWindow::GetClientPosition(int32_t* outX, int32_t* outY) const {
  // The extents give the frame's thickness on the left and top, so adding them to the outer corner
  // gives the client's corner; in full screen they are zero and both corners coincide.
  const SRect f = FrameExtents();
  *outX = x + f.left;
  *outY = y + f.top;
}

void CHeadlessWindow::SetIcon(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  // Cleared before the arguments are checked, so unusable input removes the previous icon instead
  // of keeping it.
  iconWidth = iconHeight = 0;
  icon.clear();
  if (!pixels || width <= 0 || height <= 0 || pitch < width) return;
  iconWidth = width;
  iconHeight = height;
  for (int32_t row = 0; row < height; ++row) {
    // Copies width pixels of each row and skips the padding up to pitch, so the stored icon is
    // tightly packed.
    icon.insert(icon.end(), pixels + size_t(row) * size_t(pitch), pixels + size_t(row) * size_t(pitch) + width);
  }
}

void CHeadlessWindow::SetClientSize(int32_t width, int32_t height) {
  clientWidth = std::max(width, 0);
  clientHeight = std::max(height, 0);
  // Set even when the size is unchanged, so the next Present redraws everything.
  showWhole_ = true;
}

void CHeadlessWindow::GetClientSize(int32_t* width, int32_t* height) const {
  *width = clientWidth;
  *height = clientHeight;
}

void CHeadlessWindow::Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                              const SRect& fit, uint32_t border, bool waitVBlank, const SFrameChanges& changes) {
  ++presentCount_;
  // Masked before the comparison below, since lastBorder_ holds the masked colour; a border
  // differing only in its top byte would otherwise force a full redraw each time.
  border &= 0x00FFFFFF;
  // Patching is valid only over a picture drawn with identical geometry, border and client size.
  // The source is compared by address alone, so new contents in the same buffer must be announced
  // through changes.
  const bool sameFrame = !frames_.empty() && !showWhole_ && pixels == lastPixels_ && width == lastWidth_ &&
                         height == lastHeight_ && pitch == lastPitch_ && fit.left == lastFit_.left &&
                         fit.top == lastFit_.top && fit.right == lastFit_.right && fit.bottom == lastFit_.bottom &&
                         border == lastBorder_ && frames_.back().width == clientWidth &&
                         frames_.back().height == clientHeight;
  const bool whole = !sameFrame || changes.whole;
  // The picture to draw: the one kept, updated in place, or a new one that
  // starts as the last (its memory taken from the oldest when that goes).
  if (keepFrames_ != 1 || frames_.empty()) {
    SCapturedFrame next;
    // This branch runs with a limit of 1 only when no frame is kept, so a frame is dropped here
    // only at a limit of 2 or more, and at least one remains for the copy below.
    if (keepFrames_ != 0 && frames_.size() >= keepFrames_) {
      next.pixels = std::move(frames_.front().pixels);
      frames_.pop_front();
    }
    // A patch draws only the changed rectangles, so the rest must come from the previous picture.
    // For a whole redraw the old contents do not matter.
    if (!whole) next.pixels = frames_.back().pixels;
    frames_.push_back(std::move(next));
  }
  SCapturedFrame& frame = frames_.back();
  frame.width = clientWidth;
  frame.height = clientHeight;
  frame.waitVBlank = waitVBlank;
  frame.fit = fit;
  frame.border = border;
  lastUpdate_.clear();
  lastUpdateWhole_ = whole;
  if (whole) {
    DrawFrameIntoClient(pixels, width, height, pitch, fit, border, &frame);
    lastUpdate_.push_back(SRect{0, 0, clientWidth, clientHeight});
  } else {
    for (int32_t i = 0; i < changes.count && changes.rects; ++i) {
      const SRect drawn = UpdateFrameInClient(pixels, width, height, pitch, fit, changes.rects[i], &frame);
      // Changes that show nowhere in the client area are left out, so LastUpdate can be empty
      // after a presentation.
      if (drawn.left < drawn.right && drawn.top < drawn.bottom) lastUpdate_.push_back(drawn);
    }
  }
  // Cleared only after drawing, because the request for a whole picture was read above; the values
  // stored next are what the following call compares against.
  showWhole_ = false;
  lastPixels_ = pixels;
  lastWidth_ = width;
  lastHeight_ = height;
  lastPitch_ = pitch;
  lastFit_ = fit;
  lastBorder_ = border;
}

void CHeadlessWindow::KeepFrames(size_t count) {
  keepFrames_ = count;
  while (keepFrames_ != 0 && frames_.size() > keepFrames_) frames_.pop_front();
}

bool CHeadlessWindow::TakeContentLost() {
  // Reports a loss once; the redraw it calls for is tracked separately by showWhole_, which stays
  // set until the next Present.
  bool lost = contentLost_;
  contentLost_ = false;
  return lost;
}

namespace {

uint32_t ClockNow() { return HostClock() ? HostClock()->Ticks() : 0; }

}  // namespace

void CHeadlessWindow::TakeArrivedEvents() {
  const uint32_t now = ClockNow();
  // The signed difference keeps the order right when the 32-bit clock wraps: an event due at 5
  // with now at 0xFFFFFFFB is 10 ticks ahead, not long past. This holds for distances below 2^31
  // ticks. Looking at the front is enough because PushEventAt keeps the queue sorted.
  while (!timed_.empty() && static_cast<int32_t>(timed_.front().first - now) <= 0) {
    events_.push_back(timed_.front().second);
    timed_.pop_front();
  }
}

void CHeadlessWindow::PushEventAt(uint32_t ticks, const SWindowEvent& event) {
  std::lock_guard<std::mutex> hold(eventsLock_);
  const uint32_t now = ClockNow();
  // Finds the first event strictly later than the new one, so inserting before it places equal
  // times in push order.
  auto later = std::find_if(timed_.begin(), timed_.end(), [&](const auto& t) {
    return static_cast<int32_t>(t.first - now) > static_cast<int32_t>(ticks - now);
  });
  timed_.insert(later, {ticks, event});
}

bool CHeadlessWindow::WaitEvent(SWindowEvent* event, uint32_t timeout) {
  SWait wait;
  wait.start = ClockNow();
  wait.timeout = timeout;
  wait.event = PollEvent(event);
  if (!wait.event) {
    wait.slept = timeout;
    {
      // The lock is held only to look at the next arrival and is released before the sleep, so
      // other threads can post events meanwhile; PollEvent also takes this lock itself.
      std::lock_guard<std::mutex> hold(eventsLock_);
      if (!timed_.empty()) {
        const int64_t arrives = static_cast<int32_t>(timed_.front().first - wait.start);
        // Compared in 64 bits so a very large timeout does not turn negative. With a timeout of
        // 100, an event due in 30 shortens the sleep to 30, and one due in 250 leaves it at 100.
        if (arrives <= int64_t{timeout}) wait.slept = static_cast<uint32_t>(std::max<int64_t>(arrives, 0));
      }
    }
    if (wait.slept > 0 && HostClock()) HostClock()->Sleep(wait.slept);
    wait.event = PollEvent(event);
  }
  ++waitCount_;
  if (recordWaits) waits_.push_back(wait);
  return wait.event;
}

bool CHeadlessWindow::PollEvent(SWindowEvent* event) {
  std::lock_guard<std::mutex> hold(eventsLock_);
  // Due events join behind those already queued, so a posted event is delivered before a timed one
  // that came due after it was posted.
  TakeArrivedEvents();
  if (events_.empty()) return false;
  *event = events_.front();
  events_.pop_front();
  // The desktop drew over the window or changed its size: it is shown whole again.
  if (event->type == EWindowEvent::kPaint || event->type == EWindowEvent::kResized) showWhole_ = true;
  return true;
}

void CHeadlessWindow::PostEvent(const SWindowEvent& event) {
  std::lock_guard<std::mutex> hold(eventsLock_);
  events_.push_back(event);
}

size_t CHeadlessWindow::PendingEvents() const {
  std::lock_guard<std::mutex> hold(eventsLock_);
  return events_.size() + timed_.size();
}

uint32_t CHeadlessWindow::MouseState(int32_t* outX, int32_t* outY) const {
  *outX = mouseX;
  *outY = mouseY;
  return mouseButtons;
}

void CHeadlessWindow::WarpMouse(int32_t toX, int32_t toY) {
  mouseX = toX;
  mouseY = toY;
}

namespace {

// A vector that cannot grow leaves through libpng's error path: an exception
// must not unwind through libpng's frames.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    out->insert(out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    stored = false;
  }
  // Raised after the handler has ended, because png_error jumps away and must not leave an active
  // catch block.
  if (!stored) png_error(png, "no memory for the encoded picture");
}

void FlushNothing(png_structp) {}

// libpng requires an error handler not to return; this one jumps back to the setjmp in
// WritePngRows, which then gives false.
void StopOnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void IgnorePngWarning(png_structp, png_const_charp) {}

// The one frame that holds libpng's jump target: it owns nothing and changes
// none of its locals after setjmp, so an error jumping back finds it whole.
bool WritePngRows(png_structp png, png_infop info, png_bytepp rows, int32_t width, int32_t height,
                  std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

// Encodes width x height 0x00RRGGBB pixels as an 8-bit RGB PNG.
bool EncodePng(const SCapturedFrame& frame, std::vector<uint8_t>* out) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  std::vector<uint8_t> rgb(size_t(frame.width) * size_t(frame.height) * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    // Each cast keeps the low 8 bits, so 0x00123456 becomes the bytes 0x12, 0x34, 0x56.
    rgb[3 * i] = static_cast<uint8_t>(frame.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(frame.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(frame.pixels[i]);
  }
  std::vector<png_bytep> rows(size_t(frame.height));
  for (int32_t r = 0; r < frame.height; ++r) rows[size_t(r)] = rgb.data() + size_t(r) * size_t(frame.width) * 3;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnPngError, IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  const bool written = info && WritePngRows(png, info, rows.data(), frame.width, frame.height, out);
  // Reached after success and after a libpng error alike, since WritePngRows returns normally in
  // both cases; info may be null here if its creation failed.
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return written;
}

// The bytes go to "<path>.tmp", checked, flushed and renamed over the target.
bool WriteHostFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Each call stands left of the && so it runs even after an earlier failure; in particular the
  // file is always closed.
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  // Renamed only once the data is synced and closed, so the target name never refers to a
  // half-written picture; on failure the temporary file is removed instead.
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace

bool CHeadlessWindow::SavePng(const std::string& hostPath) const {
  const SCapturedFrame* frame = LastFrame();
  std::vector<uint8_t> bytes;
  return frame && EncodePng(*frame, &bytes) && WriteHostFileAtomically(hostPath, bytes);
}

IWindow* CHeadlessWindowSystem::CreateGameWindow(const SWindowSettings& settings) {
  // Replaces and destroys any earlier window, so pointers to that one become invalid. The settings
  // below are copied once; later changes to the system's fields do not reach this window.
  window_ = std::make_unique<CHeadlessWindow>(settings);
  window_->refuseFullScreen = refuseFullScreen;
  window_->frame = frame;
  window_->className = windowClass;
  ++windowsCreated;
  return window_.get();
}

}  // namespace tsumugi
