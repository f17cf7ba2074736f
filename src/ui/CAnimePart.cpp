/*
 * Loads one animated picture and draws the frame its counter stands on. Print leaves the counter
 * alone, so the owner calls Advance once per tick, however often the part is drawn.
 */
#include "ui/CAnimePart.h"

#include <algorithm>
#include <string>

#include "graphics/ScreenPixels.h"
#include "ui/CAnimeControl.h"

namespace tsumugi {
namespace {

// frames per row of a sheet of cells w wide.
int32_t FramesPerRow(const CPicture* sheet, int32_t w) {
  if (!sheet || !sheet->loaded || w < 1) return 1;
  return std::max<int32_t>(1, sheet->width / w);
}

}  // namespace

CAnimePart::CAnimePart(const CNameList* list, const char* name) {
  if (list) Load(name, list);
}

CAnimePart::~CAnimePart() = default;

int CAnimePart::Load(const char* name, const CNameList* list) {
  Read(list, name);
  // The total depends on the type, pattern and speed just read, so it is worked out after Read.
  totalTicks = AnimeTotalTicks(type, pattern, speed);
  counter = 0;
  if (!picture) picture = std::make_unique<CPicture>();
  const std::string path = std::string("sys\\") + (fileName ? fileName : "");
  const int ok = picture->LoadDWQ(path.c_str()) ? 1 : 0;
  // The row length needs the sheet's width and so follows the load; without a loaded sheet it is
  // 1.
  framesPerRow = FramesPerRow(picture.get(), sizeX);
  return ok;
}

SAnimeFrame CAnimePart::Frame() const { return AnimeFrameAt(type, pattern, speed, counter); }

void CAnimePart::Print(int32_t x, int32_t y) {
  AddDirtyRect(x, y, sizeX, sizeY);
  const SAnimeFrame f = Frame();
  PutAnimeFrames(picture.get(), x, y, sizeX, sizeY, framesPerRow, f);
}

void CAnimePart::Advance() { counter = AnimeAdvance(type, pattern, speed, counter, 1); }

}  // namespace tsumugi
