#include "modes/gamesystem/CCommonSelectHeroin.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

constexpr int32_t kMiddlePage = 2;  // the arrows' page between the two steps
constexpr int32_t kArrowPages = 5;
constexpr int32_t kSystemMenuMode = 13;
// The part of a picture a translucent heroine is blended from.
constexpr int32_t kBlendWidth = 800, kBlendHeight = 600;

bool PressedOrBusy(ButtonResult r) { return ButtonIs(r, kButtonPressed) || ButtonIs(r, kButtonBusy); }

int32_t Mod(int64_t a, int64_t m) { return m > 0 ? static_cast<int32_t>((a % m + m) % m) : 0; }

}  // namespace

CCommonSelectHeroin::CCommonSelectHeroin(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  // The circle of heroines is drawn over a whole frame when it turns; while it
  // stands, only the controls are drawn again over what lies under them.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "SelectHeroin", 128);
  heroines_ = std::make_unique<CNameList>(1000);
  heroines_->LoadFile("zuq\\heroin.xtx", 0, 0);
  ReadMustAllPrintFlag();
  ReadBackScriptSetup();
  GetSetupInt(&nextButtonFlag_, "nextButtonFlag");
  GetSetupInt(&okButtonFlag_, "okButtonFlag");
  GetSetupInt(&createBufferFlag_, "createBufferFlag");
  GetSetupInt(&heroinPrintMax_, "heroinPrintMax");
  heroinPrintMax_ = std::clamp(heroinPrintMax_, 0, kMostHeroines);
  // A name key that is absent takes the name given last before it.
  const char* lastName = nullptr;
  auto chained = [&](const char* key) {
    if (const char* name = SetupTextOr(this, key, nullptr)) lastName = name;
    return ScriptVarNumber(game_, lastName);
  };
  heroinVar_.fill(-1);
  for (int32_t h = 0; h < heroinPrintMax_; ++h) {
    char key[32];
    std::snprintf(key, sizeof key, "heroinVarName%d", h + 1);
    heroinVar_[static_cast<size_t>(h)] = chained(key);
  }
  nextButtonVar_ = chained("nextButtonVarName");
  returnVar_ = chained("returnVarName");
  GetSetupInt(&minTurnNumber_, "minTurnNumber");
  GetSetupInt(&turnFrame_, "turnFrame");
  GetSetupInt(&percent1_, "percent1");
  GetSetupInt(&percent2_, "percent2");
  GetSetupInt(&circleX_, "circleX");
  GetSetupInt(&circleY_, "circleY");
  GetSetupInt(&deltaAngle_, "deltaAngle");
  backgroundName_ = SetupTextOr(this, "filenameBG", "bg_selectheroin");
  plateName_ = SetupTextOr(this, "filenamePlate", nullptr);
  GetSetupInt(&plateX_, "plateX");
  GetSetupInt(&plateY_, "plateY");
  // Slot i uses story layer 6 + i for the first ten, then layers 2 and 3.
  for (int32_t i = 0; i < heroinPrintMax_; ++i) {
    if (createBufferFlag_) {
      ownSlots_[static_cast<size_t>(i)] = std::make_unique<CPicture>();
      slots_[static_cast<size_t>(i)] = ownSlots_[static_cast<size_t>(i)].get();
    } else {
      slots_[static_cast<size_t>(i)] = StoryLayerPicture(game_, i < 10 ? 6 + i : i - 8);
    }
  }
  plate_ = std::make_unique<CPicture>();
  ok_ = std::make_unique<CCommonButton>(setupList_, "ok");
  ok_->picture = GetCommonPicture(4);
  ok_->exists = okButtonFlag_ ? 1 : 0;
  next_ = std::make_unique<CCommonButton>(setupList_, "next");
  next_->picture = GetCommonPicture(3);
  next_->exists = nextButtonFlag_ ? 1 : 0;
  CreateUpDownButton();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
}

CCommonSelectHeroin::~CCommonSelectHeroin() { CCommonSelectHeroin::End(); }

void CCommonSelectHeroin::End() {
  ok_.reset();
  next_.reset();
  for (auto& own : ownSlots_) own.reset();
  slots_.fill(nullptr);
  plate_.reset();
  heroines_.reset();
  shown_.clear();
  order_.clear();
}

void CCommonSelectHeroin::ResetButtons() {
  if (pager_) pager_->Init();
  if (ok_) ok_->Init();
  if (next_) next_->Init();
}

int CCommonSelectHeroin::Init() {
  if (!game_) return 0;
  game_->RestoreFrameTime();
  nextShown_ = ReadScriptVar(game_, nextButtonVar_) != 0 ? 1 : 0;
  direction_ = counter_ = 0;
  resume_ = 0;
  left_ = 0;
  shown_.clear();
  for (int32_t h = 0; h < heroinPrintMax_; ++h) {
    const int32_t var = heroinVar_[static_cast<size_t>(h)];
    const int32_t v = ReadScriptVar(game_, var);
    if (var >= 0 && v > 0) shown_.push_back(SShown{h, v - 1});
  }
  order_.clear();
  if (pager_) {
    pager_->pageCount = kArrowPages;
    pager_->page = kMiddlePage;
  }
  ReloadUpDownButtonPicture();
  const int32_t count = ShownCount();
  angleStep_ = count > 0 ? 360 / count : 360;
  for (int32_t j = 0; j < count; ++j) {
    CPicture* slot = slots_[static_cast<size_t>(j)];
    if (!slot) continue;
    const SShown& s = shown_[static_cast<size_t>(j)];
    // The variant comes from a script variable: any value may be there.
    const int64_t token = int64_t{s.variant} * heroinPrintMax_ + s.heroine;
    const char* name = heroines_ && token <= INT32_MAX ? heroines_->GetName(static_cast<int32_t>(token)) : nullptr;
    // A heroine without a name has no picture: the slot is emptied.
    if (!name || !LoadNamedPicture(slot, "ta\\", name)) slot->loaded = 0;
  }
  if (plateName_) LoadNamedPicture(plate_.get(), "sys\\", plateName_);
  if (!backScriptFlag_ && screenPicture_ && LoadNamedPicture(screenPicture_, "sys\\", backgroundName_)) {
    // On a screen larger than the background, the rest of the screen keeps
    // what it shows now (the story): every whole frame then starts from the
    // same picture, and the circles that reach past the background are not
    // drawn over their own last frame.
    screenPicture_->FillOutFromScreen();
  }
  selection_ = 0;
  const int32_t front = game_->StorySaveState().selectedHeroine;
  for (int32_t j = 0; j < count; ++j) {
    if (shown_[static_cast<size_t>(j)].heroine == front) selection_ = j;
  }
  ReloadButtonSheet(ok_.get());
  ReloadButtonSheet(next_.get());
  ResetButtons();
  // The in-game buttons start afresh: the メニュー click that opened the
  // system menu from here would otherwise open it again on the way back.
  game_->InitGameButtons();
  return 0;
}

void CCommonSelectHeroin::SetResult(int32_t n) {
  const int32_t value = n >= 1 && n <= ShownCount() ? shown_[static_cast<size_t>(n - 1)].heroine + 1 : 1;
  WriteScriptVar(game_, returnVar_, value);
}

int CCommonSelectHeroin::Calcu() {
  // After a pick the screen only waits for the script to move on.
  if (!game_ || left_) return -1;
  const int32_t count = ShownCount();
  // A turn in progress takes no input.
  if (direction_ != 0) {
    if (++counter_ < turnFrame_) return -1;
    selection_ = Mod(int64_t{selection_} + direction_ + count, count);
    if (count > 0) game_->StorySaveState().selectedHeroine = shown_[static_cast<size_t>(selection_)].heroine;
    direction_ = counter_ = 0;
    if (pager_) pager_->page = kMiddlePage;
    ResetButtons();
    return -1;
  }
  // The in-game buttons: the system menu.
  const ButtonResult bar = game_->CalcuGameButtons();
  if (bar != kButtonNothing) {
    if (DecodeButtonResult(bar) == 0) {
      game_->SnapshotForSave();
      game_->SetSystemReturnMode(kModeNumber);
      game_->MakeSaveThumbnail();
      game_->SetModeReturnMode(kSystemMenuMode, kModeNumber);
      return kSystemMenuMode;
    }
    if (PressedOrBusy(bar)) return -1;
  }
  // The arrows turn the circle.
  if (count >= minTurnNumber_ && count > 0 && pager_ && pager_->active) {
    const ButtonResult r = pager_->Calcu(input_);
    const int32_t page = DecodeButtonResult(r);
    if (page == kMiddlePage - 1 || page == kMiddlePage + 1) {
      direction_ = page == kMiddlePage - 1 ? 1 : -1;
      counter_ = 0;
      pager_->page = kMiddlePage;
      return -1;
    }
    if (PressedOrBusy(r)) return -1;
  }
  // "ok" takes the heroine in front.
  if (count > 0 && ok_) {
    const ButtonResult r = ok_->Calcu(input_);
    if (DecodeButtonResult(r) >= 0) {
      SetResult(selection_ + 1);
      resume_ = left_ = 1;
      return ExitToMode(-1);
    }
    if (PressedOrBusy(r)) return -1;
  }
  // "next" leaves without a pick.
  if (nextShown_ && next_) {
    const ButtonResult r = next_->Calcu(input_);
    if (DecodeButtonResult(r) >= 0) {
      WriteScriptVar(game_, returnVar_, 1);
      resume_ = left_ = 1;
      return ExitToMode(-1);
    }
    if (PressedOrBusy(r)) return -1;
  }
  // Shortcut keys: a system screen, the script keeps waiting.
  const int32_t mode = game_->CheckShortcutKeys(kModeNumber);
  if (mode != -1) {
    resume_ = 0;
    return ExitToMode(mode);
  }
  return -1;
}

void CCommonSelectHeroin::PlaceEntries() {
  const int32_t count = ShownCount();
  const int64_t turn = turnFrame_ > 0 ? int64_t{counter_} * angleStep_ / turnFrame_ : 0;
  for (int32_t i = 0; i < count; ++i) {
    SShown& s = shown_[static_cast<size_t>(i)];
    const int64_t position = Mod(int64_t{selection_} + 10 * int64_t{count} - i, count);
    s.angle = Mod(int64_t{deltaAngle_} + angleStep_ * position + direction_ * turn + 810, 360);
    const double theta = s.angle * 6.28318 / 360;
    const double sine = std::sin(theta);
    s.depth = static_cast<int32_t>(sine * 100 + 0.5);
    s.x = static_cast<int32_t>(std::cos(theta) * circleX_ + 0.5);
    s.y = static_cast<int32_t>((1 - sine) * 0.5 * circleY_ + 0.5);
    const int64_t span = int64_t{percent2_} - percent1_;
    const int64_t p = percent1_ + static_cast<int64_t>(static_cast<double>(span) * (sine + 1) * 0.5);
    s.percent = static_cast<int32_t>(std::clamp<int64_t>(p, 1, 100));
  }
  // Rising depth, by the exchange sort: the front entries are drawn last.
  order_.resize(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) order_[static_cast<size_t>(i)] = i;
  for (size_t p = 0; p < order_.size(); ++p) {
    for (size_t q = p + 1; q < order_.size(); ++q) {
      if (shown_[static_cast<size_t>(order_[q])].depth < shown_[static_cast<size_t>(order_[p])].depth) {
        std::swap(order_[p], order_[q]);
      }
    }
  }
}

int CCommonSelectHeroin::Print() {
  const std::array<int32_t, 3> look = {direction_, counter_, selection_};
  if (direction_ != 0 || look != shownLook_ || underControls_.Empty()) DirtyRectList.fullRedraw = 1;
  PlaceEntries();
  if (!DirtyRectList.fullRedraw && !FullRedraw.alwaysFull) {
    underControls_.PutBack();
    PrintControls();
    return -1;
  }
  shownLook_ = look;
  PrintBackground();
  for (int32_t i : order_) {
    const SShown& s = shown_[static_cast<size_t>(i)];
    CPicture* picture = slots_[static_cast<size_t>(i)];
    if (!picture || !picture->loaded) continue;
    if (s.percent >= 100) {
      picture->PutAll(s.x, s.y, 1);
    } else if (picture->hasMask) {
      picture->TransMaskPut(s.x, s.y, 0, 0, std::min(picture->width, kBlendWidth),
                            std::min(picture->height, kBlendHeight), s.percent);
    }
  }
  if (plateName_ && plate_) plate_->PutAll(plateX_, plateY_, 1);
  // What lies under the controls, for the frames that draw only them.
  underControls_.Clear();
  const CCommonButton* controls[4] = {ok_.get(), next_.get(), pager_ ? pager_->UpButton() : nullptr,
                                       pager_ ? pager_->DownButton() : nullptr};
  for (const CCommonButton* b : controls) {
    if (b) underControls_.Save(b->printX, b->printY, b->sizeX, b->sizeY);
  }
  PrintControls();
  return -1;
}

void CCommonSelectHeroin::PrintControls() {
  const int32_t count = ShownCount();
  if (count >= 1 && count >= minTurnNumber_ && pager_) pager_->Print();
  if (direction_ == 0) {
    if (count >= 1 && ok_ && ok_->exists) ok_->Print();
    if (nextShown_ && next_ && next_->exists) next_->Print();
  }
  if (game_) game_->RequestOptionButton();
}

int CCommonSelectHeroin::PrintAll() {
  RequestFullRedraw();
  return Print();
}

void CCommonSelectHeroin::ReturnResult() {
  if (!resume_ || !game_) return;
  resume_ = 0;
  game_->SetScriptRun(1);
}

}  // namespace tsumugi
