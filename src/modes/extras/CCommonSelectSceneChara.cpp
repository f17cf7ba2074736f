/*
 * Adds hearts, percentages and special cell layouts to the shared character gallery screen. The
 * constructor fixes the cell places and loads the heart sheet. Init then rebuilds the heart states
 * from the scene table and the completion data, so they are as fresh as the last entry, and draws
 * the cells when no back script is set. In the hover picture modes the hearts are left to
 * PrintOverHoverImage instead. StartChosen stores the choice in the completion data before it
 * leaves for the scene grid.
 */
#include "modes/extras/CCommonSelectSceneChara.h"

#include "core/CGameCallBack.h"
#include "data/CSceneCompletion.h"
#include "data/CSceneList.h"
#include "graphics/CPicture.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {

CCommonSelectSceneChara::CCommonSelectSceneChara(CGameCallBack* game) : CCommonGalleryChara(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "SelectSceneChara", 32);
  if (game_) completion_ = game_->GetSceneCompletion();
  ReadBackScriptSetup();
  // Without completion data the screen still gets one cell, whose percentage is 0 and which has no
  // heart state.
  const int32_t count = completion_ ? completion_->CharaCount() : 1;
  ReadCharaSetup(count, {"scenem_bg", "filenameButton", "ta_scenem_bt", 127, 0, 0});
  int32_t combine = 0, combineType = 0, combineNumber = 1;
  GetSetupInt(&combine, "combineFlag");
  GetSetupInt(&combineType, "combineType");
  GetSetupInt(&combineNumber, "combineNumber");
  if (combine) {
    // Row r holds the columns r .. N - 1 (type 0) or 0 .. r; places run on
    // through the rows until every character has one.
    int32_t k = 0;
    // With combineNumber 4 and type 0, row 0 takes places 0 to 3 in columns 0 to 3, row 1 takes
    // places 4 to 6 in columns 1 to 3, row 2 takes 7 and 8, and row 3 takes 9. Characters beyond
    // the triangle keep the place they had before.
    for (int32_t r = 0; r < combineNumber && k < count_; ++r) {
      const int32_t first = combineType == 0 ? r : 0;
      const int32_t last = combineType == 0 ? combineNumber - 1 : r;
      for (int32_t column = first; column <= last && k < count_; ++column, ++k) {
        SetPlace(k, static_cast<int32_t>(baseX_ + int64_t{column} * baseNextX_),
                 static_cast<int32_t>(baseY_ + int64_t{r} * baseNextY_));
      }
    }
  }
  int32_t custom = 0, customStart = 1, customEnd = count_;
  GetSetupInt(&custom, "customPrintFlag");
  GetSetupInt(&customStart, "customStart");
  GetSetupInt(&customEnd, "customEnd");
  // customStart and customEnd count from 1 and both ends are included: 3 and 5 give j = 2, 3 and
  // 4. The 64-bit counter keeps the subtraction from overflowing at the lowest customStart.
  for (int64_t j = int64_t{customStart} - 1; custom && j < customEnd && j < count_; ++j) {
    if (j < 0) continue;
    ReadCustomPlace(static_cast<int32_t>(j));
  }
  GetSetupInt(&heartPrintFlag_, "heartPrintFlag");
  GetSetupInt(&heartPrintX_, "heartPrintX");
  GetSetupInt(&heartPrintY_, "heartPrintY");
  GetSetupInt(&heartSizeX_, "heartSizeX");
  GetSetupInt(&heartSizeY_, "heartSizeY");
  if (heartPrintFlag_) {
    heart_ = std::make_unique<CPicture>();
    LoadNamedPicture(heart_.get(), "sys\\", SetupTextOr(this, "filenameHeart", "ta_heart"));
  }
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  CreateBackButton();
}

CCommonSelectSceneChara::~CCommonSelectSceneChara() { CCommonSelectSceneChara::End(); }

void CCommonSelectSceneChara::End() {
  heart_.reset();
  hearts_.clear();
  CCommonGalleryChara::End();
}

int32_t CCommonSelectSceneChara::HeartState(int32_t j) const {
  return j >= 0 && j < static_cast<int32_t>(hearts_.size()) ? hearts_[static_cast<size_t>(j)] : kNoHeart;
}

// Only the low 16 bits count, so a value of 0x10064 reads as 100.
int32_t CCommonSelectSceneChara::CharaPercentOf(int32_t j) const {
  return completion_ ? completion_->GetCharaPercent(j) & 0xFFFF : 0;
}

int CCommonSelectSceneChara::Init() {
  if (!game_) return 0;
  EnterChara();
  if (screenPicture_) screenPicture_->PutAll(0, 0, 0);
  const CSceneList* table = completion_ ? completion_->SceneList() : nullptr;
  hearts_.assign(static_cast<size_t>(count_), kNoHeart);
  // The heart state is worked out before the back script test, so HeartState answers even when the
  // cells are not drawn here.
  for (int32_t j = 0; j < count_; ++j) {
    const int32_t marked = table ? table->NegativeCount(j) : 0;
    int32_t seenMarked = 0;
    for (int32_t s = 0; table && s < table->SceneCount(j); ++s) {
      if (table->ScriptNumber(j, s) < 0 && completion_->IsSeen(j, s)) ++seenMarked;
    }
    // With three marked scenes, none seen gives the empty heart, one or two seen give the partial
    // one, and three the full one.
    hearts_[static_cast<size_t>(j)] = marked == 0         ? kNoHeart
                                      : seenMarked == 0   ? kHeartEmpty
                                      : seenMarked < marked ? kHeartSome
                                                            : kHeartFull;
    if (backScriptFlag_) continue;
    if (pictureMode_ == kImageAlways) PutImage(j, false);
    if (pictureMode_ == kNoImages || pictureMode_ == kImageAlways) {
      if (charaPercentPrintFlag_) PrintCharaPercent(j);
      if (heartPrintFlag_) PrintHeart(j);
    }
  }
  totalPercent_ = completion_ ? completion_->GetTotalPercent() : 0;
  if (totalPercentPrintFlag_) PrintTotalPercent(totalPercent_, !backScriptFlag_ && totalPercentPercentFlag_);
  ReloadButtonSheet(backButton_);
  if (!backScriptFlag_ && screenPicture_) screenPicture_->GetScreen();
  return 0;
}

// Init draws no hearts in these two picture modes, so they are drawn here, over the hover image.
void CCommonSelectSceneChara::PrintOverHoverImage(int32_t j) {
  if (heartPrintFlag_ && (pictureMode_ == kImageOnHover || pictureMode_ == kTwoImages)) PrintHeart(j);
}

void CCommonSelectSceneChara::PrintHeart(int32_t j) {
  if (!heart_) return;
  int32_t cell = -1;
  // The sheet's cells do not follow the order of the states: cell 2 belongs to a character without
  // marked scenes who has reached 100 percent, and a full heart takes cell 3, at source x 48 for a
  // width of 16. Below 100 percent such a character gets no heart.
  switch (HeartState(j)) {
    case kHeartEmpty: cell = 0; break;
    case kHeartSome: cell = 1; break;
    case kHeartFull: cell = 3; break;
    default: cell = CharaPercentOf(j) == 100 ? 2 : -1; break;
  }
  if (cell < 0) return;
  const int64_t sourceX = int64_t{cell} * heartSizeX_;
  if (sourceX > INT32_MAX) return;
  heart_->Put(static_cast<int32_t>(int64_t{PlaceX(j)} + heartPrintX_),
              static_cast<int32_t>(int64_t{PlaceY(j)} + heartPrintY_), static_cast<int32_t>(sourceX), 0, heartSizeX_,
              heartSizeY_, 1);
}

int CCommonSelectSceneChara::StartChosen() {
  game_->RestoreFrameTime();
  if (completion_) {
    completion_->SetReplayChara(chosen_);
    completion_->SetReplayScene(0);
  }
  // Makes this screen the one the scene grid returns to.
  game_->SetModeReturnMode(kGridMode, kModeNumber);
  return ExitToMode(kGridMode);
}

}  // namespace tsumugi
