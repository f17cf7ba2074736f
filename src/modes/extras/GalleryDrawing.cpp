/*
 * Draws cursors, title cells and percentages for the gallery screens, finds the grid cell under a
 * point and loads or looks up the pictures they need. The functions keep no state; pictures and
 * printers come from the caller, and a missing one makes the drawing functions do nothing.
 * ReloadButtonSheet goes through LoadNamedPicture, while ReadDigitPrinter takes its strip from the
 * game's system pictures.
 */
#include "modes/extras/GalleryDrawing.h"

#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "ui/CCommonButton.h"
#include "ui/CNumberPrint.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {
namespace {

constexpr int32_t kPercentCell = 12;

}  // namespace

void PrintGalleryCursor(const SGalleryCursor& cursor, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (cursor.mode == SGalleryCursor::kBox) {
    TransBoxFill(x, y, w, h, cursor.colour[0], cursor.colour[1], cursor.colour[2], cursor.percent);
    return;
  }
  if (cursor.mode != SGalleryCursor::kPicture || !cursor.picture) return;
  switch (cursor.printType) {
    case 0: cursor.picture->Put(x, y, 0, 0, w, h, 1); break;
    case 1: cursor.picture->TransMaskPut(x, y, 0, 0, w, h, cursor.percent); break;
    case 2: cursor.picture->AddPut(x, y, 0, 0, w, h); break;
    default: break;
  }
}

void PutByPercent(CPicture* picture, int32_t percent, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w,
                  int32_t h) {
  if (!picture) return;
  if (percent == 0) {
    picture->Put(x, y, srcX, srcY, w, h, 0);
  } else if (percent == 100) {
    picture->Put(x, y, srcX, srcY, w, h, 1);
  } else {
    picture->TransMaskPut(x, y, srcX, srcY, w, h, percent);
  }
}

void PrintPercentValue(CNumberPrint* printer, int32_t x, int32_t y, int32_t value, bool sign) {
  if (!printer) return;
  printer->Print(x, y, value);
  if (!sign || !printer->picture) return;
  // The sign has a fixed place, whatever the number of digits in the value: with x = 100 and a
  // step and digit width of 20 it goes to x 160, cut from the strip at 12 * 20 = 240. The sum is
  // made in 64 bits so that a large step does not overflow on the way.
  const int64_t signX = x + int64_t{3} * printer->stepX;
  printer->picture->Put(static_cast<int32_t>(signX), y, kPercentCell * printer->digitWidth, 0, printer->digitWidth,
                        printer->digitHeight, 1);
}

int32_t GridCellAt(int32_t dx, int32_t dy, int32_t columns, int32_t rows, int32_t nextX, int32_t nextY, int32_t sizeX,
                   int32_t sizeY) {
  if (nextX < 1 || nextY < 1 || columns < 1 || rows < 1 || dx < 0 || dy < 0) return -1;
  // Without this test a point right of the last column would count as a cell of the next row: with
  // 4 columns at pitch 100, dx = 400 would give cell 4.
  if (int64_t{dx} >= int64_t{nextX} * columns || int64_t{dy} >= int64_t{nextY} * rows) return -1;
  // The rest of the division is the place inside the cell. With pitch 100 x 80, size 90 x 70 and 4
  // columns, (250, 90) leaves 50 and 10 and gives cell 2 + 1 * 4 = 6; dx = 295 leaves 95, in the
  // gap, and gives -1.
  if (dx % nextX >= sizeX || dy % nextY >= sizeY) return -1;
  return dx / nextX + (dy / nextY) * columns;
}

int LoadNamedPicture(CPicture* picture, const char* folder, const char* name) {
  if (!picture || !name || !name[0]) return 0;
  const std::string path = std::string(folder ? folder : "") + name;
  return picture->LoadDWQ(path.c_str(), 0);
}

std::unique_ptr<CNumberPrint> ReadDigitPrinter(const CCommonGeneral* mode, CGameCallBack* game,
                                               const SDigitKeys& keys, int32_t digits) {
  CPicture* strip = game ? game->GetSystemPicture(SetupTextOr(mode, keys.file, keys.fileDefault), 0) : nullptr;
  const int32_t w = SetupIntOr(mode, keys.sizeX, keys.width);
  const int32_t h = SetupIntOr(mode, keys.sizeY, keys.height);
  // The default step follows the width just read, not the one in keys, so a strip set to wider
  // digits keeps them from overlapping.
  const int32_t step = SetupIntOr(mode, keys.next, keys.step == CNumberPrint::kStepIsWidth ? w : keys.step);
  auto printer = std::make_unique<CNumberPrint>();
  printer->Set(strip, w, h, digits, step, 0, 0);
  return printer;
}

void ReloadButtonSheet(CCommonButton* button) {
  if (button) LoadNamedPicture(button->picture, "sys\\", button->pictureName);
}

}  // namespace tsumugi
