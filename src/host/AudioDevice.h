// The sound device: secondary buffers mixed by our own mixer, with the semantics
// the sound and music code expects of them (volume in hundredths of a decibel,
// gain 10^(v/2000); pan attenuating the opposite channel; frequency; play cursor;
// position notifications, including offset 0 at play start; 8-bit PCM unsigned).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tsumugi {

struct SWaveFormat {
  uint16_t formatTag = 1;  // PCM
  uint16_t channels = 2;
  uint32_t samplesPerSecond = 44100;
  uint16_t bitsPerSample = 16;
};

class ISoundBuffer {
 public:
  virtual ~ISoundBuffer() = default;
  virtual bool Write(uint32_t offset, const void* data, uint32_t bytes) = 0;
  virtual void Play(bool looping) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  virtual void SetVolume(int32_t hundredthsOfDecibel) = 0;  // -10000..0
  virtual void SetPan(int32_t hundredthsOfDecibel) = 0;     // -10000..10000
  virtual void SetFrequency(uint32_t samplesPerSecond) = 0;
  virtual uint32_t PlayCursor() const = 0;
  virtual void SetPlayCursor(uint32_t offset) = 0;
  // notify(index) runs on the mixer side when the play cursor passes offset;
  // it must not block.
  virtual void SetNotifications(const uint32_t* offsets, int count,
                                std::function<void(int)> notify) = 0;
  virtual void SetPosition3D(float x, float y, float z) = 0;
};

class IAudioDevice {
 public:
  virtual ~IAudioDevice() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual void SetMasterVolume(int32_t hundredthsOfDecibel) = 0;
  virtual std::unique_ptr<ISoundBuffer> CreateBuffer(const SWaveFormat& format, uint32_t bytes,
                                                     bool threeD) = 0;
};

}  // namespace tsumugi
