// One static sound buffer holding a whole decoded sound (a sound effect, voice
// or system sound) with its volume and either a pan or a 3D position. Volumes
// are percents turned into percent x 100 - 10000 hundredths of a decibel.
#pragma once

#include <cstdint>
#include <climits>
#include <memory>

#include "host/AudioDevice.h"

namespace tsumugi {

// percent x 100 - 10000 (0 -> -10000, 100 -> 0), worked out without overflow;
// the device holds the result within its range.
inline int32_t PercentToHundredthsOfDecibel(int32_t percent) {
  const int64_t v = int64_t(percent) * 100 - 10000;
  return v < INT32_MIN ? INT32_MIN : (v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v));
}

class CMyDirectSoundBuffer {
 public:
  // device: CMyDirectSound::GetDirectSound() (may be null: every Create then
  // fails and the buffer stays silent).
  CMyDirectSoundBuffer(IAudioDevice* device, int32_t is3D);
  virtual ~CMyDirectSoundBuffer();
  CMyDirectSoundBuffer(const CMyDirectSoundBuffer&) = delete;
  CMyDirectSoundBuffer& operator=(const CMyDirectSoundBuffer&) = delete;

  // Stops without waiting and drops the sound.
  virtual void Release();
  // Replaces the sound by a copy of size bytes of PCM (size rounded down to a
  // multiple of 4); 1 on success, 0 on failure (the buffer is then empty).
  virtual int Create(const void* data, int32_t size, int32_t channels, int32_t rate, int32_t bits,
                     int32_t ignored);
  // Applies the stored position and plays from the current position.
  virtual void Play(int32_t loop);
  // Stops; with wait, polls up to 100 times 1 ms apart until it reports stopped.
  virtual void Stop(int32_t wait);
  virtual void SetVolume(int32_t percent);
  virtual void SetPosition(float x, float y, float z);
  virtual void SetVelocity(float x, float y, float z);
  virtual void SetUserValue1(int32_t value);
  virtual void SetUserValue2(int32_t value);
  virtual void ApplyVelocity(float x, float y, float z);
  // 3D buffer: the position; pan buffer: the pan x x 100 (+0.5, toward zero).
  virtual void ApplyPosition(float x, float y, float z);

  // The state as kept.
  int IsCreated() const { return created_; }
  int IsPlaying() const;
  int Is3D() const { return threeD_; }
  uint32_t Size() const { return size_; }
  int32_t Channels() const { return channels_; }
  int32_t Rate() const { return rate_; }
  int32_t Bits() const { return bits_; }
  int32_t UserValue1() const { return userValue1_; }
  int32_t UserValue2() const { return userValue2_; }
  float PositionX() const { return positionX_; }
  float PositionY() const { return positionY_; }
  float PositionZ() const { return positionZ_; }
  // The host buffer while a sound is held, else null.
  ISoundBuffer* HostBuffer() const { return buffer_.get(); }

 private:
  IAudioDevice* device_;
  std::unique_ptr<ISoundBuffer> buffer_;
  uint32_t size_ = 0;
  int32_t channels_ = 0;
  int32_t rate_ = 0;
  int32_t bits_ = 0;
  int32_t threeD_;
  int32_t created_ = 0;
  float positionX_ = 0, positionY_ = 0, positionZ_ = 0;
  float velocityX_ = 0, velocityY_ = 0, velocityZ_ = 0;
  int32_t userValue1_ = 0;
  int32_t userValue2_ = 0;
};

}  // namespace tsumugi
