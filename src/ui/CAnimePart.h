// An animated picture part drawn at a given place (the save slot's "new" mark,
// for one), from the keys under its name: "%sPrintX", "%sPrintY", "%sType",
// "%sPattern", "%sSpeed", "%sSizeX", "%sSizeY" and the sheet "filename%s"
// (loaded as "sys\%s"). The sheet holds its frames row by row.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/CPicture.h"
#include "ui/CAnimeControl.h"
#include "ui/SAnimeSettings.h"

namespace tsumugi {

class CAnimePart : public SAnimeSettings {
 public:
  // With a setup list the part loads at once (see Load).
  explicit CAnimePart(const CNameList* setupList = nullptr, const char* name = nullptr);
  virtual ~CAnimePart();
  CAnimePart(const CAnimePart&) = delete;
  CAnimePart& operator=(const CAnimePart&) = delete;

  // Reads the keys under name (the list stays the caller's and must outlive the
  // part), loads the sheet and restarts at counter 0. 1 when the sheet loaded.
  int Load(const char* name, const CNameList* setupList);
  // Draws the frame of the counter at (x, y) and lists the rectangle as dirty.
  void Print(int32_t x, int32_t y);
  // The owner's step after Print: counter + 1, wrapped at the total ticks, or
  // held there for a type that runs once.
  void Advance();
  // The frame the counter shows (the frames and their blend).
  SAnimeFrame Frame() const;

  int32_t counter = 0;
  int32_t totalTicks = 1;
  int32_t framesPerRow = 1;
  std::unique_ptr<CPicture> picture;  // the sheet, owned
};

}  // namespace tsumugi
