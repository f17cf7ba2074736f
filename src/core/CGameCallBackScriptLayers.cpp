// The script's layer and picture commands: pictures loaded onto layers (with
// the variants that variables choose), effects started and layers cleared,
// destination rectangles set. A layer number from the script reaches a record
// only inside the script layer count.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CGameCallBack.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/CLayerRecord.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePath.h"
#include "host/Host.h"

namespace tsumugi {

namespace {

std::string Format(const char* format, const char* name, const char* tag) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, name, tag);
  return buffer;
}

std::string Format(const char* format, const char* name, int32_t number) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, name, number);
  return buffer;
}

}  // namespace

void CGameCallBack::ScriptClearLayer(int32_t layer) {
  // The holder refuses layers outside the script layer count.
  if (effectHolder_) effectHolder_->ClearLayer(layer);
}

void CGameCallBack::ScriptStartEffect(const int32_t* words, int32_t count) {
  if (IsFastForwardWithCompanion() || !effectHolder_ || !effectHolder_->manager || !words || count < 2) return;
  const int32_t layer = words[0];
  const int32_t effect = words[1];
  if (effect == -1) {
    ScriptClearLayer(layer);
    return;
  }
  // Effect 1 is the manager's own and never started by a script.
  if (effect < 0 || effect > 255 || effect == 1 || !effectHolder_->IsScriptLayer(layer)) return;
  if (!effectHolder_->manager->GetEffect(effect)) return;
  effectHolder_->StartEffect(layer, effect, count - 2, words + 2);
}

void CGameCallBack::ScriptLayerRects(const int32_t* words, int32_t count) {
  if (!effectHolder_ || !effectHolder_->manager || !words || count < 1) return;
  const int32_t layer = words[0];
  if (!effectHolder_->IsScriptLayer(layer)) return;
  auto at = [&](int32_t i) { return i < count ? words[i] : 0; };
  CLayerRecord& r = effectHolder_->manager->records[layer];
  r.startDest = SLayerRect{at(1), at(2), at(3), at(4)};
  r.endDest = SLayerRect{at(5), at(6), at(7), at(8)};
  r.currentDest = r.startDest;
}

void CGameCallBack::ScriptLoadPicture(int32_t layer, const char* name, bool preload) {
  if (IsFastForwardWithCompanion() || !name || !effectHolder_ || !effectHolder_->manager) return;
  CAllEffect& effects = *effectHolder_->manager;
  const int32_t pictureLayer = std::clamp(layer, 0, kLayerCount - 1);
  CPicture* picture = effects.GetLayerPicture(pictureLayer);
  const std::string base = PicturePath(name, Format("__\\%s", name, ""));
  const char* caption = preload ? "SystemCommand PRELOADDWQ ERROR" : "SystemCommand LOADDWQ ERROR";
  if (!picture) return;
  // A layer a selection screen fills itself keeps its picture; the record
  // below is still set up.
  const bool keepPicture = (AutoPictureFlag(pictureLayer) & 1) != 0;
  if (preload) {
    if (keepPicture) return;
    if (!picture->LoadDWQ(base.c_str())) ShowMessageBox(base, caption);
    return;
  }
  // The variant a variable chooses: by the layer's variable word, replaced by
  // the renaming when the layer takes part in it.
  std::string variant;
  if (layer >= 0 && layer < kLayerCount && layerSwitches_[layer] != 0) {
    const int32_t v = GetVar(layerSwitches_[layer]);
    if (v > 1) variant = PicturePath(name, Format("__\\%s__%d", name, v));
  }
  if (renameLayerVarNumber_ != -1 && layer >= 0 && layer < 32 &&
      (static_cast<uint32_t>(commandState_.layerRenameMask) >> layer & 1u)) {
    const int32_t r = GetVar(renameLayerVarNumber_);
    if (r > 0) {
      // Tag r is the setting "renameTag<r>"; tag N itself is never reached.
      const int32_t tags = static_cast<int32_t>(config_.renameTag.size());
      if (r < config_.renameTagNumber) {
        const std::string tag = r - 1 < tags ? config_.renameTag[r - 1] : std::string();
        variant = tag.empty() ? PicturePath(name, Format("__\\%s%d", name, r))
                              : PicturePath(name, Format("__\\%s%s", name, tag.c_str()));
      } else {
        variant = PicturePath(name, Format("__\\%s__%d", name, r));
      }
    }
  }
  if (keepPicture) {
    // Nothing is loaded.
  } else if (!variant.empty()) {
    if (!picture->LoadDWQ(variant.c_str())) {
      if (config_.varControlLoadDWQErrorPrint != 0 || !picture->LoadDWQ(base.c_str())) {
        ShowMessageBox(config_.varControlLoadDWQErrorPrint != 0 ? variant : base, caption);
      }
    }
  } else if (!picture->LoadDWQ(base.c_str())) {
    ShowMessageBox(base, caption);
  }
  if (!effectHolder_->IsScriptLayer(layer)) return;
  CLayerRecord& rec = effects.records[layer];
  rec.active = 1;
  rec.picture = layer;
  const SLayerRect whole{0, 0, picture->width, picture->height};
  rec.currentSource = rec.startSource = rec.endSource = whole;
  rec.currentDest = rec.startDest = rec.endDest = whole;
}

}  // namespace tsumugi
