// The program's audio device: SDL's audio output, fed from our mixer in SDL's
// audio callback. Nothing of SDL's audio starts until the game opens the
// device. The mix runs at 44,100 Hz 16-bit stereo; SDL converts it to whatever
// the output really takes. SDL's dummy driver (no sound) and disk driver (the
// output written to a file) work like a sound card. Every open of a device
// that is not there tries again (the game's sound and each movie open it), and
// the first failure of the run is said in one line on stderr.
#pragma once

#include <cstdint>
#include <memory>

#include "host/AudioDevice.h"
#include "host/SoundMixer.h"

namespace tsumugi {

class CSdlAudioDevice final : public IAudioDevice {
 public:
  static constexpr uint32_t kOutputRate = 44100;
  // The frames SDL asks the mixer for in one callback.
  static constexpr uint16_t kRoundFrames = 2048;

  CSdlAudioDevice();
  ~CSdlAudioDevice() override;
  CSdlAudioDevice(const CSdlAudioDevice&) = delete;
  CSdlAudioDevice& operator=(const CSdlAudioDevice&) = delete;

  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return deviceId_ != 0; }
  void SetMasterVolume(int32_t hundredthsOfDecibel) override;
  std::unique_ptr<ISoundBuffer> CreateBuffer(const SWaveFormat& format, uint32_t bytes, bool threeD) override;
  uint32_t OutputRate() const override { return kOutputRate; }

 private:
  static void Callback(void* user, uint8_t* stream, int length);
  // "sound: <what> (<SDL's reason>)" on stderr, the first time only.
  void SayFailure(const char* what);

  std::shared_ptr<CSoundMixer> mixer_;
  uint32_t deviceId_ = 0;
  bool subsystemStarted_ = false;
  bool failureSaid_ = false;
};

}  // namespace tsumugi
