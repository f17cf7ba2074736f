#include "ui/CFloatingLayer.h"

#include <new>

#include "data/CSetupList.h"

namespace tsumugi {

CFloatingLayer::CFloatingLayer(const char* listName, CLayerSaveBuffer* buffer, int32_t slot)
    : saveBuffer(buffer), firstSlot(slot) {
  if (!listName) return;
  setupList.reset(new (std::nothrow) CNameList(CSetupList::kSlots));
  if (setupList) setupList->LoadSetupFile(listName);
}

CFloatingLayer::~CFloatingLayer() = default;

void CFloatingLayer::Release() { setupList.reset(); }

}  // namespace tsumugi
