// The game's services for the title, the start-up modes and the system menu:
// the title-entry count of the system file, the layer on-mask, and the way
// into a system screen from the story.
#include <algorithm>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/FullRedraw.h"
#include "modes/system/CCommonSystemMenu.h"

namespace tsumugi {
namespace {

constexpr int32_t kTitleEntryLimit = 2147483646;
constexpr int32_t kSaveMode = 6;
constexpr int32_t kLoadMode = 5;
constexpr int32_t kConfigMode = 12;
constexpr int32_t kBackLogMode = 7;
constexpr int32_t kSystemMenuMode = 13;
constexpr int32_t kMessageMode = 10;
constexpr int32_t kChoiceMode = 9;

}  // namespace

int32_t CGameCallBack::TitleEntryCount() const {
  return systemFile_ ? systemFile_->GetInt(CCommonSystemFile::kTitleVisitCounterOffset) : 0;
}

void CGameCallBack::CountTitleEntry() {
  if (titleEnteredThisRun_) return;
  titleEnteredThisRun_ = 1;
  if (!systemFile_) return;
  const int32_t count = systemFile_->GetInt(CCommonSystemFile::kTitleVisitCounterOffset);
  systemFile_->SetInt(CCommonSystemFile::kTitleVisitCounterOffset, count < kTitleEntryLimit ? count + 1 : count);
}

void CGameCallBack::SetLayerOnMask(int32_t mask) {
  if (effectHolder_ && effectHolder_->manager) {
    const int32_t layers = std::clamp(layerCount_, 0, std::min<int32_t>(CAllEffect::kLayerCount, 32));
    for (int32_t n = 0; n < layers; ++n) {
      effectHolder_->manager->shown[n] = (static_cast<uint32_t>(mask) >> n & 1u) ? 0 : 1;
    }
  }
  layerOffMask_ = mask;
}

int32_t CGameCallBack::OpenSystemMode(int32_t mode, int32_t returnMode) {
  const int32_t r = returnMode == 0 ? lastStoryMode_ : returnMode;
  SnapshotForSave();
  SetSystemReturnMode(r);
  MakeSaveThumbnail();
  for (int32_t n : {kSaveMode, kLoadMode, kConfigMode, kBackLogMode, kSystemMenuMode}) SetModeReturnMode(n, r);
  if (CCommonGeneral* from = GetModeObject(r)) from->CreateExitScreen();
  // A menu opened from the story of a scene replay, at a page or at a choice, is
  // the replay menu: no save or load inside the replay, and its title item
  // leaves to the scene gallery.
  if ((r == kMessageMode || r == kChoiceMode) && IsSceneMode()) {
    if (auto* menu = dynamic_cast<CCommonSystemMenu*>(GetModeObject(kSystemMenuMode))) menu->SetSceneModeRequest(1);
  }
  SetAllPrintFlag();
  return mode;
}

}  // namespace tsumugi
