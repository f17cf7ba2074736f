// The base of the sprites drawn over the finished frame (the drawn mouse
// cursor, notices, the in-game buttons, the click-wait cursor): each keeps the
// background under it in its slots of the game's layer save buffer, so that the
// game can put the background back at the start of the next frame and a sprite
// that moves or stops being drawn leaves no copy behind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/CNameList.h"

namespace tsumugi {

class CLayerSaveBuffer;

class CFloatingLayer {
 public:
  // Loads the setup list listName (none when null); the save buffer is not
  // owned and may be null (nothing is then saved). One slot, of size 0 x 0.
  CFloatingLayer(const char* listName, CLayerSaveBuffer* saveBuffer, int32_t firstSlot);
  virtual ~CFloatingLayer();
  CFloatingLayer(const CFloatingLayer&) = delete;
  CFloatingLayer& operator=(const CFloatingLayer&) = delete;

  // Frees the setup list.
  virtual void Release();
  // Saves the screen under the rectangle of slot firstSlot + i placed at (x, y).
  virtual void SaveUnder(int32_t x, int32_t y, int32_t i);
  // Records w x h as the size of slot i and, when firstSlot + i is 0 or more,
  // sizes that slot of the save buffer to it.
  virtual void SetSlotSize(int32_t w, int32_t h, int32_t i);
  // Makes room for n slot sizes (at least 1), all 0 until SetSlotSize.
  virtual void AllocSlots(int32_t n);

  std::unique_ptr<CNameList> setupList;  // owned, or none
  CLayerSaveBuffer* saveBuffer = nullptr;
  int32_t firstSlot = 0;
  int32_t slotCount = 1;
  std::vector<int32_t> slotWidths = {0};
  std::vector<int32_t> slotHeights = {0};
};

}  // namespace tsumugi
