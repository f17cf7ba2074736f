// The audio device of tests: the same mixer as the real device, mixed only when
// a test asks for frames (Render), into a record the test reads. No thread and
// no clock: what a buffer plays depends only on the frames rendered.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/AudioDevice.h"
#include "host/SoundMixer.h"

namespace tsumugi {

class CHeadlessAudioDevice final : public IAudioDevice {
 public:
  explicit CHeadlessAudioDevice(uint32_t outputRate = 44100);

  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  void SetMasterVolume(int32_t hundredthsOfDecibel) override;
  std::unique_ptr<ISoundBuffer> CreateBuffer(const SWaveFormat& format, uint32_t bytes, bool threeD) override;
  uint32_t OutputRate() const override { return mixer_->OutputRate(); }

  // Without an output, Open fails as on a machine with no sound at all.
  void SetAvailable(bool available) { available_ = available; }
  int OpenCount() const { return openCount_; }

  // Mixes the next frames (interleaved left, right) and appends them to the
  // record; returns the frames just mixed. While closed the device plays
  // nothing: silence is recorded and no buffer moves.
  std::span<const int16_t> Render(uint32_t frames);
  std::span<const int16_t> RenderMilliseconds(uint32_t milliseconds);
  const std::vector<int16_t>& Recorded() const { return recorded_; }
  void ClearRecorded() { recorded_.clear(); }
  // Turns the record off (Render still returns what it mixed).
  void SetRecording(bool on) { recording_ = on; }

  CSoundMixer& Mixer() { return *mixer_; }

 private:
  std::shared_ptr<CSoundMixer> mixer_;
  std::vector<int16_t> recorded_;
  std::vector<int16_t> last_;
  std::atomic<bool> open_{false};  // read by the rendering thread
  bool available_ = true;
  bool recording_ = true;
  int openCount_ = 0;
};

}  // namespace tsumugi
