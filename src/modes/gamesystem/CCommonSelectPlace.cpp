/*
 * Shows places as buttons, with an optional animated character on each, and hands the chosen place
 * back to the script. Init copies the script variables into places_, and input, hit tests and
 * drawing use these copies until the next entry. Calcu lets mouse and keys end in the same button
 * result, which sets chosen_ and resume_ for ReturnResult. The character animation advances while
 * drawing, not in Calcu, with one counter shared by the places. One class serves two modes, which
 * differ here in mode number and setup list.
 */
#include "modes/gamesystem/CCommonSelectPlace.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kBackLogMode = 7;
constexpr int32_t kDecideKey = 13, kLeftKey = 28, kRightKey = 29, kUpKey = 30, kDownKey = 31;
// The first story layer whose picture a place button takes, and the last.
constexpr int32_t kFirstButtonLayer = 3, kLastButtonLayer = 15;

// The remainder in C++ takes the sign of a, so m is added once more: Mod(-1, 5) is 4. An m of 0,
// as with no places, gives 0 instead of a division by zero.
int32_t Mod(int64_t a, int64_t m) { return m > 0 ? static_cast<int32_t>((a % m + m) % m) : 0; }

}  // namespace

CCommonSelectPlace::CCommonSelectPlace(CGameCallBack* game, int32_t variant)
    : CGameSystemScreen(game), variant_(variant != 0 ? 1 : 0) {
  modeNumber_ = variant_ ? 35 : 22;
  // The places and their characters are drawn again each frame over what lay
  // under them; the map is drawn over whole frames only.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, variant_ ? "SelectPlace2" : "SelectPlace", 256);
  ReadBackScriptSetup();
  ReadKeyMoveSetup();
  GetSetupInt(&backLogOk_, "backLogOk");
  if (backLogOk_ && game_) game_->SetBackLogModeFlag(modeNumber_, 1);
  onButtonVar_ = ScriptVarNumber(game_, SetupTextOr(this, "onButtonVarName", nullptr));
  GetSetupInt(&placeNumber_, "placeNumber");
  // Done before places_ is sized and the loops below run, since they all trust this number.
  placeNumber_ = std::clamp(placeNumber_, 0, 128);  // a button group numbers at most 128 members
  GetSetupInt(&placeAppearFlag_, "placeAppearFlag");
  GetSetupInt(&selectFlag_, "selectFlag");
  selectedPlaceVar_ = ScriptVarNumber(
      game_, SetupTextOr(this, "selectedPlaceVarName", FixedText(EFixedText::kPlaceResultVarName).c_str()));
  GetSetupInt(&returnCharaNumberFlag_, "returnCharaNumberFlag");
  selectedCharaVar_ = ScriptVarNumber(
      game_, SetupTextOr(this, "selectedCharaVarName", FixedText(EFixedText::kPlaceCharaVarName).c_str()));
  GetSetupInt(&charaFlag_, "charaFlag");
  GetSetupInt(&charaOnlyFlag_, "charaOnlyFlag");
  GetSetupInt(&charaPrintUpper_, "charaPrintUpper");
  GetSetupInt(&allCharaFlag_, "allCharaFlag");
  charaBaseName_ = SetupTextOr(this, "fileNameCharaBase", "ta_chara");
  allCharaName_ = SetupTextOr(this, "fileNameAllChara", "ta_allchara");
  int32_t charaX = 0, charaY = 0, custom = 0;
  GetSetupInt(&charaX, "charaX");
  GetSetupInt(&charaY, "charaY");
  GetSetupInt(&charaSizeX_, "charaSizeX");
  GetSetupInt(&charaSizeY_, "charaSizeY");
  GetSetupInt(&custom, "charaCustomFlag");
  GetSetupInt(&animePattern_, "charaAnimePattern");
  GetSetupInt(&animeSpeed_, "charaAnimeSpeed");
  GetSetupInt(&animeType_, "charaAnimeType");
  // At least one frame is needed: CalcuPlaceAnime takes remainders by a length derived from this
  // number.
  animePattern_ = std::max(animePattern_, 1);
  backgroundName_ = SetupTextOr(this, "filenameBG", "idou_bg");
  GetSetupInt(&restartOnHover_, "onButtonChangeToRestartBackScript");
  autoPictures_.Read(this);
  places_.resize(static_cast<size_t>(placeNumber_));
  for (int32_t i = 0; i < placeNumber_; ++i) {
    SPlace& p = places_[static_cast<size_t>(i)];
    // Keys count from 1, so places_[0] reads "placeAppearVarName1" and so on.
    auto var = [&](const char* format) {
      char key[48];
      std::snprintf(key, sizeof key, format, i + 1);
      return ScriptVarNumber(game_, SetupTextOr(this, key, nullptr));
    };
    auto number = [&](const char* format, int32_t def) {
      char key[48];
      std::snprintf(key, sizeof key, format, i + 1);
      return SetupIntOr(this, key, def);
    };
    // A variable is looked up only when its feature is on; Shown and IsSelectable test the same
    // flags before they use the values.
    if (placeAppearFlag_) p.appearVar = var("placeAppearVarName%d");
    if (selectFlag_) p.selectOkVar = var("placeSelectOkVarName%d");
    if (charaFlag_) p.charaVar = var("placeCharaVarName%d");
    p.areaX = number("areaX%d", 0);
    p.areaY = number("areaY%d", 0);
    // With the custom flag the common offset is still the default for a place that has no entry of
    // its own.
    p.charaX = custom ? number("charaX%d", charaX) : charaX;
    p.charaY = custom ? number("charaY%d", charaY) : charaY;
    // A picture per place is needed only when characters have separate files; otherwise they share
    // workPicture_.
    if (charaFlag_ && !allCharaFlag_) p.picture = std::make_unique<CPicture>();
  }
  // The buttons draw from story layers 3-15 in place order, then from the
  // shared pictures; with a back script only from the shared pictures.
  buttons_ = std::make_unique<CCommonButtonGroup>(setupList_, placeNumber_, nullptr, "place");
  int32_t shared = 0;
  for (int32_t i = 0; i < placeNumber_; ++i) {
    CCommonButton* button = buttons_->Button(i);
    if (!button) continue;
    const int32_t layer = kFirstButtonLayer + i;
    // The first place takes layer 3 and the 13th takes layer 15; the 14th starts the shared
    // pictures at 0. With a back script the first place already takes shared picture 0. The count
    // goes up only when a shared picture is handed out.
    button->picture = !backScriptFlag_ && layer <= kLastButtonLayer ? StoryLayerPicture(game_, layer)
                                                                    : GetCommonPicture(shared++);
  }
  ReadScreenTailSetup();
}

CCommonSelectPlace::~CCommonSelectPlace() { CCommonSelectPlace::End(); }

// The group is released while the places and their pictures still exist. A second call finds
// nothing left to do.
void CCommonSelectPlace::End() {
  if (buttons_) buttons_->Release();
  buttons_.reset();
  places_.clear();
}

void CCommonSelectPlace::SpareOperationA() {}
void CCommonSelectPlace::SpareOperationB() {}

bool CCommonSelectPlace::Shown(int32_t i) const {
  const SPlace* p = Place(i);
  return p && (!placeAppearFlag_ || p->appear != 0);
}

// Each test applies only when its flag is on. With charaOnlyFlag_ a place needs a character number
// of at least 1, so p->chara must be set before this is asked.
bool CCommonSelectPlace::IsSelectable(int32_t i) const {
  const SPlace* p = Place(i);
  if (!p) return false;
  if (placeAppearFlag_ && p->appear == 0) return false;
  if (selectFlag_ && p->selectOk == 0) return false;
  return !(charaFlag_ && charaOnlyFlag_ && p->chara < 1);
}

// Places are tried in order, so the lowest number wins where buttons overlap. admitAll also
// accepts places that show but cannot be chosen.
int32_t CCommonSelectPlace::HitPlace(bool admitAll, int32_t x, int32_t y) const {
  for (int32_t i = 0; i < placeNumber_; ++i) {
    const CCommonButton* button = buttons_ ? buttons_->Button(i) : nullptr;
    if (!button || !button->exists || !(admitAll || IsSelectable(i))) continue;
    if (button->HitTest(x, y)) return i;
  }
  return -1;
}

void CCommonSelectPlace::AutoPicLoad(int32_t n, bool restart) { autoPictures_.Load(game_, n, restart); }

int CCommonSelectPlace::Init() {
  if (!game_) return 0;
  inputCountdown_ = 3;
  hovered_ = -1;
  // left_ has to be cleared here, or Calcu would refuse input after an earlier choice.
  resume_ = left_ = 0;
  if (autoPictures_.on) {
    autoPictures_.SetFlags(game_, 1);
    autoPictures_.Forget();
    WriteScriptVar(game_, onButtonVar_, 0);
    AutoPicLoad(0, false);
  } else {
    WriteScriptVar(game_, onButtonVar_, 0);
  }
  if (!backScriptFlag_ && screenPicture_) LoadNamedPicture(screenPicture_, "sys\\", backgroundName_);
  // The sheet shared by the characters is loaded once, before the loop, which then loads no file
  // per place.
  if (charaFlag_ && allCharaFlag_ && workPicture_) LoadNamedPicture(workPicture_, "sys\\", allCharaName_);
  game_->InitGameButtons();
  for (int32_t i = 0; i < placeNumber_; ++i) {
    SPlace& p = places_[static_cast<size_t>(i)];
    p.appear = ReadScriptVar(game_, p.appearVar);
    p.selectOk = ReadScriptVar(game_, p.selectOkVar);
    // Stays -1 for a place that is hidden or cannot be chosen, so no character is drawn there and
    // ReturnResult reports 0.
    p.chara = -1;
    if (charaFlag_ && Shown(i) && (!selectFlag_ || p.selectOk != 0)) {
      p.chara = ReadScriptVar(game_, p.charaVar);
      if (p.chara > 0 && !allCharaFlag_ && p.picture) {
        // With the default base name, character 3 comes from "ta_chara3".
        const std::string name = std::string(charaBaseName_) + std::to_string(p.chara);
        LoadNamedPicture(p.picture.get(), "sys\\", name.c_str());
      }
    }
    // Taken after p.chara is known, because IsSelectable may depend on it. Drawing and the button
    // states use this stored answer.
    p.enabled = IsSelectable(i);
  }
  for (int32_t i = 0; i < placeNumber_; ++i) {
    CCommonButton* button = buttons_->Button(i);
    if (!button) continue;
    ReloadButtonSheet(button);
    button->exists = Shown(i) ? 1 : 0;
    button->SetEnabled(places_[static_cast<size_t>(i)].enabled ? 1 : 0);
  }
  buttons_->Init();
  animeCounter_ = 0;
  chosen_ = -1;
  currentItem_ = 0;
  // Finds the first place that can be chosen and then steps back by one: of 5 places, 2 gives 1
  // and 0 wraps to 4. If none qualifies the cursor starts from 0 and also ends at 4.
  if (keyMoveEnable_) {
    for (int32_t i = 0; i < placeNumber_; ++i) {
      if (places_[static_cast<size_t>(i)].enabled) {
        currentItem_ = i;
        break;
      }
    }
  }
  // One before it, so that the first forward key lands on it.
  currentItem_ = Mod(int64_t{currentItem_} - 1 + placeNumber_, placeNumber_);
  return 0;
}

int CCommonSelectPlace::Calcu() {
  // After a choice the screen only waits for the script to move on.
  if (!game_ || left_) return -1;
  // The in-game buttons.
  const int32_t bar = StepGameButtons();
  if (bar != kBarIdle) return bar;
  // The place buttons, without input for the first frames.
  ButtonResult r = kButtonNothing;
  if (inputCountdown_ > 0) {
    --inputCountdown_;
    // The buttons are still stepped, but with null instead of the input. The countdown falls only
    // on steps that get past the in-game buttons; from 3, the fourth such step is the first with
    // input.
    r = buttons_->CalcuIfEnabled(nullptr);
  } else {
    r = buttons_->CalcuIfEnabled(input_);
  }
  // The hovered place.
  if ((autoPictures_.on || onButtonVar_ >= 0) && mouse_) {
    const int32_t hover = HitPlace(autoPictures_.cannotOk != 0, mouse_->x, mouse_->y);
    // The variable is written before the restart so that the script starts with the new number;
    // pointing at no place gives 0. Comparing with hovered_ keeps a resting pointer from
    // restarting the script at each step.
    if (restartOnHover_ && hover != hovered_ && onButtonVar_ >= 0) {
      WriteScriptVar(game_, onButtonVar_, hover + 1);
      game_->RestartBackScript();
    }
    hovered_ = hover;
  }
  // A place decided.
  const int32_t item = DecodeButtonResult(r);
  if (item >= 0 && item < placeNumber_) {
    chosen_ = item;
    // resume_ asks ReturnResult for a result, and left_ stops further steps until Init.
    resume_ = left_ = 1;
    return ExitToMode(-1);
  }
  // The wheel turned up opens the backlog.
  if (backLogOk_ && mouse_ && mouse_->wheel > 0 && !game_->IsBackLogLocked()) return OpenSystem(kBackLogMode);
  // Shortcut keys.
  const int32_t mode = game_->CheckShortcutKeys(modeNumber_);
  if (mode != -1) {
    // Leaving by a shortcut key must not report a place or set the script running.
    resume_ = 0;
    return ExitToMode(mode);
  }
  // Last, the key cursor.
  if (keyMoveEnable_) KeyStep();
  return -1;
}

// The mouse position is the real cursor: keys move the mouse onto a place, and the decide key acts
// on the place under the mouse.
void CCommonSelectPlace::KeyStep() {
  const int32_t p = mouse_ ? HitPlace(keyMoveCannotSelectOk_ != 0, mouse_->x, mouse_->y) : -1;
  if (game_->CheckKey(kDecideKey) && p >= 0 && IsSelectable(p)) {
    // The group reports the click on its next step.
    CCommonButton* button = buttons_->Button(p);
    // The click is only marked here, so a choice by key leaves through the same branch of Calcu as
    // one by mouse. HitPlace returns only places that have a button, so the pointer is not null.
    button->state = CCommonButton::kClickedState;
    button->stateCounter = 0;
    return;
  }
  // A place under the mouse replaces the remembered one, so keys go on from where the pointer is.
  if (p >= 0) currentItem_ = p;
  int32_t d = 0;
  if (keyMoveUpDownEnable_) {
    // If several keys are down the last test wins: up beats down, and left or right beat both.
    if (game_->CheckKey(kDownKey)) d = 1;
    if (game_->CheckKey(kUpKey)) d = -1;
  }
  if (keyMoveLeftRightEnable_) {
    if (game_->CheckKey(kRightKey)) d = 1;
    if (game_->CheckKey(kLeftKey)) d = -1;
  }
  if (d == 0) return;
  // At most one lap, so the search ends even if no place fits. With 5 places, a step forward from
  // 4 gives 0 and a step back from 0 gives 4.
  for (int32_t tries = 0; tries < placeNumber_; ++tries) {
    currentItem_ = Mod(int64_t{placeNumber_} + currentItem_ + d, placeNumber_);
    if (placeAppearFlag_ && places_[static_cast<size_t>(currentItem_)].appear == 0) continue;
    if (keyMoveCannotSelectOk_ || !IsSelectable(currentItem_)) continue;
    const CCommonButton* button = buttons_->Button(currentItem_);
    if (button) MoveMouseToPoint(button->printX + button->sizeX / 2, button->printY + button->sizeY / 2);
    return;
  }
}

// Types 3, 4, 7 and 8 run forth and back, even types from 2 to 8 stop at the end, and types 5 to 8
// fade between frames. Each call moves the shared counter on by one and then draws the characters.
void CCommonSelectPlace::CalcuPlaceAnime() {
  const int32_t P = animePattern_, S = std::max(animeSpeed_, 1), T = animeType_;
  const bool pingPong = T == 3 || T == 4 || T == 7 || T == 8;
  const bool hold = T == 2 || T == 4 || T == 6 || T == 8;
  // A run forth and back shows the two end frames once: 4 frames make 6 steps. One frame would
  // give 0 steps, so the length is kept at 1 or more.
  const int64_t C = pingPong ? std::max<int64_t>(1, 2 * int64_t{P} - 2) : P;
  const int64_t E = C * S;
  int64_t n = int64_t{animeCounter_} + 1;
  if (hold) {
    n = std::min(n, E);
    // Stops at the start of the last frame: 4 frames of 10 counts give E = 40 and hold at 30,
    // which is frame 3. A fading type stands there at full strength.
    if ((T == 2 || T == 6) && n >= E - S) n = std::max<int64_t>(0, E - S);
  } else {
    n %= E;
  }
  animeCounter_ = static_cast<int32_t>(n);
  int64_t cur = n / S, nxt = cur + 1;
  if (hold) {
    const int64_t L = pingPong ? E : E - 1;
    if (cur >= E) cur = L;
    if (nxt >= E) nxt = L;
  }
  if (pingPong) {
    // Folds the way back: with 4 frames, steps 0 to 5 show 0, 1, 2, 3, 2, 1.
    if (cur >= P) cur = 2 * int64_t{P} - cur - 2;
    if (nxt >= P) nxt = 2 * int64_t{P} - nxt - 2;
  }
  int64_t blend = 100;
  // The share of the current frame, falling as its time runs out: with S = 10 and n = 23 it is (30
  // - 23) * 100 / 10 = 70, leaving 30 for the next frame.
  if (T >= 5 && T <= 8) blend = ((n / S + 1) * S - n) * 100 / S;
  animeCurrent_ = Mod(cur, P);
  // The frame after the last wraps to the first: with 4 frames, 4 becomes 0.
  animeNext_ = Mod(nxt, P);
  animeBlend_ = static_cast<int32_t>(blend);
  for (int32_t i = 0; i < placeNumber_; ++i) {
    const SPlace& p = places_[static_cast<size_t>(i)];
    if (!p.enabled || p.chara < 1) continue;
    CPicture* sheet = allCharaFlag_ ? workPicture_ : p.picture.get();
    if (!sheet || !sheet->loaded) continue;
    auto cell = [&](int32_t frame, int32_t* sx, int32_t* sy) {
      // The shared sheet has a column per character and a row per frame; a character's own sheet
      // is one row of frames. With cells of 80 by 120, character 3 in frame 2 is at (160, 240) in
      // the first and at (160, 0) in the second.
      const int64_t cx = allCharaFlag_ ? int64_t{p.chara} - 1 : frame;
      const int64_t cy = allCharaFlag_ ? frame : 0;
      *sx = static_cast<int32_t>(std::clamp<int64_t>(cx * charaSizeX_, INT32_MIN, INT32_MAX));
      *sy = static_cast<int32_t>(std::clamp<int64_t>(cy * charaSizeY_, INT32_MIN, INT32_MAX));
    };
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    cell(animeCurrent_, &ax, &ay);
    cell(animeNext_, &bx, &by);
    const int32_t px = CharaX(p), py = CharaY(p);
    if (animeBlend_ == 100) {
      sheet->Put(px, py, ax, ay, charaSizeX_, charaSizeY_, 1);
    } else if (animeBlend_ == 0) {
      // Integer division reaches 0 only when a frame lasts more than 100 counts: with S = 200 the
      // last count gives 100 / 200 = 0. Then only the next frame is drawn.
      sheet->Put(px, py, bx, by, charaSizeX_, charaSizeY_, 1);
    } else {
      sheet->ChangeTransPut(px, py, ax, ay, charaSizeX_, charaSizeY_, animeBlend_, 100 - animeBlend_, sheet, bx, by);
    }
  }
}

int CCommonSelectPlace::Print() {
  WriteScriptVar(game_, onButtonVar_, hovered_ + 1);
  // Pictures loaded for the place pointed at change the scene: a whole frame.
  if (autoPictures_.on && autoPictures_.Load(game_, hovered_ + 1, true)) DirtyRectList.fullRedraw = 1;
  if (StandingFrame()) {
    PrintPlaces();
  } else {
    PrintUnderParts();
    KeepUnder(buttons_.get());
    // Characters are redrawn each frame and may reach beyond their button, so their areas are
    // saved too. This has to happen after the under parts and before PrintPlaces, or the copies
    // would contain the characters.
    for (int32_t i = 0; charaFlag_ && i < placeNumber_; ++i) {
      const SPlace& p = places_[static_cast<size_t>(i)];
      if (p.enabled && p.chara >= 1) KeepUnder(CharaX(p), CharaY(p), charaSizeX_, charaSizeY_);
    }
    PrintPlaces();
    PrintOverParts();
  }
  if (game_) game_->RequestOptionButton();
  return -1;
}

void CCommonSelectPlace::PrintPlaces() {
  // charaPrintUpper_ decides whether characters lie under or over the buttons. Just one of the two
  // calls can run, so the animation moves on once per drawing.
  if (charaFlag_ && !charaPrintUpper_) CalcuPlaceAnime();
  if (buttons_) buttons_->Print();
  if (charaFlag_ && charaPrintUpper_) CalcuPlaceAnime();
}

int32_t CCommonSelectPlace::CharaX(const SPlace& p) {
  // Added in 64 bits and clamped, because the sum of two list values could overflow 32 bits.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.areaX} + p.charaX, INT32_MIN, INT32_MAX));
}

int32_t CCommonSelectPlace::CharaY(const SPlace& p) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{p.areaY} + p.charaY, INT32_MIN, INT32_MAX));
}

int CCommonSelectPlace::PrintAll() {
  RequestFullRedraw();
  return Print();
}

void CCommonSelectPlace::ExitDone() {
  if (autoPictures_.on) autoPictures_.SetFlags(game_, 0);
}

void CCommonSelectPlace::ReturnResult() {
  if (!resume_ || !game_) return;
  // Cleared first, so a choice is reported once.
  resume_ = 0;
  WriteScriptVar(game_, selectedPlaceVar_, chosen_ + 1);
  // The character standing on the chosen place, when the list asks for it.
  if (returnCharaNumberFlag_ && chosen_ >= 0 && chosen_ < placeNumber_) {
    // The stored -1 for no character becomes 0 for the script.
    WriteScriptVar(game_, selectedCharaVar_, std::max(places_[static_cast<size_t>(chosen_)].chara, 0));
  }
  // Comes after the results are written, so the script finds them when it runs on.
  game_->SetScriptRun(1);
}

}  // namespace tsumugi
