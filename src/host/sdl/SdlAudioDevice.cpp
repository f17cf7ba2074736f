#include "host/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "host/MemoryReserve.h"
#include "host/alsa/CQuietAlsaErrors.h"

namespace tsumugi {

CSdlAudioDevice::CSdlAudioDevice() : mixer_(CSoundMixer::Make(kOutputRate)) {}

CSdlAudioDevice::~CSdlAudioDevice() { Close(); }

bool CSdlAudioDevice::Open() {
  if (deviceId_ != 0) return true;
  // A machine without the device: SDL's ALSA output makes the library print
  // its own lines, and the line below says why there is no sound.
  CQuietAlsaErrors quiet;
  if (!subsystemStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      SayFailure("no audio output");
      return false;
    }
    subsystemStarted_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kOutputRate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // 2,048 frames (46 ms) a round: the audio thread wakes 21.5 times a second
  // (each wake-up costs more than mixing the round), and a sound started on a
  // click is mixed in the next round and heard one or two rounds later, about
  // a tenth of a second, which a player takes as at once.
  want.samples = kRoundFrames;
  want.callback = &CSdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts our format to the output's when they differ.
  deviceId_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (deviceId_ == 0) {
    SayFailure("the audio device did not open");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
    return false;
  }
  SDL_PauseAudioDevice(deviceId_, 0);
  return true;
}

void CSdlAudioDevice::SayFailure(const char* what) {
  if (failureSaid_) return;
  failureSaid_ = true;
  std::fprintf(stderr, "sound: %s (%s)\n", what, SDL_GetError());
}

void CSdlAudioDevice::Close() {
  if (deviceId_ != 0) {
    // Returns once the callback has finished its last round.
    SDL_CloseAudioDevice(deviceId_);
    deviceId_ = 0;
  }
  if (subsystemStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemStarted_ = false;
  }
}

void CSdlAudioDevice::SetMasterVolume(int32_t hundredthsOfDecibel) { mixer_->SetMasterVolume(hundredthsOfDecibel); }

std::unique_ptr<ISoundBuffer> CSdlAudioDevice::CreateBuffer(const SWaveFormat& format, uint32_t bytes, bool threeD) {
  return mixer_->CreateBuffer(format, bytes, threeD);
}

void CSdlAudioDevice::Callback(void* user, uint8_t* stream, int length) {
  auto* self = static_cast<CSdlAudioDevice*>(user);
  try {
    self->mixer_->Mix(reinterpret_cast<int16_t*>(stream), static_cast<uint32_t>(length) / 4);
  } catch (const std::bad_alloc&) {
    // Memory ran out on SDL's audio thread (a notification's list, or what a
    // notification does): this round is silence and the game ends with its
    // out-of-memory end.
    std::memset(stream, 0, static_cast<size_t>(length));
    NoteMemoryShort();
  }
}

}  // namespace tsumugi
