#include "host/sdl/SdlHost.h"

#include <SDL.h>

#include "host/alsa/AlsaSystemVolume.h"
#include "host/ffmpeg/FfmpegMovies.h"
#include "host/freetype/FreeTypeFonts.h"
#include "host/posix/FileInstanceLocks.h"
#include "host/posix/PosixClock.h"
#include "host/posix/XdgFolders.h"
#include "host/sdl/SdlAudioDevice.h"
#include "host/sdl/SdlMessageBoxes.h"
#include "host/sdl/SdlTextInput.h"
#include "host/sdl/SdlWindowSystem.h"

namespace tsumugi {

struct CSdlHost::SParts {
  CPosixClock clock;
  // The boxes draw with the game's fonts.
  CFreeTypeFonts fonts;
  CSdlMessageBoxes messageBoxes{&fonts};
  CXdgFolders folders;
  CFileInstanceLocks locks;
  CSdlWindowSystem windows;
  CSdlAudioDevice audio;
  CFfmpegMovies movies;
  CAlsaSystemVolume systemVolume;
  CSdlTextInput textInput;
};

CSdlHost::CSdlHost() : parts_(std::make_unique<SParts>()) {
  // Video and audio are brought up by the parts that use them (the window
  // system on its first call, a message box for as long as it is open).
  SDL_SetMainReady();
  parts_->messageBoxes.OpenOver(&parts_->windows);
  parts_->textInput.MapThrough(&parts_->windows);
  seam_.clock = &parts_->clock;
  seam_.messageBoxes = &parts_->messageBoxes;
  seam_.folders = &parts_->folders;
  seam_.locks = &parts_->locks;
  seam_.windows = &parts_->windows;
  seam_.audio = &parts_->audio;
  seam_.movies = &parts_->movies;
  seam_.systemVolume = &parts_->systemVolume;
  seam_.fonts = &parts_->fonts;
  seam_.textInput = &parts_->textInput;
}

CSdlHost::~CSdlHost() {
  // The parts close their SDL subsystems before SDL itself goes.
  parts_.reset();
  SDL_Quit();
}

}  // namespace tsumugi
