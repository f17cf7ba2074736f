#include "host/headless/HeadlessWindowSystem.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

namespace tsumugi {

void DrawFrameIntoClient(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch, const SRect& fit,
                         uint32_t border, SCapturedFrame* client) {
  const size_t count = size_t(std::max(client->width, 0)) * size_t(std::max(client->height, 0));
  client->fit = fit;
  client->border = border;
  int64_t fitW = int64_t{fit.right} - fit.left, fitH = int64_t{fit.bottom} - fit.top;
  const bool drawn = pixels && width > 0 && height > 0 && fitW > 0 && fitH > 0;
  // The border shows only where the fit rectangle leaves the client uncovered.
  const bool covered = drawn && fit.left <= 0 && fit.top <= 0 && fit.right >= client->width && fit.bottom >= client->height;
  if (covered) {
    client->pixels.resize(count);
  } else {
    client->pixels.assign(count, border);
  }
  if (!drawn) return;
  int32_t left = std::max(fit.left, 0), right = std::min(fit.right, client->width);
  int32_t top = std::max(fit.top, 0), bottom = std::min(fit.bottom, client->height);
  if (left >= right) return;
  // The source column of every client column, worked out once for the frame.
  std::vector<int32_t> columnMap(size_t(right - left));
  int32_t* columns = columnMap.data();
  const int32_t n = right - left;
  for (int32_t i = 0; i < n; ++i) columns[i] = int32_t(((int64_t{left} + i - fit.left) * 2 + 1) * width / (fitW * 2));
  for (int32_t cy = top; cy < bottom; ++cy) {
    int64_t sy = ((int64_t{cy} - fit.top) * 2 + 1) * height / (fitH * 2);
    const uint32_t* row = pixels + sy * pitch;
    uint32_t* out = client->pixels.data() + size_t(cy) * size_t(client->width) + left;
    for (int32_t i = 0; i < n; ++i) out[i] = row[columns[i]] & 0x00FFFFFF;
  }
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
  const SRect f = FrameExtents();
  *outX = x + f.left;
  *outY = y + f.top;
}

void CHeadlessWindow::SetIcon(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  iconWidth = iconHeight = 0;
  icon.clear();
  if (!pixels || width <= 0 || height <= 0 || pitch < width) return;
  iconWidth = width;
  iconHeight = height;
  for (int32_t row = 0; row < height; ++row) {
    icon.insert(icon.end(), pixels + size_t(row) * size_t(pitch), pixels + size_t(row) * size_t(pitch) + width);
  }
}

void CHeadlessWindow::SetClientSize(int32_t width, int32_t height) {
  clientWidth = std::max(width, 0);
  clientHeight = std::max(height, 0);
}

void CHeadlessWindow::GetClientSize(int32_t* width, int32_t* height) const {
  *width = clientWidth;
  *height = clientHeight;
}

void CHeadlessWindow::Present(const uint32_t* pixels, int32_t width, int32_t height, int32_t pitch,
                              const SRect& fit, uint32_t border, bool waitVBlank) {
  ++presentCount_;
  SCapturedFrame frame;
  frame.width = clientWidth;
  frame.height = clientHeight;
  frame.waitVBlank = waitVBlank;
  DrawFrameIntoClient(pixels, width, height, pitch, fit, border & 0x00FFFFFF, &frame);
  frames_.push_back(std::move(frame));
  if (keepFrames_ != 0 && frames_.size() > keepFrames_) frames_.pop_front();
}

void CHeadlessWindow::KeepFrames(size_t count) {
  keepFrames_ = count;
  while (keepFrames_ != 0 && frames_.size() > keepFrames_) frames_.pop_front();
}

bool CHeadlessWindow::TakeContentLost() {
  bool lost = contentLost_;
  contentLost_ = false;
  return lost;
}

bool CHeadlessWindow::PollEvent(SWindowEvent* event) {
  std::lock_guard<std::mutex> hold(eventsLock_);
  if (events_.empty()) return false;
  *event = events_.front();
  events_.pop_front();
  return true;
}

void CHeadlessWindow::PostEvent(const SWindowEvent& event) {
  std::lock_guard<std::mutex> hold(eventsLock_);
  events_.push_back(event);
}

size_t CHeadlessWindow::PendingEvents() const {
  std::lock_guard<std::mutex> hold(eventsLock_);
  return events_.size();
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

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

void StopOnPngError(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }

void IgnorePngWarning(png_structp, png_const_charp) {}

// Encodes width x height 0x00RRGGBB pixels as an 8-bit RGB PNG.
bool EncodePng(const SCapturedFrame& frame, std::vector<uint8_t>* out) {
  if (frame.width <= 0 || frame.height <= 0) return false;
  std::vector<uint8_t> rgb(size_t(frame.width) * size_t(frame.height) * 3);
  for (size_t i = 0; i < frame.pixels.size(); ++i) {
    rgb[3 * i] = static_cast<uint8_t>(frame.pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<uint8_t>(frame.pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<uint8_t>(frame.pixels[i]);
  }
  std::vector<png_bytep> rows(size_t(frame.height));
  for (int32_t r = 0; r < frame.height; ++r) rows[size_t(r)] = rgb.data() + size_t(r) * size_t(frame.width) * 3;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopOnPngError, IgnorePngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(frame.width), png_uint_32(frame.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// The bytes go to "<path>.tmp", checked, flushed and renamed over the target.
bool WriteHostFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temporary = path + ".tmp";
  FILE* f = std::fopen(temporary.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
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
  window_ = std::make_unique<CHeadlessWindow>(settings);
  window_->refuseFullScreen = refuseFullScreen;
  window_->frame = frame;
  window_->className = windowClass;
  ++windowsCreated;
  return window_.get();
}

}  // namespace tsumugi
