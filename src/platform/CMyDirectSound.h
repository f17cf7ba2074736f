// The sound device of the game: opens the host's audio device, keeps the
// primary settings (format, 3D switch, primary volume) and a ring of five
// one-shot buffers. The game creates one at start and hands its device
// (GetDirectSound) to every sound buffer and music player.
#pragma once

#include <cstdint>
#include <memory>

#include "host/AudioDevice.h"

namespace tsumugi {

class IWindow;

class CMyDirectSound {
 public:
  static constexpr int kOneShotCount = 5;
  static constexpr uint32_t kOneShotRate = 22050;

  explicit CMyDirectSound(IWindow* window);
  virtual ~CMyDirectSound();
  CMyDirectSound(const CMyDirectSound&) = delete;
  CMyDirectSound& operator=(const CMyDirectSound&) = delete;

  // Stops and drops the one-shots, then lets go of the primary buffer and
  // closes the device.
  virtual void Release();
  // The 3D switch used by the next Create.
  virtual void Set3D(int32_t flag);
  virtual void SetPrimaryFormat(int32_t channels, int32_t rate, int32_t bits);
  // Opens the host's audio device (nothing when one is already open or the
  // host has none) and makes the primary buffer, 3D or pan.
  virtual void Create(int32_t setFormat);
  // Plays 22,050 Hz mono 16-bit PCM once on the next ring buffer; 1 on
  // success, 0 on failure or without a device.
  virtual int PlayOneShot(const void* data, int32_t bytes);
  // The open device, or null.
  virtual IAudioDevice* GetDirectSound();
  virtual void SetPrimaryVolume(int32_t percent);
  virtual void StopOneShots();
  virtual void SetOneShotVolume(int32_t percent);
  virtual int Is3D();

  // The state as kept (for callers that inspect it).
  int32_t OneShotIndex() const { return oneShotIndex_; }
  int32_t OneShotVolume() const { return oneShotVolume_; }
  ISoundBuffer* OneShot(int slot) const {
    return slot >= 0 && slot < kOneShotCount ? oneShots_[slot].get() : nullptr;
  }
  int HasPrimaryBuffer() const { return primaryBuffer_ ? 1 : 0; }
  int HasListener() const { return listener_ ? 1 : 0; }

 private:
  IAudioDevice* device_ = nullptr;
  int32_t primaryBuffer_ = 0;  // 1 once the primary buffer exists
  std::unique_ptr<ISoundBuffer> oneShots_[kOneShotCount];
  int32_t listener_ = 0;       // 1 while the 3D listener exists
  int32_t oneShotIndex_ = 0;
  int32_t oneShotVolume_ = 0;
  int32_t primaryChannels_ = 1;
  int32_t primaryRate_ = 22050;
  int32_t primaryBits_ = 16;
  int32_t threeD_ = 1;
};

}  // namespace tsumugi
