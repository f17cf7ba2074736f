/*
 * Checks how sound buffers are mixed, first on a headless device and then on SDL's own audio
 * drivers. The headless tests build PCM bytes from known samples, load them into a buffer and
 * start it. A call to Render then mixes a given number of frames, so samples, cursors and
 * notifications can be compared with worked-out numbers. SDL mixes on its own thread, so those
 * tests wait for events that notifications set, and they choose the driver through environment
 * variables that must be in place before the device opens.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/Events.h"
#include "host/MemoryReserve.h"
#include "host/SoundMixer.h"
#include "host/headless/CHeadlessAudioDevice.h"
#include "host/sdl/SdlAudioDevice.h"
#include "support/AudioLevels.h"

namespace tsumugi {
namespace {

using testing::Attenuated;
using testing::kLeft;
using testing::kRight;
using testing::MeanLevel;
using testing::SampleAt;

// The default rate equals that of the headless device in the fixture, so such a buffer gives one
// source frame for each output frame and expected samples can be read straight from its data.
SWaveFormat Format(int channels, int bits, uint32_t rate = 44100) {
  SWaveFormat f;
  f.channels = static_cast<uint16_t>(channels);
  f.bitsPerSample = static_cast<uint16_t>(bits);
  f.samplesPerSecond = rate;
  return f;
}

// Low byte first, as PCM data is laid out. The cast to unsigned comes before the shift so that a
// negative sample keeps its bit pattern: -8000 is 0xE0C0 and becomes C0, E0.
std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes;
  for (int16_t s : samples) {
    bytes.push_back(static_cast<uint8_t>(uint16_t(s) & 0xFF));
    bytes.push_back(static_cast<uint8_t>(uint16_t(s) >> 8));
  }
  return bytes;
}

// A mono 16-bit ramp 0, step, 2 x step ... of the given length.
std::vector<uint8_t> Ramp(uint32_t frames, int16_t step) {
  std::vector<int16_t> s(frames);
  // A rendered sample thus tells which source frame it came from. The callers keep frames times
  // step within 16 bits; the largest here, 4999 x 5, is 24995.
  for (uint32_t i = 0; i < frames; ++i) s[i] = static_cast<int16_t>(int32_t(i) * step);
  return Pcm16(s);
}

// The buffer is exactly as long as the data, so a looping one wraps right after the last sample
// given. The checks are EXPECT because gtest's ASSERT cannot be used in a function that returns a
// value; a failed creation comes back as null.
std::unique_ptr<ISoundBuffer> Loaded(IAudioDevice& device, const SWaveFormat& format, const std::vector<uint8_t>& data,
                                     bool threeD = false) {
  auto buffer = device.CreateBuffer(format, static_cast<uint32_t>(data.size()), threeD);
  EXPECT_TRUE(buffer);
  if (buffer) {
    EXPECT_TRUE(buffer->Write(0, data.data(), static_cast<uint32_t>(data.size())));
  }
  return buffer;
}

// gtest makes a new fixture for each test, so the master volume and the buffers of one test do not
// reach the next. A failed ASSERT in SetUp keeps the test body from running.
class SoundMixer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device.Open()); }
  CHeadlessAudioDevice device;
};

// Volume and master add up as hundredths of a decibel, and pan lowers just the side it points away
// from. With volume -700, pan 800 and master -600, the right side is lowered by 1300 and the left
// by 1300 + 800 = 2100.
TEST_F(SoundMixer, VolumeAndPanGiveTheLevelsOfTheGainFormula) {
  // Constant sources: 16-bit left 12000 / right -8000; 8-bit bytes 0xE0 / 0x40
  // (unsigned: 96 x 256 = 24576 and -64 x 256 = -16384). Mono uses the left.
  struct SCase {
    int channels, bits;
    int32_t volume, pan, master;
  } cases[] = {
      {2, 16, 0, 0, 0},         {2, 16, -600, 0, 0},     {2, 16, -2000, 0, 0},   {2, 16, -1000, -1200, 0},
      {2, 16, -500, 3000, 0},   {2, 16, 0, -10000, 0},   {2, 16, 0, 10000, 0},   {2, 16, -10000, 0, 0},
      {1, 16, -300, 0, 0},      {1, 16, 0, -2500, 0},    {1, 16, -700, 800, -600},
      {2, 8, 0, 0, 0},          {2, 8, -1500, 400, 0},   {1, 8, -800, -900, 0},  {2, 16, 0, 0, -1200},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.channels << "ch " << c.bits << "bit v" << c.volume << " p" << c.pan
                                      << " m" << c.master);
    const double srcL = c.bits == 16 ? 12000 : 24576;
    const double srcR = c.channels == 1 ? srcL : (c.bits == 16 ? -8000 : -16384);
    std::vector<uint8_t> data;
    // The 1000 frames rendered run through these 400 two and a half times; as the source is
    // constant, the wraps leave the mean level as it is.
    for (int i = 0; i < 400; ++i) {
      if (c.bits == 16) {
        auto frame = c.channels == 2 ? Pcm16({12000, -8000}) : Pcm16({12000});
        data.insert(data.end(), frame.begin(), frame.end());
      } else {
        data.push_back(0xE0);
        if (c.channels == 2) data.push_back(0x40);
      }
    }
    auto buffer = Loaded(device, Format(c.channels, c.bits), data);
    // The device is shared by the cases, so the master volume is set each time, even to 0;
    // otherwise the value of an earlier case would carry over. The earlier buffer is already gone
    // and adds nothing.
    device.SetMasterVolume(c.master);
    buffer->SetVolume(c.volume);
    buffer->SetPan(c.pan);
    buffer->Play(true);
    auto mixed = device.Render(1000);
    const double left = Attenuated(Attenuated(srcL, c.volume + c.master), c.pan > 0 ? -c.pan : 0);
    const double right = Attenuated(Attenuated(srcR, c.volume + c.master), c.pan < 0 ? c.pan : 0);
    // Rounding to whole samples moves a level by at most 0.5; the remaining 0.01 leaves room for
    // floating-point error.
    EXPECT_NEAR(MeanLevel(mixed, kLeft, 0, 1000), left, 0.51);
    EXPECT_NEAR(MeanLevel(mixed, kRight, 0, 1000), right, 0.51);
  }
}

TEST_F(SoundMixer, SettingsAreHeldWithinTheirRanges) {
  auto buffer = device.CreateBuffer(Format(1, 16), 64, false);
  struct SCase {
    int32_t asked, volume, pan;
  } cases[] = {{5000, 0, 5000}, {12000, 0, 10000}, {-12000, -10000, -10000}, {-300, -300, -300}};
  // The same number goes to both setters to show their different limits: volume ends at 0 while
  // pan goes on to 10000, so 5000 becomes 0 as a volume but stays 5000 as a pan.
  for (const SCase& c : cases) {
    buffer->SetVolume(c.asked);
    buffer->SetPan(c.asked);
    EXPECT_EQ(buffer->Volume(), c.volume) << c.asked;
    EXPECT_EQ(buffer->Pan(), c.pan) << c.asked;
  }
  // A frequency that is too low is raised to 100, but 0 is no low frequency: it selects the rate
  // of the buffer's own format.
  buffer->SetFrequency(50);
  EXPECT_EQ(buffer->Frequency(), 100u);
  buffer->SetFrequency(0);
  EXPECT_EQ(buffer->Frequency(), 44100u);
}

TEST_F(SoundMixer, SeveralBuffersAddAndTheSumSaturates) {
  auto a = Loaded(device, Format(1, 16), Pcm16(std::vector<int16_t>(100, 20000)));
  auto b = Loaded(device, Format(1, 16), Pcm16(std::vector<int16_t>(100, 15000)));
  auto c = Loaded(device, Format(1, 16), Pcm16(std::vector<int16_t>(100, -30000)));
  a->Play(true);
  b->Play(true);
  // 20000 + 15000 = 35000 does not fit in 16 bits and must stop at 32767 instead of wrapping to a
  // negative sample.
  EXPECT_EQ(SampleAt(device.Render(10), 5, kLeft), 32767);
  c->Play(true);
  // The limit applies to the finished sum: 35000 - 30000 = 5000. Cutting the first two to 32767
  // before adding the third would give 2767.
  EXPECT_EQ(SampleAt(device.Render(10), 5, kRight), 5000);
  a->Stop();
  EXPECT_EQ(SampleAt(device.Render(10), 5, kRight), -15000);
  EXPECT_EQ(device.Mixer().PlayingCount(), 2);
}

// 8-bit samples are unsigned with their middle at 0x80, so a new buffer filled with zero bytes
// would sound at the full negative level. Both buffers also run below the device's rate, which
// takes them through resampling.
TEST_F(SoundMixer, EightBitSilenceIsSilent) {
  for (int channels : {1, 2}) {
    // A new buffer is silent, and so is one holding 0x80 bytes.
    auto fresh = device.CreateBuffer(Format(channels, 8, 22050), 200, false);
    auto written = Loaded(device, Format(channels, 8, 11025), std::vector<uint8_t>(300, 0x80));
    fresh->Play(true);
    written->Play(true);
    auto mixed = device.Render(2000);
    EXPECT_EQ(testing::PeakLevel(mixed, kLeft, 0, 2000), 0);
    EXPECT_EQ(testing::PeakLevel(mixed, kRight, 0, 2000), 0);
  }
}

TEST_F(SoundMixer, FrequencyResamplesTheBuffer) {
  // A ramp at 22,050 Hz on a 44,100 Hz device: every second output frame lies
  // half way between two source frames; the cursor moves at half speed.
  auto buffer = Loaded(device, Format(1, 16, 22050), Ramp(10000, 2));
  buffer->Play(false);
  auto mixed = device.Render(8);
  const int16_t expected[] = {0, 1, 2, 3, 4, 5, 6, 7};
  // Output frame i lies at source frame i / 2, and the ramp's step of 2 makes its value i again.
  // Frame 3, for example, lies at 1.5, half way between 2 and 4.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SampleAt(mixed, i, kLeft), expected[i]) << i;
  EXPECT_EQ(buffer->PlayCursor(), 4u * 2);

  struct SCase {
    uint32_t frequency;
    uint32_t frames;
    uint32_t cursorFrames;  // source frames the cursor moves
  } cases[] = {{44100, 1000, 1000}, {22050, 1000, 500}, {11025, 1000, 250}, {88200, 1000, 2000}, {0, 1000, 500}};
  for (const SCase& c : cases) {
    // The buffer plays once and is never restarted in this loop, so going back to 0 both gives
    // each case a known start and keeps it from reaching its end. The last case, frequency 0,
    // returns to 22,050 Hz and so to 500 frames.
    buffer->SetPlayCursor(0);
    buffer->SetFrequency(c.frequency);
    device.Render(c.frames);
    EXPECT_EQ(buffer->PlayCursor(), c.cursorFrames * 2) << c.frequency;
  }

  // A 441 Hz tone played at twice its rate sounds an octave up.
  std::vector<int16_t> tone(100 * 50);
  // One period is 100 frames, 441 Hz at 44,100. The buffer holds 50 whole periods, so looping
  // joins the end to the start without a jump that could add a crossing.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<int16_t>(10000 * std::sin(2 * M_PI * double(i) / 100));
  auto sine = Loaded(device, Format(1, 16), Pcm16(tone));
  // The ramp is still playing and would shift the tone's zero crossings.
  buffer->Stop();
  sine->Play(true);
  // 4410 frames hold 44.1 periods, and 88.2 at twice the rate.
  EXPECT_EQ(testing::RisingZeroCrossings(device.Render(4410), kLeft, 0, 4410), 44);
  sine->SetFrequency(88200);
  EXPECT_EQ(testing::RisingZeroCrossings(device.Render(4410), kLeft, 0, 4410), 88);
}

// Every output sample is the mix rounded to the nearest integer, halves to
// the even one: a buffer at the device's rate gives its own samples times the
// gain, and a 22,050 Hz ramp of step 1 puts every second frame half way.
TEST_F(SoundMixer, TheOutputIsTheMixRoundedHalvesToEven) {
  std::vector<int16_t> noise(2 * 3000);
  uint32_t x = 99;
  for (auto& v : noise) {
    // A generator with a fixed seed gives the same noise on every run; the upper 16 bits of its
    // state become the sample.
    x = x * 1103515245u + 12345u;
    v = static_cast<int16_t>(x >> 16);
  }
  auto stereo = Loaded(device, Format(2, 16), Pcm16(noise));
  stereo->SetVolume(-300);
  stereo->Play(true);
  const auto rendered = device.Render(3000);
  const std::vector<int16_t> mixed(rendered.begin(), rendered.end());
  stereo->Stop();
  const float gain = GainOfHundredthsOfDecibel(-300);
  for (size_t i = 0; i < noise.size(); ++i) {
    // The expected value is limited before it is rounded. lrint follows the current rounding mode,
    // which by default takes halves to the even neighbour.
    ASSERT_EQ(mixed[i], std::lrint(std::clamp(float(noise[i]) * gain, -32768.0f, 32767.0f))) << i;
  }
  auto ramp = Loaded(device, Format(1, 16, 22050), Ramp(2000, 1));
  ramp->Play(false);
  auto halves = device.Render(3000);
  for (uint32_t i = 0; i < 3000; ++i) {
    const int k = int(i / 2);
    // Odd frames lie at k + 0.5, and adding k % 2 picks the even neighbour: frame 3 is 1.5 and
    // gives 2, frame 5 is 2.5 and gives 2 as well. The 3000 frames use 1500 of the 2000 source
    // frames, so the end is not reached.
    ASSERT_EQ(SampleAt(halves, i, kLeft), i % 2 == 0 ? k : k + (k % 2)) << i;
  }
}

// A buffer that cannot be heard (volume -10000, or the whole mix at -10000)
// goes on as a heard one does: its cursor, wraps, end and notifications come
// at the same frames, and what the other buffers play is left as it is.
TEST_F(SoundMixer, ABufferThatCannotBeHeardGoesOnAsAHeardOne) {
  struct SCase {
    int channels, bits;
    // A frequency of 0 keeps the format's own rate.
    uint32_t rate, frequency;
    bool looping;
  } const cases[] = {
      {2, 16, 44100, 0, true},      {1, 8, 22050, 0, true},      {2, 16, 44100, 48000, false},
      {1, 16, 11025, 30001, true},  {2, 8, 44100, 0, false},
  };
  // Uneven rounds, from a single frame to several thousand, let wraps, ends and notification
  // offsets fall inside a round as well as near its edges. Together they make 10324 frames, enough
  // for the buffers played once to end and the looping ones to wrap.
  const uint32_t rounds[] = {1, 37, 1000, 2048, 4410, 3, 2048, 777};
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.channels << "ch " << c.bits << "bit " << c.rate << " Hz f"
                                      << c.frequency << (c.looping ? " looping" : " once"));
    const SWaveFormat format = Format(c.channels, c.bits, c.rate);
    std::vector<uint8_t> data(size_t(3000) * format.BlockAlign());
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 151 + i / 7);
    const uint32_t block = format.BlockAlign();
    // The second offset is a byte past the start of frame 700; with blocks of 4 bytes it is 2801,
    // inside the frame, so offsets off a frame boundary are covered too.
    const uint32_t offsets[] = {0, 700 * block + 1, 1999 * block, kNotifyOnStop};
    // Heard: the buffer and another one; unheard: the same at -10000; muted:
    // the same under a silent master volume; alone: the other one only.
    CHeadlessAudioDevice heard, unheard, muted, alone;
    struct SPlayed {
      std::unique_ptr<ISoundBuffer> buffer;
      std::vector<int> fired;
    };
    SPlayed played[3];
    std::unique_ptr<ISoundBuffer> others[3];
    CHeadlessAudioDevice* devices[] = {&heard, &unheard, &muted};
    for (int d = 0; d < 3; ++d) {
      ASSERT_TRUE(devices[d]->Open());
      played[d].buffer = Loaded(*devices[d], format, data);
      // The callback keeps a reference to this entry's own list, which stays valid because the
      // array is never resized.
      played[d].buffer->SetNotifications(offsets, 4, [&fired = played[d].fired](int index) { fired.push_back(index); });
      played[d].buffer->SetFrequency(c.frequency);
      played[d].buffer->SetVolume(d == 1 ? kSilentVolume : -600);
      others[d] = Loaded(*devices[d], Format(1, 16, 32000), Ramp(5000, 5));
      others[d]->Play(true);
    }
    muted.SetMasterVolume(kSilentVolume);
    ASSERT_TRUE(alone.Open());
    auto other = Loaded(alone, Format(1, 16, 32000), Ramp(5000, 5));
    other->Play(true);
    for (SPlayed& p : played) p.buffer->Play(c.looping);
    for (uint32_t frames : rounds) {
      heard.Render(frames);
      const auto quiet = unheard.Render(frames);
      const auto only = alone.Render(frames);
      // The comparison is exact: an unheard buffer may not change even the rounding of what the
      // other one plays.
      ASSERT_TRUE(std::equal(quiet.begin(), quiet.end(), only.begin(), only.end())) << frames;
      EXPECT_EQ(testing::PeakLevel(muted.Render(frames), kLeft, 0, frames), 0);
      for (int d = 1; d < 3; ++d) {
        EXPECT_EQ(played[d].buffer->PlayCursor(), played[0].buffer->PlayCursor()) << frames;
        EXPECT_EQ(played[d].buffer->IsPlaying(), played[0].buffer->IsPlaying()) << frames;
        EXPECT_EQ(played[d].fired, played[0].fired) << frames;
      }
    }
    // Guards against the comparisons passing on empty lists. A buffer played once gives offset 0
    // at its start, the two offsets on the way and the stop, which makes four; a looping one gets
    // there by wrapping.
    EXPECT_GE(played[0].fired.size(), 4u);
  }
}

TEST_F(SoundMixer, LoopingWrapsAndPlayingOnceStopsAtTheEnd) {
  auto looped = Loaded(device, Format(1, 16), Ramp(1000, 3));
  looped->Play(true);
  auto mixed = device.Render(2500);
  EXPECT_TRUE(looped->IsPlaying());
  // 2500 frames are two full rounds of 1000 and 500 more, at 2 bytes each. The samples below show
  // that frame 1000 follows frame 999 with no gap.
  EXPECT_EQ(looped->PlayCursor(), 500u * 2);
  for (uint32_t i : {0u, 999u, 1000u, 1999u, 2000u, 2499u}) EXPECT_EQ(SampleAt(mixed, i, kLeft), int(i % 1000) * 3);
  looped->Stop();

  auto once = Loaded(device, Format(1, 16), Ramp(1000, 3));
  once->Play(false);
  mixed = device.Render(1500);
  EXPECT_FALSE(once->IsPlaying());
  // Reaching the end puts the cursor back to 0, unlike Stop, which leaves it where it is.
  EXPECT_EQ(once->PlayCursor(), 0u);
  EXPECT_EQ(SampleAt(mixed, 999, kLeft), 2997);
  EXPECT_EQ(testing::PeakLevel(mixed, kLeft, 1000, 500), 0);
  // Played again, it starts from the beginning.
  once->Play(false);
  EXPECT_EQ(SampleAt(device.Render(3), 2, kLeft), 6);
}

TEST_F(SoundMixer, StopKeepsTheCursorAndPlayGoesOnFromIt) {
  auto buffer = Loaded(device, Format(1, 16), Ramp(1000, 1));
  buffer->Play(false);
  device.Render(300);
  buffer->Stop();
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(buffer->PlayCursor(), 600u);
  EXPECT_EQ(testing::PeakLevel(device.Render(100), kLeft, 0, 100), 0);
  buffer->Play(false);
  // The 100 frames rendered while stopped did not move the cursor, so the next sample is that of
  // frame 300.
  EXPECT_EQ(SampleAt(device.Render(1), 0, kLeft), 300);
  buffer->SetPlayCursor(1000);  // frame 500
  EXPECT_EQ(SampleAt(device.Render(1), 0, kLeft), 500);
  buffer->SetPlayCursor(5000);  // outside: ignored
  // Byte 1000 plus the one frame just rendered; 5000 lies beyond the 2000 bytes and left the
  // cursor alone.
  EXPECT_EQ(buffer->PlayCursor(), 1002u);
}

TEST_F(SoundMixer, NotificationsFireInOrderIncludingOffsetZeroAtPlayStart) {
  // Mono 16-bit, 1,000 frames (2,000 bytes): offsets given out of order.
  auto buffer = Loaded(device, Format(1, 16), Ramp(1000, 1));
  std::vector<std::pair<int, uint32_t>> fired;  // index, frames rendered when it fired
  uint32_t rendered = 0;
  // The index passed to the callback is the place in this array, whatever the order of the
  // offsets. 1999 is the second byte of the last frame, and 9999 lies beyond the buffer and never
  // fires.
  const uint32_t offsets[] = {1000, 0, kNotifyOnStop, 1999, 9999};
  buffer->SetNotifications(offsets, 5, [&](int index) { fired.push_back({index, rendered}); });
  buffer->Play(true);
  EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{1, 0}}));
  auto render = [&](uint32_t frames) {
    // Counted before rendering, so that a callback fired during the round records the total with
    // that round included.
    rendered += frames;
    device.Render(frames);
  };
  render(499);
  EXPECT_EQ(fired.size(), 1u);
  render(1);  // the cursor reaches byte 1000
  render(499);
  render(1);  // byte 1998 → the next frame starts at 2000: the wrap
  EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{1, 0}, {0, 500}, {3, 1000}, {1, 1000}}));
  buffer->Stop();
  buffer->Stop();  // a stopped buffer does not stop again
  EXPECT_EQ(fired.back(), (std::pair<int, uint32_t>{2, 1000}));
  EXPECT_EQ(fired.size(), 5u);

  // Restarting where it stopped (offset 0) reaches offset 0 once more; played
  // once to its end, the buffer notifies its stop.
  fired.clear();
  buffer->Play(false);
  render(500);
  render(500);
  // The end reports the last offset and then the stop. Offset 0 does not fire again there,
  // although the cursor returns to it, because the buffer ends instead of wrapping.
  EXPECT_EQ(fired, (std::vector<std::pair<int, uint32_t>>{{1, 1000}, {0, 1500}, {3, 2000}, {2, 2000}}));
}

TEST_F(SoundMixer, ANotificationMayUseItsBuffer) {
  auto buffer = Loaded(device, Format(1, 16), Ramp(1000, 1));
  int stops = 0;
  const uint32_t offsets[] = {400, kNotifyOnStop};
  ISoundBuffer* raw = buffer.get();
  // The callback runs in the middle of a render and calls back into the buffer, so Stop has to
  // work from there and must deliver its own notification exactly once.
  buffer->SetNotifications(offsets, 2, [&](int index) {
    if (index == 0) raw->Stop();
    if (index == 1) ++stops;
  });
  buffer->Play(true);
  device.Render(1000);
  EXPECT_FALSE(buffer->IsPlaying());
  EXPECT_EQ(stops, 1);
  // The place where the cursor halts within the round is left open; what is required is that it no
  // longer moves.
  const uint32_t cursor = buffer->PlayCursor();
  device.Render(1000);
  EXPECT_EQ(buffer->PlayCursor(), cursor);
}

TEST_F(SoundMixer, WritesWrapAroundAndBadRequestsAreRefused) {
  auto buffer = device.CreateBuffer(Format(1, 16), 8, false);
  const auto data = Pcm16({1, 2, 3});
  EXPECT_TRUE(buffer->Write(4, data.data(), 6));  // frames 2, 3 and then 0
  EXPECT_FALSE(buffer->Write(8, data.data(), 2));
  EXPECT_FALSE(buffer->Write(0, data.data(), 10));
  buffer->Play(true);
  auto mixed = device.Render(4);
  // 8 bytes are four frames: 1 and 2 went to frames 2 and 3, and 3 wrapped to frame 0. Frame 0
  // holding 3 and frame 1 holding 0 also show that the refused writes left no trace.
  const int16_t expected[] = {3, 0, 1, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SampleAt(mixed, i, kLeft), expected[i]);

  struct SCase {
    SWaveFormat format;
    uint32_t bytes;
  } refused[] = {{Format(3, 16), 60}, {Format(2, 24), 60}, {Format(2, 16, 99), 60}, {Format(2, 16, 200001), 60},
                 {Format(2, 16), 0},  {Format(2, 16), 62}};
  // In the first four cases 60 bytes are a whole number of frames, so the channels, the bits or
  // the rate alone is the reason for refusal. 62 bytes are not a multiple of the 4-byte stereo
  // frame.
  for (const SCase& c : refused) EXPECT_FALSE(device.CreateBuffer(c.format, c.bytes, false));
  SWaveFormat notPcm = Format(2, 16);
  notPcm.formatTag = 3;
  EXPECT_FALSE(device.CreateBuffer(notPcm, 64, false));
}

TEST_F(SoundMixer, ThreeDBuffersAreQuieterFarAwayAndLouderOnTheirSide) {
  auto buffer = Loaded(device, Format(1, 16), Pcm16(std::vector<int16_t>(100, 16000)), true);
  EXPECT_TRUE(buffer->IsThreeD());
  buffer->Play(true);
  struct SCase {
    float x, y, z;
    double left, right;
  } cases[] = {{0, 0, 0, 16000, 16000}, {0, 0, 0.5f, 16000, 16000}, {0, 0, 4, 4000, 4000},
               {2, 0, 0, 0, 8000},      {-1, 0, 0, 16000, 0},       {0, 3, 0, 5333.3, 5333.3}};
  // The level falls as 1 / distance, with distances below 1 counted as 1: at 4 it is 16000 / 4, at
  // 3 it is 5333.3. A source straight to one side is silent on the other. A new position holds
  // from the first frame of the next render.
  for (const SCase& c : cases) {
    buffer->SetPosition3D(c.x, c.y, c.z);
    auto mixed = device.Render(100);
    EXPECT_NEAR(MeanLevel(mixed, kLeft, 0, 100), c.left, 1.0) << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(MeanLevel(mixed, kRight, 0, 100), c.right, 1.0) << c.x << "," << c.y << "," << c.z;
  }
}

TEST(HeadlessAudioDevice, PlaysOnlyWhileOpenAndBuffersOutliveIt) {
  std::unique_ptr<ISoundBuffer> buffer;
  {
    CHeadlessAudioDevice device(22050);
    EXPECT_EQ(device.OutputRate(), 22050u);
    buffer = Loaded(device, Format(1, 16, 22050), Ramp(100, 1));
    buffer->Play(true);
    device.Render(10);  // closed: silence, nothing moves
    EXPECT_EQ(buffer->PlayCursor(), 0u);
    // Ten frames of two samples are recorded even though the device is closed.
    EXPECT_EQ(device.Recorded().size(), 20u);
    device.SetAvailable(false);
    EXPECT_FALSE(device.Open());
    device.SetAvailable(true);
    ASSERT_TRUE(device.Open());
    EXPECT_EQ(SampleAt(device.RenderMilliseconds(1), 21, kRight), 21);  // 22 frames
    EXPECT_EQ(device.Recorded().size(), 20u + 44u);
  }
  // The device is gone; its buffers still answer.
  buffer->SetVolume(-100);
  buffer->Stop();
  EXPECT_FALSE(buffer->IsPlaying());
}

TEST(HeadlessAudioDevice, BuffersMayBeUsedWhileAnotherThreadMixes) {
  CHeadlessAudioDevice device;
  ASSERT_TRUE(device.Open());
  // The other thread renders without pause, and recording all of it would use more and more
  // memory.
  device.SetRecording(false);
  std::atomic<bool> done{false};
  CHostEvent reached(false);
  std::thread mixer([&] {
    while (!done) device.Render(512);
  });
  for (int round = 0; round < 50; ++round) {
    auto buffer = Loaded(device, Format(2, 16), std::vector<uint8_t>(4096, 1));
    const uint32_t offsets[] = {2048};  // reached on the mixing thread
    buffer->SetNotifications(offsets, 1, [&](int) { reached.Set(); });
    buffer->Play(true);
    // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been
    // joined, which ends the whole program.
    EXPECT_TRUE(WaitForEvent(reached, 5000));
    buffer->SetVolume(-round * 10);
  }
  done = true;
  mixer.join();
}

// --- the SDL device ------------------------------------------------------------------

// Sets an environment variable for one test and puts the old value back.
class CScopedEnvironment {
 public:
  // The old value is copied because setenv may invalidate what getenv returned. had_ tells a
  // variable that was unset from one that was empty, so the destructor can restore either. The
  // name is kept as a pointer and must outlive the object; the callers pass literals.
  CScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    had_ = std::getenv(name) != nullptr;
    setenv(name, value.c_str(), 1);
  }
  ~CScopedEnvironment() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// SDL lists the drivers it was built with, so a name found here may still fail to open a device.
bool HasAudioDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  }
  return false;
}

TEST(SdlAudioDevice, OpensOnTheDummyDriver) {
  if (!HasAudioDriver("dummy")) GTEST_SKIP() << "SDL has no dummy audio driver";
  // Declared before the device, so the variable is set when the driver is chosen and is put back
  // after the device is destroyed.
  CScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  CSdlAudioDevice device;
  EXPECT_FALSE(device.IsOpen());
  ASSERT_TRUE(device.Open());
  EXPECT_TRUE(device.Open());
  auto buffer = Loaded(device, Format(2, 16), std::vector<uint8_t>(400, 0));
  buffer->Play(true);
  // Closed while a buffer is still playing; the device must open again afterwards.
  device.Close();
  EXPECT_FALSE(device.IsOpen());
  ASSERT_TRUE(device.Open());
  device.Close();
}

// A device that is not there, or a driver that does not start: the player
// reads one line of ours on stderr, not the ALSA library's own, and only once
// however often the game (its sound, each movie) tries to open it again.
TEST(SdlAudioDevice, AMissingDeviceIsSaidInOneLineOnceARun) {
  struct {
    const char* driver;
    const char* device;
    const char* line;
  } const cases[] = {
      {"alsa", "hw:97", "sound: the audio device did not open ("},
      {"no-such-driver", "", "sound: no audio output ("},
  };
  for (const auto& c : cases) {
    if (std::string(c.driver) == "alsa" && !HasAudioDriver("alsa")) continue;
    CScopedEnvironment driver("SDL_AUDIODRIVER", c.driver);
    CScopedEnvironment card("AUDIODEV", c.device);
    CSdlAudioDevice device;
    ::testing::internal::CaptureStderr();
    int opened = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
      opened += device.Open() ? 1 : 0;
      EXPECT_FALSE(device.IsOpen()) << c.driver;
    }
    device.Close();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(opened, 0) << c.driver;
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    // rfind from position 0 can match only at the start, so this tests the beginning of the
    // output. It also rejects empty output, for which both sides of the next check would be npos.
    EXPECT_EQ(said.rfind(c.line, 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  }
}

TEST(SdlAudioDevice, TheDiskDriverWritesWhatWasPlayed) {
  if (!HasAudioDriver("disk")) GTEST_SKIP() << "SDL has no disk audio driver";
  // The process id keeps test runs going on at the same time from writing to the same file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tsumugi_disk_audio_" + std::to_string(getpid()) + ".raw");
  std::filesystem::remove(file);
  {
    CScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    CScopedEnvironment output("SDL_DISKAUDIOFILE", file.string());
    CSdlAudioDevice device;
    ASSERT_TRUE(device.Open());
    // 0.1 s of a stereo pattern no silence or conversion would make.
    std::vector<int16_t> pattern;
    for (int i = 0; i < 4410; ++i) {
      // The left sample is at least 1000 and never 0, so the search below that skips leading
      // silence stops at the first frame of the pattern. Both sides stay within 21000 of zero and
      // fit in 16 bits.
      pattern.push_back(static_cast<int16_t>(1000 + (i * 7) % 20000));
      pattern.push_back(static_cast<int16_t>(-1000 - (i * 13) % 20000));
    }
    auto buffer = Loaded(device, Format(2, 16), Pcm16(pattern));
    CHostEvent stopped(true);
    const uint32_t offsets[] = {kNotifyOnStop};
    buffer->SetNotifications(offsets, 1, [&](int) { stopped.Set(); });
    buffer->Play(false);
    ASSERT_TRUE(WaitForEvent(stopped, 10000));
    device.Close();
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> written;
    int16_t s;
    while (in.read(reinterpret_cast<char*>(&s), 2)) written.push_back(s);
    size_t start = 0;
    while (start < written.size() && written[start] == 0) ++start;
    // The comparison below is given no end for the written samples, so this has to stop the test
    // when too few are there.
    ASSERT_GE(written.size(), start + pattern.size());
    EXPECT_TRUE(std::equal(pattern.begin(), pattern.end(), written.begin() + static_cast<ptrdiff_t>(start)));
  }
  std::filesystem::remove(file);
}

// An allocation that fails on SDL's audio thread (here in what a notification
// does) leaves the thread mixing: memory is noted short, and the next rounds
// come as before.
TEST(SdlAudioDevice, TheAudioThreadOutlivesAnAllocationThatFails) {
  if (!HasAudioDriver("dummy")) GTEST_SKIP() << "SDL has no dummy audio driver";
  CScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  // The flag outlives a single test, so it is cleared first to make sure that what is seen later
  // was set here.
  ClearMemoryShort();
  CSdlAudioDevice device;
  ASSERT_TRUE(device.Open());
  auto buffer = Loaded(device, Format(2, 16), std::vector<uint8_t>(4000, 0));
  std::atomic<int> reached{0};
  CHostEvent again(true);
  const uint32_t offsets[] = {2000};
  buffer->SetNotifications(offsets, 1, [&](int) {
    // The first time the offset is reached, the exception leaves before the event is set. The
    // event can therefore be set only by a later loop of the buffer, which needs the thread to be
    // still mixing.
    if (reached++ == 0) throw std::bad_alloc();
    again.Set();
  });
  buffer->Play(true);
  EXPECT_TRUE(WaitForEvent(again, 10000));
  EXPECT_TRUE(MemoryShort());
  // reached and again are declared after the buffer and would be destroyed before it. Stopping and
  // releasing the buffer here ends its use of the callback while both still exist.
  buffer->Stop();
  buffer.reset();
  device.Close();
  ClearMemoryShort();
}

}  // namespace
}  // namespace tsumugi
