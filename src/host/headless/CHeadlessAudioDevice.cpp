/*
 * Pulls sound from a software mixer on request: Render mixes frames while the device is open and
 * gives zeros while it is closed. Buffers come from the mixer in either state. Open counts only
 * changes from closed to open.
 */
#include "host/headless/CHeadlessAudioDevice.h"

#include <algorithm>

namespace tsumugi {

CHeadlessAudioDevice::CHeadlessAudioDevice(uint32_t outputRate) : mixer_(CSoundMixer::Make(outputRate)) {}

bool CHeadlessAudioDevice::Open() {
  if (open_) return true;
  if (!available_) return false;
  open_ = true;
  ++openCount_;
  return true;
}

void CHeadlessAudioDevice::Close() { open_ = false; }

void CHeadlessAudioDevice::SetMasterVolume(int32_t hundredthsOfDecibel) { mixer_->SetMasterVolume(hundredthsOfDecibel); }

std::unique_ptr<ISoundBuffer> CHeadlessAudioDevice::CreateBuffer(const SWaveFormat& format, uint32_t bytes,
                                                                 bool threeD) {
  return mixer_->CreateBuffer(format, bytes, threeD);
}

std::span<const int16_t> CHeadlessAudioDevice::Render(uint32_t frames) {
  // Two samples a frame. The returned span points into last_, so the next Render invalidates it.
  last_.assign(size_t(frames) * 2, 0);
  if (open_) mixer_->Mix(last_.data(), frames);
  if (recording_) recorded_.insert(recorded_.end(), last_.begin(), last_.end());
  return last_;
}

std::span<const int16_t> CHeadlessAudioDevice::RenderMilliseconds(uint32_t milliseconds) {
  // The product needs 64 bits: 100,000 ms at 44,100 Hz is 4.41 billion. Part frames are dropped,
  // so 1 ms gives 44.
  return Render(static_cast<uint32_t>(uint64_t(milliseconds) * OutputRate() / 1000));
}

}  // namespace tsumugi
