// The mode base's readers of the key families every screen understands, and
// the services built on them: the screen's music, its enter and exit voices,
// the key cursor, the background, the date and anime layers, the disable
// tables of the in-game buttons and the free-print table.
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "core/CGameConfig.h"
#include "core/ModeNames.h"
#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/gamesystem/CGameDatePrint.h"
#include "ui/CAnimeLayer.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kChoiceMode = 9;
constexpr int32_t kMessageMode = 10;
constexpr int32_t kQuickTableSize = 256;
constexpr int32_t kFreeTableSize = 512;
constexpr int32_t kFreePrintTableSize = 256;
constexpr int32_t kAnimeLayerLimit = 256;

constexpr int32_t kKeyLeft = 0x25;
constexpr int32_t kKeyUp = 0x26;
constexpr int32_t kKeyRight = 0x27;
constexpr int32_t kKeyDown = 0x28;

// A text value of the list, or null when the key is absent or its value empty.
const char* TextOrNull(const CCommonGeneral* mode, const char* key) {
  const char* text = nullptr;
  if (!mode->GetSetupString(&text, key) || !text || !text[0]) return nullptr;
  return text;
}

}  // namespace

void FillPictureColor(CPicture* picture, int32_t r, int32_t g, int32_t b) {
  uint32_t* p = picture ? picture->WritePixels32() : nullptr;
  if (!p || picture->indexed || picture->width <= 0 || picture->height <= 0) return;
  const uint32_t value = static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16 |
                         static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 |
                         static_cast<uint32_t>(std::clamp(b, 0, 255));
  std::fill(p, p + static_cast<size_t>(picture->width) * picture->height, value);
}

// --- voices --------------------------------------------------------------------------------

void CCommonGeneral::ReadEnterExitVoiceSetup() {
  if (!setupList_) return;
  enterExitVoiceFlag_ = 0;
  GetSetupInt(&enterExitVoiceFlag_, "enterExitVoiceFlag");
  if (!enterExitVoiceFlag_) return;
  enterVoiceName_ = TextOrNull(this, "enterVoiceFileName");
  exitVoiceName_ = TextOrNull(this, "exitVoiceFileName");
  enterVoiceWait_ = 20;
  GetSetupInt(&enterVoiceWait_, "enterVoiceWaitTime");
  exitVoiceWait_ = 5;
  GetSetupInt(&exitVoiceWait_, "exitVoiceWaitTime");
}

void CCommonGeneral::ReadDialogVoiceSetup() {
  if (!setupList_) return;
  dialogVoiceFlag_ = 0;
  GetSetupInt(&dialogVoiceFlag_, "dialogVoiceFlag");
  if (!dialogVoiceFlag_) return;
  dialogVoiceName_ = TextOrNull(this, "dialogVoiceFileName");
  dialogVoiceWait_ = 10;
  GetSetupInt(&dialogVoiceWait_, "dialogVoiceWaitTime");
  dialogYesVoiceName_ = TextOrNull(this, "dialogYesVoiceFileName");
  dialogNoVoiceName_ = TextOrNull(this, "dialogNoVoiceFileName");
}

// The exit voice waits its time while the exit fade runs; without a fade the
// mode is left this very frame, so the voice plays now rather than never.
void CCommonGeneral::StartExitVoice(bool fadeRuns) {
  exitVoiceCountdown_ = 0;
  if (!enterExitVoiceFlag_ || !exitVoiceName_ || !game_) return;
  if (fadeRuns && exitVoiceWait_ > 0) {
    exitVoiceCountdown_ = exitVoiceWait_;
  } else {
    game_->PlaySystemSoundFile2(exitVoiceName_, 1, 0);
  }
}

// An exit voice whose wait outlasts the exit fade plays as the fade ends.
void CCommonGeneral::FlushExitVoice() {
  if (exitVoiceCountdown_ <= 0) return;
  exitVoiceCountdown_ = 0;
  if (enterExitVoiceFlag_ && exitVoiceName_ && game_) game_->PlaySystemSoundFile2(exitVoiceName_, 1, 0);
}

// --- fades ---------------------------------------------------------------------------------

void CCommonGeneral::ReadFadeSetup() {
  enterFadeType_ = 0;
  GetSetupInt(&enterFadeType_, "enterFadeInType");
  if (enterFadeType_ != 0) {
    enterTime_ = 10;
    GetSetupInt(&enterTime_, "enterFadeInTime");
    if (enterFadeType_ == -1) {
      enterColour_[0] = enterColour_[1] = enterColour_[2] = 0;
      GetSetupInt(&enterColour_[0], "enterFadeInColorR");
      GetSetupInt(&enterColour_[1], "enterFadeInColorG");
      GetSetupInt(&enterColour_[2], "enterFadeInColorB");
    }
  }
  exitFadeType_ = 0;
  GetSetupInt(&exitFadeType_, "exitFadeOutType");
  if (exitFadeType_ != 0) {
    exitTime_ = 10;
    GetSetupInt(&exitTime_, "exitFadeOutTime");
    exitColour_[0] = exitColour_[1] = exitColour_[2] = 0;
    GetSetupInt(&exitColour_[0], "exitFadeOutColorR");
    GetSetupInt(&exitColour_[1], "exitFadeOutColorG");
    GetSetupInt(&exitColour_[2], "exitFadeOutColorB");
    fillExitScreenFlag_ = 1;
    GetSetupInt(&fillExitScreenFlag_, "fillExitScreenFlag");
  }
  createExitScreenFlag_ = 1;
  GetSetupInt(&createExitScreenFlag_, "createExitScreenFlag");
  // A name or a number; one that names no mode leaves the special exit as it was.
  if (const char* text = TextOrNull(this, "exitFadeOutSpecialMode")) {
    const int32_t mode = GetModeNumber(text);
    if (mode > 0) specialExitMode_ = mode;
  }
  if (specialExitMode_ < 0) return;
  specialExitFadeType_ = 0;
  GetSetupInt(&specialExitFadeType_, "exitFadeOutTypeSpecial");
  if (specialExitFadeType_ != 0) {
    specialExitTime_ = 10;
    GetSetupInt(&specialExitTime_, "exitFadeOutTimeSpecial");
    specialExitColour_[0] = specialExitColour_[1] = specialExitColour_[2] = 0;
    GetSetupInt(&specialExitColour_[0], "exitFadeOutColorSpecialR");
    GetSetupInt(&specialExitColour_[1], "exitFadeOutColorSpecialG");
    GetSetupInt(&specialExitColour_[2], "exitFadeOutColorSpecialB");
    createExitScreenFlagSpecial_ = 1;
    GetSetupInt(&createExitScreenFlagSpecial_, "createExitScreenFlagSpecial");
  }
  fillExitScreenFlagSpecial_ = 0;
  GetSetupInt(&fillExitScreenFlagSpecial_, "fillExitScreenFlagSpecial");
}

// --- music ---------------------------------------------------------------------------------

void CCommonGeneral::ReadBGMSetup() {
  GetSetupInt(&bgmNumber_, "bgmNumber");
  GetSetupInt(&bgmRestartFlag_, "bgmRestartFlag");
  GetSetupInt(&bgmVolume_, "bgmVolume");
  GetSetupInt(&bgmLoop_, "bgmLoop");
  if (game_) bgmFadeInTime_ = game_->Config().defaultMusicFadeInTime;
  GetSetupInt(&bgmFadeInTime_, "bgmFadeInTime");
}

// The screen's music: stopped first with the restart switch; started unless
// the same piece already plays.
void CCommonGeneral::StartModeBGM() {
  if (!game_) return;
  if (bgmRestartFlag_) game_->StopBGM(-1);
  if (bgmNumber_ >= 1 && game_->CurrentMusic() != bgmNumber_ - 1) {
    game_->PlayBGM(bgmNumber_ - 1, bgmLoop_, bgmVolume_, bgmFadeInTime_, -1);
  }
}

// --- in-game button tables -----------------------------------------------------------------

void CCommonGeneral::ReadDisableQuickButton() {
  if (quickDisable_) return;
  quickDisable_ = new (std::nothrow) int32_t[kQuickTableSize]();
  if (!quickDisable_) return;
  static const char* const kNames[] = {"save", "load", "config", "backlog"};
  for (const char* name : kNames) {
    const std::string key = std::string("disableQuick") + name + "Button";
    int32_t value = 0;
    const int32_t mode = GetModeNumber(name);
    if (GetSetupInt(&value, key.c_str()) && value != 0 && mode > 0 && mode < kQuickTableSize) quickDisable_[mode] = value;
  }
}

void CCommonGeneral::ReadDisableFreeButton() {
  if (freeDisable_) return;
  freeDisable_ = new (std::nothrow) int32_t[kFreeTableSize]();
  if (!freeDisable_) return;
  for (const char* name : {"save", "load"}) {
    const std::string key = std::string("disableFree") + name + "Button";
    int32_t value = 0;
    const int32_t mode = GetModeNumber(name);
    if (GetSetupInt(&value, key.c_str()) && value != 0 && mode > 0 && mode < kFreeTableSize) freeDisable_[mode] = value;
  }
  struct SFreeEntry {
    const char* name;
    int32_t entry;
    bool choiceDefault;
  };
  static const SFreeEntry kEntries[] = {{"auto", 256, true}, {"skip", 257, true}, {"windowOff", 258, false}};
  for (const SFreeEntry& e : kEntries) {
    int32_t value = e.choiceDefault && modeNumber_ == kChoiceMode ? 2 : 0;
    GetSetupInt(&value, (std::string("disableFree") + e.name + "Button").c_str());
    freeDisable_[e.entry] = value;
  }
}

// --- free print ----------------------------------------------------------------------------

void CCommonGeneral::ReadFreePrintSetup() {
  freePrintFlag_ = 0;
  GetSetupInt(&freePrintFlag_, "freePrintFlag");
  if (!freePrintFlag_) return;
  if (!freePrint_) freePrint_ = new (std::nothrow) int32_t[kFreePrintTableSize]();
  if (!freePrint_) return;
  std::fill(freePrint_, freePrint_ + kFreePrintTableSize, 0);
  for (int32_t n = 1; n < kModeNumberCount; ++n) {
    const char* name = GetModeName(n);
    if (!name || !name[0]) continue;
    int32_t value = 0;
    if (GetSetupInt(&value, (std::string(name) + "IsFreePrint").c_str()) && value != 0) freePrint_[n] = 1;
  }
}

// --- key cursor ----------------------------------------------------------------------------

void CCommonGeneral::ReadKeyMoveSetup() {
  keyMoveEnable_ = 1;
  GetSetupInt(&keyMoveEnable_, "keyMoveEnable");
  GetSetupInt(&keyMoveCannotSelectOk_, "keyMoveCannotSelectOk");
  keyMoveUpDownEnable_ = 1;
  GetSetupInt(&keyMoveUpDownEnable_, "keyMoveUpDownEnable");
  keyMoveLeftRightEnable_ = 1;
  GetSetupInt(&keyMoveLeftRightEnable_, "keyMoveLeftRightEnable");
  GetSetupInt(&keyMoveTateYoko_, "keyMoveTateYoko");
}

// The arrows as one signed step (Up and Left -1, Down and Right +1, left/right
// winning), or with separate axes the left/right step second and the up/down
// step third. A cursor that moved puts the pointer over its item.
int CCommonGeneral::KeyMove() {
  if (!keyMoveEnable_ || !game_) return -1;
  int32_t a = 0, b = 0, c = 0;
  if (keyMoveUpDownEnable_) {
    int32_t v = 0;
    if (game_->CheckKey(kKeyUp)) v = -1;
    if (game_->CheckKey(kKeyDown)) v = 1;
    if (keyMoveTateYoko_) {
      c = v;
    } else {
      a = v;
    }
  }
  if (keyMoveLeftRightEnable_) {
    if (game_->CheckKey(kKeyLeft)) a = -1;
    if (game_->CheckKey(kKeyRight)) a = 1;
    if (keyMoveTateYoko_) {
      b = a;
      a = 0;
    }
  }
  if (a != 0 || b != 0 || c != 0) {
    if (MoveCursorByKey(a, b, c) == 0) MoveMouseToItem(currentItem_);
  }
  return -1;
}

void CCommonGeneral::MoveMouseToPoint(int32_t x, int32_t y) {
  if (game_) game_->MoveMouseToGamePoint(x, y);
}

// --- background, date and anime layers -----------------------------------------------------

void CCommonGeneral::PrintBackground() {
  if (backScriptFlag_) {
    if (!backScriptFrameKept_) RequestFullRedraw();
    if (game_) game_->DrawBackScript();
    CPicture* kept = Backdrop();
    if (kept && (FullRedraw.alwaysFull || DirtyRectList.fullRedraw)) kept->GetScreen();
    return;
  }
  if (screenPicture_ && (FullRedraw.alwaysFull || DirtyRectList.fullRedraw)) screenPicture_->PutAll(0, 0, 0);
}

void CCommonGeneral::ReadGameDateLayerSetup() {
  gameDateLayerPrintFlag_ = 0;
  GetSetupInt(&gameDateLayerPrintFlag_, "gameDateLayerPrintFlag");
  if (!gameDateLayerPrintFlag_) return;
  if (!gameDate_) {
    gameDate_ = new (std::nothrow) CGameDatePrint();
    if (gameDate_) gameDate_->Init(setupList_);
  }
  if (game_) {
    yearVar_ = game_->GetVarNumber("year");
    dateVar_ = game_->GetVarNumber("date");
  }
  GetSetupInt(&gameLayerFirst_, "gameLayerFirst");
}

// The date as month x 100 + day at the display's own origin; a variable the
// game does not know reads 0.
bool CCommonGeneral::GameDateChanged() const {
  if (!gameDateLayerPrintFlag_ || !gameDate_ || !game_) return false;
  const int32_t year = yearVar_ >= 0 ? game_->GetVar(yearVar_) : 0;
  const int32_t date = dateVar_ >= 0 ? game_->GetVar(dateVar_) : 0;
  return !dateShown_ || year != shownYear_ || date != shownDate_;
}

void CCommonGeneral::PrintGameDate() {
  if (!gameDateLayerPrintFlag_ || !gameDate_ || !game_) return;
  const int32_t year = yearVar_ >= 0 ? game_->GetVar(yearVar_) : 0;
  const int32_t date = dateVar_ >= 0 ? game_->GetVar(dateVar_) : 0;
  // A frame that is not drawn whole keeps the date it shows (the date is
  // drawn over what lies under it, so it is drawn only over a fresh frame).
  if (!DirtyRectList.fullRedraw && !FullRedraw.alwaysFull && !GameDateChanged()) return;
  dateShown_ = 1;
  shownYear_ = year;
  shownDate_ = date;
  gameDate_->Print(year, date / 100, date % 100, gameDate_->datePrintX, gameDate_->datePrintY);
  // A screen that presents only what changed shows a new date too.
  int32_t left = 0, top = 0, w = 0, h = 0;
  gameDate_->Area(gameDate_->datePrintX, gameDate_->datePrintY, &left, &top, &w, &h);
  if (w > 0 && h > 0) AddDirtyRect(left, top, w, h);
}

void CCommonGeneral::ReadCommonSetup() {
  ReadDisableQuickButton();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  ReadGameDateLayerSetup();
  CreateAnimeLayer();
}

void CCommonGeneral::CreateAnimeLayer() {
  int32_t count = 0;
  GetSetupInt(&count, "animeLayerNumber");
  if (count <= 0 || animeLayers_) return;
  count = std::min(count, kAnimeLayerLimit);
  if (modeNumber_ == kMessageMode) mustAllPrintFlag_ = 1;
  animeLayers_ = new (std::nothrow) CAnimeLayer*[static_cast<size_t>(count)]();
  if (!animeLayers_) return;
  animeLayerCount_ = count;
  CPicture* background = backScriptFlag_ || mustAllPrintFlag_ ? nullptr : screenPicture_;
  for (int32_t i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "animeLayer%d", i + 1);
    CAnimeLayer* layer = new (std::nothrow) CAnimeLayer(setupList_, name, background, 0, nullptr, 0);
    animeLayers_[i] = layer;
    if (!layer) continue;
    // Without a sheet the layer draws nothing and counts one frame per row.
    layer->picture = game_ ? game_->GetSystemPicture(layer->fileName, 0) : nullptr;
    layer->framesPerRow =
        layer->picture && layer->picture->loaded && layer->sizeX > 0 ? std::max<int32_t>(1, layer->picture->width / layer->sizeX) : 1;
    if (layer->varName && layer->varName[0] && layer->varName[0] != '@' && game_) {
      layer->varNumber = game_->GetVarNumber(layer->varName);
    }
  }
  GetSetupInt(&animeLayerFirst_, "animeLayerFirst");
}

void CCommonGeneral::CalcuAnimeLayer() {
  if (!animeLayers_) return;
  for (int32_t i = 0; i < animeLayerCount_; ++i) {
    CAnimeLayer* layer = animeLayers_[i];
    if (!layer) continue;
    const int32_t value = layer->varNumber == -1 || !game_ ? 1 : game_->GetVar(layer->varNumber);
    layer->Print(value, modeNumber_ == kMessageMode ? 1 : 0, layer->printX, layer->printY);
  }
}

}  // namespace tsumugi
