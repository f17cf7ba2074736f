/*
 * Synthesises the demo's sounds as 16-bit mono samples and stores them under the game folder. The
 * generators return plain sample vectors, which are wrapped as Ogg or PCM wave images and then
 * written by Put as loose files or handed to the voice pack writer. Nothing is random or read from
 * disk, so the samples depend on the constants alone. Writing stops at the first failure and
 * leaves earlier files in place.
 */
#include "lib/DemoSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <system_error>
#include <vector>

#include "lib/OggFixtures.h"
#include "lib/ToolFiles.h"
#include "lib/VawWriter.h"
#include "lib/VoicePackWriter.h"

namespace tsumugi::tools {
namespace {

constexpr int kRate = 22050;

// The symmetric limit is applied before rounding, so the result fits int16_t and loud peaks
// flatten instead of wrapping round.
int16_t Clip(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -32767.0, 32767.0))); }

// A bell: two partials dying away.
std::vector<int16_t> Chime() {
  const int frames = kRate * 6 / 5;
  std::vector<int16_t> pcm(frames);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double v = std::exp(-3.5 * t) * (0.6 * std::sin(2 * std::numbers::pi * 880 * t) +
                                           0.3 * std::sin(2 * std::numbers::pi * 1320 * t));
    // The last factor ramps from 0 to 1 over 2.5 ms, about 55 samples, so the bell starts without
    // a click.
    pcm[i] = Clip(v * 24000 * std::min(1.0, t * 400));
  }
  return pcm;
}

// A short tick.
std::vector<int16_t> Click() {
  const int frames = kRate / 20;
  std::vector<int16_t> pcm(frames);
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    pcm[i] = Clip(std::exp(-120 * t) * std::sin(2 * std::numbers::pi * 2000 * t) * 20000);
  }
  return pcm;
}

// A voice-like phrase: a gliding pitch with a few harmonics shaped by two
// formants, in syllables.
std::vector<int16_t> Voice(double pitch, double glide, int syllables) {
  const double syllable = 0.22;
  const int frames = static_cast<int>(kRate * syllable * syllables);
  std::vector<int16_t> pcm(frames);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    const double f0 = pitch * (1.0 + glide * t);
    // Phase is summed sample by sample because the pitch moves: 220 with glide 0.3 reaches about
    // 264 Hz after three syllables (0.66 s).
    phase += 2 * std::numbers::pi * f0 / kRate;
    const int index = static_cast<int>(t / syllable);
    const double inSyllable = t - index * syllable;
    // A half sine that falls to zero at each syllable's ends, which hides the jump between the two
    // formant pairs there.
    const double envelope = std::sin(std::numbers::pi * inSyllable / syllable);
    const double formant1 = index % 2 ? 700 : 400, formant2 = index % 2 ? 1200 : 2000;
    double v = 0;
    for (int h = 1; h <= 12; ++h) {
      const double f = f0 * h;
      const double weight = 1.0 / (1.0 + std::pow((f - formant1) / 150, 2)) +
                            0.5 / (1.0 + std::pow((f - formant2) / 200, 2));
      v += weight * std::sin(h * phase);
    }
    pcm[i] = Clip(v * envelope * 7000);
  }
  return pcm;
}

bool Put(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  // An empty image counts as a failure too, so an encoder that returned nothing never leaves an
  // empty file behind.
  if (bytes.empty() || ec || !WriteWholeFile(path.string(), bytes)) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteDemoSounds(const std::filesystem::path& gameFolder, std::string* error) {
  const std::filesystem::path se = gameFolder / "vaw" / "se";
  if (!Put(se / "chime.vaw", BuildOggVaw(1, kRate, Chime()), error)) return false;
  if (!Put(se / "click.vaw", BuildPcmVaw(1, kRate, 16, PcmBytes(Click())), error)) return false;

  const std::vector<SVoicePackEntry> packed = {
      {"hk0001", BuildOggVaw(1, kRate, Voice(220, 0.3, 3)), false},
      {"hk0002", BuildPcmVaw(1, kRate, 16, PcmBytes(Voice(240, -0.2, 4))), false},
  };
  for (const auto& entry : packed) {
    // Checked before the pack is written, so the message can name the voice that failed.
    if (entry.image.empty()) {
      if (error) *error = "cannot encode the voice " + entry.name;
      return false;
    }
  }
  if (!WriteVoicePack(gameFolder, "hk", packed, error)) return false;
  return Put(gameFolder / "cdvaw" / "mi" / "mi0001.vaw", BuildOggVaw(1, kRate, Voice(180, 0.1, 3)), error);
}

}  // namespace tsumugi::tools
