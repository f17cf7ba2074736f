// A game folder, a clock and the headless sound device for the music players,
// driven in lockstep: every step moves the clock by 100 ms, lets each player's
// worker take its time-out tick, renders the 100 ms of sound (which fires the
// streaming buffers' notifications) and waits until the workers have handled
// them. The workers' time-outs come only from the steps, so nothing depends on
// how fast the machine runs.
#pragma once

#include <atomic>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "host/Events.h"
#include "host/headless/CHeadlessAudioDevice.h"
#include "lib/OggFixtures.h"
#include "lib/WgqWriter.h"
#include "platform/CWaveMusic.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

// The clock the workers read from their own threads.
class CSteppedClock final : public IClock {
 public:
  uint32_t Ticks() override { return ticks_.load(); }
  void Sleep(uint32_t milliseconds) override { ticks_ += milliseconds; }
  SLocalTime LocalTime() override { return {}; }
  int64_t UnixSeconds() override { return 0; }
  void Advance(uint32_t milliseconds) { ticks_ += milliseconds; }

 private:
  std::atomic<uint32_t> ticks_{0};
};

inline CHostEvent& MusicTickEvent(int32_t player) {
  static CHostEvent ticks[2] = {CHostEvent(false), CHostEvent(false)};
  return ticks[player & 1];
}

// A worker's wait: its time-out is the test's tick, which comes before every
// command event.
inline int SteppedMusicWait(int32_t player, CHostEvent* const* events, int count, uint32_t) {
  CHostEvent* all[CWaveMusic::kCommandCount + 1];
  all[0] = &MusicTickEvent(player);
  for (int i = 0; i < count && i < CWaveMusic::kCommandCount; ++i) all[i + 1] = events[i];
  const int index = WaitForEvents(all, count + 1, kWaitForever);
  return index == 0 ? kWaitTimeout : index - 1;
}

constexpr uint32_t kStepMilliseconds = 100;
constexpr uint32_t kFramesPerStep = 4410;

// One step of sound rendered with the music workers in step: every player
// with a worker thread (null ones and those without are passed over) is
// ticked and answered before the render, and every player answered after it.
inline void RenderMusicStep(CHeadlessAudioDevice& device, std::initializer_list<CWaveMusic*> players) {
  for (CWaveMusic* p : players) {
    if (!p || !p->HasThread()) continue;
    MusicTickEvent(p->PlayerIndex()).Set();
    p->IsPlaying();
  }
  device.Render(kFramesPerStep);
  for (CWaveMusic* p : players) {
    if (p) p->IsPlaying();
  }
}

class CMusicRig {
 public:
  CMusicRig() {
    SHost seam = folder.host.Seam();
    seam.clock = &clock;
    seam.audio = &device;
    SetHost(seam);
    MusicTickEvent(0).Reset();
    MusicTickEvent(1).Reset();
    CWaveMusic::SetWorkerWait(&SteppedMusicWait);
    device.Open();
  }
  ~CMusicRig() { CWaveMusic::SetWorkerWait(nullptr); }

  // wgq/NAME.wgq: a sine tone of the given length and peak level.
  void WriteTone(const std::string& name, double seconds, int amplitude, double frequency = 440.0,
                 char kind = '0') {
    const int frames = static_cast<int>(std::lround(seconds * 44100));
    folder.Write("wgq/" + name + ".wgq",
                 tools::EncodeWgq(tools::SineTone(frames, 2, 44100, frequency, amplitude), kind));
  }

  // One step of 100 ms for the players given (players without a thread are
  // passed over).
  void Step(std::initializer_list<CWaveMusic*> players) {
    clock.Advance(kStepMilliseconds);
    RenderMusicStep(device, players);
  }
  void Steps(int count, std::initializer_list<CWaveMusic*> players) {
    for (int i = 0; i < count; ++i) Step(players);
  }

  // Root mean square of the left channel of what was rendered between two
  // times (seconds since the rig began).
  double Rms(double from, double to) const {
    const auto& r = device.Recorded();
    const size_t first = static_cast<size_t>(from * 44100) * 2;
    const size_t last = std::min(r.size(), static_cast<size_t>(to * 44100) * 2);
    double sum = 0;
    size_t n = 0;
    for (size_t i = first; i < last; i += 2, ++n) sum += double(r[i]) * r[i];
    return n ? std::sqrt(sum / n) : 0.0;
  }
  static double SineRms(int amplitude) { return amplitude / std::sqrt(2.0); }

  CTempGameFolder folder;
  CSteppedClock clock;
  CHeadlessAudioDevice device;
};

}  // namespace tsumugi::testing
