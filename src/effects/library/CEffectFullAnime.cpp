/*
 * Plays an animation by loading one numbered 8-bit picture file per step and copying it over the
 * whole screen buffer through its palette. Print turns the record's frame into a picture number,
 * builds the file name, and has ReadFullAnimePicture check and read the file into a buffer that is
 * reused between calls. The file's width and height must equal those of the screen. Start has to
 * run first, as it sets the words and forgets the last drawn picture.
 */
#include "effects/library/CEffectFullAnime.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "data/FileOpen.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

// Reads exactly n bytes within the budget.
bool ReadExactly(FILE* file, int64_t& budget, void* out, size_t n) {
  // The budget is checked before reading and shrinks only after a full read, so successive calls
  // share one limit.
  if (budget >= 0 && static_cast<int64_t>(n) > budget) return false;
  if (std::fread(out, 1, n, file) != n) return false;
  if (budget >= 0) budget -= static_cast<int64_t>(n);
  return true;
}

}  // namespace

bool ReadFullAnimePicture(FILE* file, int64_t budget, int32_t width, int32_t height, uint32_t* palette,
                          uint8_t* indices) {
  if (!file || !palette || !indices || width <= 0 || height <= 0) return false;
  uint8_t dwqHeader[64];
  uint8_t fileHeader[14];
  uint8_t info[40];
  if (!ReadExactly(file, budget, dwqHeader, sizeof dwqHeader) ||
      !ReadExactly(file, budget, fileHeader, sizeof fileHeader) || !ReadExactly(file, budget, info, sizeof info))
    return false;
  const int32_t infoWidth = ReadLE32(info + 4), infoHeight = ReadLE32(info + 8);
  const uint32_t bits = static_cast<uint32_t>(info[14]) | static_cast<uint32_t>(info[15]) << 8;
  const uint32_t used = static_cast<uint32_t>(ReadLE32(info + 32));
  if (bits != 8 || used > 256 || infoWidth != width) return false;
  // Either sign of the height is accepted and the rows are taken in stored order. INT32_MIN is
  // ruled out first because negating it would overflow.
  if (infoHeight != height && (infoHeight == INT32_MIN || -infoHeight != height)) return false;
  const uint32_t colours = used == 0 ? 256 : used;
  uint8_t entries[256 * 4];
  if (!ReadExactly(file, budget, entries, size_t{colours} * 4)) return false;
  // Entries past the colours used stay black, so every index byte has a defined colour.
  std::fill_n(palette, 256, 0u);
  for (uint32_t i = 0; i < colours; ++i)
    palette[i] = static_cast<uint32_t>(entries[4 * i + 2]) << 16 | static_cast<uint32_t>(entries[4 * i + 1]) << 8 |
                 entries[4 * i];
  return ReadExactly(file, budget, indices, static_cast<size_t>(width) * static_cast<size_t>(height));
}

bool CEffectFullAnime::FileName(int32_t animation, int32_t picture, char (&name)[48]) {
  if (animation < 0 || picture < 0) return false;
  // Animation 12 and picture 345 give an012345. Only the hundreds can exceed one digit, and even
  // the largest int32 values fit in 48 characters.
  std::snprintf(name, sizeof name, "dwq\\an\\an%d%d%d%d%d%d.dwq", animation / 100, animation / 10 % 10,
                animation % 10, picture / 100, picture / 10 % 10, picture % 10);
  return true;
}

int CEffectFullAnime::Start(CLayerRecord& record, int32_t count, const int32_t* params, int32_t) {
  int32_t* w = record.area;
  static constexpr int32_t kDefaults[4] = {20, 0, 1, 0};
  for (int k = 0; k < 16; ++k) w[k] = Param(count, params, k, k < 4 ? kDefaults[k] : 0);
  StartRecord(record, kNumber, w[0]);
  // Picture numbers are never negative, so -1 makes the next Print draw even when repeats are
  // skipped.
  lastDrawn = -1;
  return 1;
}

int CEffectFullAnime::IsPicturePrint(CLayerRecord&, int32_t) { return 0; }

void CEffectFullAnime::Print(CLayerRecord& record, int32_t) {
  const int32_t* w = record.area;
  // Holding at the last frame keeps the final picture number once the record has run out.
  const int32_t frame = record.total < 1 ? 0 : std::min(record.frame, record.total - 1);
  // With 3 frames per picture, frames 0-2 show picture 0 and frames 3-5 picture 1; a word below 1
  // counts as 1.
  const int32_t n = std::max(frame, 0) / std::max(w[2], 1);
  if (n == lastDrawn && w[3]) return;
  lastDrawn = n;
  const int32_t W = ScreenPixels.width, H = ScreenPixels.height;
  char name[48];
  if (!ScreenPixels.pixels || W <= 0 || H <= 0 || !FileName(w[1], n, name)) return;
  // If the size stays -1, the reader applies no limit.
  int64_t size = -1;
  UniqueFile file(OpenPackedFile(name, "rb", &size));
  if (!file) return;
  const size_t count = static_cast<size_t>(W) * static_cast<size_t>(H);
  if (indices_.size() < count) indices_.resize(count);
  uint32_t palette[256];
  // The whole picture is read before the screen is touched, so a damaged file draws nothing.
  if (!ReadFullAnimePicture(file.get(), size, W, H, palette, indices_.data())) return;
  uint32_t* screen = ScreenPixels.pixels;
  for (size_t i = 0; i < count; ++i) screen[i] = palette[indices_[i]];
}

}  // namespace tsumugi
