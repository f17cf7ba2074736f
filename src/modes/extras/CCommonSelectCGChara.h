// Mode 16, "selectcgchara": the first screen of the CG gallery, one cell per
// character of the CG lists with the character's seen percentage and the
// overall one. A character can be kept out until enough of its CGs are seen
// ("charaAppearPercent%d") or while a variable is 0 ("charaAppearVarName%d").
// Picking one opens the CG grid (mode 17) on its first page; the back button
// returns to the extras menu. Setup list "selectcgchara".
#pragma once

#include <cstdint>
#include <vector>

#include "modes/extras/CCommonGalleryChara.h"

namespace tsumugi {

class CCGList;

class CCommonSelectCGChara : public CCommonGalleryChara {
 public:
  static constexpr int32_t kModeNumber = 16;
  static constexpr int32_t kGridMode = 17;

  explicit CCommonSelectCGChara(CGameCallBack* game);
  ~CCommonSelectCGChara() override;

  int Init() override;
  void End() override;

  int Enabled(int32_t j) const { return Selectable(j) ? 1 : 0; }
  int32_t TotalPercent() const { return totalPercent_; }

 protected:
  bool Selectable(int32_t j) const override;
  int32_t CharaPercentOf(int32_t j) const override;
  int StartChosen() override;

 private:
  CCGList* cgList_ = nullptr;  // the game's
  std::vector<int32_t> appearPercent_;
  std::vector<int32_t> appearVar_;
  std::vector<uint8_t> enabled_;
};

}  // namespace tsumugi
