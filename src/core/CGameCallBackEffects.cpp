// The game's operations over the effect manager: the layers' logic, advance and
// drawing passes, the finishing pass of ended effects, and the screen wipes
// between two pictures that mode transitions and back scripts draw.
#include <algorithm>
#include <cstring>

#include "core/CGameCallBack.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/CCommonEffect.h"
#include "effects/library/CEffectAnimation.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi {

namespace {

bool SameRect(const SLayerRect& a, const SLayerRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// True when printing the layer draws nothing: a layer hidden from this
// drawing, one running effect 66, or effect 0 without a picture.
bool DrawsNothing(const CAllEffect& manager, const CLayerRecord& r, int32_t layer, int32_t mode) {
  if (mode == 1 && manager.shown[layer] == 0) return true;
  return r.effect == 66 || (r.effect == 0 && r.picture == -1);
}

}  // namespace

void CGameCallBack::CreateEffectServices() {
  for (CPicture*& picture : fadePictures_) {
    if (picture) continue;
    picture = new CPicture(gameWidth_, gameHeight_, 0, 0);
    if (uint32_t* p = picture->Pixels32()) std::fill(p, p + size_t(picture->width) * picture->height, 0u);
  }
  if (!effectHolder_) {
    // The background animation effect sizes its frame buffers when the manager is built.
    SAnimeSettings& anime = AnimeSettings();
    anime.enable = config_.animeEffectEnable;
    anime.bufferMax = config_.animeBufferMax;
    anime.bufferDepth = config_.animeBufferDepth;
    effectHolder_ = new CAllEffectHolder(config_.layerExpand);
  }
}

void CGameCallBack::ReleaseEffectServices() {
  if (effectHolder_) {
    effectHolder_->Release();
    delete effectHolder_;
    effectHolder_ = nullptr;
  }
  for (CPicture*& picture : fadePictures_) {
    if (!picture) continue;
    picture->Release();
    delete picture;
    picture = nullptr;
  }
}

void CGameCallBack::CalcuEffect() {
  if (effectHolder_ && effectHolder_->manager) effectHolder_->manager->Calcu();
}

void CGameCallBack::AdvanceEffect(int32_t frames) {
  if (effectHolder_ && effectHolder_->manager) effectHolder_->manager->Advance(frames);
}

void CGameCallBack::FinishEndedEffects() {
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (!manager) return;
  int redraw = 0;
  for (int32_t i = 0; i < CAllEffect::kLayerCount; ++i) {
    CLayerRecord& r = manager->records[i];
    if (r.effect == -1 || r.frame < r.total) continue;
    if (CCommonEffect* effect = manager->GetEffect(r.effect)) {
      // An ended effect that keeps running at its final strength is asked
      // again every frame; once it draws what it drew before, a redraw of
      // the whole screen would draw the same picture.
      if (effect->End(r, i) && (FullRedraw.alwaysFull || !effect->DrawsAsBefore(r, i))) redraw = 1;
    }
  }
  for (CLayerRecord& r : manager->records) {
    if (!r.active || r.frame < r.total) continue;
    r.startDest = r.endDest;
    r.startSource = r.endSource;
  }
  if (redraw) SetAllPrintFlag();
}

void CGameCallBack::FinishAllEffects() {
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (!manager) return;
  for (CLayerRecord& r : manager->records) r.frame = r.total;
  manager->CalcuMove();
  FinishEndedEffects();
}

void CGameCallBack::PrintEffect(int32_t onlyTop) {
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (!manager) return;
  const int32_t mode = IsBackScriptMode() ? 0 : 1;
  if (!onlyTop) {
    const bool nothingUnderTop = nothingUnderTopFrame_ == int64_t{frameCount_};
    nothingUnderTopFrame_ = -1;
    // A layer that changes makes the frame a full redraw; an effect that would
    // draw what it drew before does not change it (asked only of frames not
    // drawn whole anyway).
    for (int32_t i = 0; i < CAllEffect::kLayerCount && !DirtyRectList.fullRedraw; ++i) {
      CLayerRecord& r = manager->records[i];
      if (!r.active) continue;
      bool still = r.effect == 0 || r.effect == 54 || r.effect == 66;
      if (!still && r.effect > 0 && !FullRedraw.alwaysFull) {
        CCommonEffect* effect = manager->GetEffect(r.effect);
        still = effect && effect->DrawsAsBefore(r, i);
      }
      // The top layer goes over what the screen draws after the other layers
      // (the message window and its text). A frame drawn by its changes would
      // draw those over the top layer of the frame before, not under it: a
      // top layer that draws anything makes the frame whole, unless the
      // screen draws nothing under it this frame. (Under the other layers a
      // frame drawn by its changes draws nothing.)
      if (i == CAllEffect::kTopLayer && !nothingUnderTop && !DrawsNothing(*manager, r, i, mode)) still = false;
      if (!still || !SameRect(r.startDest, r.endDest) || !SameRect(r.startSource, r.endSource)) {
        DirtyRectList.fullRedraw = 1;
        break;
      }
    }
  }
  if (DirtyRectList.fullRedraw || FullRedraw.alwaysFull) manager->Print(onlyTop, mode);
  if (onlyTop) FinishEndedEffects();
}

void CGameCallBack::PrintLayerRange(int32_t first, int32_t last) {
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (!manager) return;
  first = std::max(first, 0);
  last = std::min(last, CAllEffect::kLayerCount - 1);
  for (int32_t i = first; i <= last; ++i) manager->PrintLayer(i);
  if (last == CAllEffect::kLayerCount - 1) FinishEndedEffects();
}

void CGameCallBack::PrintWipe(int32_t frame) {
  if (effectHolder_) effectHolder_->WipeStep(wipeKind_, fadePictures_[0], fadePictures_[1], frame, wipeFrameCount_);
}

void CGameCallBack::PrintFadeWipe(int32_t frame, int32_t total, int32_t kind) {
  if (effectHolder_) effectHolder_->WipeStep(kind, fadePictures_[0], fadePictures_[1], frame, total);
}

void CGameCallBack::PrintWipeWith(CPicture* from, CPicture* to, int32_t frame, int32_t total, int32_t kind) {
  if (effectHolder_) effectHolder_->WipeStep(kind, from, to, frame, total);
}

}  // namespace tsumugi
