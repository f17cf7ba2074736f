#include "platform/CMyDirectSound.h"

#include "host/Host.h"
#include "platform/CMyDirectSoundBuffer.h"

namespace tsumugi {

// The audio device needs no window; the one the caller names is not kept.
CMyDirectSound::CMyDirectSound(IWindow* /*window*/) {}

CMyDirectSound::~CMyDirectSound() { Release(); }

void CMyDirectSound::Release() {
  for (auto& buffer : oneShots_) {
    if (buffer) buffer->Stop();
    buffer.reset();
  }
  listener_ = 0;
  primaryBuffer_ = 0;
  if (device_) {
    device_->SetMasterVolume(0);
    device_->Close();
    device_ = nullptr;
  }
}

void CMyDirectSound::Set3D(int32_t flag) { threeD_ = flag; }

void CMyDirectSound::SetPrimaryFormat(int32_t channels, int32_t rate, int32_t bits) {
  primaryChannels_ = channels;
  primaryRate_ = rate;
  primaryBits_ = bits;
}

void CMyDirectSound::Create(int32_t setFormat) {
  if (device_) return;
  IAudioDevice* device = Host().audio;
  if (!device || !device->Open()) return;
  device_ = device;
  // The primary buffer is the mix itself: its volume is the master volume. The
  // mix always runs at the device's own rate in 16-bit stereo, so a primary
  // format asked for (setFormat) is kept but changes nothing; the mixer places
  // 3D buffers itself, so a 3D primary buffer and its listener (at the origin,
  // facing +z with +y up) always exist when 3D is asked for.
  (void)setFormat;
  primaryBuffer_ = 1;
  if (threeD_) listener_ = 1;
  oneShotIndex_ = 0;
}

int CMyDirectSound::PlayOneShot(const void* data, int32_t bytes) {
  if (!device_ || !data || bytes <= 0) return 0;
  auto& slot = oneShots_[oneShotIndex_];
  if (slot) slot->Stop();
  slot.reset();
  SWaveFormat format;
  format.channels = 1;
  format.samplesPerSecond = kOneShotRate;
  format.bitsPerSample = 16;
  // A trailing odd byte is half a sample: it is not played.
  const uint32_t size = static_cast<uint32_t>(bytes) & ~1u;
  if (size == 0) return 0;
  slot = device_->CreateBuffer(format, size, false);
  if (!slot) return 0;
  slot->Write(0, data, size);
  slot->SetVolume(oneShotVolume_);
  slot->Play(false);
  oneShotIndex_ = (oneShotIndex_ + 1) % kOneShotCount;
  return 1;
}

IAudioDevice* CMyDirectSound::GetDirectSound() { return device_; }

void CMyDirectSound::SetPrimaryVolume(int32_t percent) {
  if (!primaryBuffer_ || !device_) return;
  device_->SetMasterVolume(PercentToHundredthsOfDecibel(percent));
}

void CMyDirectSound::StopOneShots() {
  if (!device_) return;
  for (auto& buffer : oneShots_) {
    if (buffer) buffer->Stop();
  }
}

void CMyDirectSound::SetOneShotVolume(int32_t percent) { oneShotVolume_ = PercentToHundredthsOfDecibel(percent); }

int CMyDirectSound::Is3D() { return threeD_; }

}  // namespace tsumugi
