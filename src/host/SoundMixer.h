// The mixer behind every audio device: it holds the secondary buffers and mixes
// the playing ones into interleaved 16-bit stereo at the device's rate, with
// linear resampling for each buffer's frequency, gain 10^(v/2000) from its
// volume, its pan (or 3D position) and the master volume. The device backends
// only decide when to mix (SDL's audio callback, or a test asking for frames).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "host/AudioDevice.h"

namespace tsumugi {

class CMixerBuffer;

// Gain of a volume in hundredths of a decibel: 10^(v/2000); 0 at -10000.
float GainOfHundredthsOfDecibel(int32_t hundredthsOfDecibel);

class CSoundMixer : public std::enable_shared_from_this<CSoundMixer> {
 public:
  static std::shared_ptr<CSoundMixer> Make(uint32_t outputRate);

  CSoundMixer(const CSoundMixer&) = delete;
  CSoundMixer& operator=(const CSoundMixer&) = delete;
  ~CSoundMixer();

  // Buffers keep the mixer alive, so they may outlive the device.
  std::unique_ptr<ISoundBuffer> CreateBuffer(const SWaveFormat& format, uint32_t bytes, bool threeD);
  void SetMasterVolume(int32_t hundredthsOfDecibel);
  int32_t MasterVolume() const;
  uint32_t OutputRate() const { return outputRate_; }

  // Mixes the next frames into out (frames x 2 samples, left then right),
  // advancing every playing buffer and firing the notifications they reach
  // (after the mix, outside the mixer's lock). Allocates nothing while mixing.
  void Mix(int16_t* out, uint32_t frames);
  int PlayingCount() const;

 private:
  friend class CMixerBuffer;
  struct SPendingNotify {
    std::shared_ptr<const std::function<void(int)>> notify;
    int index;
  };
  explicit CSoundMixer(uint32_t outputRate);
  void Attach(CMixerBuffer* buffer);
  void Detach(CMixerBuffer* buffer);
  void MixChunk(float* accumulator, uint32_t frames);
  void FirePending();

  const uint32_t outputRate_;
  // Taken in this order only: notifyLock_ (held through a whole mix and while
  // notifications run, so a buffer being destroyed waits for them), then lock_
  // (the buffers' data and play state).
  std::recursive_mutex notifyLock_;
  mutable std::mutex lock_;
  std::vector<CMixerBuffer*> buffers_;
  std::vector<SPendingNotify> pending_;  // filled while mixing, fired after
  float masterGain_ = 1.0f;
  int32_t masterVolume_ = 0;
};

}  // namespace tsumugi
