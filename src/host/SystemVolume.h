// The system's own volume controls: the master (speaker) line, the wave-out,
// synthesizer and CD lines, each with a level per channel on the mixer scale
// 0..65535, and on some systems an output endpoint whose master level is a
// scalar 0.0..1.0. The game reads them at start, sets some of them while it
// runs and puts them back at the end; a backend also puts back, when it is
// destroyed, every level it changed, so the player's settings survive however
// the game ends.
#pragma once

#include <cstdint>

namespace tsumugi {

enum class ESystemVolumeLine : int {
  kSynthesizer = 0,
  kWaveOut = 1,
  kCompactDisc = 2,
  kSpeakers = 3,  // the master line
};
constexpr int kSystemVolumeLineCount = 4;
constexpr uint32_t kSystemVolumeMax = 65535;

class ISystemVolume {
 public:
  virtual ~ISystemVolume() = default;

  // Whether the system has the line, and how many channels its volume has
  // (a line may have none).
  virtual bool HasLine(ESystemVolumeLine line) = 0;
  virtual int Channels(ESystemVolumeLine line) = 0;
  // Reads the levels of up to count channels (0..65535 each); false when the
  // line cannot be read.
  virtual bool GetLevels(ESystemVolumeLine line, uint32_t* levels, int count) = 0;
  // Sets every channel of the line to one level (values above 65535 are taken
  // as 65535); false when the line cannot be set.
  virtual bool SetLevel(ESystemVolumeLine line, uint32_t level) = 0;

  // The output endpoint's master level, where the system has one.
  virtual bool HasEndpoint() = 0;
  virtual bool GetEndpointLevel(float* scalar) = 0;
  virtual bool SetEndpointLevel(float scalar) = 0;

  // Puts every line and the endpoint back to the level it had before this
  // backend first changed it.
  virtual void Restore() = 0;
};

}  // namespace tsumugi
