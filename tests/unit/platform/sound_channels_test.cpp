/*
 * Checks sound effect and voice channels both by the state of their buffers and by the samples the
 * host audio mixes from them. A test builds a channel set on the fixture's device, creates the PCM
 * of a channel's buffer, sets its volume, plays it and then renders a block to compare with a
 * level worked out here. No clock is involved: fades move only by StepFades and sound only by
 * Render, so every level can be predicted frame by frame. The game folder and the device are made
 * anew for each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "lib/OggFixtures.h"
#include "lib/VawWriter.h"
#include "lib/VoicePackWriter.h"
#include "platform/CMyDirectSound.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "platform/CWaveBuffer.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

constexpr int16_t kLevel = 32000;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kFrameMs = 50;
// 44100 * 50 / 1000 = 2205 sample frames, each a left and a right value in the mixed output.
constexpr uint32_t kFrameSamples = kRate * kFrameMs / 1000;

// A constant sound of 2 s: every mixed sample shows the gain exactly.
std::vector<uint8_t> Constant() { return tools::PcmBytes(std::vector<int16_t>(kRate * 2, kLevel)); }

// The mixed level of a source sample at a volume (hundredths of a decibel).
int32_t Expected(double sample, double hundredths) { return int32_t(std::lrint(sample * std::pow(10.0, hundredths / 2000))); }

// Percent steps are linear in decibels, not in amplitude: 100 gives 0, 80 gives -2000 (-20 dB) and
// 0 gives -10000, where even kLevel rounds to 0.
int32_t HundredthsOf(int32_t percent) { return percent * 100 - 10000; }

class SoundChannels : public ::testing::Test {
 protected:
  void SetUp() override {
    device.Create(0);
    ASSERT_NE(device.GetDirectSound(), nullptr);
  }
  // The default sound is mono and lasts 2 s, longer than the frames any fade test renders, so its
  // end is never mistaken for a stop.
  void Fill(CSoundChannelSet& set, int32_t channel, const std::vector<uint8_t>& pcm = Constant()) {
    ASSERT_EQ(set.GetBuffer(channel)->Create(pcm.data(), int32_t(pcm.size()), 1, kRate, 16, 0), 1);
  }
  int32_t Volume(CSoundChannelSet& set, int32_t channel) {
    return set.GetBuffer(channel)->HostBuffer()->Volume();
  }
  // One frame: the fades move on by 50 ms, then 50 ms are mixed.
  std::span<const int16_t> Frame(CSoundChannelSet& set) {
    // The fade must step before the mixing, so that the whole block carries the level the buffer
    // reports afterwards.
    set.StepFades(kFrameMs);
    return game.host.audio.Render(kFrameSamples);
  }
  // Mixed samples are interleaved left, right. The tolerance of 1 absorbs rounding in the mixer's
  // gain. A failed ASSERT leaves only this helper, not the calling test.
  static void ExpectAll(std::span<const int16_t> mixed, int32_t left, int32_t right, const std::string& what) {
    for (size_t i = 0; i < mixed.size(); i += 2) {
      ASSERT_NEAR(mixed[i], left, 1) << what << " frame " << i / 2;
      ASSERT_NEAR(mixed[i + 1], right, 1) << what << " frame " << i / 2;
    }
  }

  // Declared before the device because members are destroyed in reverse order: the device goes
  // while the host audio still exists.
  CTempGameFolder game;
  CMyDirectSound device{nullptr};
};

TEST_F(SoundChannels, SoundEffectPlaysAtItsVolumeAndPan) {
  // The effect comes from its vaw file as the sound-effect command loads it.
  game.Write("vaw/se/bell.vaw", tools::BuildPcmVaw(1, kRate, 16, tools::PcmBytes(std::vector<int16_t>(kRate, 20000))));
  CWaveBuffer wave;
  ASSERT_EQ(wave.LoadVaw("se", "bell"), 1);
  CSoundEffectChannels effects(&device, nullptr);
  const struct {
    int32_t channel, volume, positionTenths;
    int32_t pan;  // what the position gives the buffer
  } cases[] = {
      {0, 100, 0, 0}, {1, 80, -50, -499}, {2, 50, 30, 300}, {3, 1, 0, 0}, {1, 80, 1000, 10000},
  };
  // Channel 1 comes up twice, so its buffer is also stopped, created again and moved to another
  // position after use.
  for (const auto& c : cases) {
    const std::string what = "channel " + std::to_string(c.channel) + " at " + std::to_string(c.volume);
    effects.Stop(c.channel, 0, 0);
    CMyDirectSoundBuffer* buffer = effects.GetBuffer(c.channel);
    ASSERT_EQ(buffer->Create(wave.GetPcm(), wave.GetPcmSize(), wave.GetChannels(), wave.GetSamplesPerSecond(),
                             wave.GetBitsPerSample(), 0),
              1);
    buffer->SetPosition(float(c.positionTenths) * 0.1f, 0, 0);
    effects.SetVolume(c.channel, c.volume, 0);
    effects.Play(c.channel, 0, 0);
    EXPECT_EQ(effects.GetRecord(c.channel)[15], 1);
    EXPECT_EQ(buffer->HostBuffer()->Pan(), c.pan) << what;
    // Pan only weakens the far side: a positive one lowers the left, a negative one the right. At
    // volume 50 and pan 300 the left is at -5300 and the right at -5000, so 20000 becomes 45 and
    // 63.
    const double level = HundredthsOf(c.volume);
    ExpectAll(game.host.audio.Render(441), Expected(20000, level + (c.pan > 0 ? -c.pan : 0)),
              Expected(20000, level + (c.pan < 0 ? c.pan : 0)), what);
    effects.Stop(c.channel, 0, 0);
    EXPECT_EQ(buffer->IsPlaying(), 0);
  }
}

TEST_F(SoundChannels, FadeToAVolumeStartsAtTheLevelLastAskedFor) {
  CSoundEffectChannels effects(&device, nullptr);
  Fill(effects, 2);
  effects.SetVolume(2, 80, 0);
  EXPECT_EQ(Volume(effects, 2), -2000);
  // Replaces the earlier 80, so a fade that started from anything but the latest request would
  // show.
  effects.SetVolume(2, 20, 0);
  effects.Play(2, 1, 0);
  effects.SetVolume(2, 80, 5);  // 20 → 80 over 500 ms
  EXPECT_EQ(effects.FadeStart(2), 20);
  EXPECT_EQ(effects.FadeDuration(2), 500);
  EXPECT_EQ(Volume(effects, 2), -8000);  // nothing changes before the first frame
  for (int32_t frame = 1; frame <= 12; ++frame) {
    // 60 percent over ten frames is 6 a frame: frame 3 stands at 38, or -6200. Frames 11 and 12
    // check that the level stays at 80 once the fade is over.
    const int32_t level = 20 + 6 * std::min(frame, 10);
    const auto mixed = Frame(effects);
    EXPECT_EQ(Volume(effects, 2), HundredthsOf(level)) << frame;
    ExpectAll(mixed, Expected(kLevel, HundredthsOf(level)), Expected(kLevel, HundredthsOf(level)),
              "frame " + std::to_string(frame));
    // The duration is the full length of the fade, not the time left, and 0 means that no fade is
    // running.
    EXPECT_EQ(effects.FadeDuration(2), frame < 10 ? 500 : 0) << frame;
  }
  EXPECT_EQ(effects.GetBuffer(2)->IsPlaying(), 1);
}

// Both kinds of channel run through their common base, so the fade rules are held to be the same
// for each.
TEST_F(SoundChannels, FadeOutBeginsAtTheLevelReachedAndStopsOnItsLastFrame) {
  for (bool voice : {false, true}) {
    CSoundEffectChannels effects(&device, nullptr);
    CVoiceChannels voices(&device, nullptr);
    CSoundChannelSet& set = voice ? static_cast<CSoundChannelSet&>(voices) : effects;
    const int32_t channel = voice ? 2 : 6;
    Fill(set, channel);
    set.GetRecord(channel)[0] = 1;  // a looping sound
    set.SetVolume(channel, 100, 10);  // 0 → 100 over 1000 ms
    set.Play(channel, 1, 10);
    EXPECT_EQ(Volume(set, channel), -10000);  // a fade-in starts silent
    for (int frame = 0; frame < 8; ++frame) Frame(set);
    // 8 frames are 400 of 1000 ms, hence 40 percent. The fade-out has to start here and not at the
    // unreached target of 100, which would be heard as a jump.
    EXPECT_EQ(Volume(set, channel), HundredthsOf(40));
    set.Stop(channel, 0, 10);
    EXPECT_EQ(set.FadeStart(channel), 40);
    EXPECT_EQ(set.FadeTarget(channel), 0);
    // Word 15 drops as soon as the stop is asked for, while the buffer goes on sounding until the
    // fade ends.
    EXPECT_EQ(set.GetRecord(channel)[15], 0);
    // 40 → 0 over 1000 ms: still sounding through frame 19, stopped by frame 20.
    for (int32_t frame = 1; frame <= 20; ++frame) {
      const int32_t level = 40 - 2 * frame;
      const auto mixed = Frame(set);
      EXPECT_EQ(Volume(set, channel), HundredthsOf(level)) << frame;
      EXPECT_EQ(set.GetBuffer(channel)->IsPlaying(), frame < 20 ? 1 : 0) << frame;
      if (frame < 20) ExpectAll(mixed, Expected(kLevel, HundredthsOf(level)), Expected(kLevel, HundredthsOf(level)), "");
    }
    // A faded stop clears word 0 at its end, unlike a stop without time, which leaves it set.
    EXPECT_EQ(set.GetRecord(channel)[0], 0);
    EXPECT_EQ(set.FadeDuration(channel), 0);
    ExpectAll(game.host.audio.Render(kFrameSamples), 0, 0, "after the stop");
  }
}

TEST_F(SoundChannels, StopWithoutTimeEndsAtOnceAndKeepsTheLoopFlag) {
  CVoiceChannels voices(&device, nullptr);
  Fill(voices, 0);
  voices.GetRecord(0)[0] = 1;
  voices.SetVolume(0, 70, 0);
  voices.Play(0, 1, 0);
  EXPECT_EQ(voices.GetRecord(0)[15], 1);
  // The second argument is nonzero to show that only the third, the time, decides whether the stop
  // fades.
  voices.Stop(0, 123, 0);
  EXPECT_EQ(voices.GetBuffer(0)->IsPlaying(), 0);
  EXPECT_EQ(voices.GetRecord(0)[15], 0);
  EXPECT_EQ(voices.GetRecord(0)[0], 1);
  EXPECT_EQ(voices.FadeDuration(0), 0);
  ExpectAll(game.host.audio.Render(kFrameSamples), 0, 0, "stopped");
}

TEST_F(SoundChannels, SetParamsFillsTheRecordFromTheScriptWords) {
  CVoiceChannels voices(&device, nullptr);
  const int32_t words[12] = {7, 1, 20, 1, 200, 127, 128, 5, 255, 3, 0, 9};
  voices.SetParams(1, 42, 30, 12, words);
  // Word 2 is 30 + 20 = 50. From word 3 on come words[4] to words[11], the first five as signed
  // bytes: 200 becomes -56, 128 becomes -128 and 255 becomes -1. Word 0 fits words[3] and not
  // words[1], though both are 1, since it is 0 when only three parameters count.
  const int32_t full[11] = {1, 42, 50, -56, 127, -128, 5, -1, 3, 0, 9};
  for (int w = 0; w < 11; ++w) EXPECT_EQ(voices.GetRecord(1)[w], full[w]) << w;

  voices.SetParams(3, 5, 90, 3, words);  // only parameters 0-2 count
  const int32_t three[11] = {0, 5, 100, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int w = 0; w < 11; ++w) EXPECT_EQ(voices.GetRecord(3)[w], three[w]) << w;

  const int32_t low[3] = {0, 0, -150};
  voices.SetParams(0, 1, 0, 3, low);
  EXPECT_EQ(voices.GetRecord(0)[2], -100);
  // The sum is held to -100..100, and INT32_MAX + 20 must end at 100 instead of wrapping to a
  // negative volume.
  voices.SetParams(0, 1, INT32_MAX, 3, words);
  EXPECT_EQ(voices.GetRecord(0)[2], 100);
}

TEST_F(SoundChannels, ChannelNumbersOutsideTheSetsChangeNothing) {
  CSoundEffectChannels effects(&device, nullptr);
  CVoiceChannels voices(&device, nullptr);
  Fill(effects, 7);
  Fill(voices, 3);
  effects.Play(7, 1, 0);
  voices.Play(3, 1, 0);
  // Taken after Play, so the records of the sounding channels are part of the comparison. Voices
  // have four channels but eight records are compared, which would show a write through channel 4,
  // 5 or 7.
  const std::vector<int32_t> effectRecords(effects.GetRecords(), effects.GetRecords() + 8 * 16);
  const std::vector<int32_t> voiceRecords(voices.GetRecords(), voices.GetRecords() + 8 * 16);
  const int32_t words[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int32_t bad : {-1, 8, 9, 100, INT32_MIN, INT32_MAX}) {
    effects.SetVolume(bad, 50, 3);
    effects.Stop(bad, 0, 0);
    effects.Play(bad, 1, 5);
    effects.ClearFade(bad);
    EXPECT_EQ(effects.GetBuffer(bad), nullptr);
    EXPECT_EQ(effects.FadeDuration(bad), 0);
  }
  for (int32_t bad : {-1, 4, 5, 7, INT32_MIN, INT32_MAX}) {
    voices.SetParams(bad, 9, 9, 12, words);
    voices.SetVolume(bad, 50, 3);
    voices.Stop(bad, 0, 0);
    voices.Play(bad, 1, 5);
    EXPECT_EQ(voices.GetBuffer(bad), nullptr);
  }
  // A fade wrongly noted by the calls above would take effect in this step and change a record or
  // stop a sound.
  effects.StepFades(50);
  voices.StepFades(50);
  EXPECT_EQ(std::vector<int32_t>(effects.GetRecords(), effects.GetRecords() + 8 * 16), effectRecords);
  EXPECT_EQ(std::vector<int32_t>(voices.GetRecords(), voices.GetRecords() + 8 * 16), voiceRecords);
  EXPECT_EQ(effects.GetBuffer(7)->IsPlaying(), 1);
  EXPECT_EQ(voices.GetBuffer(3)->IsPlaying(), 1);
  for (int32_t n = 0; n < 8; ++n) EXPECT_EQ(effects.FadeDuration(n), 0);

  // Which buffers are 3D on a 3D device: effects 4-7, voices 1 and 3.
  for (int32_t n = 0; n < 8; ++n) EXPECT_EQ(effects.GetBuffer(n)->Is3D(), n > 3 ? 1 : 0) << n;
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(voices.GetBuffer(n)->Is3D(), n % 2) << n;
  // After Release nothing plays and nothing breaks.
  effects.Release();
  EXPECT_EQ(effects.GetBuffer(7), nullptr);
  effects.Play(7, 1, 0);
  effects.Stop(7, 0, 5);
  // Long enough to finish the 500 ms fade-out just asked for, whose end would have to stop a
  // buffer that is gone.
  effects.StepFades(1000);
}

TEST_F(SoundChannels, PackedVoiceAndLooseVoicePlayTheSameExactSound) {
  std::vector<int16_t> samples(kRate / 2);
  // Values run from -10000 to 10000 and repeat only after 20001 samples, so a shifted, dropped or
  // doubled sample cannot go unnoticed as it would in a constant sound.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t((i * 97) % 20001) - 10000;
  const auto vaw = tools::BuildPcmVaw(1, kRate, 16, tools::PcmBytes(samples));
  std::string error;
  ASSERT_TRUE(tools::WriteVoicePack(game.Path(), "hn", {{"hn0001", vaw, false}}, &error)) << error;
  game.Write("cdvaw/hn/hn0002.vaw", vaw);

  CVoiceChannels voices(&device, nullptr);
  CWaveBuffer wave;
  std::vector<std::vector<int16_t>> played;
  for (const char* name : {"hn0001", "hn0002"}) {
    // As the voice command: the pack first, then the loose file.
    ASSERT_EQ(wave.LoadPackedVoice(name) || wave.LoadVoice(name), true) << name;
    voices.Stop(0, 0, 0);
    ASSERT_EQ(voices.GetBuffer(0)->Create(wave.GetPcm(), wave.GetPcmSize(), wave.GetChannels(),
                                          wave.GetSamplesPerSecond(), wave.GetBitsPerSample(), 0),
              1);
    voices.SetVolume(0, 100, 0);
    voices.Play(0, 0, 0);
    const auto mixed = game.host.audio.Render(uint32_t(samples.size()));
    // Copied because a span does not own its samples, and the first sound is compared after the
    // second has been rendered.
    played.emplace_back(mixed.begin(), mixed.end());
    EXPECT_EQ(game.host.audio.Mixer().PlayingCount(), 0) << name;  // played once to its end
  }
  EXPECT_EQ(played[0], played[1]);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Volume 100 is a gain of exactly 1, so no tolerance is needed, and the mono sample appears
    // unchanged on both sides.
    ASSERT_EQ(played[0][2 * i], samples[i]) << i;
    ASSERT_EQ(played[0][2 * i + 1], samples[i]) << i;
  }
}

}  // namespace
}  // namespace tsumugi
