// The game object's small set-up services: reading the setup lists "game" and
// "miniGame", the boss-coming screen, the switches of the load and frame-rate
// displays and of the back button, the error lines with the build stamps, and
// the "debug.txt" test.
#include <png.h>

#include <algorithm>
#include <string>

#include "base/ErrorReport.h"
#include "core/CGameCallBack.h"
#include "base/Text.h"
#include "core/CGameConfig.h"
#include "data/CNameList.h"
#include "data/FileOpen.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "graphics/filters/CFillScreen.h"

// The versions of the sound libraries, as the build names them.
#ifndef TSUMUGI_OGG_VERSION
#define TSUMUGI_OGG_VERSION "not linked"
#endif
#ifndef TSUMUGI_VORBIS_VERSION
#define TSUMUGI_VORBIS_VERSION "not linked"
#endif

namespace tsumugi {
namespace {

constexpr int32_t kGameListSlots = 512;
constexpr int32_t kMiniGameListSlots = 1024;

int LoadSetupListInto(CNameList** list, int32_t slots, const char* listName) {
  if (!*list) *list = new CNameList(slots);
  return (*list)->LoadSetupFile(listName);
}

}  // namespace

// --- setup lists ------------------------------------------------------------------------

int CGameCallBack::GetInitGameInt(int32_t* value, const char* key) const {
  const char* text = FindSetupValue(gameList_, key);
  if (!text || !value) return 0;
  *value = SetupTextToInt(text);
  return 1;
}

int CGameCallBack::GetInitGameString(const char** text, const char* key) const {
  const char* found = FindSetupValue(gameList_, key);
  if (!found || !text) return 0;
  *text = found;
  return 1;
}

int CGameCallBack::GetInitMiniGameInt(int32_t* value, const char* key) const {
  const char* text = FindSetupValue(miniGameList_, key);
  if (!text || !value) return 0;
  *value = SetupTextToInt(text);
  return 1;
}

int CGameCallBack::LoadGameSetupList(const char*, int32_t) {
  return LoadSetupListInto(&gameList_, kGameListSlots, "game");
}

int CGameCallBack::LoadMiniGameSetupList(const char*, int32_t) {
  return LoadSetupListInto(&miniGameList_, kMiniGameListSlots, "miniGame");
}

void CGameCallBack::ReadGameConfig() {
  SGameConfigInputs inputs;
  inputs.screenWidth = gameWidth_;
  inputs.screenHeight = gameHeight_;
  inputs.systemFile = systemFile_;
  config_.Read(gameList_, miniGameList_, inputs);
  config_.ApplyProgramWide();
  layerCount_ = layerCountCopy_ = config_.layerExpand;
  frameTime_ = defaultFrameTime_ = std::min(config_.frameTime, kMaxFrameTime);
  floatingLayerFlash_ = config_.floatingLayerFlashFlag;
  SetVersion(config_.highVersion, config_.middleVersion, config_.lowVersion);
}

void CGameCallBack::ReleaseSetupObjects() {
  delete bossPicture_;
  bossPicture_ = nullptr;
  delete miniGameList_;
  miniGameList_ = nullptr;
  delete reservedList_;
  reservedList_ = nullptr;
  delete gameList_;
  gameList_ = nullptr;
}

// --- boss-coming screen ---------------------------------------------------------------

void CGameCallBack::LoadBossComingSetup() {
  bossComingType_ = 0;
  GetInitGameInt(&bossComingType_, "bossComingType");
  bossColorR_ = bossColorG_ = bossColorB_ = 0;
  delete bossPicture_;
  bossPicture_ = nullptr;
  if (bossComingType_ >= 1) {
    GetInitGameInt(&bossColorR_, "bossComingColorR");
    GetInitGameInt(&bossColorG_, "bossComingColorG");
    GetInitGameInt(&bossColorB_, "bossComingColorB");
  }
  if (bossComingType_ == 2) {
    const char* name = "bosscome";
    GetInitGameString(&name, "bossComingFileName");
    bossPicture_ = new CPicture();
    bossPicture_->LoadDWQ((std::string("sys\\") + name).c_str());
  }
}

void CGameCallBack::PrintBossScreen() {
  SetAllPrintFlag();
  if (bossComingType_ == 1) {
    // -1 in green repeats red, -1 in blue repeats green.
    if (TheFillScreen) TheFillScreen->Apply(bossColorR_, bossColorG_, bossColorB_);
  } else if (bossComingType_ == 2) {
    if (bossPicture_ && bossPicture_->loaded) bossPicture_->PutAll(0, 0, 0);
  }
}

// --- optional displays and the back button ------------------------------------------

void CGameCallBack::ReadBackButtonSetup() {
  commonBackButton_ = nullptr;
  commonButtonSetup2_ = nullptr;
  buttonSetups_[0] = nullptr;
  backButtonLayout_ = 1;
  backButtonFlag_ = 0;
  GetInitGameInt(&backButtonFlag_, "createBackButtonFlag");
  backButtonStateWord_ = 0;
  if (backButtonFlag_) CreateCommonBackButton();
}

// --- error lines ----------------------------------------------------------------------------

// Every line also goes to the terminal, so a game maker learns why a story
// stopped even without debug mode, where the lines are not shown.
void CGameCallBack::AddErrorLine(const char* text) {
  errorLines_.Add(text);
  WriteErrorReportLine(text ? text : "", "error");
}

void CGameCallBack::PrintLibraryStamps() {
  auto stamp = [this](const char* library, const char* first, const char* second) {
    AddErrorLine((std::string(library) + " : " + first + " , " + second).c_str());
  };
  stamp("tsumugi", __DATE__, __TIME__);
  // The libpng the engine was compiled against, then the one it runs with.
  stamp("libpng", PNG_LIBPNG_VER_STRING, png_get_libpng_ver(nullptr));
  stamp("libogg", TSUMUGI_OGG_VERSION, __DATE__);
  stamp("libvorbis", TSUMUGI_VORBIS_VERSION, __DATE__);
}

// --- debug file ------------------------------------------------------------------------------

int CGameCallBack::HasDebugFile() {
  UniqueFile file(OpenPackedFile("debug.txt", "rb"));
  return file ? 1 : 0;
}

}  // namespace tsumugi
