// The game's teardown: GeneralFinal frees what GeneralCreate and the mode
// creation made, in a fixed order. The sound goes first: the music stops, the
// music workers get 300 ms, the channels, the system-sound buffers, the music
// pair and the general-use wave loader go, and another 300 ms pass before
// anything the sound might still touch is freed. The sound device itself, the
// display wrapper and the screen buffer stay until late, and the display mode
// is put back once the wrapper is gone. Every step skips what is not there and
// clears what it frees, so a second call finds nothing to do.
#include <cstdint>

#include "base/Ownership.h"
#include "core/CFrameSkipState.h"
#include "core/CGameCallBack.h"
#include "ui/CInputStatus.h"
#include "graphics/CScreenBuffer.h"
#include "host/Host.h"
#include "host/Window.h"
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

namespace tsumugi {
namespace {

constexpr int32_t kTeardown = 1;
// The time the music workers and the sound device get to finish with the sound.
constexpr uint32_t kSoundSettleMilliseconds = 300;

void Wait(uint32_t ms) {
  if (Host().clock) Host().clock->Sleep(ms);
}

}  // namespace

void CGameCallBack::GeneralFinal() {
  if (!created_) return;
  ReleaseShortcutTables();
  LifecycleStep(kTeardown, 1);
  // The music stopped with its default fade, and time for it to end.
  if (soundEffectChannels_) {
    StopBGM(-1);
    Wait(kSoundSettleMilliseconds);
  }
  LifecycleStep(kTeardown, 2);
  // The voice channels, then the sound-effect channels.
  if (voiceChannels_) voiceChannels_->Release();
  DeleteAndClear(voiceChannels_);
  if (soundEffectChannels_) soundEffectChannels_->Release();
  DeleteAndClear(soundEffectChannels_);
  LifecycleStep(kTeardown, 3);
  // The two system-sound buffers.
  ReleaseSystemSoundBuffers();
  LifecycleStep(kTeardown, 4);
  // The music pair; its worker threads end here.
  ReleaseMusicPlayer();
  LifecycleStep(kTeardown, 5);
  // The general-use wave loader.
  if (generalWave_) generalWave_->Release();
  DeleteAndClear(generalWave_);
  LifecycleStep(kTeardown, 6);
  // Time for the sound device to let go of the freed buffers.
  Wait(kSoundSettleMilliseconds);
  LifecycleStep(kTeardown, 7);
  LifecycleStep(kTeardown, 8);
  // The message window; the debug variable overlay.
  ReleaseMessageWindow();
  ReleaseDebugView();
  LifecycleStep(kTeardown, 9);
  // The script machines: sub-sub, sub, exec, control.
  ReleaseScriptMachines();
  LifecycleStep(kTeardown, 10);
  // The screen and work pictures (fade pictures 0 and 1 go later, with the
  // effect manager).
  ReleaseScreenPictures();
  LifecycleStep(kTeardown, 11);
  // The mode objects, in mode-number order, and the companion table.
  ReleaseAllModes();
  LifecycleStep(kTeardown, 12);
  // The scene table and its completion checker.
  ReleaseSceneTables();
  ReleaseTextInput();
  LifecycleStep(kTeardown, 13);
  // The mouse record and the key table; the thumbnail maker and buffer;
  // the result table (saved when changed).
  DeleteAndClear(inputStatus_);
  DeleteAndClear(mouseState_);
  DeleteAndClear(keyStatus_);
  ReleaseSaveThumbnailServices();
  ReleaseResultData();
  // the wait cursor; the notices, the drawn cursor, the layer save buffer and the two displays.
  ReleaseSceneOptionButtons();
  ReleaseMessageCursor();
  ReleaseOverlayParts();
  LifecycleStep(kTeardown, 14);
  for (int32_t step = 15; step <= 16; ++step) LifecycleStep(kTeardown, step);
  // The message printer, then the text renderer.
  ReleaseTextRenderer();
  ReleaseSystemPictureCache();
  LifecycleStep(kTeardown, 17);
  LifecycleStep(kTeardown, 18);
  // The preloaded system sounds.
  ReleaseSystemSoundPreloads();
  LifecycleStep(kTeardown, 19);
  // The system volumes as they were at creation, then the mixer object.
  if (mixer_) mixer_->RestoreVolumes();
  DeleteAndClear(mixer_);
  LifecycleStep(kTeardown, 20);
  // The movie player ended; the sound device, after every buffer and music
  // player made on it; the screen converter.
  if (moviePlayer_) moviePlayer_->End();
  DeleteAndClear(moviePlayer_);
  if (directSound_) directSound_->Release();
  DeleteAndClear(directSound_);
  DeleteAndClear(screenConverter_);
  LifecycleStep(kTeardown, 21);
  // The CG lists.
  ReleaseCGList();
  LifecycleStep(kTeardown, 22);
  // The choice recorder.
  ReleaseChoiceRecorder();
  LifecycleStep(kTeardown, 23);
  // The function and command lists.
  ReleaseUserCommandLists();
  LifecycleStep(kTeardown, 24);
  // The frame-skip record and the scene-voice list.
  DeleteAndClear(frameSkip_);
  ReleaseSceneVoiceList();
  LifecycleStep(kTeardown, 25);
  // The project and sound-effect lists of the script.
  ReleaseScriptCommandLists();
  // The face list and the face window.
  ReleaseFaceControl();
  LifecycleStep(kTeardown, 26);
  // The holiday table; the sound lists (music, system sounds, movies,
  // character names); the variable names with their index and the initial values.
  ReleaseHolidayList();
  ReleaseSoundLists();
  ReleaseVariableTables();
  LifecycleStep(kTeardown, 27);
  // The back-script runner; the effect manager with its layers, and fade
  // pictures 0 and 1.
  ReleaseBackScript();
  ReleaseEffectServices();
  LifecycleStep(kTeardown, 28);
  // The screen work buffer; the replacement strings.
  screenWorkBuffer_.reset();
  ReleaseOkikae();
  LifecycleStep(kTeardown, 29);
  // The screen buffer, then the display wrapper.
  if (screenBuffer_) screenBuffer_->Release();
  DeleteAndClear(screenBuffer_);
  ReleaseDisplayWrapper();
  LifecycleStep(kTeardown, 30);
  // With the wrapper gone, a window left in full screen by a screen switch
  // gives the desktop back; the display is then marked restored.
  if (desktopRefresh_ >= 0) {
    if (displayModeChanged_ && window_ && window_->IsFullScreen()) window_->SetFullScreen(false);
    desktopRefresh_ = -1;
  }
  LifecycleStep(kTeardown, 31);
  // The automatic save-data tables and the extension sizes.
  ReleaseAutoExtTables();
  LifecycleStep(kTeardown, 32);
  LifecycleStep(kTeardown, 33);
  // The shared common pictures and their holder.
  ReleaseCommonPictureHolder();
  LifecycleStep(kTeardown, 34);
  // The variable-to-layer table; the slot layout.
  varToLayer_.reset();
  ReleaseDataFileLayout();
  LifecycleStep(kTeardown, 35);
  // Last, the setup lists "miniGame" and "game" (and the boss-coming picture).
  ReleaseSetupObjects();
  LifecycleStep(kTeardown, 36);
  for (int32_t step = 37; step <= 38; ++step) LifecycleStep(kTeardown, step);
  created_ = 0;
}

}  // namespace tsumugi
