#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <ogg/ogg.h>

#include "host/MemoryReserve.h"
#include "lib/DemoMusic.h"
#include "lib/OggFixtures.h"
#include "lib/WgqWriter.h"
#include "platform/CWaveMusic.h"
#include "unit/platform/MusicTestRig.h"

namespace tsumugi {
namespace {

using testing::CMusicRig;

class WaveMusic : public ::testing::Test {
 protected:
  int32_t Volume() const { return music.StreamingBuffer()->Volume(); }
  bool BufferPlaying() const { return music.StreamingBuffer()->IsPlaying(); }
  void Steps(int n) { rig.Steps(n, {&music}); }

  CMusicRig rig;
  CWaveMusic music{&rig.device, 0};
};

TEST_F(WaveMusic, FadeInRisesInTickStepsToTheVolume) {
  rig.WriteTone("tone", 3.0, 8000);
  music.SetNextVolume(80);
  ASSERT_EQ(music.Play("tone", 0, 1, 20), 1);
  EXPECT_EQ(Volume(), -10000);
  for (int tick = 1; tick <= 24; ++tick) {
    rig.Step({&music});
    ASSERT_EQ(Volume(), std::min(tick, 20) * 80 * 100 / 20 - 10000) << tick;
  }
  // What was heard follows: nothing at first, then -20 dB (a tenth) at the end.
  EXPECT_LT(rig.Rms(0.0, 0.2), CMusicRig::SineRms(8000) * 0.001);
  EXPECT_NEAR(rig.Rms(2.1, 2.4), CMusicRig::SineRms(8000) * 0.1, CMusicRig::SineRms(8000) * 0.01);
}

TEST_F(WaveMusic, AFadingStopDuringTheFadeInStartsAtTheLevelReached) {
  rig.WriteTone("tone", 4.0, 8000);
  music.SetNextVolume(80);
  music.SetFadeOutTime(30);
  ASSERT_EQ(music.Play("tone", 0, 1, 20), 1);
  Steps(10);
  EXPECT_EQ(Volume(), 10 * 80 * 100 / 20 - 10000);
  ASSERT_EQ(music.Stop(1, 30), 1);
  // Fade-out elapsed starts at 15 of 30 (level 40) and the buffer stops 15
  // ticks later.
  for (int tick = 1; tick <= 14; ++tick) {
    rig.Step({&music});
    ASSERT_EQ(Volume(), 80 * (30 - 15 - tick) * 100 / 30 - 10000) << tick;
    ASSERT_EQ(music.IsPlaying(), 1) << tick;
  }
  rig.Step({&music});
  EXPECT_EQ(music.IsPlaying(), 0);
  EXPECT_FALSE(BufferPlaying());
  Steps(3);
  EXPECT_EQ(rig.Rms(2.5, 2.8), 0.0);
}

TEST_F(WaveMusic, AFileEndsWithSilenceAndStopsAtTheNextHalf) {
  rig.WriteTone("short", 2.5, 8000);
  ASSERT_EQ(music.Play("short", 1, 0, 0), 1);
  EXPECT_EQ(Volume(), 0);
  Steps(29);
  EXPECT_EQ(music.IsPlaying(), 1);
  rig.Step({&music});
  // Three seconds after the start: the notification at the start of play
  // made the count run one second ahead.
  EXPECT_EQ(music.IsPlaying(), 0);
  EXPECT_FALSE(BufferPlaying());
  EXPECT_EQ(music.GetPlayedHalves(), 4);
  EXPECT_NEAR(rig.Rms(0.1, 2.4), CMusicRig::SineRms(8000), CMusicRig::SineRms(8000) * 0.1);
  EXPECT_LT(rig.Rms(2.6, 3.0), 50.0);
  Steps(5);
  EXPECT_EQ(rig.Rms(3.0, 3.5), 0.0);
}

TEST_F(WaveMusic, LoopCountsPlayTheListThatManyTimesOrForEver) {
  // a (quiet) 1.2 s, b (loud) 0.9 s: one pass of "a b" lasts 2.1 s.
  rig.WriteTone("a", 1.2, 4000);
  rig.WriteTone("b", 0.9, 12000, 660.0);
  rig.folder.Write("wgq/duo.mml", "a b");
  const double quiet = CMusicRig::SineRms(4000), loud = CMusicRig::SineRms(12000);
  struct SWindow {
    double from, to, rms;
  };
  const SWindow twoPasses[] = {{0.2, 1.0, quiet}, {1.4, 1.9, loud}, {2.3, 3.1, quiet}, {3.5, 4.0, loud}};
  for (int loops : {2, 0}) {
    SCOPED_TRACE(loops);
    rig.device.ClearRecorded();
    ASSERT_EQ(music.Play("duo", loops, 0, 0), 1);
    Steps(49);
    for (const SWindow& w : twoPasses) EXPECT_NEAR(rig.Rms(w.from, w.to), w.rms, w.rms * 0.1) << w.from;
    EXPECT_EQ(music.IsPlaying(), 1);
    rig.Step({&music});
    if (loops == 2) {
      // The music ended at 4.2 s; the half after it was silence.
      EXPECT_LT(rig.Rms(4.3, 5.0), 50.0);
      EXPECT_EQ(music.IsPlaying(), 0);
    } else {
      EXPECT_NEAR(rig.Rms(4.4, 5.0), quiet, quiet * 0.1);
      Steps(20);
      EXPECT_EQ(music.IsPlaying(), 1);
      EXPECT_NEAR(rig.Rms(5.5, 6.2), loud, loud * 0.1);
    }
  }
}

TEST_F(WaveMusic, ListsWithoutPlayableMusicEndAndTheWorkerStillAnswers) {
  rig.WriteTone("good", 0.5, 8000);
  rig.folder.Write("wgq/empty.wgq", "");
  const char* lists[] = {"[0:missing]", "[0:]", "]", "missing1 missing2", "[0:gone1 gone2]", "[0:empty]",
                         "[0:[0:]]", "[0:[2147483647:missing]]"};
  int n = 0;
  for (const char* text : lists) {
    SCOPED_TRACE(text);
    const std::string name = "list" + std::to_string(n++);
    rig.folder.Write("wgq/" + name + ".mml", text);
    rig.device.ClearRecorded();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(music.Play(name.c_str(), 0, 0, 0), 1);
    Steps(11);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(music.IsPlaying(), 0);
    EXPECT_EQ(rig.Rms(0.0, 1.1), 0.0);
  }
  // Music before an endless group of missing files plays, then it ends.
  rig.folder.Write("wgq/then.mml", "good [0:missing]");
  rig.device.ClearRecorded();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(music.Play("then", 0, 0, 0), 1);
  Steps(21);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("goes round without any music"), std::string::npos);
  EXPECT_GT(rig.Rms(0.1, 0.4), CMusicRig::SineRms(8000) * 0.9);
  EXPECT_EQ(music.IsPlaying(), 0);
  // A first name without a file is passed over like any later one.
  rig.folder.Write("wgq/late.mml", "missing good");
  rig.device.ClearRecorded();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(music.Play("late", 1, 0, 0), 1);
  Steps(3);
  ::testing::internal::GetCapturedStderr();
  EXPECT_GT(rig.Rms(0.0, 0.3), CMusicRig::SineRms(8000) * 0.9);
  // Neither a play list nor a music file: refused.
  EXPECT_EQ(music.Play("nothing", 0, 0, 0), 0);
}

// The stepped wait that, once asked to, fails the worker's next allocation
// there.
std::atomic<bool> g_failNextWait{false};
int FailingOnceMusicWait(int32_t player, CHostEvent* const* events, int count, uint32_t timeout) {
  if (g_failNextWait.exchange(false)) throw std::bad_alloc();
  return testing::SteppedMusicWait(player, events, count, timeout);
}

TEST_F(WaveMusic, AWorkerThatRunsOutOfMemoryStopsItsMusicAndStillAnswers) {
  ClearMemoryShort();
  rig.WriteTone("tone", 3.0, 8000);
  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);
  Steps(3);
  ASSERT_EQ(music.IsPlaying(), 1);
  CWaveMusic::SetWorkerWait(&FailingOnceMusicWait);
  g_failNextWait = true;
  ::testing::internal::CaptureStderr();
  Steps(2);
  EXPECT_EQ(music.IsPlaying(), 0);
  EXPECT_TRUE(MemoryShort());
  rig.device.ClearRecorded();
  Steps(3);
  EXPECT_EQ(rig.Rms(0.0, 0.3), 0.0);
  // Every request is still answered at once.
  EXPECT_EQ(music.Stop(0, 0), 1);
  EXPECT_EQ(music.GetPlayedHalves(), music.GetPlayedHalves());
  EXPECT_EQ(::testing::internal::GetCapturedStderr().find("did not answer"), std::string::npos);
  ClearMemoryShort();
}

TEST_F(WaveMusic, DamagedMusicFilesGiveAClearErrorAndTheNextNamePlays) {
  const std::vector<uint8_t> ogg =
      tools::EncodeOggVorbis(tools::SineTone(44100, 2, 44100, 440.0, 8000), 2, 44100, 0.3f, 7);
  auto kindTwo = [&](int32_t formatBytes, bool matches) {
    tools::SWgqImage image;
    image.kind = '2';
    image.formatBytes = formatBytes;
    image.formatBytesMatchBlock = matches;
    image.ogg = ogg;
    return tools::BuildWgq(image);
  };
  struct SCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;  // nullptr: the file plays
  };
  std::vector<uint8_t> garbage(5000);
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 131 + 7);
  garbage[57] = '0';
  const SCase cases[] = {
      {"tiny", std::vector<uint8_t>(30, '2'), "shorter than a music file's header"},
      {"headeronly", std::vector<uint8_t>(64, '2'), "ends inside its RIFF header"},
      {"garbage", garbage, "holds no Ogg Vorbis stream"},
      {"hugeformat", kindTwo(1000000000, false), "format block of 1000000000 bytes"},
      {"negformat", kindTwo(-5, false), "format block of -5 bytes"},
      {"kindtwo", kindTwo(18, true), nullptr},    // the stream at offset 102
      {"kindtwo30", kindTwo(30, true), nullptr},  // the stream at offset 114
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    rig.folder.Write(std::string("wgq/") + c.name + ".wgq", c.bytes);
    rig.device.ClearRecorded();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(music.Play(c.name, 1, 0, 0), 1);
    Steps(3);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    if (c.message) {
      EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
      EXPECT_EQ(rig.Rms(0.0, 0.3), 0.0);
    } else {
      EXPECT_NEAR(rig.Rms(0.0, 0.3), CMusicRig::SineRms(8000), CMusicRig::SineRms(8000) * 0.1);
    }
  }
  // In a list the damaged files give nothing and the good one plays at once.
  rig.folder.Write("wgq/mixed.mml", "tiny,headeronly,garbage,hugeformat,negformat,kindtwo");
  rig.device.ClearRecorded();
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(music.Play("mixed", 1, 0, 0), 1);
  Steps(3);
  ::testing::internal::GetCapturedStderr();
  EXPECT_NEAR(rig.Rms(0.0, 0.3), CMusicRig::SineRms(8000), CMusicRig::SineRms(8000) * 0.1);
}

// The rate field of the stream's identification header (the first page's
// packet) set to rate, with the page's checksum made again.
void SetStreamRate(std::vector<uint8_t>& ogg, uint32_t rate) {
  ASSERT_GT(ogg.size(), 27u + ogg[26]);
  const size_t headerBytes = 27 + size_t(ogg[26]);
  size_t bodyBytes = 0;
  for (size_t i = 27; i < headerBytes; ++i) bodyBytes += ogg[i];
  ASSERT_GE(bodyBytes, 16u);
  uint8_t* body = ogg.data() + headerBytes;
  ASSERT_EQ(std::memcmp(body, "\x01vorbis", 7), 0);
  for (int i = 0; i < 4; ++i) body[12 + i] = static_cast<uint8_t>(rate >> (8 * i));
  ogg_page page{ogg.data(), long(headerBytes), body, long(bodyBytes)};
  ogg_page_checksum_set(&page);
}

// What the player says about a music file it meets again and again (a short
// piece that loops, a list that comes round) is said once a play, and a rate
// is said as the file gives it.
TEST_F(WaveMusic, AFileIsReportedOnceAPlayWithItsRateAsItStands) {
  std::vector<uint8_t> fast = tools::EncodeOggVorbis(tools::SineTone(13230, 2, 44100, 440.0, 8000), 2, 44100);
  SetStreamRate(fast, 0xFFFFFFFFu);
  tools::SWgqImage image;
  image.ogg = fast;
  rig.folder.Write("wgq/fast.wgq", tools::BuildWgq(image));
  image.ogg = tools::EncodeOggVorbis(tools::SineTone(6615, 1, 22050, 440.0, 8000), 1, 22050);
  rig.folder.Write("wgq/mono.wgq", tools::BuildWgq(image));
  rig.WriteTone("short", 0.3, 8000);
  rig.folder.Write("wgq/round.mml", "short missing");
  const std::pair<const char*, const char*> cases[] = {
      {"fast", "music: wgq\\fast.wgq is 4294967295 Hz with 2 channels; it is played as 44100 Hz stereo\n"},
      {"mono", "music: wgq\\mono.wgq is 22050 Hz with 1 channels; it is played as 44100 Hz stereo\n"},
      {"round", "music: cannot open wgq\\missing.wgq\n"},
  };
  for (const auto& [name, line] : cases) {
    for (int play = 0; play < 2; ++play) {
      SCOPED_TRACE(::testing::Message() << name << " play " << play);
      ::testing::internal::CaptureStderr();
      ASSERT_EQ(music.Play(name, 0, 0, 0), 1);
      Steps(30);
      EXPECT_EQ(music.IsPlaying(), 1);
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), line);
    }
  }
}

// The time-out each wait of a worker asked for.
std::atomic<uint32_t> g_askedTimeout{0};
int RecordingMusicWait(int32_t player, CHostEvent* const* events, int count, uint32_t timeout) {
  g_askedTimeout.store(timeout);
  return testing::SteppedMusicWait(player, events, count, timeout);
}

// A player without a fade or a volume change running waits for its next
// command or notification with no time-out; a fade ticks every 100 ms, and
// one begun after a long wait counts from its start.
TEST_F(WaveMusic, AStillPlayerSleepsUntilCalledAndAFadeCountsFromItsStart) {
  CWaveMusic::SetWorkerWait(&RecordingMusicWait);
  rig.WriteTone("tone", 3.0, 8000);
  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);
  Steps(3);
  EXPECT_EQ(g_askedTimeout.load(), kWaitForever);
  rig.clock.Advance(5000);
  ASSERT_EQ(music.Stop(1, 10), 1);
  EXPECT_EQ(music.IsPlaying(), 1);
  EXPECT_EQ(g_askedTimeout.load(), CWaveMusic::kWaitMilliseconds);
  for (int tick = 1; tick <= 9; ++tick) {
    rig.Step({&music});
    ASSERT_EQ(Volume(), 100 * (10 - tick) * 100 / 10 - 10000) << tick;
  }
  rig.Step({&music});
  EXPECT_EQ(music.IsPlaying(), 0);
  EXPECT_EQ(g_askedTimeout.load(), kWaitForever);
}

TEST_F(WaveMusic, VolumeChangesOverTicksAndSetVolumeAppliesAtOnce) {
  rig.WriteTone("tone", 3.0, 8000);
  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);
  EXPECT_EQ(Volume(), 0);
  music.ChangeVolume(50, 10);
  for (int tick = 1; tick <= 12; ++tick) {
    rig.Step({&music});
    ASSERT_EQ(Volume(), -500 * std::min(tick, 10)) << tick;
  }
  music.SetVolume(30);
  EXPECT_EQ(Volume(), -7000);
  // A change started during a fade-in starts from the level the fade reached.
  music.SetNextVolume(100);
  ASSERT_EQ(music.Play("tone", 0, 1, 10), 1);
  Steps(4);
  EXPECT_EQ(Volume(), -6000);
  music.ChangeVolume(80, 4);
  rig.Step({&music});
  EXPECT_EQ(Volume(), 4000 + 1 * (8000 - 4000) / 4 - 10000);
  Steps(3);
  EXPECT_EQ(Volume(), -2000);
  // The volume given by SetNextVolume is used by the next play only.
  music.SetNextVolume(20);
  music.SetVolume(90);
  EXPECT_EQ(Volume(), -1000);
  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);
  EXPECT_EQ(Volume(), -8000);
}

TEST_F(WaveMusic, PauseKeepsThePositionAndResumeGoesOn) {
  rig.WriteTone("tone", 3.0, 8000);
  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);
  Steps(5);
  music.Pause();
  EXPECT_EQ(music.IsPlaying(), 0);
  const uint32_t cursor = music.StreamingBuffer()->PlayCursor();
  EXPECT_EQ(cursor, 5 * 4410u * 4);
  Steps(5);
  EXPECT_EQ(music.StreamingBuffer()->PlayCursor(), cursor);
  EXPECT_EQ(rig.Rms(0.5, 1.0), 0.0);
  music.Resume();
  EXPECT_EQ(music.IsPlaying(), 1);
  Steps(5);
  EXPECT_GT(rig.Rms(1.0, 1.5), CMusicRig::SineRms(8000) * 0.9);
}

TEST_F(WaveMusic, SampleGettersNeedTheSpectrumAndAPlayingPiece) {
  rig.WriteTone("tone", 3.0, 8000);
  int32_t values[8];
  float floats[4];
  std::fill(std::begin(values), std::end(values), 7);
  EXPECT_EQ(music.GetSamples(values, 8), 0);
  for (int32_t v : values) EXPECT_EQ(v, 0);

  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);
  Steps(2);
  std::fill(std::begin(values), std::end(values), 7);
  EXPECT_EQ(music.GetSamples(values, 8), 0);  // the spectrum is off
  for (int32_t v : values) EXPECT_EQ(v, 0);

  music.SpectrumOn();
  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);  // the halves are copied while it is on
  Steps(3);
  ASSERT_EQ(music.GetSamples(values, 8), 1);
  ASSERT_EQ(music.GetSamplesFloat(floats, 4, 0), 1);
  EXPECT_EQ(floats[0] * 32768.0f, static_cast<float>(values[0]));
  int nonzero = 0;
  for (int32_t v : values) {
    EXPECT_LE(std::abs(v), 8500);
    nonzero += v != 0;
  }
  EXPECT_GT(nonzero, 4);
  // Values outside the snapshot read as 0; counts past 1,024 read frame 0.
  ASSERT_EQ(music.GetSamplesFloat(floats, 4, 2046), 1);
  EXPECT_EQ(floats[2], 0.0f);
  EXPECT_EQ(floats[3], 0.0f);
  std::vector<int32_t> many(2000, 7);
  ASSERT_EQ(music.GetSamples(many.data(), 2000), 1);
  EXPECT_EQ(many[1999], many[0]);
  EXPECT_EQ(music.GetSamples(values, 0), 0);

  music.Stop(0, 0);
  EXPECT_EQ(music.GetSamplesStrided(values, 3, 8), 0);
}

TEST_F(WaveMusic, DirectVolumeUsesATwentyDecibelScale) {
  const std::pair<int32_t, int32_t> cases[] = {{50, -1000}, {100, 0}, {0, -10000}, {150, 0}, {1, -1980}, {99, -20}};
  for (auto [percent, volume] : cases) EXPECT_EQ(CWaveMusic::DirectVolume(percent), volume) << percent;
  music.SetVolumeDirect(50);
  EXPECT_EQ(Volume(), -1000);
}

TEST_F(WaveMusic, TheDemoGamesPlayListPlaysBothTracksWithoutAGap) {
  std::string error;
  ASSERT_TRUE(tools::WriteDemoMusic(rig.folder.Path(), &error)) << error;
  ::testing::internal::CaptureStderr();
  ASSERT_EQ(music.Play(tools::kDemoMusicPlayList, 0, 0, 0), 1);
  Steps(120);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors.find("music:"), std::string::npos) << errors;
  EXPECT_EQ(music.IsPlaying(), 1);
  // bgm01 (6 s), bgm02 (4 s), bgm01 again: sound in every half second.
  for (double t = 0.0; t < 12.0; t += 0.5) EXPECT_GT(rig.Rms(t, t + 0.5), 300.0) << t;
}

TEST(WaveMusicWithoutDevice, RequestsDoNothingAndCloseIsFinal) {
  CMusicRig rig;
  CWaveMusic silent(nullptr, 0);
  EXPECT_FALSE(silent.HasThread());
  EXPECT_EQ(silent.Play("x", 0, 0, 0), 0);
  EXPECT_EQ(silent.Stop(1, 5), 0);
  EXPECT_EQ(silent.IsPlaying(), 0);
  int32_t values[2] = {5, 5};
  EXPECT_EQ(silent.GetSamples(values, 2), 0);
  EXPECT_EQ(values[1], 0);

  rig.WriteTone("tone", 1.0, 8000);
  CWaveMusic music(&rig.device, 1);
  ASSERT_EQ(music.Play("tone", 0, 0, 0), 1);
  music.Close();
  EXPECT_FALSE(music.HasThread());
  EXPECT_EQ(rig.device.Mixer().PlayingCount(), 0);
  music.Close();
  EXPECT_EQ(music.Play("tone", 0, 0, 0), 0);
  music.SetVolume(10);
  music.Pause();
}

// The real worker loop (its own waits and time-outs) against a device mixed from
// another thread, as the sound card's callback mixes: requests of every kind
// in a row never race the worker, and closing in the middle of an endless list
// of very short files ends the thread before anything is freed.
TEST(WaveMusicThreads, RequestsFromTheGameThreadWhileTheDeviceMixes) {
  testing::CTempGameFolder folder;
  CHeadlessAudioDevice device;
  device.Open();
  device.SetRecording(false);
  SHost seam = folder.host.Seam();
  testing::CSteppedClock clock;
  seam.clock = &clock;
  seam.audio = &device;
  SetHost(seam);
  folder.Write("wgq/blip.wgq", tools::EncodeWgq(tools::SineTone(2205, 2, 44100, 880.0, 6000)));
  folder.Write("wgq/blips.mml", "[0:blip blip missing]");

  std::atomic<bool> mixing{true};
  std::thread mixer([&] {
    while (mixing.load()) {
      device.Render(2048);
      clock.Advance(46);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  for (int round = 0; round < 3; ++round) {
    CWaveMusic music(&device, round & 1);
    music.SpectrumOn();
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(music.Play("blips", 0, 1, 3), 1);
    int32_t values[16];
    for (int i = 0; i < 20; ++i) {
      music.SetVolume(50 + i);
      music.ChangeVolume(90, 2);
      music.GetSamples(values, 16);
      if (i % 5 == 0) music.Pause();
      if (i % 5 == 1) music.Resume();
      music.GetPlayedHalves();
      if (i == 15) music.Stop(1, 2);
    }
    ASSERT_EQ(music.Play("blips", 0, 0, 0), 1);
    music.Close();
    ::testing::internal::GetCapturedStderr();
  }
  mixing = false;
  mixer.join();
}

}  // namespace
}  // namespace tsumugi
