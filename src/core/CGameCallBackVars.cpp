// The game's variables: the 2200 script variables, the layer-off variables,
// the named system variables computed on demand, the variable names and the
// persistent range kept in the system file.
#include <cstdio>
#include <iterator>
#include <memory>

#include "base/ByteOrder.h"
#include "base/SystemRandom.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "host/Host.h"
#include "script/CVarNameList.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// The persistent variables 200-1199 are words 0-999 of the system file's
// variable section.
constexpr int32_t kPersistentFirst = 200;
constexpr int32_t kPersistentCount = 1000;
constexpr int32_t kVarNameSlots = 2201;
constexpr int32_t kExpNames = 5;  // "expmode1" ... "expmode5", "expcheck1" ... "expcheck5"

// The names of the system variables, in the order of their table.
constexpr const char* kSystemVarNames[] = {
    "systemyear", "systemmonth", "systemday", "systemhour", "systemminute", "systemsecond", "systemweek",
    "systemmillisecond", "mode", "direct3d", "pixelshader", "vertexshader", "mousex", "mousey", "trig1",
    "trig2", "trig3", "click1", "click2", "click3", "wheel", "listenbgmnumber", "listenbgmmode", "cgpercent",
    "scenepercent",
};
static_assert(std::size(kSystemVarNames) == CGameCallBack::kSystemVarCount);

bool Names(int32_t bound, int32_t number) { return bound >= 0 && bound == number; }

}  // namespace

// --- the script machine's variable callbacks ---------------------------------------------

int32_t CGameCallBack::GetVar(int32_t number) {
  // Compared unsigned: a negative number is out of range (and -1 has bit 15).
  const uint32_t n = static_cast<uint32_t>(number);
  if (n < static_cast<uint32_t>(kVarCount)) return vars_[n];
  if (n & 0x8000u) return static_cast<int32_t>(n & 0x7FFFu);
  return 0;
}

void CGameCallBack::SetVar(int32_t number, int32_t value) {
  const uint32_t n = static_cast<uint32_t>(number);
  if (n >= static_cast<uint32_t>(kVarCount)) return;
  const int32_t layer = varToLayer_ ? varToLayer_[n] : -1;
  // Only layers 0-31 have a shown flag and a bit in the 32-bit mask.
  if (layer >= 0 && layer < kLayerCount) {
    const uint32_t bit = 1u << layer;
    uint32_t mask = static_cast<uint32_t>(layerOffMask_);
    mask = value != 0 ? (mask | bit) : (mask & ~bit);
    layerOffMask_ = static_cast<int32_t>(mask);
    SetLayerShown(layer, value != 0 ? 0 : 1);
  }
  vars_[n] = value;
}

void CGameCallBack::SetLayerShown(int32_t layer, int32_t shown) {
  // The effect manager's shown flag of the layer; nothing while there is none.
  if (!effectHolder_ || !effectHolder_->manager) return;
  if (layer < 0 || layer >= CAllEffect::kLayerCount) return;
  effectHolder_->manager->shown[layer] = shown;
}

int32_t CGameCallBack::GetSystemVar(int32_t number) {
  if (Names(rndVar_, number)) {
    // Draws of 30000 and above are redrawn (up to 50 times), so the values
    // 0-9999 come out evenly.
    CSystemRandom& random = SystemRandom();
    for (int i = 0; i < 50; ++i) {
      const int draw = random.Next();
      if (draw < 30000) return draw % 10000;
    }
    return random.Next() % 10000;
  }
  // The date variable holds month * 100 + day; without one the date is 0.
  if (Names(weekVar_, number)) return GetWeekday(dateVar_ >= 0 ? GetVar(dateVar_) : 0);
  if (Names(holidayVar_, number)) {
    const int32_t date = dateVar_ >= 0 ? GetVar(dateVar_) : 0;
    const int weekday = GetWeekday(date);
    if (weekday == 0 || weekday == 6) return 1;
    const int32_t year = yearVar_ >= 0 ? GetVar(yearVar_) : 2000;
    return IsHoliday(year, date / 100, date % 100) ? 1 : 0;
  }
  for (int32_t k = kSysYear; k <= kSysMillisecond; ++k) {
    if (!Names(systemVars_[k], number)) continue;
    const SLocalTime t = Host().clock ? Host().clock->LocalTime() : SLocalTime{};
    const int values[] = {t.year, t.month, t.day, t.hour, t.minute, t.second, t.dayOfWeek, t.milliseconds};
    return values[k - kSysYear];
  }
  for (int32_t k = kSysMouseX; k <= kSysWheel; ++k) {
    if (!Names(systemVars_[k], number)) continue;
    if (!mouseState_) return 0;
    const CMouseState& m = *mouseState_;
    // "trig" is the button held now, "click" the click of this frame.
    const int32_t values[] = {m.x,           m.y,          m.leftDown,      m.rightDown, m.middleDown,
                              m.leftClicked, m.rightClicked, m.middleClicked, m.wheel};
    return values[k - kSysMouseX];
  }
  if (Names(systemVars_[kSysMode], number)) return CurrentModeNumber();
  if (Names(systemVars_[kSysDirect3D], number)) return 2;
  if (Names(systemVars_[kSysPixelShader], number) || Names(systemVars_[kSysVertexShader], number)) return 0;
  // The completion percents of the CG lists and the scene table (0 without them).
  if (Names(systemVars_[kSysCgPercent], number)) return CGPercent();
  if (Names(systemVars_[kSysScenePercent], number)) return ScenePercent();
  for (int32_t k = 0; k < kExpNames; ++k) {
    if (Names(expModeVars_[k], number)) return GetSystemParam(300 + k);
    if (Names(expCheckVars_[k], number)) return GetSystemParam(400 + k);
  }
  // "date", "year", "listenbgmmode", "listenbgmnumber" and every other number.
  return GetVar(number);
}

// --- variable names ------------------------------------------------------------------------

int32_t CGameCallBack::GetVarNumber(const char* name) {
  return varNameIndex_ ? varNameIndex_->Find(name) : -1;
}

void CGameCallBack::BindSystemVarNames() {
  if (!varNameIndex_) return;
  rndVar_ = varNameIndex_->Find("rnd");
  dateVar_ = varNameIndex_->Find("date");
  yearVar_ = varNameIndex_->Find("year");
  holidayVar_ = varNameIndex_->Find("holiday");
  weekVar_ = varNameIndex_->Find("week");
  // The variable shown with each save slot; a name the list lacks gives none.
  const char* special = config_.specialNumberForSaveVarName;
  specialNumberVar_ = config_.specialNumberForSaveSetFlag && special ? varNameIndex_->Search(special) : -1;
}

void CGameCallBack::ClearSystemVarNumbers() {
  for (int32_t& n : systemVars_) n = -1;
  for (int32_t& n : expModeVars_) n = -1;
  for (int32_t& n : expCheckVars_) n = -1;
}

void CGameCallBack::BindSystemVarNumbers() {
  ClearSystemVarNumbers();
  systemVars_[kSysMouseY] = 1;
  if (config_.noScriptFlag || !varNameIndex_) return;
  for (int32_t k = 0; k < kSystemVarCount; ++k) systemVars_[k] = varNameIndex_->Search(kSystemVarNames[k]);
  char name[32];
  for (int32_t k = 0; k < kExpNames; ++k) {
    std::snprintf(name, sizeof name, "expmode%d", k + 1);
    expModeVars_[k] = varNameIndex_->Search(name);
    std::snprintf(name, sizeof name, "expcheck%d", k + 1);
    expCheckVars_[k] = varNameIndex_->Search(name);
  }
}

void CGameCallBack::CreateVariableTables() {
  varToLayer_ = std::make_unique<int32_t[]>(kVarCount);
  for (int32_t i = 0; i < kVarCount; ++i) varToLayer_[i] = -1;
  const bool scripts = config_.noScriptFlag == 0;
  if (config_.varInitFlag && !varInitList_) {
    varInitList_ = new CNameList();
    varInitList_->LoadFile("spt\\varinitdata2.xtx", 0, 0);
  }
  if (!varNameList_) {
    varNameList_ = new CNameList(kVarNameSlots);
    if (scripts) varNameList_->LoadFile("spt\\var2.fxf", 1, 0);
  }
  rndVar_ = dateVar_ = yearVar_ = weekVar_ = holidayVar_ = -1;
  if (!varNameIndex_) varNameIndex_ = new CVarNameList();
  varNameIndex_->Init(varNameList_);
  if (scripts) BindSystemVarNames();
}

void CGameCallBack::BindLayerOffVars() {
  if (!varToLayer_) return;
  const int32_t layers = config_.layerExpand < kLayerCount ? config_.layerExpand : kLayerCount;
  for (int32_t j = 0; j < layers; ++j) {
    const char* name = config_.layerOffVar[j];
    if (!name) continue;
    const int32_t v = GetVarNumber(name);
    if (v >= 0 && v < kVarCount) varToLayer_[v] = j;
  }
}

void CGameCallBack::ReleaseVariableTables() {
  delete varNameIndex_;
  varNameIndex_ = nullptr;
  delete varNameList_;
  varNameList_ = nullptr;
  delete varInitList_;
  varInitList_ = nullptr;
}

// --- the persistent range ----------------------------------------------------------------

void CGameCallBack::LoadSystemVars() {
  if (!systemFile_) return;
  const uint8_t* body = systemFile_->Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize;
  for (int32_t i = 0; i < kPersistentCount; ++i) vars_[kPersistentFirst + i] = ReadLE32(body + 4 * i);
}

void CGameCallBack::StoreSystemVars() {
  if (!systemFile_) return;
  uint8_t* body = systemFile_->Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize;
  for (int32_t i = 0; i < kPersistentCount; ++i) WriteLE32(body + 4 * i, vars_[kPersistentFirst + i]);
}

}  // namespace tsumugi
