#include "ui/CNotice.h"

#include <algorithm>

#include "ui/SetupRead.h"

namespace tsumugi {

CNotice::CNotice(CLayerSaveBuffer* buffer, int32_t slot) : CFloatingLayer("notice", buffer, slot) {
  noticeNumber = std::max<int32_t>(1, ReadSetupInt(setupList.get(), "noticeNumber", 1));
  sameDontSetFlag = ReadSetupInt(setupList.get(), "sameDontSetFlag", 1);
  bufferMax = std::max<int32_t>(1, ReadSetupInt(setupList.get(), "bufferMax", 1));
  queue.assign(static_cast<size_t>(bufferMax), -1);
}

CNotice::~CNotice() = default;

void CNotice::Release() {
  Clear();
  CFloatingLayer::Release();
}

void CNotice::Push(int32_t kind) {
  if (kind < 0 || kind >= noticeNumber) return;
  if (sameDontSetFlag && std::find(queue.begin(), queue.begin() + length, kind) != queue.begin() + length) return;
  const bool newFront = length == 0 || length >= bufferMax;
  if (length >= bufferMax) PopFront();
  queue[static_cast<size_t>(length++)] = kind;
  if (newFront) StartFront();
}

void CNotice::Clear() {
  std::fill(queue.begin(), queue.end(), -1);
  length = 0;
}

int32_t CNotice::Print(int32_t) { return -1; }

void CNotice::StartFront() {
  phase = 0;
  counter = 0;
}

void CNotice::PopFront() {
  std::copy(queue.begin() + 1, queue.end(), queue.begin());
  queue.back() = -1;
  --length;
}

}  // namespace tsumugi
