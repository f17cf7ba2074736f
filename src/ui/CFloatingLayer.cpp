/*
 * Records the size of each background slot and passes saves and resizes on to the shared save
 * buffer, whose slot is firstSlot plus the local index. AllocSlots must come before SetSlotSize,
 * because it puts every recorded size back to 0.
 */
#include "ui/CFloatingLayer.h"

#include <algorithm>
#include <new>

#include "data/CSetupList.h"
#include "graphics/CLayerSaveBuffer.h"

namespace tsumugi {

CFloatingLayer::CFloatingLayer(const char* listName, CLayerSaveBuffer* buffer, int32_t slot)
    : saveBuffer(buffer), firstSlot(slot) {
  if (!listName) return;
  // The pointer stays empty when this allocation fails, so code that reads the list must accept
  // null.
  setupList.reset(new (std::nothrow) CNameList(CSetupList::kSlots));
  if (setupList) setupList->LoadSetupFile(listName);
}

CFloatingLayer::~CFloatingLayer() = default;

void CFloatingLayer::Release() { setupList.reset(); }

void CFloatingLayer::SaveUnder(int32_t x, int32_t y, int32_t i) {
  if (!saveBuffer || i < 0 || i >= slotCount) return;
  saveBuffer->Save(firstSlot + i, x, y);
}

void CFloatingLayer::SetSlotSize(int32_t w, int32_t h, int32_t i) {
  if (i < 0 || i >= slotCount) return;
  if (saveBuffer && firstSlot + i >= 0) saveBuffer->Alloc(firstSlot + i, w, h);
  slotWidths[static_cast<size_t>(i)] = w;
  slotHeights[static_cast<size_t>(i)] = h;
}

void CFloatingLayer::AllocSlots(int32_t n) {
  slotCount = std::max<int32_t>(1, n);
  slotWidths.assign(static_cast<size_t>(slotCount), 0);
  slotHeights.assign(static_cast<size_t>(slotCount), 0);
}

}  // namespace tsumugi
