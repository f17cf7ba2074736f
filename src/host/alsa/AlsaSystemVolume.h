// The system volume on ALSA's simple mixer: the speaker line is the element
// "Master", the wave-out line "PCM", the synthesizer "Synth" and the CD line
// "CD", their playback volumes mapped onto 0..65535 through each element's
// range. Where the mixer cannot be opened, or has no "Master" or "PCM", the
// speaker and wave-out lines are values of this backend's own (stereo, starting
// at full level), so the game reads back what it set. There is no endpoint.
//
// Every element the game changed is put back to its raw values when the
// backend is destroyed (and by Restore). Called from the main thread only,
// never from a signal handler.
#pragma once

#include <memory>
#include <string>

#include "host/SystemVolume.h"

namespace tsumugi {

class CAlsaSystemVolume final : public ISystemVolume {
 public:
  // device: the ALSA mixer device to open ("default" for the program).
  explicit CAlsaSystemVolume(std::string device = "default");
  ~CAlsaSystemVolume() override;
  CAlsaSystemVolume(const CAlsaSystemVolume&) = delete;
  CAlsaSystemVolume& operator=(const CAlsaSystemVolume&) = delete;

  // Whether the ALSA mixer was opened (else every line is a value of its own).
  bool UsesMixer();

  bool HasLine(ESystemVolumeLine line) override;
  int Channels(ESystemVolumeLine line) override;
  bool GetLevels(ESystemVolumeLine line, uint32_t* levels, int count) override;
  bool SetLevel(ESystemVolumeLine line, uint32_t level) override;
  bool HasEndpoint() override { return false; }
  bool GetEndpointLevel(float*) override { return false; }
  bool SetEndpointLevel(float) override { return false; }
  void Restore() override;

 private:
  struct SImpl;
  void OpenOnce();
  std::string device_;
  std::unique_ptr<SImpl> impl_;
};

}  // namespace tsumugi
