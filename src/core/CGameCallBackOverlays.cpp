// The game's floating layers and diagnostic displays: the layer save buffer
// that keeps the background under every sprite drawn over the finished frame,
// the drawn mouse cursor and the notices made on it, the putting back of the
// saved backgrounds at the start of each frame's drawing, and the load and
// frame-rate displays with their frame stamps.
#include <cstdint>

#include "base/Ownership.h"
#include "core/CGameCallBack.h"
#include "graphics/CLayerSaveBuffer.h"
#include "host/Host.h"
#include "text/CFpsPrint.h"
#include "ui/CFukaPrint.h"
#include "ui/CGameMouse.h"
#include "ui/CNotice.h"

namespace tsumugi {
namespace {

// First slots of the parts made here in the layer save buffer.
constexpr int32_t kGameMouseSlot = 0;
constexpr int32_t kNoticeSlot = 32;

}  // namespace

void CGameCallBack::CreateOverlayParts() {
  if (!layerSaveBuffer_) layerSaveBuffer_ = new CLayerSaveBuffer();
  TheLayerSaveBuffer = layerSaveBuffer_;
  if (config_.gameMouseCreateFlag && !gameMouse_) gameMouse_ = new CGameMouse(layerSaveBuffer_, kGameMouseSlot);
  if (config_.noticeFlag && !notice_) notice_ = new CNotice(layerSaveBuffer_, kNoticeSlot);
}

void CGameCallBack::ReleaseOverlayParts() {
  DeleteAndClear(fpsPrint_);
  DeleteAndClear(fukaPrint_);
  if (notice_) notice_->Release();
  DeleteAndClear(notice_);
  if (gameMouse_) gameMouse_->Release();
  DeleteAndClear(gameMouse_);
  if (layerSaveBuffer_) {
    if (TheLayerSaveBuffer == layerSaveBuffer_) TheLayerSaveBuffer = nullptr;
    layerSaveBuffer_->Release();
  }
  DeleteAndClear(layerSaveBuffer_);
}

// --- saved backgrounds ------------------------------------------------------------------

void CGameCallBack::RestoreLayerBuffers() {
  if (!layerSaveBuffer_) return;
  // Ascending order: a part drawn later holds the lower slot, so a background
  // that contains another sprite is put back before that sprite's own.
  for (int32_t n = 0; n < CLayerSaveBuffer::kSlots; ++n) layerSaveBuffer_->Restore(n);
}

void CGameCallBack::RestoreLayerBuffer0() {
  if (layerSaveBuffer_) layerSaveBuffer_->Restore(0);
}

void CGameCallBack::DiscardLayerBuffers() {
  if (!layerSaveBuffer_) return;
  for (int32_t n = 0; n < CLayerSaveBuffer::kSlots; ++n) layerSaveBuffer_->Discard(n);
}

// --- load and frame-rate displays ---------------------------------------------------------

void CGameCallBack::CreateFukaPrint() {
  fukaPrintFlag_ = 0;
  DeleteAndClear(fukaPrint_);
  GetInitGameInt(&fukaPrintFlag_, "fukaPrintFlag");
  if (fukaPrintFlag_) fukaPrint_ = new CFukaPrint(gameList_);
}

void CGameCallBack::CreateFpsPrint() {
  fpsPrintFlag_ = 0;
  DeleteAndClear(fpsPrint_);
  GetInitGameInt(&fpsPrintFlag_, "fpsPrintFlag");
  if (fpsPrintFlag_) fpsPrint_ = new CFpsPrint(gameList_);
}

void CGameCallBack::StampFrameStart() {
  if (!fukaPrintFlag_ || !Host().clock) return;
  frameStartTicks_ = Host().clock->Ticks();
  if (fukaPrint_) fukaPrint_->StartFrame(frameStartTicks_);
}

void CGameCallBack::StampFrameEnd() {
  if (!fukaPrintFlag_ || !Host().clock) return;
  const uint32_t now = Host().clock->Ticks();
  frameProcessTime_ = static_cast<int32_t>(now - frameStartTicks_);
  if (fukaPrint_) fukaPrint_->EndFrame(now);
}

void CGameCallBack::PrintLoadDisplays() {
  if (fukaPrintFlag_ && fukaPrint_) fukaPrint_->Print();
  if (fpsPrintFlag_ && fpsPrint_) {
    fpsPrint_->CountFrame(GetDayMilliseconds());
    fpsPrint_->Print();
  }
}

}  // namespace tsumugi
