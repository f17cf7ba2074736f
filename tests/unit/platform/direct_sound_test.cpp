/*
 * Checks the sound device wrapper and its buffers by playing known samples on a headless host and
 * reading back the mixed output, the host buffer's settings and the host clock. The fixture
 * installs the host first, then a test creates CMyDirectSound, hands its device to a
 * CMyDirectSoundBuffer, and fills and plays that. Rendering is what moves playback on, so each
 * expected position follows from the frames rendered before it. The wait in Stop is tested on a
 * separate stub device that keeps reporting playback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "platform/CMyDirectSound.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "support/AudioLevels.h"

namespace tsumugi {
namespace {

using testing::kLeft;
using testing::kRight;
using testing::SampleAt;

// Builds 16-bit samples, low byte first, where sample i is i * step. With step 1 a rendered level
// therefore names the frame it came from: frame 250 is stored as FA 00 and reads back as 250.
// Products beyond 16 bits wrap.
std::vector<uint8_t> Ramp16(uint32_t frames, int step = 1) {
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < frames; ++i) {
    const uint16_t v = static_cast<uint16_t>(int(i) * step);
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  return bytes;
}

class DirectSound : public ::testing::Test {
 protected:
  void SetUp() override { host.Install(); }
  // Runs before the host member is destroyed, so the global host does not keep pointing at a dead
  // clock or audio device.
  void TearDown() override { SetHost(SHost{}); }

  CHeadlessHost host;
};

TEST_F(DirectSound, CreateOpensTheDeviceOnceAndKeepsThe3DSwitch) {
  CMyDirectSound sound(nullptr);
  EXPECT_EQ(sound.GetDirectSound(), nullptr);
  EXPECT_EQ(sound.Is3D(), 1);  // the default until the game sets it
  sound.Set3D(0);
  sound.SetPrimaryFormat(2, 44100, 16);
  sound.Create(0);
  EXPECT_EQ(sound.GetDirectSound(), &host.audio);
  EXPECT_TRUE(host.audio.IsOpen());
  EXPECT_EQ(sound.HasPrimaryBuffer(), 1);
  EXPECT_EQ(sound.HasListener(), 0);
  EXPECT_EQ(sound.Is3D(), 0);
  // A second Create on an open device must leave it as it is; the open count stays at 1.
  sound.Create(0);
  EXPECT_EQ(host.audio.OpenCount(), 1);
  sound.SetPrimaryVolume(70);
  // A percent becomes hundredths of a decibel as (percent - 100) * 100, so 70 gives -3000.
  EXPECT_EQ(host.audio.Mixer().MasterVolume(), -3000);
  sound.Release();
  EXPECT_EQ(sound.GetDirectSound(), nullptr);
  EXPECT_FALSE(host.audio.IsOpen());

  // The first object turned the switch off before Create and got no listener; this one leaves the
  // default on and must get one.
  CMyDirectSound threeD(nullptr);
  threeD.Create(0);
  EXPECT_EQ(threeD.Is3D(), 1);
  EXPECT_EQ(threeD.HasListener(), 1);
}

TEST_F(DirectSound, WithoutADeviceEverythingFailsQuietly) {
  host.audio.SetAvailable(false);
  CMyDirectSound sound(nullptr);
  sound.Create(0);
  EXPECT_EQ(sound.GetDirectSound(), nullptr);
  const auto data = Ramp16(100);
  EXPECT_EQ(sound.PlayOneShot(data.data(), 200), 0);
  sound.StopOneShots();
  sound.SetPrimaryVolume(50);
  CMyDirectSoundBuffer buffer(sound.GetDirectSound(), 0);
  EXPECT_EQ(buffer.Create(data.data(), 200, 1, 44100, 16, 0), 0);
  EXPECT_EQ(buffer.IsCreated(), 0);
  buffer.Play(1);
  buffer.Stop(1);
  buffer.SetVolume(100);
  // Stop(1) can wait by sleeping on the host clock, so zero ticks show that a buffer that was
  // never created returns at once.
  EXPECT_EQ(host.clock.Ticks(), 0u);
}

TEST_F(DirectSound, ABufferHoldsWholeGroupsOfFourBytesOfItsSound) {
  CMyDirectSound sound(nullptr);
  sound.Create(0);
  CMyDirectSoundBuffer buffer(sound.GetDirectSound(), 0);
  // 1,001 bytes of 8-bit mono: 1,000 bytes are kept and played.
  std::vector<uint8_t> data(1001);
  // 8-bit samples are unsigned with silence at 0x80, so these lie 1 to 100 steps above it. In the
  // 16-bit mix each step counts 256: frame 998 holds 0x81 + 98 and is heard as 99 * 256 = 25344.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0x81 + i % 100);
  // Set before Create on purpose: the zeros expected further down show that Create clears the user
  // values and the position.
  buffer.SetUserValue1(5);
  buffer.SetUserValue2(6);
  buffer.SetPosition(1, 2, 3);
  ASSERT_EQ(buffer.Create(data.data(), 1001, 1, 44100, 8, 77), 1);
  EXPECT_EQ(buffer.Size(), 1000u);
  EXPECT_EQ(buffer.HostBuffer()->Size(), 1000u);
  EXPECT_EQ(buffer.Channels(), 1);
  EXPECT_EQ(buffer.Rate(), 44100);
  EXPECT_EQ(buffer.Bits(), 8);
  EXPECT_EQ(buffer.UserValue1(), 0);
  EXPECT_EQ(buffer.UserValue2(), 0);
  EXPECT_EQ(buffer.PositionX(), 0.0f);
  buffer.Play(0);
  // One frame more than the buffer holds, so the last frame must be silent and the buffer must
  // have stopped by itself.
  auto mixed = host.audio.Render(1001);
  for (uint32_t i : {0u, 1u, 998u, 999u}) EXPECT_EQ(SampleAt(mixed, i, kLeft), (1 + int(i % 100)) * 256) << i;
  EXPECT_EQ(SampleAt(mixed, 1000, kLeft), 0);
  EXPECT_EQ(buffer.IsPlaying(), 0);

  // Less than four bytes, or no data, makes no sound.
  EXPECT_EQ(buffer.Create(data.data(), 3, 1, 44100, 8, 0), 0);
  // A refused Create also drops the sound the buffer held before; the 1,000 bytes from above are
  // gone.
  EXPECT_EQ(buffer.IsCreated(), 0);
  EXPECT_EQ(buffer.HostBuffer(), nullptr);
  EXPECT_EQ(buffer.Create(nullptr, 100, 1, 44100, 8, 0), 0);
  EXPECT_EQ(buffer.Create(data.data(), 100, 3, 44100, 8, 0), 0);
}

TEST_F(DirectSound, VolumesArePercentsAndPanIsTheStoredX) {
  CMyDirectSound sound(nullptr);
  sound.Create(0);
  CMyDirectSoundBuffer buffer(sound.GetDirectSound(), 0);
  const auto data = Ramp16(100);
  ASSERT_EQ(buffer.Create(data.data(), 200, 1, 44100, 16, 0), 1);
  // Percents are held to 0 to 100 before the conversion, and the two INT32 limits check that the
  // arithmetic does not overflow on the way.
  struct SVolume {
    int32_t percent, hundredths;
  } volumes[] = {{0, -10000}, {100, 0}, {80, -2000}, {1, -9900}, {-5, -10000}, {130, 0}, {INT32_MAX, 0}, {INT32_MIN, -10000}};
  for (const SVolume& v : volumes) {
    buffer.SetVolume(v.percent);
    EXPECT_EQ(buffer.HostBuffer()->Volume(), v.hundredths) << v.percent;
  }
  EXPECT_EQ(buffer.HostBuffer()->Pan(), 0);
  // Pan is about x * 100, held to -10000 to 10000. The rounding is not symmetrical around zero:
  // 0.5 gives 50 but -0.5 gives -49.
  struct SPan {
    float x;
    int32_t pan;
  } pans[] = {{-0.5f, -49}, {0.5f, 50}, {0, 0}, {-0.004f, 0}, {12.3f, 1230}, {-250, -10000}, {1e30f, 10000}};
  for (const SPan& p : pans) {
    const int32_t before = buffer.HostBuffer()->Pan();
    buffer.SetPosition(p.x, 7, 9);
    EXPECT_EQ(buffer.HostBuffer()->Pan(), before);  // stored only
    buffer.Play(1);  // applies the stored position
    EXPECT_EQ(buffer.HostBuffer()->Pan(), p.pan) << p.x;
  }
  // A new sound starts at the centre again.
  ASSERT_EQ(buffer.Create(data.data(), 200, 1, 44100, 16, 0), 1);
  // The last case left the pan at 10000, so this zero can only come from the new Create.
  EXPECT_EQ(buffer.HostBuffer()->Pan(), 0);
}

TEST_F(DirectSound, ThreeDBuffersTakeThePositionWhenPlayed) {
  CMyDirectSound sound(nullptr);
  sound.Create(0);
  CMyDirectSoundBuffer buffer(sound.GetDirectSound(), 1);
  std::vector<uint8_t> data;
  for (int i = 0; i < 200; ++i) {
    data.push_back(0x40);  // 16000
    data.push_back(0x3E);
  }
  ASSERT_EQ(buffer.Create(data.data(), 400, 1, 44100, 16, 0), 1);
  EXPECT_TRUE(buffer.HostBuffer()->IsThreeD());
  buffer.SetPosition(0, 0, 2);
  buffer.Play(1);
  auto mixed = host.audio.Render(100);
  // The samples are 0x3E40, or 15936. A source straight ahead at distance 2 is heard at half
  // level, 7968, equally on both sides.
  EXPECT_NEAR(testing::MeanLevel(mixed, kLeft, 0, 100), 0x3E40 / 2.0, 1.0);
  EXPECT_NEAR(testing::MeanLevel(mixed, kRight, 0, 100), 0x3E40 / 2.0, 1.0);
  buffer.ApplyVelocity(1, 2, 3);
  EXPECT_EQ(buffer.HostBuffer()->Pan(), 0);
}

TEST_F(DirectSound, StopKeepsThePlacePlayGoesOnFromAndTheEndRewinds) {
  CMyDirectSound sound(nullptr);
  sound.Create(0);
  CMyDirectSoundBuffer buffer(sound.GetDirectSound(), 0);
  const auto data = Ramp16(1000);
  ASSERT_EQ(buffer.Create(data.data(), 2000, 1, 44100, 16, 0), 1);
  buffer.Play(0);
  host.audio.Render(250);
  buffer.Stop(1);  // stops at once: no poll waits
  EXPECT_EQ(host.clock.Ticks(), 0u);
  EXPECT_EQ(buffer.IsPlaying(), 0);
  buffer.Play(0);
  // 250 frames were rendered before the stop, so the next sample is number 250; a rewind would
  // give 0.
  EXPECT_EQ(SampleAt(host.audio.Render(1), 0, kRight), 250);
  // More than the 749 frames that remain, so playback runs past the end.
  host.audio.Render(2000);
  EXPECT_EQ(buffer.IsPlaying(), 0);
  buffer.Play(1);
  EXPECT_EQ(SampleAt(host.audio.Render(1), 0, kRight), 0);
  buffer.Release();
  EXPECT_EQ(buffer.IsCreated(), 0);
  buffer.Play(1);
  EXPECT_EQ(host.audio.Mixer().PlayingCount(), 0);
}

// A device whose buffers never report stopped, counting the polls.
class CStuckDevice final : public IAudioDevice {
 public:
  class CStuckBuffer final : public ISoundBuffer {
   public:
    // The count lives in the device because IsPlaying is const and the caller owns the buffer. The
    // device must therefore outlive its buffers.
    explicit CStuckBuffer(int* polls) : polls_(polls) {}
    bool Write(uint32_t, const void*, uint32_t) override { return true; }
    void Play(bool) override {}
    void Stop() override {}
    bool IsPlaying() const override {
      ++*polls_;
      return true;
    }
    void SetVolume(int32_t) override {}
    void SetPan(int32_t) override {}
    void SetFrequency(uint32_t) override {}
    uint32_t PlayCursor() const override { return 0; }
    void SetPlayCursor(uint32_t) override {}
    void SetNotifications(const uint32_t*, int, std::function<void(int)>) override {}
    void SetPosition3D(float, float, float) override {}
    uint32_t Size() const override { return 4; }
    SWaveFormat Format() const override { return {}; }
    int32_t Volume() const override { return 0; }
    int32_t Pan() const override { return 0; }
    uint32_t Frequency() const override { return 44100; }
    bool IsThreeD() const override { return false; }
    void SetVelocity3D(float, float, float) override {}

   private:
    int* polls_;
  };
  bool Open() override { return true; }
  void Close() override {}
  bool IsOpen() const override { return true; }
  void SetMasterVolume(int32_t) override {}
  std::unique_ptr<ISoundBuffer> CreateBuffer(const SWaveFormat&, uint32_t, bool) override {
    return std::make_unique<CStuckBuffer>(&polls);
  }
  uint32_t OutputRate() const override { return 44100; }
  int polls = 0;
};

TEST_F(DirectSound, AStopThatWaitsGivesUpAfterAHundredPolls) {
  CStuckDevice device;
  CMyDirectSoundBuffer buffer(&device, 0);
  // Two 16-bit samples make four bytes, the smallest sound that Create accepts.
  const auto data = Ramp16(2);
  ASSERT_EQ(buffer.Create(data.data(), 4, 1, 44100, 16, 0), 1);
  // Without the wait flag, Stop does not even ask whether the buffer is still playing.
  buffer.Stop(0);
  EXPECT_EQ(device.polls, 0);
  buffer.Stop(1);
  EXPECT_EQ(device.polls, 100);
  EXPECT_EQ(host.clock.Ticks(), 100u);  // 1 ms between polls
}

TEST_F(DirectSound, TheSixthOneShotReplacesTheFirst) {
  CMyDirectSound sound(nullptr);
  sound.Create(0);
  sound.SetOneShotVolume(50);
  EXPECT_EQ(sound.OneShotVolume(), -5000);
  const auto data = Ramp16(600, 10);
  // Each shot has its own length, 100 to 500 bytes, so a slot's size tells which shot it holds.
  // After five the index is back at 0.
  for (int n = 1; n <= 5; ++n) ASSERT_EQ(sound.PlayOneShot(data.data(), 100 * n), 1);
  EXPECT_EQ(sound.OneShotIndex(), 0);
  for (int slot = 0; slot < 5; ++slot) {
    ASSERT_NE(sound.OneShot(slot), nullptr);
    EXPECT_EQ(sound.OneShot(slot)->Size(), 100u * (slot + 1));
    EXPECT_EQ(sound.OneShot(slot)->Format().samplesPerSecond, 22050u);
    EXPECT_EQ(sound.OneShot(slot)->Volume(), -5000);
    EXPECT_TRUE(sound.OneShot(slot)->IsPlaying());
  }
  sound.SetOneShotVolume(100);
  ASSERT_EQ(sound.PlayOneShot(data.data(), 1200), 1);
  EXPECT_EQ(sound.OneShotIndex(), 1);
  EXPECT_EQ(sound.OneShot(0)->Size(), 1200u);
  EXPECT_EQ(sound.OneShot(0)->Volume(), 0);
  // Slot 1 still holds the second shot, so the sixth replaced the oldest one only.
  EXPECT_EQ(sound.OneShot(1)->Size(), 200u);
  // Only the new one-shot is heard at full volume: 22,050 Hz under a 44,100 Hz mix.
  sound.StopOneShots();
  EXPECT_EQ(host.audio.Mixer().PlayingCount(), 0);
  sound.PlayOneShot(data.data(), 1200);
  auto mixed = host.audio.Render(4);
  // The ramp rises by 10 per source sample and each source sample spans two output frames, so
  // frame 1 lies halfway between 0 and 10 and frame 2 reaches 10.
  EXPECT_EQ(SampleAt(mixed, 1, kLeft), 5);
  EXPECT_EQ(SampleAt(mixed, 2, kRight), 10);
  // One byte is less than a single 16-bit sample and is refused.
  EXPECT_EQ(sound.PlayOneShot(data.data(), 1), 0);
}

}  // namespace
}  // namespace tsumugi
