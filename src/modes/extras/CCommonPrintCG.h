// Mode 23, "printcg": the CG gallery's full-screen viewer. It shows the CG
// list's current CG of the current character: a still CG as up to 16 tiles in
// the effect manager's layer pictures 0, 1, ..., an animated CG in the frame
// buffers of the animation effect (so showing a CG replaces those pictures). A
// CG larger than the screen scrolls once by itself or is dragged with Ctrl and
// the left button; the wheel, a left click or the middle button step to the
// next or previous seen picture of the character, wiping between the variants
// of one grid item; the picture's CG voice plays a short while after it is
// shown; a right click goes back to the grid. Setup list "PrintCG".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCGList;
class CCGVoiceList;
class CEffectAnimation;
class CPicture;

class CCommonPrintCG : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 23;
  // The most tiles a still CG is cut into.
  static constexpr int32_t kMaxTiles = 16;
  static constexpr int32_t kTopLayer = 31;

  explicit CCommonPrintCG(CGameCallBack* game);
  ~CCommonPrintCG() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  void StartEnterFade() override;
  void End() override;

  // --- what the viewer shows, for the screens that follow it and for tests --------
  int32_t TilesAcross() const { return tilesAcross_; }
  int32_t TilesDown() const { return tilesDown_; }
  int32_t CGWidth() const { return cgWidth_; }
  int32_t CGHeight() const { return cgHeight_; }
  int IsAnimation() const { return anime_; }
  int TileTransparent(int32_t i) const { return i >= 0 && i < kMaxTiles ? tileTrans_[i] : 0; }
  int32_t ScrollX() const { return scrollX_; }
  int32_t ScrollY() const { return scrollY_; }
  int ScrollActiveX() const { return scrollActiveX_; }
  int ScrollActiveY() const { return scrollActiveY_; }
  int Dragging() const { return dragging_; }
  const std::string& VoiceName() const { return voiceName_; }
  int32_t VoiceCountdown() const { return voiceCountdown_; }
  int VoicePlayed() const { return voicePlayed_; }
  int SameItem() const { return sameItem_; }
  int32_t FadeCounter() const { return fadeCounter_; }
  const CCGVoiceList* VoiceList() const { return voiceList_.get(); }

 private:
  // Loads the current CG (fromFade 0) or cell previous into the work picture
  // (fromFade 1, tile 0 or the animation's picture only) and sets the CG's
  // size, tiles and scroll.
  void LoadCG(int fromFade, int32_t previous);
  // The view's scroll position for this frame from the scroll countdowns.
  void ComputeScroll(int32_t* x, int32_t* y) const;
  // A whole screen of the picture, or one wipe step from the work picture to it.
  void PrintDiffFade(CPicture* picture);
  // Under a transparent CG: the background picture or the background colour.
  void PrintTaBackground();
  // The still CG's tiles at the scroll position.
  void PrintTiles(int32_t x, int32_t y, bool fadeTileZero);
  // The voice of the shown picture, started after the wait when it changes.
  void PickCGVoice();
  // Steps to the next (+1) or previous (-1) seen picture. True when the frame's
  // logic ends here, with *result the value to return (a mode, or -1).
  bool Step(int32_t direction, int* result);
  bool DiffFadeSetUp() const { return sameItem_ && diffFadeType_ != 0; }
  bool AnyTileTransparent() const;
  CPicture* LayerPicture(int32_t i) const;
  CEffectAnimation* Animation() const;

  CCGList* cgList_ = nullptr;  // the game's
  std::unique_ptr<CCGVoiceList> voiceList_;
  std::unique_ptr<CPicture> work_;

  int32_t cgWidth_ = 0;
  int32_t cgHeight_ = 0;
  int scrollActiveX_ = 0, scrollActiveY_ = 0;
  int32_t scrollCountX_ = 0, scrollCountY_ = 0;
  int32_t scrollDirectionX_ = 0, scrollDirectionY_ = 0;
  int32_t scrollTimeX_ = 30, scrollTimeY_ = 30;
  int32_t scrollWaitX_ = 10, scrollWaitY_ = 10;
  int32_t curWaitX_ = 10, curWaitY_ = 10;
  int32_t curTimeX_ = 30, curTimeY_ = 30;
  int32_t cellDirX_ = -1, cellDirY_ = -1;
  int32_t nextSound_ = 3, prevSound_ = 3, backSound_ = 2;
  int32_t tilesAcross_ = 1, tilesDown_ = 1;
  int tileTrans_[kMaxTiles] = {};
  int anime_ = 0;
  int32_t animeFirst_ = 0, animePattern_ = 1;
  int32_t taBGFlag_ = 0;
  int32_t taBGColour_[3] = {};
  std::string taBGFileName_ = "bg_cgcharaback";
  std::vector<std::string> taBGCharaFileNames_;
  int storedScroll_ = 0, dragging_ = 0;
  int32_t lastMouseX_ = 0, lastMouseY_ = 0;
  int32_t scrollX_ = 0, scrollY_ = 0;
  int voicePlayed_ = 0;
  int32_t voiceWaitTime_ = 10;
  int32_t voiceCountdown_ = 0;
  std::string voiceName_;
  int32_t animeFrame_ = 1;
  int32_t animeCounter_ = 0;
  int32_t diffFadeType_ = 0, diffFadeTime_ = 1, fadeCounter_ = 0;
  int sameItem_ = 0;
  int32_t returnOneLookCGSet_ = 0;
};

}  // namespace tsumugi
