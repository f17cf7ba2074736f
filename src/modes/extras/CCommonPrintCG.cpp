/*
 * Loads the CG list's current cell, moves a view over it and draws it, wiping from the old cell
 * when a step stays within one grid item. Init and a successful step go through the same loader,
 * which fills the pictures and sets size, tile layout and scroll countdowns. Calcu then reads the
 * mouse, steps or drags, and runs the voice and scroll countdowns down; Print turns those
 * countdowns into a position and draws. Loading must therefore come before drawing, and a wipe
 * needs the old cell loaded before the new one, because both loads write the same layout fields.
 */
#include "modes/extras/CCommonPrintCG.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "app/WindowMessages.h"
#include "core/CGameCallBack.h"
#include "ui/CMouseState.h"
#include "graphics/FullRedraw.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/library/CEffectAnimation.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePath.h"
#include "graphics/ScreenPixels.h"
#include "host/Window.h"
#include "modes/extras/CCGVoiceList.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {
namespace {

constexpr size_t kVoiceNameLimit = 1023;

bool WholeFrame() { return DirtyRectList.fullRedraw != 0 || FullRedraw.alwaysFull != 0; }

// A name beginning "ta" in any letter case is drawn keyed over the background.
int IsTransparentName(const char* name) { return name && strncasecmp(name, "ta", 2) == 0 ? 1 : 0; }

// The scroll of one axis: the view waits at its start edge, then moves to the
// other edge over time frames. A time below 1 counts as 1.
int32_t AxisScroll(int32_t cgSize, int32_t screenSize, int32_t countdown, int32_t time, int32_t cellDirection,
                   int32_t setupDirection) {
  // The countdown starts at wait plus time, so holding it to time keeps the view still until the
  // wait has run out.
  const int64_t t = std::max(time, 1);
  const int64_t c = std::min<int64_t>(countdown, t);
  const bool towardsOrigin = cellDirection == 0 || (cellDirection == -1 && setupDirection == 0);
  // Towards the origin the offset shrinks with the countdown; in the other direction it grows as
  // the countdown falls. A cell direction of -1 leaves the choice to the setup direction.
  const int64_t counter = towardsOrigin ? c : t - c;
  // A CG that fits the screen stays at the origin.
  const int64_t span = std::max<int64_t>(int64_t{cgSize} - screenSize, 0);
  // With a 1000 wide CG on an 800 wide screen the span is 200. At time 30 and countdown 15 the
  // offset is 200 * 15 / 30 = 100; at countdown 0 it is 0 towards the origin and 200 the other
  // way. The product is taken in 64 bits so that a large span cannot overflow it.
  return static_cast<int32_t>(span * counter / t);
}

}  // namespace

CCommonPrintCG::CCommonPrintCG(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  // A picture standing still is drawn once; scrolling, fading and animating
  // draw whole frames.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "PrintCG", 64);
  // Fetched before the background setup below, since taBGFlag 2 asks the list how many characters
  // there are.
  if (game_) cgList_ = game_->GetCGList();
  GetSetupInt(&scrollDirectionX_, "scrollDirectionX");
  GetSetupInt(&scrollDirectionY_, "scrollDirectionY");
  GetSetupInt(&scrollTimeX_, "scrollTimeX");
  GetSetupInt(&scrollTimeY_, "scrollTimeY");
  GetSetupInt(&scrollWaitX_, "scrollWaitX");
  GetSetupInt(&scrollWaitY_, "scrollWaitY");
  returnMode_ = SetupModeOr(this, "backMode", 17);
  GetSetupInt(&animeFrame_, "animeFrame");
  GetSetupInt(&taBGFlag_, "taBGFlag");
  if (taBGFlag_ == 0) {
    GetSetupInt(&taBGColour_[0], "taBGColorR");
    GetSetupInt(&taBGColour_[1], "taBGColorG");
    GetSetupInt(&taBGColour_[2], "taBGColorB");
    // Green is settled before blue, so a single red value can give a grey: 40, -1, -1 becomes 40,
    // 40, 40.
    if (taBGColour_[1] == -1) taBGColour_[1] = taBGColour_[0];
    if (taBGColour_[2] == -1) taBGColour_[2] = taBGColour_[1];
  } else if (taBGFlag_ == 1) {
    taBGFileName_ = SetupTextOr(this, "taBGFileName", taBGFileName_.c_str());
  } else if (taBGFlag_ == 2) {
    // Keys count from 1 while characters count from 0, so character 0 takes taBGCharaFileName1.
    // Without a CG list the names stay empty and LoadCG finds no background to load.
    const int32_t charas = cgList_ ? cgList_->ListCount() : 0;
    for (int32_t c = 0; c < charas; ++c) {
      char key[48];
      std::snprintf(key, sizeof key, "taBGCharaFileName%d", c + 1);
      taBGCharaFileNames_.emplace_back(SetupTextOr(this, key, "bg_cgcharaback"));
    }
  }
  GetSetupInt(&diffFadeType_, "diffFadeType");
  // For a type below 1 the time keeps its default of 1, which PrintDiffFade draws as a plain
  // picture without a wipe.
  if (diffFadeType_ > 0) GetSetupInt(&diffFadeTime_, "diffFadeTime");
  GetSetupInt(&returnOneLookCGSet_, "returnOneLookCGSet");
  GetSetupInt(&nextSound_, "nextSound");
  GetSetupInt(&prevSound_, "prevSound");
  GetSetupInt(&backSound_, "backSound");
  GetSetupInt(&voiceWaitTime_, "cgVoiceWaitTime");
  ReadBGMSetup();
  ReadFadeSetup();
  work_ = std::make_unique<CPicture>();
  voiceList_ = std::make_unique<CCGVoiceList>();
  voiceList_->Load();
}

// Runs the same release as an explicit End. A second run finds empty pointers and containers and
// changes nothing.
CCommonPrintCG::~CCommonPrintCG() { CCommonPrintCG::End(); }

void CCommonPrintCG::End() {
  work_.reset();
  voiceList_.reset();
  voiceName_.clear();
  taBGCharaFileNames_.clear();
}

// Indices above kTopLayer fall back to that layer. The result is null without a game, holder or
// manager, so callers test it before drawing or loading.
CPicture* CCommonPrintCG::LayerPicture(int32_t i) const {
  CAllEffectHolder* holder = game_ ? game_->GetEffectHolder() : nullptr;
  return holder && holder->manager ? holder->manager->GetLayerPicture(std::min(i, kTopLayer)) : nullptr;
}

// Null also when animation is switched off in the settings or the effect under that number is of
// another class; an animated CG then has no frames to load or draw.
CEffectAnimation* CCommonPrintCG::Animation() const {
  CAllEffectHolder* holder = game_ ? game_->GetEffectHolder() : nullptr;
  if (!holder || !holder->manager || !AnimeSettings().enable) return nullptr;
  return dynamic_cast<CEffectAnimation*>(holder->manager->GetEffect(CEffectAnimation::kNumber));
}

bool CCommonPrintCG::AnyTileTransparent() const {
  for (int32_t i = 0; i < tilesAcross_ * tilesDown_ && i < kMaxTiles; ++i) {
    if (tileTrans_[i]) return true;
  }
  return false;
}

// For a wipe Step calls this twice, first for the old cell and then for the current one. The
// second call overwrites the size, tile and scroll fields of the first, so afterwards they
// describe the CG on show.
void CCommonPrintCG::LoadCG(int fromFade, int32_t previous) {
  // Clearing the stored scroll hands the position back to the countdowns, so a drag on the last CG
  // does not carry over to this one.
  storedScroll_ = 0;
  dragging_ = 0;
  cellDirX_ = cellDirY_ = -1;
  if (!cgList_) return;
  const int32_t chara = cgList_->CurrentChara();
  const int32_t cell = fromFade ? previous : cgList_->CurrentCG();
  anime_ = cgList_->IsAnime(chara, cell);
  cellDirX_ = cgList_->GetPrintParam(0, chara, cell);
  cellDirY_ = cgList_->GetPrintParam(1, chara, cell);
  // The tile counts are read only on an axis whose direction is set; with -1 that axis has one
  // tile.
  tilesAcross_ = cellDirX_ != -1 ? cgList_->GetPrintParam(2, chara, cell) : 1;
  tilesDown_ = cellDirY_ != -1 ? cgList_->GetPrintParam(3, chara, cell) : 1;
  if (anime_) tilesAcross_ = tilesDown_ = 1;
  // The tiles are held to sixteen in all, the number of transparency flags.
  tilesAcross_ = std::clamp(tilesAcross_, 1, kMaxTiles);
  // The count down is limited by what the count across leaves: 5 across and 9 down gives 16 / 5 =
  // 3 rows, 15 tiles in all.
  tilesDown_ = std::clamp(tilesDown_, 1, kMaxTiles / tilesAcross_);
  std::fill(std::begin(tileTrans_), std::end(tileTrans_), 0);
  const int32_t tiles = tilesAcross_ * tilesDown_;
  const char* name = cgList_->GetName(chara, cell, 1);

  CPicture* first = nullptr;
  if (!anime_) {
    for (int32_t i = 0; name && name[0] && i < tiles; ++i) {
      // The tiles stand in the folder of the name's first two characters.
      char formatted[320];
      if (i == 0) {
        std::snprintf(formatted, sizeof formatted, "__\\%s", name);
      } else {
        // The first tile has the bare name and the later ones count from 2, so tile index 1 loads
        // the name with "_2" added.
        std::snprintf(formatted, sizeof formatted, "__\\%s_%d", name, i + 1);
      }
      CPicture* target = fromFade && i == 0 ? work_.get() : LayerPicture(i);
      if (target) target->LoadDWQ(PicturePath(name, formatted).c_str(), 0);
      tileTrans_[i] = IsTransparentName(name);
    }
    first = fromFade ? work_.get() : LayerPicture(0);
  } else {
    animeFirst_ = cgList_->AnimeFirst(chara, cell);
    animePattern_ = cgList_->GetAnimePattern(chara, cell);
    CEffectAnimation* animation = Animation();
    const int keepPalette = AnimeSettings().bufferDepth != 32 ? 1 : 0;
    // At least one buffer is needed, as the index below is held to the buffer count less one.
    if (animation && animation->BufferCount() > 0) {
      // Into the work picture only the frame that the loading would leave there: the last.
      for (int32_t i = fromFade ? animePattern_ - 1 : 0; i < animePattern_; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "bg\\bganime%lld", static_cast<long long>(animeFirst_) + i);
        // Patterns beyond the buffers all go into the last one, which keeps the final load. With
        // 10 patterns and 8 buffers, patterns 7, 8 and 9 go to buffer 7 and pattern 9 stays there.
        // Print holds its index in the same way.
        CPicture* target = fromFade ? work_.get() : animation->Buffer(std::min(i, animation->BufferCount() - 1));
        if (target) target->LoadDWQ(path, keepPalette);
      }
      first = fromFade ? work_.get() : animation->Buffer(0);
    }
  }

  int64_t width = first ? first->width : ScreenPixels.width;
  int64_t height = first ? first->height : ScreenPixels.height;
  if (!anime_) {
    // A still CG without a first picture counts as size 0 before the other tiles are added, while
    // an animation without one counts as screen sized.
    if (!first) width = height = 0;
    for (int32_t c = 1; c < tilesAcross_; ++c) {
      if (CPicture* p = LayerPicture(c)) width += p->width;
    }
    // The total size comes from the top row's widths and the left column's heights. The first tile
    // of row r has index r * tilesAcross_, so with 3 across row 2 starts at tile 6.
    for (int32_t r = 1; r < tilesDown_; ++r) {
      if (CPicture* p = LayerPicture(r * tilesAcross_)) height += p->height;
    }
  }
  cgWidth_ = static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
  cgHeight_ = static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX));

  curTimeX_ = scrollTimeX_;
  curTimeY_ = scrollTimeY_;
  curWaitX_ = scrollWaitX_;
  curWaitY_ = scrollWaitY_;
  const int32_t timeX = cgList_->GetPrintParam(4, chara, cell), timeY = cgList_->GetPrintParam(5, chara, cell);
  const int32_t waitX = cgList_->GetPrintParam(6, chara, cell), waitY = cgList_->GetPrintParam(7, chara, cell);
  // The cell's own values replace the setup's where they are usable: a time must be at least 1,
  // while a wait of 0 is valid and means moving at once.
  if (timeX >= 1) curTimeX_ = timeX;
  if (timeY >= 1) curTimeY_ = timeY;
  if (waitX >= 0) curWaitX_ = waitX;
  if (waitY >= 0) curWaitY_ = waitY;
  auto countdown = [](int32_t wait, int32_t time) {
    // The time is raised to 1 just as in AxisScroll, so both agree on when the wait ends. The
    // defaults of wait 10 and time 30 give 40: ten frames of waiting, then thirty of movement.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{wait} + std::max(time, 1), 0, INT32_MAX));
  };
  // A CG exactly as large as the screen does not scroll, and each axis is judged by itself.
  scrollActiveX_ = cgWidth_ > ScreenPixels.width ? 1 : 0;
  scrollCountX_ = scrollActiveX_ ? countdown(curWaitX_, curTimeX_) : 0;
  scrollActiveY_ = cgHeight_ > ScreenPixels.height ? 1 : 0;
  scrollCountY_ = scrollActiveY_ ? countdown(curWaitY_, curTimeY_) : 0;

  // The background is read only when a tile will let it show through. With flag 2, a character
  // outside the name list loads nothing.
  if (taBGFlag_ != 0 && AnyTileTransparent() && screenPicture_) {
    const std::string* background = &taBGFileName_;
    if (taBGFlag_ == 2) {
      background = chara >= 0 && chara < static_cast<int32_t>(taBGCharaFileNames_.size())
                       ? &taBGCharaFileNames_[static_cast<size_t>(chara)]
                       : nullptr;
    }
    if (background) screenPicture_->LoadDWQ(("bg\\" + *background).c_str(), 0);
  }
}

// An axis whose countdown has reached 0 yields its end edge, or 0 if the CG fits the screen.
void CCommonPrintCG::ComputeScroll(int32_t* x, int32_t* y) const {
  *x = AxisScroll(cgWidth_, ScreenPixels.width, scrollCountX_, curTimeX_, cellDirX_, scrollDirectionX_);
  *y = AxisScroll(cgHeight_, ScreenPixels.height, scrollCountY_, curTimeY_, cellDirY_, scrollDirectionY_);
}

void CCommonPrintCG::PickCGVoice() {
  if (!voiceList_ || !cgList_) return;
  const char* name = voiceList_->Pick(cgList_->CurrentChara(), cgList_->CurrentCG());
  if (!name) return;
  // Pictures that share a voice, letter case aside, leave its countdown as it is, so stepping
  // between them does not start it again.
  if (strcasecmp(name, voiceName_.c_str()) == 0) return;
  voiceName_.assign(name, std::min(std::char_traits<char>::length(name), kVoiceNameLimit));
  voicePlayed_ = 0;
  voiceCountdown_ = voiceWaitTime_;
}

int CCommonPrintCG::Init() {
  // Emptied before PickCGVoice, which would otherwise take a name kept from an earlier visit as
  // unchanged and not start the voice.
  voiceName_.clear();
  voicePlayed_ = 0;
  voiceCountdown_ = 0;
  PickCGVoice();
  animeCounter_ = 0;
  fadeCounter_ = 0;
  // Cleared so that the first picture appears without a wipe, there being no previous one to wipe
  // from.
  sameItem_ = 0;
  LoadCG(0, 0);
  return 0;
}

void CCommonPrintCG::PrintTaBackground() {
  // Opaque tiles need nothing beneath them, so neither the background picture nor the fill is
  // drawn.
  if (!AnyTileTransparent()) return;
  if (taBGFlag_ != 0) {
    if (screenPicture_) screenPicture_->PutAll(0, 0, 0);
  } else {
    FillWholeScreen(taBGColour_[0], taBGColour_[1], taBGColour_[2]);
  }
}

void CCommonPrintCG::PrintTiles(int32_t x, int32_t y, bool fadeTileZero) {
  CPicture* first = LayerPicture(0);
  const int32_t w = first ? first->width : 0, h = first ? first->height : 0;
  for (int32_t r = 0; r < tilesDown_; ++r) {
    for (int32_t c = 0; c < tilesAcross_; ++c) {
      const int32_t i = r * tilesAcross_ + c;
      CPicture* tile = LayerPicture(i);
      if (!tile) continue;
      if (c == 0 && fadeTileZero) {
        PrintDiffFade(tile);
        continue;
      }
      // Places follow from tile 0's size, so the tiles are expected to share it. With tiles 800
      // wide and the view at x 300, column 0 lands at -300 and column 1 at 500.
      const int64_t px = int64_t{w} * c - x, py = int64_t{h} * r - y;
      tile->Put(static_cast<int32_t>(std::clamp<int64_t>(px, INT32_MIN, INT32_MAX)),
                static_cast<int32_t>(std::clamp<int64_t>(py, INT32_MIN, INT32_MAX)), 0, 0, w, h, tileTrans_[i]);
    }
  }
}

// Draws the opening view first and then copies the screen into fade picture 1, so the copy holds
// the CG the fade leads to. For type -1, fade picture 0 is filled with the enter colour.
void CCommonPrintCG::StartEnterFade() {
  if (anime_) SetAllPrintFlag();
  int32_t x = 0, y = 0;
  ComputeScroll(&x, &y);
  if (!anime_) {
    PrintTaBackground();
    PrintTiles(x, y, false);
  } else if (CEffectAnimation* animation = Animation()) {
    if (CPicture* frame = animation->Buffer(0)) frame->PutAll(0, 0, 0);
  }
  if (fadePictures_[1]) fadePictures_[1]->GetScreen();
  if (enterFadeType_ == -1) FillFadePicture(0, enterColour_);
}

void CCommonPrintCG::PrintDiffFade(CPicture* picture) {
  if (!picture) return;
  if (diffFadeTime_ < 2) {
    picture->Put(0, 0, 0, 0, ScreenPixels.width, ScreenPixels.height, 0);
    return;
  }
  // The setup counts wipe types from 1 and uses 0 for none, so the type is passed less one.
  if (game_) game_->PrintWipeWith(work_.get(), picture, fadeCounter_, diffFadeTime_, diffFadeType_ - 1);
}

bool CCommonPrintCG::Step(int32_t direction, int* result) {
  *result = -1;
  if (!cgList_ || !game_) return false;
  const int32_t chara = cgList_->CurrentChara();
  const int32_t old = cgList_->CurrentCG();
  int32_t count = cgList_->CellCount(chara);
  if (count <= 0) count = 1;
  int32_t next = old;
  CCommonSystemFile* systemFile = game_->SystemFileObject();
  // The last candidate, at k equal to count, is the starting cell itself, so a character with no
  // other seen picture ends where it began.
  for (int32_t k = 1; k <= count; ++k) {
    // Adding count before the second remainder keeps the index from going negative: with 5 cells,
    // stepping back from 0 gives -1, then 4, and stepping on from 4 gives 0.
    const int64_t candidate = ((int64_t{old} + int64_t{direction} * k) % count + count) % count;
    if (systemFile && systemFile->CheckCGFlag(chara, static_cast<int32_t>(candidate))) {
      next = static_cast<int32_t>(candidate);
      break;
    }
  }
  // Set before the possible return to the grid below, so the list already points at the new
  // picture when this mode is left.
  cgList_->SetCurrentCG(next);
  sameItem_ = game_->GetCGBlockIndex(chara, old) == game_->GetCGBlockIndex(chara, next) ? 1 : 0;
  if (returnOneLookCGSet_ && !sameItem_) {
    game_->PlaySystemSoundNumber(backSound_ - 1);
    *result = ExitToMode(returnMode_);
    return true;
  }
  // A wipe into an animated picture is suppressed here; it simply starts playing.
  if (sameItem_ && cgList_->IsAnime(chara, next)) sameItem_ = 0;
  // Returning false lets Calcu go on with the scroll of the picture still on show.
  if (next == old) return false;
  if (DiffFadeSetUp()) {
    fadeCounter_ = 0;
    LoadCG(1, old);
  }
  game_->PlaySystemSound((direction > 0 ? nextSound_ : prevSound_) - 1, 0);
  LoadCG(0, 0);
  PickCGVoice();
  SetAllPrintFlag();
  return true;
}

// Returns -1 to stay in this mode. A right click is handled before anything else, so a click or
// wheel turn in the same frame has no effect.
int CCommonPrintCG::Calcu() {
  if (!game_) return -1;
  if (mouse_ && mouse_->rightClicked) {
    game_->PlaySystemSoundNumber(backSound_ - 1);
    return ExitToMode(returnMode_);
  }
  // The voice starts on the frame in which the countdown reaches 0; from then on the test above
  // zero fails, so it is not started twice.
  if (!voiceName_.empty() && voiceCountdown_ > 0 && --voiceCountdown_ == 0) {
    // A name that begins with "-" is a request for silence and is not played.
    if (voiceName_[0] == '-') {
      game_->StopAllSound();
    } else {
      game_->PlaySystemVoice(voiceName_.c_str());
    }
    voicePlayed_ = 1;
  }
  int32_t direction = 0;
  if (mouse_) {
    if (mouse_->wheel < 0) direction = 1;
    if (mouse_->wheel > 0) direction = -1;
    if (mouse_->leftClicked) {
      // The Ctrl key as the system holds it now, not the game's key table.
      IWindow* window = game_->GetWindowHandle();
      if (window && window->IsKeyDown(VK_CONTROL)) {
        // Dragging takes over from the automatic scroll, so both countdowns are ended here.
        scrollActiveX_ = scrollActiveY_ = 0;
        scrollCountX_ = scrollCountY_ = 0;
        dragging_ = 1;
        lastMouseX_ = mouse_->x;
        lastMouseY_ = mouse_->y;
        SetAllPrintFlag();
      } else {
        direction = 1;
      }
    } else if (!mouse_->leftDown) {
      dragging_ = 0;
    } else if (dragging_) {
      const int64_t maxX = std::max<int64_t>(int64_t{cgWidth_} - ScreenPixels.width, 0);
      const int64_t maxY = std::max<int64_t>(int64_t{cgHeight_} - ScreenPixels.height, 0);
      // The view moves against the mouse, as if the CG were held: from mouse x 400 to 380 the
      // offset grows by 20. The limits keep the view within the CG.
      scrollX_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{scrollX_} + lastMouseX_ - mouse_->x, 0, maxX));
      scrollY_ = static_cast<int32_t>(std::clamp<int64_t>(int64_t{scrollY_} + lastMouseY_ - mouse_->y, 0, maxY));
      storedScroll_ = 1;
      lastMouseX_ = mouse_->x;
      lastMouseY_ = mouse_->y;
      SetAllPrintFlag();
    }
    if (mouse_->middleDown) direction = 1;
  }
  int result = -1;
  // A finished step skips the countdowns below, so the new CG's wait starts at its full length.
  if (direction != 0 && Step(direction, &result)) return result;
  if (scrollActiveX_ && --scrollCountX_ <= 0) {
    scrollCountX_ = 0;
    scrollActiveX_ = 0;
  }
  if (scrollActiveY_ && --scrollCountY_ <= 0) {
    scrollCountY_ = 0;
    scrollActiveY_ = 0;
  }
  return -1;
}

int CCommonPrintCG::Print() {
  bool redraw = WholeFrame();
  if (anime_) {
    redraw = true;
    SetAllPrintFlag();
  }
  const bool fadeRuns = DiffFadeSetUp() && fadeCounter_ < diffFadeTime_;
  if (fadeRuns) SetAllPrintFlag();
  if (fadeRuns || redraw || scrollActiveX_ || scrollActiveY_) {
    // Once the view has been dragged, its position is kept until the next LoadCG.
    if (!storedScroll_) ComputeScroll(&scrollX_, &scrollY_);
    PrintTaBackground();
    if (!anime_) {
      PrintTiles(scrollX_, scrollY_, DiffFadeSetUp());
    } else if (CEffectAnimation* animation = Animation()) {
      // Each pattern is held for animeFrame_ frames: with 4, counter 9 shows pattern 2.
      int32_t pattern = animeCounter_ / std::max(animeFrame_, 1);
      if (animePattern_ > 0 && pattern >= animePattern_) pattern %= animePattern_;
      if (CPicture* frame = animation->Buffer(std::min(pattern, animation->BufferCount() - 1))) {
        if (DiffFadeSetUp()) {
          PrintDiffFade(frame);
        } else {
          frame->PutAll(0, 0, 0);
        }
      }
    }
    if (scrollActiveX_ || scrollActiveY_) SetAllPrintFlag();
  }
  // Advanced after drawing, so the first frame of a wipe uses step 0, and stopped at the wipe's
  // length.
  if (DiffFadeSetUp() && fadeCounter_ < diffFadeTime_) ++fadeCounter_;
  if (anime_) {
    const int64_t period = int64_t{std::max(animeFrame_, 1)} * std::max(animePattern_, 1);
    // Wrapping at one full cycle keeps the counter from overflowing: 4 frames for each of 10
    // patterns makes it run from 0 to 39.
    animeCounter_ = static_cast<int32_t>((int64_t{animeCounter_} + 1) % std::min<int64_t>(period, INT32_MAX));
  }
  return -1;
}

}  // namespace tsumugi
