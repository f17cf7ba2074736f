// The game's creation sequence: GeneralCreate turns the constructed game
// object into a running game, every part made in one fixed order, each one on
// the parts made before it. What this program has no service for yet (the
// window's focus, fonts, the text renderer, the interface parts) is left out,
// but every step keeps its number, so that the lifecycle probe reports each
// step in order.
#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "app/CStartUp.h"
#include "core/CFrameSkipState.h"
#include "core/CGameCallBack.h"
#include "graphics/FullRedraw.h"
#include "platform/CWindowSizeInfo.h"
#include "ui/CInputStatus.h"
#include "core/PlayerNames.h"
#include "data/CCommonSystemFile.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/CScreenBuffer.h"
#include "graphics/ScreenPixels.h"
#include "host/Host.h"
#include "platform/CMixerControl.h"
#include "platform/CMoviePlayer.h"
#include "platform/CMyDirectDraw.h"
#include "platform/CMyDirectSound.h"
#include "platform/CMyKeyStatus.h"
#include "platform/CScreenConverter.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "platform/CWaveBuffer.h"
#include "ui/CMouseState.h"
#include "ui/CopyMode.h"

namespace tsumugi {
namespace {

constexpr int32_t kCreation = 0;

std::function<void(CGameCallBack&, int32_t, int32_t)>& LifecycleProbe() {
  static std::function<void(CGameCallBack&, int32_t, int32_t)> probe;
  return probe;
}

}  // namespace

void CGameCallBack::SetLifecycleProbe(std::function<void(CGameCallBack&, int32_t, int32_t)> probe) {
  LifecycleProbe() = std::move(probe);
}

void CGameCallBack::LifecycleStep(int32_t phase, int32_t step) {
  if (auto& probe = LifecycleProbe()) probe(*this, phase, step);
}

// The window position kept in the system file, pulled back so that the window
// ends inside the desktop and starts at or after its top-left corner; the
// window's frame (borders and caption, as the desktop draws them) counts.
void CGameCallBack::AdjustWindowPosition() {
  SDesktopMetrics desktop;
  if (Host().windows) desktop = Host().windows->DesktopMetrics();
  if (desktop.width <= 0 || desktop.height <= 0) return;
  // The frame's width and height beyond the client area: its borders, and the caption.
  const SRect frame = window_ ? window_->FrameExtents() : SRect{};
  const int64_t frameX = int64_t{frame.left} + frame.right;
  const int64_t frameY = int64_t{frame.top} + frame.bottom;
  const int64_t right = int64_t{desktop.left} + desktop.width;
  const int64_t bottom = int64_t{desktop.top} + desktop.height;
  int64_t x = windowX_;
  int64_t y = windowY_;
  if (x + frameX + gameWidth_ >= right) x = right - frameX - gameWidth_;
  x = std::max<int64_t>(x, desktop.left);
  if (y + frameY + gameHeight_ >= bottom) y = bottom - frameY - gameHeight_;
  y = std::max<int64_t>(y, desktop.top);
  windowX_ = static_cast<int32_t>(x);
  windowY_ = static_cast<int32_t>(y);
  if (systemFile_) {
    systemFile_->SetInt(CCommonSystemFile::kWindowXOffset, windowX_);
    systemFile_->SetInt(CCommonSystemFile::kWindowYOffset, windowY_);
  }
}

void CGameCallBack::CreateScreenPictures() {
  const size_t pixels = size_t(std::max(gameWidth_, 0)) * size_t(std::max(gameHeight_, 0));
  if (!screenWorkBuffer_) {
    screenWorkBuffer_ = std::make_unique<uint32_t[]>(std::max(pixels, size_t{kMinScreenWorkPixels}));
  }
  for (CPicture** picture : {&screenPicture_, &workPicture_, &backScriptFrame_}) {
    if (!*picture) *picture = new CPicture(gameWidth_, gameHeight_, 0, 0);
  }
}

void CGameCallBack::ReleaseScreenPictures() {
  for (CPicture** picture : {&screenPicture_, &workPicture_, &backScriptFrame_}) {
    if (!*picture) continue;
    (*picture)->Release();
    delete *picture;
    *picture = nullptr;
  }
}

void CGameCallBack::GeneralCreate() {
  if (created_) return;
  // A creation that memory cuts short (a std::bad_alloc on its way out) counts
  // as made, so that GeneralFinal tears down what it made (the music workers
  // among it): every teardown step skips what is not there.
  struct SCutShort {
    int32_t& created;
    const int exceptions = std::uncaught_exceptions();
    ~SCutShort() {
      if (std::uncaught_exceptions() > exceptions) created = 1;
    }
  } cutShort{created_};
  // The start-up's window sizes.
  windowSizeInfo_ = startUp_ ? startUp_->WindowSize() : nullptr;
  LifecycleStep(kCreation, 1);
  // The setup list "game".
  LoadGameSetupList("game", 1000);
  LifecycleStep(kCreation, 2);
  // Every setting of the setup lists read at once; the program-wide ones
  // (layer count, the picture switches, the frame time) handed to their owners.
  ReadGameConfig();
  LifecycleStep(kCreation, 3);
  LifecycleStep(kCreation, 4);
  // The per-installation identifier, made once.
  if (!config_.dontCreateGUID && systemFile_) systemFile_->CreateGUID(1);
  LifecycleStep(kCreation, 5);
  LifecycleStep(kCreation, 6);
  LifecycleStep(kCreation, 7);
  // The colour around the game picture.
  SetOuterFillColor(config_.outerFillColorR, config_.outerFillColorG, config_.outerFillColorB);
  LifecycleStep(kCreation, 8);
  // The window-copy presentation switch.
  SetNotUseDirectDraw(config_.gdiFlag);
  LifecycleStep(kCreation, 9);
  LifecycleStep(kCreation, 10);

  // The screen buffer.
  screenBuffer_ = new CScreenBuffer();
  screenBuffer_->Create(gameWidth_, gameHeight_, config_.gdiFlag);
  LifecycleStep(kCreation, 11);
  // The replacement strings, with the system file's system strings; made
  // the program-wide ones the message printer reads.
  CreateOkikae();
  LifecycleStep(kCreation, 12);
  // The screen starts in the colour the window was filled with (black
  // without the start fill), so the first frames show what the window showed.
  uint32_t startColour = 0;
  if (!startUp_ || !startUp_->StartFillColour(&startColour)) startColour = 0;
  if (ScreenPixels.pixels) {
    std::fill(ScreenPixels.pixels, ScreenPixels.pixels + size_t(ScreenPixels.width) * size_t(ScreenPixels.height),
              startColour);
  }
  LifecycleStep(kCreation, 13);
  // The choice recorder of the automatic debug mode.
  if (config_.autoDebugMode) MakeChoiceRecorder();
  LifecycleStep(kCreation, 14);
  // The variable-to-layer table comes later, with the variable tables.
  LifecycleStep(kCreation, 15);
  // Every frame composes and presents the whole screen.
  FullRedraw = SFullRedrawState{};
  FullRedraw.alwaysFull = 1;
  // "notSrcCopyFlagEnable": button set-ups read with the reset flag take their
  // state sources from their own size.
  TheButtonCopyMode = config_.notSrcCopyFlagEnable ? 1 : 0;
  LifecycleStep(kCreation, 16);
  // The holder of the shared common pictures.
  CreateCommonPictureHolder();
  LifecycleStep(kCreation, 17);
  // The slot layout and the automatic save-data tables.
  CreateSaveLoadTables();
  // The CG lists over the system file.
  CreateCGList();
  LifecycleStep(kCreation, 23);
  // The mode tables are made with the modes (CreateAllModes).
  LifecycleStep(kCreation, 24);
  // The run state. The persistent variables 200-1199 come back from the
  // system file, which keeps them across runs. The game starts in mode 1.
  LoadSystemVars();
  SetCurrentMode(1);
  LifecycleStep(kCreation, 25);
  // The window position of the system file.
  if (systemFile_) {
    int position[2] = {0, 0};
    systemFile_->GetDataPair(position);
    windowX_ = position[0];
    windowY_ = position[1];
  }
  LifecycleStep(kCreation, 26);
  // That position inside the desktop.
  if (config_.windowAdjustFlag) AdjustWindowPosition();
  LifecycleStep(kCreation, 27);

  // The display wrapper for the client area, full screen when the system
  // file says so, and the converter with the wrapper's pixel formats.
  const int32_t clientWidth = windowSizeInfo_ ? windowSizeInfo_->windowWidth : gameWidth_;
  const int32_t clientHeight = windowSizeInfo_ ? windowSizeInfo_->windowHeight : gameHeight_;
  directDraw_ = new CMyDirectDraw(window_, instance_, clientWidth, clientHeight, desktopColourDepth_, 0, 0);
  const int32_t fullScreen = systemFile_ ? systemFile_->GetInt(CCommonSystemFile::kFullScreenOffset) : 0;
  if (fullScreen) {
    SetAllPrintFlag();
    directDraw_->SetOriginFlag(1);
  }
  screenConverter_ = new CScreenConverter();
  screenConverter_->SetTarget(clientWidth, clientHeight, windowSizeInfo_ ? windowSizeInfo_->centreMarginX : 0,
                              windowSizeInfo_ ? windowSizeInfo_->centreMarginY : 0);
  screenConverter_->is565 = directDraw_->Is565();
  screenConverter_->standardOrder24 = directDraw_->IsStandardOrder24();
  screenConverter_->standardOrder32 = directDraw_->IsStandardOrder32();
  if (fullScreen) directDraw_->SetDisplaySize(clientWidth, clientHeight);
  SetSystemParam(4, fullScreen);
  LifecycleStep(kCreation, 28);
  // The screen work buffer and the screen and work pictures; the save
  // thumbnail's maker and buffer; the scene table with its completion checker;
  // the effect manager with fade pictures 0 and 1 (made there, once); the
  // script machines.
  CreateScreenPictures();
  CreateSaveThumbnailServices();
  CreateSceneTables();
  CreateEffectServices();
  // The script's lists of scripts and sound effects are read first, so that
  // the control machine knows the number of "spt\sys.spt" it loads.
  if (!config_.noScriptFlag) LoadScriptCommandLists();
  CreateScriptMachines();
  LifecycleStep(kCreation, 29);
  // The variable tables (the variable-to-layer table, the initial values,
  // the variable names and their index), and the holiday table.
  CreateVariableTables();
  CreateHolidayList();
  LifecycleStep(kCreation, 30);
  // The layer-off variables; the back-script runner; the lists of the
  // sound (music, system sounds, movies, character names); the function and
  // command lists with the built-in functions' numbers.
  BindLayerOffVars();
  CreateBackScript();
  LoadSoundLists();
  CreateUserCommandLists();
  // The face list and, with faces shown, the face window.
  CreateFaceControl();
  LifecycleStep(kCreation, 31);
  // A user command for every optional screen the game turns on, named
  // after the screen; the scene voices, the frame-skip record, the
  // system-variable numbers.
  RegisterOptionalModeCommands();
  CreateSceneVoiceList();
  frameSkip_ = new CFrameSkipState();
  frameSkip_->maxSkipFrame = IsNoFrameSkip() ? 1 : config_.maxSkipFrame;
  frameSkip_->frameTime = frameTime_;
  frameSkip_->adjust = config_.skipAdjustFrame;
  BindSystemVarNumbers();
  LifecycleStep(kCreation, 32);
  // The system volume mixer; the movie player with the renderer switch of
  // the system file, fitted to the client area and the game picture in it; the
  // calendar's start; the sound device, handed the 3D switch and, when asked
  // for, the primary format first (the primary format itself is never set).
  mixer_ = new CMixerControl(config_.masterVolumeFlag);
  moviePlayer_ = new CMoviePlayer(window_, CMoviePlayer::kNotifyMessage,
                                  systemFile_ ? systemFile_->GetInt(CCommonSystemFile::kMovieRendererOffset) : 0);
  moviePlayer_->SetAspectFit(config_.movieAspectFit);
  moviePlayer_->SetDisplaySize(clientWidth, clientHeight);
  moviePlayer_->SetPictureSize(windowSizeInfo_ ? windowSizeInfo_->fitWidth : gameWidth_,
                               windowSizeInfo_ ? windowSizeInfo_->fitHeight : gameHeight_);
  moviePlayer_->DisplayModeChanged();
  SetVar(dateVar_, 101);
  SetVar(yearVar_, 2000);
  directSound_ = new CMyDirectSound(window_);
  if (config_.primaryFormatSetFlag) {
    directSound_->SetPrimaryFormat(config_.soundChannel, config_.samplingRate, config_.samplingBit);
  }
  directSound_->Set3D(config_.sound3DFlag);
  directSound_->Create(0);
  LifecycleStep(kCreation, 33);
  // The music pair with its default fade times and the two system-sound
  // buffers; the voice and sound-effect channels with their expand values; the
  // general-use wave loader; the preloaded system sounds.
  CreateMusicAndSystemSounds();
  voiceChannels_ = new CVoiceChannels(directSound_, config_.scriptVoiceExpand.data());
  soundEffectChannels_ = new CSoundEffectChannels(directSound_, config_.scriptSoundExpand.data());
  generalWave_ = new CWaveBuffer();
  PreloadSystemSounds();
  CreateSystemPictureCache();
  LifecycleStep(kCreation, 34);
  // The text settings, the text renderer, the message printer, the user fonts.
  SetupTextSettings();
  LifecycleStep(kCreation, 35);
  CreateTextRenderer();
  LifecycleStep(kCreation, 36);
  CreateMessagePrinter();
  LifecycleStep(kCreation, 37);
  LoadUserFonts();
  LifecycleStep(kCreation, 38);
  // The layer save buffer and the floating parts on it; the result table.
  CreateOverlayParts();
  CreateResultData();
  // The wait cursor (on the layer save buffer) and the message window.
  CreateMessageWindowAndCursor();
  // The in-game buttons on the layer save buffer.
  CreateSceneOptionButtons();
  LifecycleStep(kCreation, 39);
  // The mouse record (the host reports buttons as the user sees them) and
  // the key table.
  mouseState_ = new CMouseState();
  mouseState_->buttonsSwapped = 0;
  keyStatus_ = new CMyKeyStatus();
  // The frame's input bundle every mode's logic step receives.
  inputStatus_ = new CInputStatus();
  inputStatus_->mouse = mouseState_;
  inputStatus_->keys = keyStatus_;
  LifecycleStep(kCreation, 40);
  // The text box and its input-method switches.
  CreateTextInput();
  LifecycleStep(kCreation, 41);
  LifecycleStep(kCreation, 42);
  // The debug variable overlay.
  CreateDebugView();
  LifecycleStep(kCreation, 43);
  // The input state cleared; the wave-out line at "directXVolume" percent;
  // auto mode off; the player names of the system file, which the close
  // request writes back.
  mouseState_->Reset(1);
  pendingLeftClick_ = pendingRightClick_ = pendingMiddleClick_ = 0;
  wheelValue_ = pendingWheelSwitch_ = pendingWheelDelta_ = 0;
  SetSkipMode(0);
  keyStatus_->Clear();
  if (config_.directXVolumeFlag && mixer_) mixer_->SetWaveVolume(config_.directXVolume, 0);
  SetSystemParam(6, 0);
  if (systemFile_) {
    char family[kPlayerNameSize] = {};
    char given[kPlayerNameSize] = {};
    std::memcpy(family, GetFamilyNameBuffer(), kPlayerNameSize - 1);
    std::memcpy(given, GetGivenNameBuffer(), kPlayerNameSize - 1);
    SetPlayerName(family, given);
  }
  CreateFukaPrint();
  CreateFpsPrint();
  LifecycleStep(kCreation, 44);
  LifecycleStep(kCreation, 45);
  // Last, every layer record clear, skip and auto stopped, the whole screen
  // drawn on the first frame; the game counts as created from here on.
  if (effectHolder_ && effectHolder_->manager) {
    for (int32_t n = 0; n < kLayerCount; ++n) effectHolder_->manager->ClearLayer(n);
  }
  ResetSkipAuto();
  SetAllPrintFlag();
  created_ = 1;
  LifecycleStep(kCreation, 46);
}

}  // namespace tsumugi
