/*
 * Copies one sound's PCM into a buffer made by the audio device and controls its playback. Create
 * fills a new host buffer and stores it only once that has worked; Play, Stop and SetVolume act on
 * the stored buffer and do nothing without one. SetPosition and SetVelocity only store values:
 * Play hands the stored position on, while a velocity reaches the host only through ApplyVelocity.
 */
#include "platform/CMyDirectSoundBuffer.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "host/Host.h"

namespace tsumugi {
namespace {

void SleepOneMillisecond() {
  if (Host().clock) {
    Host().clock->Sleep(1);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace

CMyDirectSoundBuffer::CMyDirectSoundBuffer(IAudioDevice* device, int32_t is3D) : device_(device), threeD_(is3D) {}

CMyDirectSoundBuffer::~CMyDirectSoundBuffer() { Release(); }

// Size, format and position keep their last values, so they describe a held sound only while
// created_ is 1.
void CMyDirectSoundBuffer::Release() {
  if (buffer_) buffer_->Stop();
  buffer_.reset();
  created_ = 0;
}

int CMyDirectSoundBuffer::Create(const void* data, int32_t size, int32_t channels, int32_t rate, int32_t bits,
                                 int32_t /*ignored*/) {
  if (!device_) {
    created_ = 0;
    return 0;
  }
  // The old sound goes before the new arguments are checked, so a rejected call still ends it.
  Release();
  // Whole 4-byte groups only, which also keeps whole frames of every format.
  const uint32_t bytes = size > 0 ? static_cast<uint32_t>(size) & ~3u : 0;
  if (bytes == 0 || !data || channels <= 0 || rate <= 0 || bits <= 0 || channels > 0xFFFF || bits > 0xFFFF) {
    return 0;
  }
  SWaveFormat format;
  format.channels = static_cast<uint16_t>(channels);
  format.samplesPerSecond = static_cast<uint32_t>(rate);
  format.bitsPerSample = static_cast<uint16_t>(bits);
  std::unique_ptr<ISoundBuffer> buffer = device_->CreateBuffer(format, bytes, threeD_ != 0);
  if (!buffer) return 0;
  if (!buffer->Write(0, data, bytes)) {
    std::fputs("cant lock!!!\n", stderr);
    return 0;
  }
  // Stored only after the write succeeded; on the returns above, the local pointer frees the new
  // buffer.
  buffer_ = std::move(buffer);
  size_ = bytes;
  channels_ = channels;
  rate_ = rate;
  bits_ = bits;
  created_ = 1;
  positionX_ = positionY_ = positionZ_ = 0;
  velocityX_ = velocityY_ = velocityZ_ = 0;
  userValue1_ = userValue2_ = 0;
  if (threeD_) {
    ApplyPosition(0, 0, 0);
    ApplyVelocity(0, 0, 0);
  } else {
    buffer_->SetPan(0);
  }
  return 1;
}

void CMyDirectSoundBuffer::Play(int32_t loop) {
  if (!created_ || !buffer_) return;
  ApplyPosition(positionX_, positionY_, positionZ_);
  buffer_->Play(loop != 0);
}

void CMyDirectSoundBuffer::Stop(int32_t wait) {
  if (!created_ || !buffer_) return;
  buffer_->Stop();
  if (!wait) return;
  // The wait is bounded: a buffer that keeps reporting itself as playing delays the caller by 100
  // sleeps at most.
  for (int poll = 0; poll < 100; ++poll) {
    if (!buffer_->IsPlaying()) break;
    SleepOneMillisecond();
  }
}

// The percent is not stored, so a call made before Create has no effect on the sound created
// later.
void CMyDirectSoundBuffer::SetVolume(int32_t percent) {
  if (buffer_) buffer_->SetVolume(PercentToHundredthsOfDecibel(percent));
}

void CMyDirectSoundBuffer::SetPosition(float x, float y, float z) {
  positionX_ = x;
  positionY_ = y;
  positionZ_ = z;
}

void CMyDirectSoundBuffer::SetVelocity(float x, float y, float z) {
  velocityX_ = x;
  velocityY_ = y;
  velocityZ_ = z;
}

void CMyDirectSoundBuffer::SetUserValue1(int32_t value) { userValue1_ = value; }
void CMyDirectSoundBuffer::SetUserValue2(int32_t value) { userValue2_ = value; }

void CMyDirectSoundBuffer::ApplyVelocity(float x, float y, float z) {
  if (threeD_ && buffer_) buffer_->SetVelocity3D(x, y, z);
}

void CMyDirectSoundBuffer::ApplyPosition(float x, float y, float z) {
  if (!buffer_) return;
  if (threeD_) {
    buffer_->SetPosition3D(x, y, z);
  } else {
    // Truncated toward zero: -0.5 gives -49. Far beyond the pan range (or not a
    // number) is held at its edge before the conversion.
    float pan = x * 100.0f + 0.5f;
    // Negated because a comparison with NaN is false: NaN lands on -20000 here, where "pan <
    // -20000" would let it through to the cast, which is undefined for it.
    if (!(pan > -20000.0f)) pan = -20000.0f;
    if (pan > 20000.0f) pan = 20000.0f;
    buffer_->SetPan(static_cast<int32_t>(pan));
  }
}

int CMyDirectSoundBuffer::IsPlaying() const { return buffer_ && buffer_->IsPlaying() ? 1 : 0; }

}  // namespace tsumugi
