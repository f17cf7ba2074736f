// The game's owner of the effect manager: it also keeps how many layers the
// script may address and offers the one-step screen wipe of mode transitions.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAllEffect;
class CPicture;

class CAllEffectHolder {
 public:
  static constexpr int32_t kDefaultLayerCount = 16;

  // scriptLayerCount: the game's "layerExpand"; above 32 counts as 32, below 1 as 1.
  explicit CAllEffectHolder(int32_t scriptLayerCount);
  ~CAllEffectHolder();
  CAllEffectHolder(const CAllEffectHolder&) = delete;
  CAllEffectHolder& operator=(const CAllEffectHolder&) = delete;

  // Releases and deletes the manager; safe to call twice.
  void Release();

  // Whether the script may address layer n (0 .. script layer count - 1).
  bool IsScriptLayer(int32_t n) const { return n >= 0 && n < scriptLayerCount; }

  // The script's layer operations: a layer outside 0 .. script layer count - 1
  // changes nothing (0 from StartEffect). StartEffect is CAllEffect::StartEffect.
  int StartEffect(int32_t layer, int32_t number, int32_t count, const int32_t* params);
  void ClearLayer(int32_t layer);

  // One step of a screen wipe of the given kind from `from` to `to` at frame of
  // total, drawn into the screen buffer. Nothing is drawn for a kind without a
  // wipe, a missing picture or a picture smaller than the screen.
  void WipeStep(int32_t kind, CPicture* from, CPicture* to, int32_t frame, int32_t total);

  CAllEffect* manager = nullptr;
  int32_t scriptLayerCount = kDefaultLayerCount;
};

}  // namespace tsumugi
