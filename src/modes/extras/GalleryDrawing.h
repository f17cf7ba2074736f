// Drawing steps the gallery screens share: the hover cursor (a translucent box
// or a cursor picture put keyed, masked or additive), a percentage with its
// percent sign, a title cell put by its percent rule, the hit test of a cell
// grid and the loading of a named picture below a folder.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CCommonButton;
class CCommonGeneral;
class CGameCallBack;
class CNumberPrint;
class CPicture;

// The cursor of a gallery cell.
struct SGalleryCursor {
  static constexpr int32_t kNone = 0;
  static constexpr int32_t kBox = 1;
  static constexpr int32_t kPicture = 2;

  int32_t mode = kBox;
  // Picture cursors: 0 keyed put, 1 masked put at percent, 2 additive put.
  int32_t printType = 0;
  int32_t colour[3] = {};
  int32_t percent = 50;
  CPicture* picture = nullptr;  // not owned
};

// The cursor over the rectangle: a box in its colour at its percent, or the
// top-left w x h of its picture by its print type; nothing for other modes.
void PrintGalleryCursor(const SGalleryCursor& cursor, int32_t x, int32_t y, int32_t w, int32_t h);

// A region put by a title's percent rule: 0 opaque, 100 keyed, any other value
// through the mask at that percent.
void PutByPercent(CPicture* picture, int32_t percent, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w,
                  int32_t h);

// The value with the printer at (x, y) and, with sign, the percent sign (cell
// 12 of the printer's strip, keyed) three digit steps further right.
void PrintPercentValue(CNumberPrint* printer, int32_t x, int32_t y, int32_t value, bool sign);

// The cell under (dx, dy), measured from the grid's top-left: columns x rows
// cells at a pitch of nextX x nextY, each hit over sizeX x sizeY from its
// corner; numbered row by row. -1 off every cell (also for a pitch below 1).
int32_t GridCellAt(int32_t dx, int32_t dy, int32_t columns, int32_t rows, int32_t nextX, int32_t nextY, int32_t sizeX,
                   int32_t sizeY);

// Loads "<folder><name>" into the picture (folder such as "sys\\sm\\sm");
// nothing for a missing picture or an empty name, and 0 then.
int LoadNamedPicture(CPicture* picture, const char* folder, const char* name);
// The keys of a digit-strip printer: its system picture and its digit cell
// size and step, each with its default (a step of -9999 means the digit width).
struct SDigitKeys {
  const char* file;
  const char* fileDefault;
  const char* sizeX;
  const char* sizeY;
  const char* next;
  int32_t width;
  int32_t height;
  int32_t step;
};
// A right-aligned, keyed printer of that many digits without zero padding, on
// the system picture the keys name (none when the game has no picture cache).
std::unique_ptr<CNumberPrint> ReadDigitPrinter(const CCommonGeneral* mode, CGameCallBack* game,
                                               const SDigitKeys& keys, int32_t digits);

// The button's sheet "sys\<its picture name>" loaded again into its picture.
void ReloadButtonSheet(CCommonButton* button);

}  // namespace tsumugi
