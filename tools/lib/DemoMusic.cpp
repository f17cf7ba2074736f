/*
 * Synthesises three short stereo tracks and writes them as wgq files together with the play list.
 * Each track is computed as left and right samples in floating point, then ToPcm fades, limits and
 * interleaves them for EncodeWgq. Everything is calculated from fixed formulas, with no input
 * files.
 */
#include "lib/DemoMusic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <system_error>
#include <vector>

#include "lib/ToolFiles.h"
#include "lib/WgqWriter.h"

namespace tsumugi::tools {
namespace {

constexpr int kRate = 44100;

// Equal temperament, twelve semitones to the octave: -12 gives 220 Hz, 3 gives about 523.25 Hz.
double NoteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Mixes a sample in, with pan from -1 (left) to 1 (right); at 0.6 the left gets 0.2 of the value
// and the right 0.8. Frames past the end are dropped, so a note may ring beyond the track.
void AddSample(std::vector<double>& left, std::vector<double>& right, size_t frame, double value, double pan) {
  if (frame >= left.size()) return;
  left[frame] += value * (1.0 - pan) * 0.5;
  right[frame] += value * (1.0 + pan) * 0.5;
}

// Interleaves left and right. The fades last 441 frames, 10 ms at kRate, and the clamp comes
// before the scaling, so no sample exceeds 12000 in size.
std::vector<int16_t> ToPcm(const std::vector<double>& left, const std::vector<double>& right) {
  std::vector<int16_t> pcm(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    // A short fade at both ends keeps the joins between tracks click-free.
    const double edge = std::min({1.0, i / 441.0, (left.size() - i) / 441.0});
    pcm[2 * i] = static_cast<int16_t>(std::lround(std::clamp(left[i] * edge, -1.0, 1.0) * 12000));
    pcm[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(right[i] * edge, -1.0, 1.0) * 12000));
  }
  return pcm;
}

// Plucked notes of a C major arpeggio, a quarter of a second apart, moving
// from left to right and back.
std::vector<int16_t> Arpeggio() {
  const size_t frames = 6 * kRate;
  std::vector<double> left(frames), right(frames);
  const int notes[] = {-9, -5, -2, 3, 7, 3, -2, -5};  // C4 E4 G4 C5 E5 C5 G4 E4
  const size_t step = kRate / 4;
  // A step is 11025 frames, so six seconds hold 24 notes: the pattern of eight played three times.
  for (size_t n = 0; n * step < frames; ++n) {
    const double f = NoteFrequency(notes[n % 8]);
    const double pan = std::sin(n * 0.4) * 0.6;
    // Each note sounds for a whole second, four steps, so up to four overlap; by its end it has
    // decayed to about 2 percent.
    for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) {
      const double t = static_cast<double>(i) / kRate;
      const double v = std::exp(-4.0 * t) * (std::sin(2 * std::numbers::pi * f * t) +
                                              0.3 * std::sin(4 * std::numbers::pi * f * t));
      AddSample(left, right, n * step + i, v * 0.5, pan);
    }
  }
  return ToPcm(left, right);
}

// A held A minor chord with a slow tremolo, the right channel a little later.
std::vector<int16_t> Chord() {
  const size_t frames = 4 * kRate;
  std::vector<double> left(frames), right(frames);
  const int notes[] = {-12, -9, -5, 0};  // A3 C4 E4 A4
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tremolo = 0.75 + 0.25 * std::sin(2 * std::numbers::pi * 3.0 * t);
    double l = 0, r = 0;
    for (int note : notes) {
      const double f = NoteFrequency(note);
      l += std::sin(2 * std::numbers::pi * f * t);
      // The right channel lags by 4 ms, a different phase shift for each note, which widens the
      // chord.
      r += std::sin(2 * std::numbers::pi * f * (t - 0.004));
    }
    // Four sines at 0.2 reach at most 0.8, and the tremolo runs from 0.5 to 1.0, so the clamp in
    // ToPcm never cuts the chord.
    left[i] = l * 0.2 * tremolo;
    right[i] = r * 0.2 * tremolo;
  }
  return ToPcm(left, right);
}

// A steady sine at kDemoToneHz, softly faded in and out.
std::vector<int16_t> Tone() {
  const size_t frames = 8 * kRate;
  std::vector<double> left(frames), right(frames);
  for (size_t i = 0; i < frames; ++i) {
    // kDemoToneHz is kRate / 16, so one cycle takes exactly 16 frames.
    left[i] = right[i] = 0.5 * std::sin(2 * std::numbers::pi * kDemoToneHz * static_cast<double>(i) / kRate);
  }
  return ToPcm(left, right);
}

}  // namespace

bool WriteDemoMusic(const std::filesystem::path& gameFolder, std::string* error) {
  const std::filesystem::path folder = gameFolder / "wgq";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  // The order must match kDemoMusicTracks, since the loop below pairs data and names by index.
  const std::vector<uint8_t> tracks[] = {EncodeWgq(Arpeggio(), '0', 0.3f, 101),
                                         EncodeWgq(Chord(), '2', 0.3f, 102), EncodeWgq(Tone(), '0', 0.3f, 103)};
  for (size_t i = 0; i < std::size(tracks); ++i) {
    const std::filesystem::path path = folder / (std::string(kDemoMusicTracks[i]) + ".wgq");
    // An empty result means that encoding failed; tracks earlier in the list have already been
    // written by then.
    if (tracks[i].empty()) {
      if (error) *error = "the Vorbis encoder refused " + path.string();
      return false;
    }
    if (!WriteWholeFile(path.string(), tracks[i])) {
      if (error) *error = "cannot write " + path.string();
      return false;
    }
  }
  const std::string list = kDemoMusicPlayListText;
  const std::filesystem::path listPath = folder / (std::string(kDemoMusicPlayList) + ".mml");
  if (!WriteWholeFile(listPath.string(), std::vector<uint8_t>(list.begin(), list.end()))) {
    if (error) *error = "cannot write " + listPath.string();
    return false;
  }
  return true;
}

}  // namespace tsumugi::tools
