// The game's sound services on the headless host: system sounds on the two
// alternating buffers, the sound gates, the system voice with its speaker's
// settings, music by number with its fade, switch and volume rules, the stop of
// all sound and the list lookups. Levels are measured on the mixed output.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"
#include "data/CCommonSystemFile.h"
#include "lib/OggFixtures.h"
#include "lib/VawWriter.h"
#include "lib/WgqWriter.h"
#include "modes/CEmptyMode.h"
#include "platform/CMixerControl.h"
#include "platform/CMoviePlayer.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "support/AudioLevels.h"
#include "unit/core/SoundGameRig.h"

namespace tsumugi {
namespace {

using SF = CCommonSystemFile;
using testing::CSoundGameRig;
using testing::CTempGameFolder;

constexpr uint32_t kSoundRate = 22050;

// A constant mono sound of frames samples at the level.
std::vector<uint8_t> ConstantVaw(int frames, int16_t level) {
  return tools::BuildPcmVaw(1, kSoundRate, 16, tools::PcmBytes(std::vector<int16_t>(size_t(frames), level)));
}

// Six system sounds s0 ... s5 (the first four preloaded by default); sound n is
// (n + 1) tenths of a second long, so a buffer's size tells which one it holds.
// Eight music pieces m0 ... m7; m7 is a 4-second tone. Two speakers, "hk" and
// "mi", and two movies.
void WriteSoundFiles(CTempGameFolder& f) {
  std::string list;
  for (int n = 0; n < 6; ++n) {
    list += "s" + std::to_string(n) + " 0\r\n";
    f.Write("vaw/sys/s" + std::to_string(n) + ".vaw", ConstantVaw(int(kSoundRate) * (n + 1) / 10, 8000));
  }
  f.Write("zuq/systemse.xtx", list);
  std::string music;
  for (int n = 0; n < 8; ++n) music += "m" + std::to_string(n) + " title" + std::to_string(n) + "\r\n";
  f.Write("spt/bgmlist.xtx", music);
  f.Write("wgq/m7.wgq", tools::EncodeWgq(tools::SineTone(44100 * 4, 2, 44100, 440.0, 8000), '0'));
  f.Write("spt/charaname.xtx", "none 0\r\nhk 1\r\nmi 2\r\n");
  f.Write("spt/movielist.xtx", "op 0\r\ned 1\r\n");
  f.Write("cdvaw/hk/hk001.vaw", ConstantVaw(int(kSoundRate), 8000));
  f.Write("cdvaw/zz/zz001.vaw", ConstantVaw(int(kSoundRate), 8000));
}

// The bytes a buffer keeps: whole 4-byte units.
uint32_t SoundBytes(int n) { return (uint32_t(kSoundRate) * (n + 1) / 10 * 2) & ~3u; }

class SoundServices : public ::testing::Test {
 protected:
  void Make(const std::string& game = "") {
    rig_.reset();
    rig_ = std::make_unique<CSoundGameRig>(game, WriteSoundFiles);
    // Everything on and at full volume unless a test says otherwise.
    CCommonSystemFile& f = rig_->SystemFile();
    for (int on : {SF::kMusicOnOffset, SF::kSoundEffectOnOffset, SF::kVoiceOnOffset, SF::kTotalVolumeOnOffset}) {
      f.SetInt(on, 1);
    }
    for (int volume : {SF::kMusicVolumeOffset, SF::kSoundEffectVolumeOffset, SF::kVoiceVolumeOffset}) {
      f.SetInt(volume, 100);
    }
  }
  testing::CSoundTestGame& Game() { return rig_->Game(); }
  CCommonSystemFile& File() { return rig_->SystemFile(); }
  // The play counter of a music piece in the system file.
  int32_t PlayCount(int32_t n) {
    int32_t count = 0;
    std::memcpy(&count, File().Section(SF::kMusicFlag) + SF::kHeaderSize + 4 * n, 4);
    return count;
  }
  static bool Playing(CMyDirectSoundBuffer* buffer) { return buffer && buffer->HostBuffer() && buffer->IsPlaying(); }
  static int32_t VolumeOf(CMyDirectSoundBuffer* buffer) { return buffer->HostBuffer()->Volume(); }

  std::unique_ptr<CSoundGameRig> rig_;
};

TEST_F(SoundServices, SystemSoundsAlternateBuffers) {
  for (int multi = 0; multi <= 1; ++multi) {
    Make("systemSoundMulti " + std::to_string(multi) + "\r\n");
    auto& g = Game();
    ASSERT_EQ(g.SystemSoundPreloadCount(), 4);
    CMyDirectSoundBuffer* buffers[2] = {g.GetSystemSoundBuffer(0), g.GetSystemSoundBuffer(1)};
    ASSERT_NE(buffers[0], nullptr);
    ASSERT_NE(buffers[1], nullptr);
    // Number 4 stands for entry 2; the first sound takes buffer 1.
    g.PlaySystemSoundNumber(4);
    EXPECT_EQ(g.LastSystemSoundBuffer(), 1);
    EXPECT_EQ(buffers[1]->Size(), SoundBytes(2));
    EXPECT_TRUE(Playing(buffers[1]));
    rig_->Audio().ClearRecorded();
    auto mixed = rig_->Audio().RenderMilliseconds(20);
    EXPECT_GT(testing::PeakLevel(mixed, testing::kLeft, 0, testing::FrameCount(mixed)), 1000);
    // Entry 5 is not preloaded: it comes from its file, on buffer 0. Without
    // "systemSoundMulti" the first sound stops when the second starts.
    EXPECT_EQ(g.PlaySystemSound(5, 0), 1);
    EXPECT_EQ(g.LastSystemSoundBuffer(), 0);
    EXPECT_EQ(buffers[0]->Size(), SoundBytes(5));
    EXPECT_TRUE(Playing(buffers[0]));
    EXPECT_EQ(Playing(buffers[1]), multi == 1) << "multi " << multi;
    // The third goes back to buffer 1 and stops what that buffer played.
    EXPECT_EQ(g.PlaySystemSound(1, 0), 1);
    EXPECT_EQ(g.LastSystemSoundBuffer(), 1);
    EXPECT_EQ(buffers[1]->Size(), SoundBytes(1));
    EXPECT_EQ(Playing(buffers[0]), multi == 1) << "multi " << multi;
    // Numbers that name no sound still take (and stop) a buffer but play nothing.
    for (int32_t n : {-1, 6, 0x40000000 | 1, INT_MAX, INT_MIN}) {
      EXPECT_EQ(g.PlaySystemSound(n, 0), 0) << n;
      EXPECT_FALSE(Playing(g.GetSystemSoundBuffer(g.LastSystemSoundBuffer()))) << n;
    }
  }
}

TEST_F(SoundServices, SoundGatesFollowTheSwitches) {
  const struct {
    int totalUse, seOn, voiceOn, totalOn;
    bool effectPlays, voicePlays;
  } cases[] = {
      {0, 1, 1, 0, true, true},   {0, 0, 1, 1, false, true}, {0, 1, 0, 1, true, false},
      {1, 1, 1, 1, true, true},   {1, 1, 1, 0, false, false}, {1, 0, 1, 1, false, true},
  };
  for (const auto& c : cases) {
    Make("totalVolumeUseFlag " + std::to_string(c.totalUse) + "\r\n");
    auto& g = Game();
    File().SetInt(SF::kSoundEffectOnOffset, c.seOn);
    File().SetInt(SF::kVoiceOnOffset, c.voiceOn);
    File().SetInt(SF::kTotalVolumeOnOffset, c.totalOn);
    const std::string what = "total " + std::to_string(c.totalUse) + std::to_string(c.seOn) +
                             std::to_string(c.voiceOn) + std::to_string(c.totalOn);
    EXPECT_EQ(g.PlaySystemSound(0, 0), c.effectPlays ? 1 : 0) << what;
    EXPECT_EQ(g.PlaySystemSoundFile("s1", 0), c.effectPlays ? 1 : 0) << what;
    EXPECT_EQ(g.PlaySystemSound(0, 1), c.voicePlays ? 1 : 0) << what;
    EXPECT_EQ(g.PlaySystemSoundFile2("s1", 0, 0), c.voicePlays ? 1 : 0) << what;
    g.PlaySystemVoice("hk001");
    EXPECT_EQ(Playing(g.GetVoiceChannels()->GetBuffer(0)), c.voicePlays) << what;
    g.StopAllSound();
  }
}

TEST_F(SoundServices, SystemSoundVolumes) {
  Make("enableButtonVoiceCharaVolume 1\r\n");
  auto& g = Game();
  File().SetInt(SF::kSoundEffectVolumeOffset, 80);
  File().SetInt(SF::kVoiceVolumeOffset, 60);
  ASSERT_EQ(g.PlaySystemSound(2, 0), 1);
  EXPECT_EQ(VolumeOf(g.GetSystemSoundBuffer(g.LastSystemSoundBuffer())), PercentToHundredthsOfDecibel(80));
  ASSERT_EQ(g.PlaySystemSound(2, 1), 1);
  EXPECT_EQ(VolumeOf(g.GetSystemSoundBuffer(g.LastSystemSoundBuffer())), PercentToHundredthsOfDecibel(60));
  const struct {
    int32_t offset, volume;
  } files[] = {{0, 80}, {15, 95}, {30, 100}, {-79, 1}, {-90, 0}, {INT_MIN, 0}, {INT_MAX, 100}};
  for (const auto& c : files) {
    ASSERT_EQ(g.PlaySystemSoundFile("s3", c.offset), 1) << c.offset;
    CMyDirectSoundBuffer* buffer = g.GetSystemSoundBuffer(g.LastSystemSoundBuffer());
    EXPECT_EQ(buffer->Size(), SoundBytes(3));
    EXPECT_EQ(VolumeOf(buffer), PercentToHundredthsOfDecibel(c.volume)) << c.offset;
  }
  // The voice form plays at the voice volume; with reuse it stays on the buffer
  // used last, otherwise it takes the other one.
  const int32_t last = g.LastSystemSoundBuffer();
  ASSERT_EQ(g.PlaySystemSoundFile2("s4", 0, 1), 1);
  EXPECT_EQ(g.LastSystemSoundBuffer(), last);
  EXPECT_EQ(g.GetSystemSoundBuffer(last)->Size(), SoundBytes(4));
  EXPECT_EQ(VolumeOf(g.GetSystemSoundBuffer(last)), PercentToHundredthsOfDecibel(60));
  ASSERT_EQ(g.PlaySystemSoundFile2("s4", 0, 0), 1);
  EXPECT_EQ(g.LastSystemSoundBuffer(), 1 - last);
  // Missing files and null names play nothing.
  EXPECT_EQ(g.PlaySystemSoundFile("missing", 0), 0);
  EXPECT_EQ(g.PlaySystemSoundFile(nullptr, 0), 0);
  EXPECT_EQ(g.PlaySystemSoundFile2(nullptr, 0, 0), 0);
}

TEST_F(SoundServices, SystemVoiceTakesTheSpeakersSettings) {
  Make("");
  auto& g = Game();
  File().SetInt(SF::kVoiceVolumeOffset, 80);
  CVoiceChannels* voices = g.GetVoiceChannels();
  ASSERT_NE(voices, nullptr);
  // "hk" is character 1: its packed value -3 with the default step 2 is 6 points.
  g.SetSystemParam(501, -3);
  EXPECT_EQ(g.GetCharaNumber("hk001"), 1);
  EXPECT_EQ(g.GetCharaVoiceVolume("hk001"), -6);
  g.PlaySystemVoice("hk001");
  ASSERT_TRUE(Playing(voices->GetBuffer(0)));
  EXPECT_EQ(VolumeOf(voices->GetBuffer(0)), PercentToHundredthsOfDecibel(74));
  rig_->Audio().ClearRecorded();
  auto mixed = rig_->Audio().RenderMilliseconds(50);
  const double speaker = testing::MeanLevel(mixed, testing::kLeft, 0, testing::FrameCount(mixed));
  // A speaker the list does not know plays at the voice volume: 6 points more
  // is 6 dB louder.
  EXPECT_EQ(g.GetCharaNumber("zz001"), -1);
  g.PlaySystemVoice("zz001");
  ASSERT_TRUE(Playing(voices->GetBuffer(0)));
  EXPECT_EQ(VolumeOf(voices->GetBuffer(0)), PercentToHundredthsOfDecibel(80));
  rig_->Audio().ClearRecorded();
  mixed = rig_->Audio().RenderMilliseconds(50);
  const double plain = testing::MeanLevel(mixed, testing::kLeft, 0, testing::FrameCount(mixed));
  ASSERT_GT(plain, 100.0);
  EXPECT_NEAR(speaker / plain, testing::Attenuated(1.0, -600), 0.01);
  // Voice-off flag 1 silences "hk" (letters match without regard to case).
  g.SetSystemFlagBit(1, 0);
  EXPECT_EQ(g.IsCharaVoiceOff("HK001"), 1);
  voices->Stop(0, 0, 0);
  g.PlaySystemVoice("hk001");
  EXPECT_FALSE(Playing(voices->GetBuffer(0)));
  // A voice that cannot be loaded leaves the channel stopped.
  g.SetSystemFlagBit(1, 1);
  g.PlaySystemVoice("hk999");
  EXPECT_FALSE(Playing(voices->GetBuffer(0)));
  // The volume is held within 0..100 with a large step.
  g.config_.charaVoiceVolumeDelta = 40;
  g.PlaySystemVoice("hk001");
  EXPECT_EQ(VolumeOf(voices->GetBuffer(0)), PercentToHundredthsOfDecibel(0));
  g.SetSystemParam(501, 15);
  g.PlaySystemVoice("hk001");
  EXPECT_EQ(VolumeOf(voices->GetBuffer(0)), PercentToHundredthsOfDecibel(100));
}

TEST_F(SoundServices, MusicFadesInAndFollowsTheMusicSwitch) {
  Make("defaultMusicFadeInTime 3\r\ndefaultMusicFadeOutTime 2\r\n");
  auto& g = Game();
  CMusicPlayer* music = g.GetMusicPlayer();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->defaultFadeInTime, 3);
  EXPECT_EQ(music->defaultFadeOutTime, 2);
  ASSERT_TRUE(music->Player(0)->HasThread());

  g.PlayBGM(7, 0, -9999, 5, 0);
  EXPECT_EQ(g.CurrentMusic(), 7);
  EXPECT_EQ(g.MusicToRestore(), 7);
  EXPECT_EQ(music->lastVolume, 100);
  CWaveMusic* first = music->Current();
  for (int tick = 1; tick <= 6; ++tick) {
    rig_->Step();
    ASSERT_EQ(first->StreamingBuffer()->Volume(), std::min(tick, 5) * 2000 - 10000) << tick;
  }
  EXPECT_EQ(first->IsPlaying(), 1);
  EXPECT_EQ(PlayCount(7), 1);
  // Music off: the piece fades out over the default 2 ticks, its number stays.
  g.SetSystemParam(200, 0);
  rig_->Steps(3);
  EXPECT_EQ(first->IsPlaying(), 0);
  EXPECT_EQ(g.CurrentMusic(), 7);
  const size_t silentFrom = rig_->Audio().Recorded().size() / 2;
  rig_->Steps(2);
  EXPECT_EQ(testing::PeakLevel(rig_->Audio().Recorded(), testing::kLeft, silentFrom, 8820), 0);
  // Music on: the kept piece plays again, on the other player, with the default fade-in.
  g.SetSystemParam(200, 1);
  CWaveMusic* second = music->Current();
  EXPECT_NE(second, first);
  rig_->Steps(4);
  EXPECT_EQ(second->IsPlaying(), 1);
  EXPECT_EQ(second->StreamingBuffer()->Volume(), 0);
  EXPECT_EQ(PlayCount(7), 2);
  const size_t loudFrom = rig_->Audio().Recorded().size() / 2;
  rig_->Step();
  EXPECT_GT(testing::RmsLevel(rig_->Audio().Recorded(), testing::kLeft, loudFrom, 4410), 3000.0);
  // Stopping forgets the number: switching music on again plays nothing.
  g.StopBGM(0);
  EXPECT_EQ(g.CurrentMusic(), -1);
  EXPECT_EQ(g.MusicToRestore(), -1);
  rig_->Step();
  EXPECT_EQ(second->IsPlaying(), 0);
  CWaveMusic* idle = music->Current();
  g.SetSystemParam(200, 1);
  EXPECT_EQ(music->Current(), idle);
}

TEST_F(SoundServices, MusicSwitchedOffIsOnlyRemembered) {
  Make("");
  auto& g = Game();
  CMusicPlayer* music = g.GetMusicPlayer();
  File().SetInt(SF::kMusicOnOffset, 0);
  File().SetInt(SF::kMusicVolumeOffset, 60);
  const struct {
    int32_t offset, volume;
  } cases[] = {{-9999, 60}, {20, 80}, {50, 100}, {-59, 1}, {-100, 1}, {INT_MIN, 1}, {INT_MAX, 100}};
  for (const auto& c : cases) {
    CWaveMusic* current = music->Current();
    g.PlayBGM(7, 2, c.offset, 0, 0);
    EXPECT_EQ(music->Current(), current) << c.offset;
    EXPECT_EQ(music->lastVolume, c.volume) << c.offset;
    EXPECT_EQ(g.CurrentMusic(), 7);
    EXPECT_EQ(g.CurrentMusicParam(), 2);
  }
  rig_->Step();
  EXPECT_EQ(music->Player(0)->IsPlaying(), 0);
  EXPECT_EQ(music->Player(1)->IsPlaying(), 0);
  // A number the list lacks is still recorded, and plays nothing.
  g.PlayBGM(9, 0, -9999, 0, 0);
  EXPECT_EQ(g.CurrentMusic(), 9);
  // Switching on starts the recorded piece when the list has it.
  g.PlayBGM(7, 0, -9999, 0, 0);
  g.SetSystemParam(200, 1);
  EXPECT_EQ(music->lastVolume, 60);
  rig_->Steps(2);
  EXPECT_EQ(music->Current()->IsPlaying(), 1);
}

TEST_F(SoundServices, TotalSwitchStopsAndRestartsMusic) {
  Make("totalVolumeUseFlag 1\r\n");
  auto& g = Game();
  CMusicPlayer* music = g.GetMusicPlayer();
  g.PlayBGM(7, 0, -9999, 0, 0);
  rig_->Step();
  CWaveMusic* first = music->Current();
  EXPECT_EQ(first->IsPlaying(), 1);
  g.SetSystemParam(208, 0);
  rig_->Steps(8);
  EXPECT_EQ(first->IsPlaying(), 0);
  EXPECT_EQ(g.CurrentMusic(), 7);
  // With the total switch off, playing only remembers.
  g.PlayBGM(7, 0, -9999, 0, 0);
  EXPECT_EQ(music->Current(), first);
  g.SetSystemParam(208, 1);
  rig_->Step();
  EXPECT_NE(music->Current(), first);
  EXPECT_EQ(music->Current()->IsPlaying(), 1);
  // The music volume setting reaches the playing piece.
  g.SetSystemParam(100, 40);
  EXPECT_EQ(music->lastVolume, 40);
}

TEST_F(SoundServices, StopAllSoundKeepsTheLoopWords) {
  Make("");
  auto& g = Game();
  CSoundEffectChannels* effects = g.GetSoundEffectChannels();
  CVoiceChannels* voices = g.GetVoiceChannels();
  const std::vector<uint8_t> pcm = tools::PcmBytes(std::vector<int16_t>(kSoundRate, 5000));
  for (int32_t channel : {2, 5}) {
    ASSERT_EQ(effects->GetBuffer(channel)->Create(pcm.data(), int32_t(pcm.size()), 1, kSoundRate, 16, 0), 1);
    effects->GetRecord(channel)[CSoundChannelSet::kLoopWord] = 1;
    effects->GetRecord(channel)[CSoundChannelSet::kPlayingWord] = 1;
    effects->SetVolume(channel, 50, 10);  // a fade under way
    effects->Play(channel, 1, 0);
  }
  ASSERT_EQ(voices->GetBuffer(3)->Create(pcm.data(), int32_t(pcm.size()), 1, kSoundRate, 16, 0), 1);
  voices->GetRecord(3)[CSoundChannelSet::kPlayingWord] = 1;
  voices->Play(3, 0, 0);
  g.StopAllSound();
  for (int32_t channel : {2, 5}) {
    EXPECT_FALSE(effects->GetBuffer(channel)->IsPlaying()) << channel;
    EXPECT_EQ(effects->GetRecord(channel)[CSoundChannelSet::kLoopWord], 1) << channel;
    EXPECT_EQ(effects->GetRecord(channel)[CSoundChannelSet::kPlayingWord], 0) << channel;
    EXPECT_EQ(effects->FadeDuration(channel), 0) << channel;
  }
  EXPECT_FALSE(voices->GetBuffer(3)->IsPlaying());
  EXPECT_EQ(voices->GetRecord(3)[CSoundChannelSet::kPlayingWord], 0);
  rig_->Audio().ClearRecorded();
  auto mixed = rig_->Audio().RenderMilliseconds(20);
  EXPECT_EQ(testing::PeakLevel(mixed, testing::kLeft, 0, testing::FrameCount(mixed)), 0);
}

TEST_F(SoundServices, ListLookups) {
  Make("");
  auto& g = Game();
  EXPECT_EQ(g.GetBGMCount(), 8);
  const struct {
    int32_t n;
    const char *key, *value;
  } music[] = {{0, "m0", "title0"}, {7, "m7", "title7"}, {8, nullptr, nullptr}, {-1, nullptr, nullptr},
               {0x40000000, nullptr, nullptr}, {INT_MAX, nullptr, nullptr}, {INT_MIN, nullptr, nullptr}};
  for (const auto& c : music) {
    const char* key = g.GetBGMKey(c.n);
    const char* value = g.GetBGMValue(c.n);
    EXPECT_EQ(key ? std::string(key) : "(null)", c.key ? c.key : "(null)") << c.n;
    EXPECT_EQ(value ? std::string(value) : "(null)", c.value ? c.value : "(null)") << c.n;
  }
  const struct {
    int32_t n;
    const char* name;
  } movies[] = {{1, "op"}, {2, "ed"}, {0, nullptr}, {3, nullptr}, {-1, nullptr}, {INT_MIN, nullptr}, {INT_MAX, nullptr}};
  for (const auto& c : movies) {
    const char* name = g.GetMovieFileName(c.n);
    EXPECT_EQ(name ? std::string(name) : "(null)", c.name ? c.name : "(null)") << c.n;
  }
  const struct {
    const char* speaker;
    int32_t number;
  } speakers[] = {{"hk001", 1}, {"MI", 2}, {"mI_x", 2}, {"no", -1}, {"h", -1}, {"", -1}, {nullptr, -1}};
  for (const auto& c : speakers) EXPECT_EQ(g.GetCharaNumber(c.speaker), c.number) << (c.speaker ? c.speaker : "null");
  EXPECT_EQ(g.IsCharaVoiceOff(nullptr), 0);
  EXPECT_EQ(g.GetCharaVoiceVolume("xx"), 0);
}

TEST_F(SoundServices, VolumeCheckAndCodecCheck) {
  Make("");
  auto& g = Game();
  ASSERT_NE(g.mixer_, nullptr);
  // Route 0: the voice volume goes to the system mixer's master line.
  File().SetInt(SF::kMasterVolumeRouteOffset, 0);
  File().SetInt(SF::kVoiceVolumeOffset, 40);
  EXPECT_EQ(g.CheckVolumeSetting(102), 1);
  if (g.mixer_->IsFound(ESystemVolumeLine::kSpeakers)) {
    EXPECT_EQ(g.mixer_->GetLineVolume(ESystemVolumeLine::kSpeakers), 40 * 65535 / 100);
  }
  // Route 1: to the sound device, once the value changes.
  File().SetInt(SF::kMasterVolumeRouteOffset, 1);
  File().SetInt(SF::kVoiceVolumeOffset, 30);
  EXPECT_EQ(g.CheckVolumeSetting(102), 1);
  EXPECT_EQ(rig_->Audio().Mixer().MasterVolume(), PercentToHundredthsOfDecibel(30));
  File().SetInt(SF::kSoundEffectVolumeOffset, 0);
  EXPECT_EQ(g.CheckVolumeSetting(101), 0);
  EXPECT_EQ(g.CheckVolumeSetting(316), 0);
  // With the movie screen the trial graph is built for its movie: a movie that
  // is not there fails, and the state stays what the first check found.
  g.SetModeObject(27, new CEmptyMode(&g, 27, "printMovie"));
  g.SetCodecCheckMovie("codec.mpg");
  EXPECT_EQ(g.CheckMovieCodec(), 0);
  EXPECT_EQ(g.CheckMovieCodec(), 0);
  EXPECT_FALSE(g.GetMoviePlayer()->IsPlaying());
}

TEST_F(SoundServices, WithoutTheMovieScreenTheCodecStateIsZero) {
  Make("");
  EXPECT_EQ(Game().CheckMovieCodec(), 0);
}

}  // namespace
}  // namespace tsumugi
