// The system volume mixer: the game's hold on the system's own volume controls.
// At creation it finds the synthesizer, wave-out, CD and speaker (master) lines
// of the host's system volume and records their levels; the game then sets the
// master and wave-out levels, and at teardown the recorded levels go back.
//
// Levels are on the mixer scale 0..65535; a percent p becomes p x 65535 / 100.
// With the master-volume flag on a system that has an output endpoint, a master
// level goes first to the endpoint's scalar, and the speaker line takes the
// share the endpoint cannot give.
#pragma once

#include <cstdint>

#include "host/SystemVolume.h"

namespace tsumugi {

class CMixerControl {
 public:
  // Uses the host's system volume (Host().systemVolume); without one no line is
  // found and every operation does nothing.
  explicit CMixerControl(int32_t masterVolumeFlag);
  CMixerControl(int32_t masterVolumeFlag, ISystemVolume* volume);
  virtual ~CMixerControl() = default;
  CMixerControl(const CMixerControl&) = delete;
  CMixerControl& operator=(const CMixerControl&) = delete;

  // The average of the line's channel levels (0 for a line without channels or
  // one that cannot be read).
  virtual int32_t GetLineVolume(ESystemVolumeLine line);
  // Every channel of the line to value (taken into 0..65535).
  virtual void SetLineVolume(ESystemVolumeLine line, int32_t value);
  // raw nonzero: value is a level; else a percent.
  virtual void SetWaveVolume(int32_t value, int32_t raw);
  virtual void SetMasterVolume(int32_t value, int32_t raw);
  virtual void RestoreVolumes();

  bool IsFound(ESystemVolumeLine line) const { return found_[Index(line)] != 0; }
  int32_t RecordedLevel(ESystemVolumeLine line) const { return levels_[Index(line)]; }
  int32_t IsOldSystem() const { return oldSystem_; }

 private:
  static int Index(ESystemVolumeLine line) { return static_cast<int>(line) & 3; }
  void Construct();

  // 1 where the system offers no output endpoint.
  int32_t oldSystem_ = 1;
  // Synthesizer, wave-out, CD and speaker lines, in this order.
  int32_t levels_[kSystemVolumeLineCount] = {};
  int32_t found_[kSystemVolumeLineCount] = {};
  ISystemVolume* volume_ = nullptr;
  int32_t channels_[kSystemVolumeLineCount] = {};
  int32_t masterVolumeFlag_ = 0;
};

}  // namespace tsumugi
