// The drawn mouse cursor, built from the setup list "gameMouse": an animated
// picture with its hot point on the pointer, drawn over the finished frame as
// a floating layer (slot 0 of the game's layer save buffer). Its design is one
// cell of a table: the column chosen by the configuration (kind), the row by
// the script (scriptValue). It can leave a trail behind the pointer: fading
// afterimages ("specialMode" 1) or falling sparks ("specialMode" 2); a trail
// makes every frame a full redraw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CPicture.h"
#include "ui/CAnimeControl.h"
#include "ui/CFloatingLayer.h"

namespace tsumugi {

class CGameMouse : public CFloatingLayer {
 public:
  static constexpr int32_t kTrailSlots = 30;     // ring entries
  static constexpr int32_t kSparksPerGroup = 10;  // sparks stored per entry
  static constexpr int32_t kSparksDrawn = 4;      // sparks drawn per entry
  static constexpr int32_t kMaxAfterimages = 10;

  explicit CGameMouse(CLayerSaveBuffer* saveBuffer, int32_t firstSlot = 0);
  ~CGameMouse() override;

  // Frees the sheet, the animation's state and the name table, and the setup list.
  void Release() override;

  // Advances the animation by n ticks.
  virtual void AnimeStep(int32_t n);
  // Draws the cursor with its hot point at (x, y) from the given row of its
  // sheet; saveBackground 1 saves the background under it first.
  virtual void Print(int32_t x, int32_t y, int32_t row, int32_t saveBackground);
  // Draws the trail of the special mode with the cursor's top-left at (x, y).
  virtual void PrintTrail(int32_t x, int32_t y, int32_t row, int32_t frame, int32_t nextFrame, int32_t percent);

  // Loads the sheet of the selected design and marks it loaded.
  void LoadPicture();
  // The picture name of design (column, row), or "" outside the table.
  const char* DesignName(int32_t column, int32_t row) const;

  int32_t hotPointX = 0;
  int32_t hotPointY = 0;
  int32_t sizeX = 32;
  int32_t sizeY = 32;
  int32_t frames = 1;
  std::unique_ptr<CPicture> picture;  // the current design's sheet
  CAnimeControl animation;
  int32_t designColumns = 1;  // "mouseNumberConfig"
  int32_t designRows = 1;     // "mouseNumberScript"
  int32_t kind = 0;           // the design column chosen by the configuration
  int32_t scriptValue = 0;    // the design row chosen by the script
  int32_t loadedKind = -1;
  int32_t loadedScriptValue = -1;
  std::vector<std::string> names;  // designRows x designColumns, row by row
  int32_t specialMode = 0;         // 0 none, 1 afterimages, 2 sparks
  int32_t trailWrite = 0;
  int32_t trailCount = 0;
  int32_t afterimages = 5;  // "zanzouNumber", at most 10; below 1 the trail is off
  struct SPoint {
    int32_t x = 0;
    int32_t y = 0;
  };
  SPoint trail[kTrailSlots];
  SPoint sparkOrigin[kTrailSlots][kSparksPerGroup];
  SPoint sparkVelocity[kTrailSlots][kSparksPerGroup];
};

}  // namespace tsumugi
