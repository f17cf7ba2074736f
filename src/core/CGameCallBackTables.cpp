// The game's data tables: the common pictures, the CG lists, the scene table
// with its completion checker, the holiday table, the scene-voice list and the
// result table; and the calendar services over the holiday table.
#include "app/CStartUp.h"
#include "core/CGameCallBack.h"
#include "data/CCGList.h"
#include "data/CHolidayList.h"
#include "data/CResultData.h"
#include "data/CSceneCompletion.h"
#include "data/CSceneList.h"
#include "data/CSceneVoiceList.h"
#include "graphics/CommonPictures.h"
#include "modes/extras/CCommonSelectCG.h"

namespace tsumugi {

// --- creation and release ----------------------------------------------------------------

void CGameCallBack::CreateCommonPictureHolder() {
  ReleaseCommonPictureHolder();
  commonPictures_ = new CCommonPictureHolder();
}

void CGameCallBack::ReleaseCommonPictureHolder() {
  delete commonPictures_;  // frees every shared picture
  commonPictures_ = nullptr;
}

void CGameCallBack::CreateCGList() {
  ReleaseCGList();
  cgList_ = new CCGList(systemFile_, StartUpCounts().cgListCount, config_.textEncoding);
}

void CGameCallBack::ReleaseCGList() {
  if (cgList_) cgList_->Release();
  delete cgList_;
  cgList_ = nullptr;
}

void CGameCallBack::CreateSceneTables() {
  ReleaseSceneTables();
  if (config_.noSceneListFlag) return;
  sceneList_ = new CSceneList();
  sceneList_->Load();
  sceneCompletion_ = new CSceneCompletion();
  sceneCompletion_->Init(systemFile_, sceneList_);
}

void CGameCallBack::ReleaseSceneTables() {
  delete sceneCompletion_;
  sceneCompletion_ = nullptr;
  if (sceneList_) sceneList_->Release();
  delete sceneList_;
  sceneList_ = nullptr;
}

void CGameCallBack::CreateHolidayList() {
  ReleaseHolidayList();
  if (!config_.useSaijistu) return;
  holidayList_ = new CHolidayList();
  holidayList_->Load();
}

void CGameCallBack::ReleaseHolidayList() {
  if (holidayList_) holidayList_->Release();
  delete holidayList_;
  holidayList_ = nullptr;
}

void CGameCallBack::CreateSceneVoiceList() {
  ReleaseSceneVoiceList();
  if (config_.noScriptFlag) return;
  sceneVoiceList_ = new CSceneVoiceList();
  sceneVoiceList_->Load();
}

void CGameCallBack::ReleaseSceneVoiceList() {
  if (sceneVoiceList_) sceneVoiceList_->Release();
  delete sceneVoiceList_;
  sceneVoiceList_ = nullptr;
}

void CGameCallBack::CreateResultData() {
  ReleaseResultData();
  if (!config_.resultFlag) return;
  resultData_ = new CResultData();
  resultData_->Load();
}

void CGameCallBack::ReleaseResultData() {
  if (resultData_) resultData_->Release();  // saved first when changed
  delete resultData_;
  resultData_ = nullptr;
}

void CGameCallBack::ReleaseDataTables() {
  ReleaseSceneTables();
  ReleaseResultData();
  ReleaseCGList();
  ReleaseSceneVoiceList();
  ReleaseHolidayList();
  ReleaseCommonPictureHolder();
}

// --- completion percents -------------------------------------------------------------------

// The CG grid's item tables exist from its construction on, shown or not.
int32_t CGameCallBack::GetCGBlockIndex(int32_t row, int32_t value) {
  const auto* grid = dynamic_cast<const CCommonSelectCG*>(GetModeObject(CCommonSelectCG::kModeNumber));
  return grid ? grid->ItemOf(row, value) : 0;
}

int32_t CGameCallBack::CGPercent() const { return cgList_ ? cgList_->GetTotalPercent() : 0; }

int32_t CGameCallBack::ScenePercent() const { return sceneCompletion_ ? sceneCompletion_->GetTotalPercent() : 0; }

// --- calendar ------------------------------------------------------------------------------

// The weekday (0 Sunday) of date = month * 100 + day in the year of the year
// variable (2000 without one). January and February count as months 13 and 14
// of the year before; the sums run in 64 bits so that no year overflows them.
int CGameCallBack::GetWeekday(int32_t date) {
  const int64_t year = yearVar_ >= 0 ? GetVar(yearVar_) : 2000;
  const int64_t m = date / 100;
  const int64_t day = date % 100;
  const int64_t j = m <= 2 ? 1 : 0;
  const int64_t c = year - j;
  const int64_t w = ((156 * j + 13 * m + 8) / 5 + c / 400 + c + c / 4 + day - c / 100) % 7;
  // Truncating division leaves a negative remainder for dates before year 0.
  return static_cast<int>(w < 0 ? w + 7 : w);
}

int CGameCallBack::IsHoliday(int32_t year, int32_t month, int32_t day) {
  return holidayList_ ? holidayList_->IsHoliday(year, month, day) : 0;
}

}  // namespace tsumugi
