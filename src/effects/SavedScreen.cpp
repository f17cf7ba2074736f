#include "effects/SavedScreen.h"

#include <algorithm>
#include <cstring>

#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

CPicture* SavedScreenPicture = nullptr;
const uint32_t* SavedScreenPixels = nullptr;

namespace {

// Pixels both the screen and the saved screen hold (the same when the screen
// keeps the size the saved screen was made for).
size_t SharedPixelCount() {
  if (!SavedScreenPicture || !SavedScreenPixels || !ScreenPixels.pixels) return 0;
  const int64_t saved = int64_t{SavedScreenPicture->width} * SavedScreenPicture->height;
  const int64_t screen = int64_t{ScreenPixels.width} * ScreenPixels.height;
  return static_cast<size_t>(std::max<int64_t>(0, std::min(saved, screen)));
}

}  // namespace

void SaveScreen() {
  if (const size_t n = SharedPixelCount()) std::memcpy(SavedScreenPicture->WritePixels32(), ScreenPixels.pixels, n * 4);
}

void RestoreScreen() {
  if (const size_t n = SharedPixelCount()) std::memcpy(ScreenPixels.pixels, SavedScreenPixels, n * 4);
}

}  // namespace tsumugi
