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
#include "graphics/CUnderTopFrame.h"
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

// True when the top layer's effect draws inside a clip window what a whole
// drawing draws there.
bool DrawsClipped(CAllEffect& manager, CLayerRecord& top) {
  CCommonEffect* effect = top.effect >= 0 ? manager.GetEffect(top.effect) : nullptr;
  return effect && effect->DrawsClipped(top, CAllEffect::kTopLayer);
}

// The top layer drawn again over every changed rectangle of the frame, each
// first given back what lies under the top layer there.
void PrintTopOverChanges(CAllEffect& manager, const CUnderTopFrame& under) {
  const SClipWindow clip = ClipWindow;
  for (int32_t i = 0; i < DirtyRectList.count; ++i) {
    const SDirtyRect& d = DirtyRectList.rects[i];
    under.PutBack(d);
    ClipWindow = ClipWithin(clip, d.x, d.y, d.w, d.h);
    if (ClipWindow.left < ClipWindow.right && ClipWindow.top < ClipWindow.bottom) {
      manager.PrintLayer(CAllEffect::kTopLayer);
    }
  }
  ClipWindow = clip;
}

}  // namespace

void CGameCallBack::CreateEffectServices() {
  for (CPicture*& picture : fadePictures_) {
    if (picture) continue;
    picture = new CPicture(gameWidth_, gameHeight_, 0, 0);
    if (uint32_t* p = picture->WritePixels32()) std::fill(p, p + size_t(picture->width) * picture->height, 0u);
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

void CGameCallBack::CloseUnderTop() {
  if (!underTop_.IsOpen()) return;
  underTop_.Close();
  underTop_.PutBackWhole();
  underTop_.Forget();
  DirtyRectList.fullRedraw = 1;
}

void CGameCallBack::PrintEffect(int32_t onlyTop) {
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (!manager) return;
  const int32_t mode = IsBackScriptMode() ? 0 : 1;
  CLayerRecord& top = manager->records[CAllEffect::kTopLayer];
  if (!onlyTop) {
    CloseUnderTop();
    const bool nothingUnderTop = nothingUnderTopFrame_ == int64_t{frameCount_};
    nothingUnderTopFrame_ = -1;
    const bool topDraws = top.active && !DrawsNothing(*manager, top, CAllEffect::kTopLayer, mode);
    carryUnderTop_ = topDraws && nothingUnderTop;
    if (!topDraws) underTop_.Forget();
    bool overChanges = false;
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
      // (the message window and its text). Unless the screen draws nothing
      // under it this frame, a frame drawn by its changes draws those into
      // what lay under the top layer (not over the top layer of the frame
      // before), then draws the top layer again over the changed rectangles:
      // a top layer that cannot be drawn clipped to them, or without what lay
      // under it, makes the frame whole. (Under the other layers a frame drawn
      // by its changes draws nothing.)
      if (i == CAllEffect::kTopLayer && topDraws && !nothingUnderTop) {
        overChanges = still && DrawsClipped(*manager, r) && underTop_.KeptFor(frameCount_);
        still = overChanges;
      }
      if (!still || !SameRect(r.startDest, r.endDest) || !SameRect(r.startSource, r.endSource)) {
        DirtyRectList.fullRedraw = 1;
        break;
      }
    }
    if (overChanges && !DirtyRectList.fullRedraw && !FullRedraw.alwaysFull) underTop_.Open();
  }
  if (onlyTop) {
    if (underTop_.IsOpen()) {
      underTop_.Close();
      underTop_.Carry(frameCount_);
      if (DirtyRectList.fullRedraw) {
        underTop_.PutBackWhole();
        manager->Print(1, mode);
      } else {
        PrintTopOverChanges(*manager, underTop_);
      }
    } else if (DirtyRectList.fullRedraw || FullRedraw.alwaysFull) {
      // What lies under a top layer that can be drawn clipped is kept for the
      // frames that draw their changes under it.
      const bool keep = !FullRedraw.alwaysFull && top.active &&
                        !DrawsNothing(*manager, top, CAllEffect::kTopLayer, mode) && DrawsClipped(*manager, top);
      if (!keep || !underTop_.Keep(frameCount_)) underTop_.Forget();
      manager->Print(1, mode);
    } else if (carryUnderTop_) {
      underTop_.Carry(frameCount_);
    }
    carryUnderTop_ = false;
    FinishEndedEffects();
  } else if (DirtyRectList.fullRedraw || FullRedraw.alwaysFull) {
    manager->Print(0, mode);
  }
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
