// The game's save and load tables and its quick save and quick load: the slot
// layout and the automatic save-data tables made at creation (which modes and
// which objects carry an extension chunk of their own, and how large each
// chunk is), their binding once the modes exist, and the quick operations that
// run through the save and load screens' hidden quick-slot objects.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/FixedTexts.h"
#include "base/Text.h"
#include "core/CGameCallBack.h"
#include "core/ModeNames.h"
#include "data/CAutoSaveSubData.h"
#include "host/Host.h"
#include "modes/system/CCommonLoad.h"
#include "modes/system/CCommonSave.h"
#include "modes/system/CDataFileLayout.h"
#include "text/COkikaeData.h"
#include "ui/CNotice.h"

namespace tsumugi {

// --- the save and load tables made at creation ------------------------------------------

void CGameCallBack::CreateSaveLoadTables() {
  // The slot layout, unless the game has no save and load screens for it.
  if (!config_.dataFileDontCreate && !dataFileLayout_) dataFileLayout_ = new CDataFileLayout();
  LifecycleStep(0, 18);
  // The name lookup of the automatic save-data objects.
  if (!autoSaveNames_) autoSaveNames_ = new CAutoSaveNameLookup();
  LifecycleStep(0, 19);
  // The three tables, empty.
  autoExtModes_ = std::make_unique<int32_t[]>(kAutoExtDataTableSize);
  autoExtSubs_ = std::make_unique<int32_t[]>(kAutoExtDataTableSize);
  autoExtSubObjects_ = std::make_unique<CAutoSaveSubData*[]>(kAutoExtDataTableSize);
  for (int32_t i = 0; i < kAutoExtDataTableSize; ++i) {
    autoExtModes_[i] = 0;
    autoExtSubs_[i] = 0;
    autoExtSubObjects_[i] = nullptr;
  }
  autoExtModeCount_ = 0;
  autoExtSubCount_ = 0;
  LifecycleStep(0, 20);
  // The modes whose extension data travel in a slot. The valid ones are
  // kept side by side, so that extension chunk n is always entry n: a name
  // that names no mode does not shift the chunks of the modes after it.
  for (const char* value : config_.autoExtDataMode) {
    if (autoExtModeCount_ >= kAutoExtDataTableSize) break;
    const int32_t mode = GetModeNumber(value ? value : "");
    if (mode > 0 && mode < kModeCount) autoExtModes_[autoExtModeCount_++] = mode;
  }
  LifecycleStep(0, 21);
  // The automatic sub-objects, then the face window (with faces shown) and
  // the replacement strings (always); the extension-size table.
  auto appendSub = [this](int32_t kind) {
    if (kind > 0 && autoExtSubCount_ < kAutoExtDataTableSize) autoExtSubs_[autoExtSubCount_++] = kind;
  };
  for (const char* value : config_.autoExtDataSub) appendSub(autoSaveNames_->Kind(value));
  if (config_.facePrintMode) appendSub(kAutoSaveKindFace);
  appendSub(kAutoSaveKindOkikae);
  if (okikae_) SetAutoSaveObject(kAutoSaveKindOkikae, okikae_);
  extDataSizes_.reset();
  const int32_t extra = std::max<int32_t>(config_.extSaveDataNumber, 0);
  const int32_t total = autoExtModeCount_ + autoExtSubCount_ + extra;
  if (total > 0) {
    extDataSizes_ = std::make_unique<int32_t[]>(static_cast<size_t>(total));
    for (int32_t i = 0; i < total; ++i) extDataSizes_[i] = 0;
    for (int32_t i = 0; i < extra; ++i) {
      const size_t k = static_cast<size_t>(i);
      const int32_t size = k < config_.extSaveDataSize.size() ? config_.extSaveDataSize[k] : 0;
      extDataSizes_[autoExtModeCount_ + autoExtSubCount_ + i] = std::clamp(size, 0, 16 * 1024 * 1024);
    }
  }
  LifecycleStep(0, 22);
}

void CGameCallBack::ReleaseAutoExtTables() {
  autoExtSubObjects_.reset();
  autoExtSubs_.reset();
  autoExtModes_.reset();
  autoExtModeCount_ = 0;
  autoExtSubCount_ = 0;
  extDataSizes_.reset();
  delete autoSaveNames_;
  autoSaveNames_ = nullptr;
}

void CGameCallBack::ReleaseDataFileLayout() {
  if (!dataFileLayout_) return;
  dataFileLayout_->Release();
  delete dataFileLayout_;
  dataFileLayout_ = nullptr;
}

void CGameCallBack::SetAutoSaveObject(int32_t kind, CAutoSaveSubData* object) {
  if (!autoExtSubs_ || !autoExtSubObjects_) return;
  for (int32_t i = 0; i < autoExtSubCount_; ++i)
    if (autoExtSubs_[i] == kind) autoExtSubObjects_[i] = object;
}

void CGameCallBack::SetupAutoExtData() {
  // The shortcut tables of the system menu's extra entries.
  SetupShortcutTables();
  // The sizes of the sub-objects' chunks, now that every object exists; the
  // save and load screens are told each one.
  if (!autoExtSubs_ || !autoExtSubObjects_ || !extDataSizes_) return;
  const int32_t total = GetExtDataCount();
  for (int32_t i = 0; i < autoExtSubCount_; ++i) {
    CAutoSaveSubData* object = autoExtSubObjects_[i];
    if (autoExtSubs_[i] <= 0 || !object) continue;
    const int32_t chunk = autoExtModeCount_ + i;
    if (chunk >= total) {
      ShowMessageBox(FormatNumbers(FixedText(EFixedText::kAutoSaveSubNotSet), {i}), "Error",
                     EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
      continue;
    }
    const int32_t size = std::clamp(object->dataSize, 0, 16 * 1024 * 1024);
    extDataSizes_[chunk] = size;
    for (int32_t mode : {5, 6})
      if (auto* screen = dynamic_cast<CCommonLoadSave*>(GetModeObject(mode))) screen->SetExtValueAll(chunk, size);
  }
}

void CGameCallBack::SetChartAutoExtData(int32_t mode, int32_t size) {
  for (int32_t i = 0; autoExtModes_ && i < autoExtModeCount_; ++i) {
    if (autoExtModes_[i] != mode) continue;
    const int32_t held = std::clamp(size, 0, 16 * 1024 * 1024);
    if (extDataSizes_) extDataSizes_[i] = held;
    for (int32_t m : {5, 6})
      if (auto* screen = dynamic_cast<CCommonLoadSave*>(GetModeObject(m))) screen->SetExtValueAll(i, held);
    return;
  }
  std::string text = FormatNumbers(FixedText(EFixedText::kChartAutoExtDataNotSet), {mode});
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, GetModeName(mode));
  ShowMessageBox(text, "Error", EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
}

// --- quick save and quick load ----------------------------------------------------------

int CGameCallBack::QuickSaveLoad(int32_t command) {
  if (command == 6) {
    auto* save = dynamic_cast<CCommonSave*>(GetModeObject(6));
    if (!config_.quickSaveEnable || !save) return -1;
    // A quick save carries no comment unless the game wants it; the lines the
    // save screen keeps are as they were afterwards.
    char kept[4] = {};
    const bool empty = !config_.quickSaveCommentFlag;
    if (empty) {
      for (int32_t i = 0; i < 4; ++i) {
        kept[i] = storySave_.comments[i][0];
        storySave_.comments[i][0] = 0;
      }
    }
    const int written = save->QuickSave();
    if (empty)
      for (int32_t i = 0; i < 4; ++i) storySave_.comments[i][0] = kept[i];
    if (!written) return -2;
    if (config_.quickSavePrint && config_.noticeFlag && notice_) notice_->Push(config_.saveNoticeNumber - 1);
    return -1;
  }
  if (command == 5) {
    auto* load = dynamic_cast<CCommonLoad*>(GetModeObject(5));
    if (!config_.quickLoadEnable || !load) return OtherCommandHook(command);
    // Nothing of the game changes unless the quick slot holds a save this game
    // can load whole.
    if (!load->CanQuickLoad()) {
      load->ReportRefusedQuickSlot();
      return -1;
    }
    const int32_t layers = std::clamp(config_.layerExpand, 1, kLayerCount);
    for (int32_t n = 0; n < layers; ++n) layerValues_[n] = 0;
    if (config_.quickLoadGetScreen) RestoreScreen();
    if (!load->QuickLoad()) return -1;
    if (config_.quickLoadPrint && config_.noticeFlag && notice_) notice_->Push(config_.loadNoticeNumber - 1);
    return 0;
  }
  return OtherCommandHook(command);
}

int CGameCallBack::HasQuickSave() {
  auto* load = dynamic_cast<CCommonLoad*>(GetModeObject(5));
  if (!config_.quickLoadEnable || !load) return 0;
  return load->IsQuickSlotSaved();
}

int CGameCallBack::IsQuickLoadAvailable() { return HasQuickSave(); }

void CGameCallBack::RefuseQuickLoad() {
  if (config_.quickLoadErrorSound > 0) PlaySystemSound(config_.quickLoadErrorSound - 1, 0);
  auto* load = dynamic_cast<CCommonLoad*>(GetModeObject(5));
  if (config_.quickLoadEnable && load) load->ReportRefusedQuickSlot();
}

}  // namespace tsumugi
