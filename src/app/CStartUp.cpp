#include "app/CStartUp.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/SystemRandom.h"
#include "base/Text.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "data/FileOpen.h"
#include "data/PackArchive.h"
#include "data/SaveFolder.h"
#include "graphics/CPicture.h"
#include "host/CloseRequest.h"
#include "host/Host.h"
#include "host/Window.h"
#include "graphics/CPicture.h"
#include "platform/CMyDirectDraw.h"
#include "platform/CScreenConverter.h"

namespace tsumugi {
namespace {

CStartUp* g_startUp = nullptr;
// The window procedure translates the old systems' wheel message while this is
// set. No Linux host registers one, so the message id stays 0 (none).
bool g_wheelTokenActive = false;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

SStartUpCounts& StartUpCounts() {
  static SStartUpCounts counts;
  return counts;
}

static_assert(CStartUp::kMaxScreenSide <= CMyDirectDraw::kMaxSide && CStartUp::kMaxScreenSide <= CPicture::kMaxSide,
              "every screen buffer takes the largest game screen");

CStartUp* CStartUp::Current() { return g_startUp; }

int32_t CStartUp::ReadInt(const CNameList* list, const char* key, int32_t defaultValue) {
  const int32_t value = ReadWholeInt(list, key, defaultValue);
  return value > kSetupNumberLimit ? kSetupNumberLimit : value < -kSetupNumberLimit ? -kSetupNumberLimit : value;
}

int32_t CStartUp::ReadWholeInt(const CNameList* list, const char* key, int32_t defaultValue) {
  if (!list) return defaultValue;
  int i = list->SearchName(key);
  if (i < 0) return defaultValue;
  const char* value = list->GetName(i + 1);
  return value ? TextToInt(value) : 0;
}

int CStartUp::GetMainControlText(const char** text, const char* key) const {
  int i = mainControl_ ? mainControl_->SearchName(key) : -1;
  if (i < 0) return 0;
  *text = mainControl_->GetName(i + 1);
  return 1;
}

CStartUp::CStartUp() {
  // S1-S2
  g_startUp = this;
  // A start that runs out of memory half-way lets go of what it made.
  try {
    Build();
  } catch (...) {
    Release();
    throw;
  }
}

void CStartUp::Build() {
  checksPassed_ = false;
  packToken_ = std::make_unique<SPackToken>();

  // S3: with a pack archive every later open of a game file goes through it.
  LoadPackIndex();

  // S4
  mainControl_ = std::make_unique<CNameList>(1000);
  game_ = std::make_unique<CNameList>(1000);
  mainControl_->LoadSetupFile("mainControl");
  game_->LoadSetupFile("game");
  // A request to end the program that came while the lists were read may have
  // cut them short, and with them what they say of the save folder: such a
  // start makes no folder and reads and writes no file of the player's.
  listsCut_ = CloseRequested();

  // S5-S8
  SetUpSaveFolders();
  oldUseGeneralFlag_ = ReadInt(mainControl_.get(), "oldUseGeneralFlag", 1);
  mutex_.reset();
  ownsSystemFile_ = false;
  ownsWheelToken_ = false;
  if (ReadInt(mainControl_.get(), "IMMOff", 0) != 0 && Host().textInput) Host().textInput->Stop();

  // S9-S10
  CountCgLists();
  CountScripts();

  // S11
  const SStartUpCounts& counts = StartUpCounts();
  systemFile_ = new CCommonSystemFile("sysfile2");
  systemFile_->SetFlagSizes(counts.scriptCount, counts.cgFlagRowCount, counts.movieFlagRowCount);
  ownsSystemFile_ = true;

  // S12
  g_wheelTokenActive = true;
  ownsWheelToken_ = true;

  // S13
  if (listsCut_) {
    systemFile_->SetDefault();
  } else {
    systemFile_->Load(1);
  }

  // S14. The desktop takes the window class when the program first reaches it,
  // so the class is named before the desktop is measured.
  windowSize_ = std::make_unique<CWindowSizeInfo>();
  if (Host().windows) Host().windows->SetWindowClass(WindowClassName());
  ReadDesktopMetrics();
}

CStartUp::~CStartUp() { Release(); }

void CStartUp::Release() {
  if (released_) return;
  released_ = true;
  // T1-T3
  windowSize_.reset();
  if (ownsWheelToken_) {
    g_wheelTokenActive = false;
    ownsWheelToken_ = false;
  }
  // T4: a failed start-up check leaves the system file on disk as it was; a
  // game that ran has saved it at its end already.
  if (systemFile_) {
    if (checksPassed_ && !savedAtEnd_ && !listsCut_) systemFile_->Save(0);
    if (ownsSystemFile_) delete systemFile_;
    systemFile_ = nullptr;
    ownsSystemFile_ = false;
  }
  // T5
  game_.reset();
  mainControl_.reset();
  // T7
  if (mutex_) {
    if (Host().clock) Host().clock->Sleep(10);
    mutex_.reset();
    if (Host().clock) Host().clock->Sleep(10);
  }
  // T8: the pack index goes last of all.
  if (packToken_) {
    ReleasePackIndex();
    packToken_.reset();
  }
  g_startUp = nullptr;
}

void CStartUp::SaveSystemFileAtEnd() {
  if (!systemFile_ || savedAtEnd_) return;
  savedAtEnd_ = true;
  systemFile_->Save(1);
}

void CStartUp::SetUpSaveFolders() {
  SetSaveFolderFromGameList(game_.get());
  if (!listsCut_) CreateSaveFolders();
}

void CStartUp::CountCgLists() {
  SStartUpCounts& counts = StartUpCounts();
  int32_t found = 0;
  for (int32_t n = 1; n <= CCGList::kMaxListCount; ++n) {
    FILE* f = OpenPackedFile(CCGList::ListFileName(n).c_str(), "rb");
    if (!f) break;
    std::fclose(f);
    found = n;
  }
  counts.cgListCount = found;
  counts.cgFlagRowCount = CCGList::FlagRowsFor(found);
  counts.movieFlagRowCount = CCGList::FlagRowsFor(found);
}

void CStartUp::CountScripts() {
  SStartUpCounts& counts = StartUpCounts();
  int32_t count = 1;
  if (ReadInt(game_.get(), "noScriptFlag", 0) == 0) {
    CNameList project(1000);
    if (project.LoadFile("spt\\project.xtx", 0, 0)) count = project.Count();
  }
  counts.scriptCount = (count != 0 && count != 64) ? Clamp(count, 2, 256) : 64;
}

void CStartUp::ReadDesktopMetrics() {
  // Without a window system there is no desktop to measure: the checks then
  // take it as deep and large enough for any game.
  SDesktopMetrics m{32, 0, 0, 0x7FFF, 0x7FFF};
  if (Host().windows) m = Host().windows->DesktopMetrics();
  desktopBpp_ = m.bitsPerPixel;
  desktopWidth_ = m.width;
  desktopHeight_ = m.height;
  desktopLeft_ = m.left;
  desktopTop_ = m.top;
  desktopRight_ = m.left + m.width;
  desktopBottom_ = m.top + m.height;
}

bool CStartUp::AskToGoOn(const char* text, const char* caption, int32_t mustAbort) {
  if (mustAbort != 0) {
    ShowMessageBox(text, caption, EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
    return false;
  }
  return ShowMessageBox(text, caption, EMessageBoxButtons::kYesNo, EMessageBoxIcon::kWarning) ==
         EMessageBoxAnswer::kNo;
}

bool CStartUp::CheckMMX() {
  // Processors without the x86 instruction set have no MMX to ask for and
  // need none: the check passes there.
  bool hasMmx = true;
#if defined(__x86_64__) || defined(__i386__)
  hasMmx = HasMMX() != 0;
#endif
  if (hasMmx) return true;
  const char* text = FixedText(EFixedText::kMmxErrorMessage).c_str();
  const char* caption = FixedText(EFixedText::kWarningCaption).c_str();
  GetMainControlText(&text, "mmxErrorMessage");
  GetMainControlText(&caption, "mmxErrorTitle");
  return AskToGoOn(text, caption, ReadInt(mainControl_.get(), "mmxErrorMustAbortFlag", 0));
}

bool CStartUp::CheckWindowSize() {
  // Sizes of 0 or below keep their defaults: every later division is by them.
  gameWidth_ = ReadWholeInt(mainControl_.get(), "windowSizeX", 800);
  gameHeight_ = ReadWholeInt(mainControl_.get(), "windowSizeY", 600);
  if (gameWidth_ <= 0) gameWidth_ = 800;
  if (gameHeight_ <= 0) gameHeight_ = 600;
  // The window-size choice: the first size until the configuration keeps another.
  int32_t choice = 0 + 1;
  char key[64];
  std::snprintf(key, sizeof key, "realWindowSizeX%d", choice);
  int32_t windowWidth = ReadInt(mainControl_.get(), key, gameWidth_);
  std::snprintf(key, sizeof key, "realWindowSizeY%d", choice);
  int32_t windowHeight = ReadInt(mainControl_.get(), key, gameHeight_);
  if (windowWidth <= 0) windowWidth = gameWidth_;
  if (windowHeight <= 0) windowHeight = gameHeight_;
  int32_t keepAspect = systemFile_ ? (systemFile_->GetInt(CCommonSystemFile::kWindowOptionOffset) & 1) : 0;
  windowSize_->Fill(gameWidth_, gameHeight_, windowWidth, windowHeight, keepAspect);

  // The window-size message, filled with the size refused.
  auto refuse = [this](int32_t width, int32_t height, int32_t mustAbort) {
    const char* format = FixedText(EFixedText::kWindowSizeErrorMessage).c_str();
    const char* caption = "Error";
    GetMainControlText(&format, "windowSizeErrorMessage");
    GetMainControlText(&caption, "windowSizeErrorTitle");
    windowSizeMessage_ = format;
    if (ReadInt(mainControl_.get(), "windowSizeErrorMesAddNumFlag", 1) == 1) {
      windowSizeMessage_ = FormatNumbers(format, {width, height});
    }
    return AskToGoOn(windowSizeMessage_.c_str(), caption, mustAbort);
  };
  // A game screen or a window beyond what a screen buffer can hold cannot be
  // made at all: the player is not offered to go on.
  if (gameWidth_ > kMaxScreenSide || gameHeight_ > kMaxScreenSide) return refuse(gameWidth_, gameHeight_, 1);
  if (windowWidth > kMaxScreenSide || windowHeight > kMaxScreenSide) return refuse(windowWidth, windowHeight, 1);
  if (desktopWidth_ >= windowWidth && desktopHeight_ >= windowHeight) return true;
  return refuse(windowWidth, windowHeight, ReadInt(mainControl_.get(), "windowSizeErrorMustAbortFlag", 1));
}

bool CStartUp::CheckMutex() {
  if (ReadInt(mainControl_.get(), "checkMutexFlag", 1) == 0) return true;
  const char* name = "ZRVCommonGameByPelmor";
  GetMainControlText(&name, "mutexName");
  ELockResult result = ELockResult::kFailed;
  if (Host().locks) mutex_ = Host().locks->Acquire(name, &result);
  if (result != ELockResult::kAlreadyHeld) return true;
  const char* text = FixedText(EFixedText::kMutexErrorMessage).c_str();
  const char* caption = "Error";
  GetMainControlText(&text, "mutexErrorMessage");
  GetMainControlText(&caption, "mutexErrorTitle");
  ShowMessageBox(text, caption, EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
  return false;
}

bool CStartUp::CheckSystem() {
  if (!CheckMMX()) return false;

  needBpp_ = ReadInt(mainControl_.get(), "needBpp", 16);
  if (desktopBpp_ < needBpp_) {
    const char* format = FixedText(EFixedText::kBppErrorMessage).c_str();
    const char* caption = "Error";
    GetMainControlText(&format, "bppErrorMessage");
    GetMainControlText(&caption, "bppErrorTitle");
    bppMessage_ = ReadInt(mainControl_.get(), "bppErrorMesAddNumFlag", 1) == 1
                      ? FormatNumbers(format, {needBpp_})
                      : std::string(format);
    if (!AskToGoOn(bppMessage_.c_str(), caption, ReadInt(mainControl_.get(), "bppErrorMustAbortFlag", 1)))
      return false;
  }

  if (!CheckWindowSize()) return false;
  if (!CheckMutex()) return false;
  checksPassed_ = true;

  randomSeed_ = ReadWholeInt(mainControl_.get(), "initRandomSeed", -1);
  if (randomSeed_ == -1) {
    SystemRandom().Seed(static_cast<uint32_t>(Host().clock ? Host().clock->UnixSeconds() : 0));
  } else if (randomSeed_ > 0) {
    SystemRandom().Seed(static_cast<uint32_t>(randomSeed_));
  }
  return true;
}

}  // namespace tsumugi

namespace tsumugi {
namespace {

// The classic system colours a new window can be filled with, by index
// ("fillStartWindowFlag" + 4); 5, the window background, is the default.
uint32_t SystemColour(int32_t index) {
  switch (index) {
    case 4: return 0xF0F0F0;   // menu
    case 5: return 0xFFFFFF;   // window background
    case 6: return 0x646464;   // window frame
    case 7:                    // menu text
    case 8: return 0x000000;   // window text
    case 15: return 0xF0F0F0;  // button face
    default: return 0xFFFFFF;
  }
}

}  // namespace

void CStartUp::ReadVersion() {
  highVersion_ = ReadInt(game_.get(), "highVersion", 0);
  middleVersion_ = ReadInt(game_.get(), "middleVersion", 0);
  lowVersion_ = ReadInt(game_.get(), "lowVersion", 0);
}

std::string CStartUp::MakeWindowTitle() {
  const char* title = FixedText(EFixedText::kDefaultWindowTitle).c_str();
  GetMainControlText(&title, "windowTitle");
  ReadVersion();
  const int32_t addVersion = ReadInt(mainControl_.get(), "addVersionToWindowTitleFlag", 1);
  const bool allZero = highVersion_ == 0 && middleVersion_ == 0 && lowVersion_ == 0;
  if (addVersion == 0 || (addVersion == 1 && allZero)) return title;
  const char* versionText = "";
  GetMainControlText(&versionText, "versionTitleMessage");
  char text[1024];
  if (ReadInt(mainControl_.get(), "middleVersionNotPrintFlag", 0) != 0) {
    std::snprintf(text, sizeof text, "%s %s%d", title, versionText, highVersion_ + 1);
  } else if (ReadInt(mainControl_.get(), "lowVersionNotPrintFlag", 0) != 0) {
    std::snprintf(text, sizeof text, "%s %s%d.%d", title, versionText, highVersion_ + 1, middleVersion_);
  } else {
    std::snprintf(text, sizeof text, "%s %s%d.%d%d", title, versionText, highVersion_ + 1, middleVersion_,
                  lowVersion_);
  }
  return text;
}

const char* CStartUp::WindowClassName() const {
  const char* name = "zrvcommongamebypelmor";
  GetMainControlText(&name, "className");
  return name;
}

void CStartUp::LoadWindowIcon(IWindow* window) const {
  const char* file = nullptr;
  if (!GetMainControlText(&file, "iconName") || !file || !file[0]) return;
  // The icon is the game's picture of that name; an extension (an icon file's
  // ".ico") names the same picture.
  std::string name = file;
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos) name.resize(dot);
  CPicture picture;
  if (!picture.LoadDWQ(name.c_str()) || !picture.loaded || picture.indexed) {
    std::fprintf(stderr, "tsumugi: the window icon %s cannot be loaded\n", Cp932ToUtf8Lossy(file).c_str());
    return;
  }
  const size_t count = size_t(picture.width) * size_t(picture.height);
  std::vector<uint32_t> pixels(count);
  const uint32_t* colour = picture.Pixels32();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t alpha = picture.hasMask && picture.mask ? picture.mask[i] : 0xFF;
    pixels[i] = (alpha << 24) | (colour[i] & 0x00FFFFFF);
  }
  window->SetIcon(pixels.data(), picture.width, picture.height, picture.width);
}

IWindow* CStartUp::CreateGameWindow(void*, void*) {
  if (!Host().windows) return nullptr;
  windowTitle_ = MakeWindowTitle();
  const int32_t clientWidth = windowSize_->windowWidth;
  const int32_t clientHeight = windowSize_->windowHeight;
  // The window is placed by its frame's corner; the desktop tells the frame's
  // size only once the window is there, so the frame counts as none here.
  const int32_t outerWidth = clientWidth;
  const int32_t outerHeight = clientHeight;
  int saved[2] = {0, 0};
  if (systemFile_) systemFile_->GetDataPair(saved);
  // The saved position is the system file's: taken in a type that holds it
  // with the window's size added.
  const int32_t x = int64_t{saved[0]} + clientWidth <= desktopWidth_ ? saved[0] : desktopWidth_ - outerWidth;
  const int32_t y = int64_t{saved[1]} + clientHeight <= desktopHeight_ ? saved[1] : desktopHeight_ - outerHeight;
  const bool fullScreen = systemFile_ && systemFile_->GetInt(CCommonSystemFile::kFullScreenOffset) != 0;

  SWindowSettings settings;
  settings.titleCp932 = windowTitle_;
  settings.clientWidth = clientWidth;
  settings.clientHeight = clientHeight;
  settings.fullScreen = false;
  settings.visible = true;
  if (fullScreen) {
    settings.x = 0;
    settings.y = 0;
  } else {
    settings.x = x < 0 ? 0 : x;
    settings.y = y < 0 ? 0 : y;
  }
  IWindow* window = Host().windows->CreateGameWindow(settings);
  if (!window) return nullptr;

  const int32_t fill = ReadInt(mainControl_.get(), "fillStartWindowFlag", 1);
  startFill_ = fill != 0;
  startFillColour_ = startFill_ ? SystemColour(fill + 4) : 0;
  if (startFill_) {
    // The game-sized start colour, shown where the game screen will be.
    std::vector<uint32_t> pixels(size_t(gameWidth_) * size_t(gameHeight_), startFillColour_);
    SRect fit{windowSize_->fitMarginX, windowSize_->fitMarginY, windowSize_->fitMarginX + windowSize_->fitWidth,
              windowSize_->fitMarginY + windowSize_->fitHeight};
    window->Present(pixels.data(), gameWidth_, gameHeight_, gameWidth_, fit, 0, false);
  }
  window->SetVisible(true);
  window_ = window;

  if (fullScreen) {
    // The host's desktop full screen: the window covers the desktop in its
    // current display mode, its client area keeping the window size.
    window->SetFullScreen(true);
    if (window->IsFullScreen()) {
      window->SetFramePosition(0, 0);
      window->SetClientSize(clientWidth, clientHeight);
    } else {
      // Refused: the game goes on in its framed window, and the setting says
      // so, so that window moves are kept and the next start opens windowed.
      ShowMessageBox(FixedText(EFixedText::kFullScreenFailed), "Error", EMessageBoxButtons::kOk,
                     EMessageBoxIcon::kWarning);
      systemFile_->SetInt(CCommonSystemFile::kFullScreenOffset, 0);
    }
  }
  return window;
}

}  // namespace tsumugi
