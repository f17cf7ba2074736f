// The base of the sprites drawn over the finished frame (the drawn mouse
// cursor, notices, the in-game buttons): each owns its setup list and keeps the
// background under it in its slots of the game's layer save buffer, so that the
// game can put the background back at the start of the next frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/CNameList.h"

namespace tsumugi {

class CLayerSaveBuffer;

class CFloatingLayer {
 public:
  // Loads the setup list listName (none when null); the save buffer is not owned.
  CFloatingLayer(const char* listName, CLayerSaveBuffer* saveBuffer, int32_t firstSlot);
  virtual ~CFloatingLayer();
  CFloatingLayer(const CFloatingLayer&) = delete;
  CFloatingLayer& operator=(const CFloatingLayer&) = delete;

  // Frees the setup list.
  virtual void Release();

  std::unique_ptr<CNameList> setupList;  // owned, or none
  CLayerSaveBuffer* saveBuffer = nullptr;
  int32_t firstSlot = 0;
  int32_t slotCount = 1;
  std::vector<int32_t> slotWidths = {0};
  std::vector<int32_t> slotHeights = {0};
};

}  // namespace tsumugi
