// An animated picture part drawn at its position and frame (the save slot's
// "new" mark, for one). Its animation and drawing land with the interface
// parts: for now Print draws nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/CPicture.h"
#include "ui/SAnimeSettings.h"

namespace tsumugi {

class CAnimePart : public SAnimeSettings {
 public:
  // With a setup list the settings are read under name (the list stays the
  // caller's and must outlive the part).
  explicit CAnimePart(const CNameList* setupList = nullptr, const char* name = nullptr);
  virtual ~CAnimePart();
  CAnimePart(const CAnimePart&) = delete;
  CAnimePart& operator=(const CAnimePart&) = delete;

  void Print(int32_t x, int32_t y);

  int32_t counter = 0;
  int32_t totalTicks = 0;
  int32_t framesPerRow = 1;
  std::unique_ptr<CPicture> picture;  // the sheet, owned
};

}  // namespace tsumugi
