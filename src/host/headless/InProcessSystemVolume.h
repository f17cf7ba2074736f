// The system volume of tests: lines and an endpoint kept in this process, with
// the levels and the presence of each chosen by the test. What the game changes
// is tracked, so Restore (and destruction) put the levels the test set back.
#pragma once

#include <cstdint>
#include <vector>

#include "host/SystemVolume.h"

namespace tsumugi {

class CInProcessSystemVolume final : public ISystemVolume {
 public:
  // Starts with stereo speaker and wave-out lines at full level, no
  // synthesizer or CD line and no endpoint.
  CInProcessSystemVolume();
  ~CInProcessSystemVolume() override { Restore(); }
  CInProcessSystemVolume(const CInProcessSystemVolume&) = delete;
  CInProcessSystemVolume& operator=(const CInProcessSystemVolume&) = delete;

  bool HasLine(ESystemVolumeLine line) override;
  int Channels(ESystemVolumeLine line) override;
  bool GetLevels(ESystemVolumeLine line, uint32_t* levels, int count) override;
  bool SetLevel(ESystemVolumeLine line, uint32_t level) override;
  bool HasEndpoint() override { return endpoint_.present; }
  bool GetEndpointLevel(float* scalar) override;
  bool SetEndpointLevel(float scalar) override;
  void Restore() override;

  // --- for the test: each call sets a new starting state -------------------
  // The line exists with one level per channel (an empty list: no channels).
  void SetLine(ESystemVolumeLine line, std::vector<uint32_t> levels);
  void RemoveLine(ESystemVolumeLine line);
  void SetEndpoint(bool present, float level);
  // The levels now; empty for a line that does not exist.
  std::vector<uint32_t> Levels(ESystemVolumeLine line) const;
  float EndpointLevel() const { return endpoint_.level; }
  // How many times the game set a line or the endpoint.
  int SetCount() const { return setCount_; }

 private:
  struct SLine {
    bool present = false;
    std::vector<uint32_t> levels;
    bool changed = false;
    std::vector<uint32_t> original;
  };
  struct SEndpoint {
    bool present = false;
    float level = 1.0f;
    bool changed = false;
    float original = 1.0f;
  };
  SLine* Find(ESystemVolumeLine line);
  const SLine* Find(ESystemVolumeLine line) const;

  SLine lines_[kSystemVolumeLineCount];
  SEndpoint endpoint_;
  int setCount_ = 0;
};

}  // namespace tsumugi
