// The system volume mixer over the in-process system volume of the headless
// host: the lines it finds and records, the master volume shared with an
// endpoint, the wave-out percent, the restore at the game's end (also after
// SIGTERM), and the ALSA backend falling back where no mixer device exists.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "app/Entry.h"
#include "core/CGameCallBack.h"
#include "host/alsa/AlsaSystemVolume.h"
#include "host/headless/InProcessSystemVolume.h"
#include "platform/CMixerControl.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

using L = ESystemVolumeLine;
using Levels = std::vector<uint32_t>;

TEST(MixerControl, FindsAndRecordsTheLines) {
  CInProcessSystemVolume volume;
  volume.SetLine(L::kSpeakers, {100, 201});  // the average, truncated
  volume.SetLine(L::kWaveOut, {});           // a line without channels reads 0
  volume.SetLine(L::kCompactDisc, {7});
  volume.RemoveLine(L::kSynthesizer);
  CMixerControl mixer(0, &volume);
  EXPECT_TRUE(mixer.IsFound(L::kSpeakers));
  EXPECT_TRUE(mixer.IsFound(L::kWaveOut));
  EXPECT_TRUE(mixer.IsFound(L::kCompactDisc));
  EXPECT_FALSE(mixer.IsFound(L::kSynthesizer));
  EXPECT_EQ(mixer.RecordedLevel(L::kSpeakers), 150);
  EXPECT_EQ(mixer.RecordedLevel(L::kWaveOut), 0);
  EXPECT_EQ(mixer.RecordedLevel(L::kCompactDisc), 7);
  EXPECT_EQ(mixer.IsOldSystem(), 1);  // no endpoint

  // Without a system volume nothing is found and nothing happens.
  CMixerControl none(1, nullptr);
  none.SetMasterVolume(50, 0);
  none.SetWaveVolume(50, 0);
  none.RestoreVolumes();
  EXPECT_FALSE(none.IsFound(L::kSpeakers));
}

TEST(MixerControl, MasterAndWaveVolumes) {
  struct {
    const char* what;
    int32_t masterFlag;
    bool endpoint;
    float endpointLevel;
    bool speakers;
    int32_t value, raw;  // SetMasterVolume; a negative raw: SetWaveVolume(value, 0)
    Levels line;         // the speaker (or wave-out) line afterwards
    float endpointAfter;
  } cases[] = {
      {"endpoint below the level rises, line full", 1, true, 0.5f, true, 100, 0, {65535, 65535}, 1.0f},
      {"endpoint above keeps, line takes the share", 1, true, 0.5f, true, 16383, 1, {32766, 32766}, 0.5f},
      {"endpoint at 0 and level 0", 1, true, 0.0f, true, 0, 0, {0, 0}, 0.0f},
      {"flag off: the line alone", 0, true, 0.5f, true, 25, 0, {16383, 16383}, 0.5f},
      {"no endpoint: the line alone", 1, false, 1.0f, true, 25, 0, {16383, 16383}, 1.0f},
      {"beyond full is full", 0, false, 1.0f, true, 70000, 1, {65535, 65535}, 1.0f},
      {"no speaker line: nothing", 1, true, 0.5f, false, 100, 0, {}, 0.5f},
      {"wave-out 50 %", 0, false, 1.0f, true, 50, -1, {32767, 32767}, 1.0f},
  };
  for (const auto& c : cases) {
    CInProcessSystemVolume volume;
    volume.SetEndpoint(c.endpoint, c.endpointLevel);
    volume.SetLine(L::kSpeakers, {40000, 40000});
    volume.SetLine(L::kWaveOut, {40000, 40000});
    if (!c.speakers) volume.RemoveLine(L::kSpeakers);
    CMixerControl mixer(c.masterFlag, &volume);
    if (c.raw < 0) {
      mixer.SetWaveVolume(c.value, 0);
      EXPECT_EQ(volume.Levels(L::kWaveOut), c.line) << c.what;
      EXPECT_EQ(volume.Levels(L::kSpeakers), (Levels{40000, 40000})) << c.what;
      continue;
    }
    mixer.SetMasterVolume(c.value, c.raw);
    EXPECT_EQ(volume.Levels(L::kSpeakers), c.line) << c.what;
    EXPECT_EQ(volume.EndpointLevel(), c.endpointAfter) << c.what;
    EXPECT_EQ(volume.Levels(L::kWaveOut), (Levels{40000, 40000})) << c.what;
    if (!c.speakers) {
      EXPECT_EQ(volume.SetCount(), 0) << c.what;
    }
  }
}

TEST(MixerControl, RestorePutsEveryRecordedLevelBack) {
  CInProcessSystemVolume volume;
  volume.SetEndpoint(true, 0.5f);
  volume.SetLine(L::kSpeakers, {30000, 30000});
  volume.SetLine(L::kWaveOut, {20000, 24000});
  volume.SetLine(L::kSynthesizer, {1000});
  CMixerControl mixer(1, &volume);
  mixer.SetMasterVolume(100, 0);  // raises the endpoint to 1.0
  mixer.SetWaveVolume(10, 0);
  mixer.SetLineVolume(L::kSynthesizer, 9);
  EXPECT_EQ(volume.EndpointLevel(), 1.0f);
  mixer.RestoreVolumes();
  // The endpoint goes back too, not only the lines, and each channel to its own level.
  EXPECT_EQ(volume.EndpointLevel(), 0.5f);
  EXPECT_EQ(volume.Levels(L::kSpeakers), (Levels{30000, 30000}));
  EXPECT_EQ(volume.Levels(L::kWaveOut), (Levels{20000, 24000}));
  EXPECT_EQ(volume.Levels(L::kSynthesizer), (Levels{1000}));
}

// The game sets the wave-out line at creation ("directXVolumeFlag") and puts
// it back at its end, whether the close box or SIGTERM ends it.
TEST(MixerControl, TheGameRestoresTheSystemVolumeAtItsEnd) {
  for (bool signal : {false, true}) {
    testing::CTempGameFolder f;
    f.Write("init/mainControl.xtx", "");
    f.Write("init/game.xtx", "directXVolumeFlag 1\r\ndirectXVolume 30\r\n");
    f.Write("spt/project.xtx", "a\r\n");
    f.host.systemVolume.SetLine(L::kWaveOut, {41000, 42000});
    Levels during;
    testing::CFrameProbe probe(
        [&](CGameCallBack&, int frame) {
          if (frame != 1) return;
          during = f.host.systemVolume.Levels(L::kWaveOut);
          if (signal) raise(SIGTERM);
        },
        3);
    ASSERT_EQ(RunGame(nullptr), 0);
    EXPECT_EQ(probe.Frames(), signal ? 1 : 3);
    EXPECT_EQ(during, (Levels{19660, 19660})) << signal;
    EXPECT_EQ(f.host.systemVolume.Levels(L::kWaveOut), (Levels{41000, 42000})) << signal;
  }
}

TEST(AlsaSystemVolume, FallsBackToItsOwnValuesWithoutAMixer) {
  CAlsaSystemVolume volume("hw:97");
  EXPECT_FALSE(volume.UsesMixer());
  EXPECT_FALSE(volume.HasEndpoint());
  EXPECT_FALSE(volume.HasLine(L::kSynthesizer));
  EXPECT_FALSE(volume.HasLine(L::kCompactDisc));
  ASSERT_TRUE(volume.HasLine(L::kSpeakers));
  ASSERT_EQ(volume.Channels(L::kSpeakers), 2);

  CMixerControl mixer(1, &volume);
  EXPECT_EQ(mixer.RecordedLevel(L::kSpeakers), 65535);
  mixer.SetMasterVolume(50, 0);
  mixer.SetWaveVolume(20, 0);
  uint32_t levels[2] = {};
  ASSERT_TRUE(volume.GetLevels(L::kSpeakers, levels, 2));
  EXPECT_EQ(levels[0], 32767u);
  EXPECT_EQ(levels[1], 32767u);
  EXPECT_EQ(mixer.GetLineVolume(L::kWaveOut), 13107);
  volume.Restore();
  EXPECT_EQ(mixer.GetLineVolume(L::kSpeakers), 65535);
  EXPECT_EQ(mixer.GetLineVolume(L::kWaveOut), 65535);
}

}  // namespace
}  // namespace tsumugi
