// The script's sound, voice and music commands on a whole game on the headless
// host: channel records and volumes, the skip rules, voices with their names
// and lengths, the special voice names, music numbers and volumes, and channel
// numbers outside the channel sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/CCommonSystemFile.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "lib/VawWriter.h"
#include "platform/CMusicPlayer.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

using SF = CCommonSystemFile;
using Set = CSoundChannelSet;
using testing::CScriptGameRig;
using testing::CTempGameFolder;

constexpr uint32_t kRate = 22050;

std::vector<uint8_t> Tone(int frames) {
  return tools::BuildPcmVaw(1, kRate, 16, tools::PcmBytes(std::vector<int16_t>(size_t(frames), 6000)));
}

void WriteFiles(CTempGameFolder& f) {
  f.Write("spt/selist.xtx", "door 0\r\nbell 0\r\n");
  f.Write("vaw/se/door.vaw", Tone(int(kRate)));
  f.Write("vaw/se/bell.vaw", Tone(int(kRate) / 2));
  f.Write("spt/charaname.xtx", "none 0\r\nhk 1\r\nmi 2\r\n");
  f.Write("cdvaw/hk/hk001.vaw", Tone(int(kRate)));      // 1000 ms
  f.Write("cdvaw/hk/hk0a1.vaw", Tone(int(kRate) / 5));  // 200 ms
  f.Write("spt/bgmlist.xtx", "m0 first\r\nm1 second\r\n");
}

class ScriptSound : public ::testing::Test {
 protected:
  explicit ScriptSound(const std::string& settings = "specialVoiceNameNumber 1\r\nspecialVoiceName1 taro\r\n")
      : rig(settings, WriteFiles) {
    CCommonSystemFile& f = rig.SystemFile();
    for (int on : {SF::kMusicOnOffset, SF::kSoundEffectOnOffset, SF::kVoiceOnOffset, SF::kTotalVolumeOnOffset}) {
      f.SetInt(on, 1);
    }
    for (int volume : {SF::kMusicVolumeOffset, SF::kSoundEffectVolumeOffset, SF::kVoiceVolumeOffset}) {
      f.SetInt(volume, 60);
    }
  }
  CSoundEffectChannels& Se() { return *rig.Game().GetSoundEffectChannels(); }
  CVoiceChannels& Voices() { return *rig.Game().GetVoiceChannels(); }
  void Voice(const char* name, std::vector<int32_t> words, int32_t extra = 0) {
    rig.Game().SetCommandString(0x33330008, 1, name);
    rig.Game().SystemCommand(0x33330008, static_cast<int32_t>(words.size()),
                             reinterpret_cast<const char*>(words.data()), extra);
  }
  static bool Playing(CMyDirectSoundBuffer* b) { return b && b->HostBuffer() && b->IsPlaying(); }

  CScriptGameRig rig;
};

TEST_F(ScriptSound, ASoundEffectPlaysAtTheSettingPlusItsOffsetAndMinus101GivesOne) {
  struct {
    int32_t offset, volume;
  } cases[] = {{0, 60}, {-101, 1}, {-100, 0}, {25, 85}, {70, 100}};
  for (const auto& c : cases) {
    rig.Command(0x33330009, {1, 2, c.offset, 0});
    EXPECT_EQ(Se().FadeTarget(2), c.volume) << c.offset;
    EXPECT_EQ(Se().GetRecord(2)[Set::kPlayingWord], 1);
    EXPECT_TRUE(Playing(Se().GetBuffer(2)));
  }
  EXPECT_EQ(Se().GetRecord(2)[Set::kNumberWord], 1);
  // 3D words are signed bytes.
  rig.Command(0x33330009, {0, 5, 0, 1, 200, 10, 255, 1, 130, 0, 0, 7});
  const int32_t* r = Se().GetRecord(5);
  EXPECT_EQ(r[Set::kPositionWord], -56);
  EXPECT_EQ(r[Set::kPositionWord + 2], -1);
  EXPECT_EQ(r[Set::kVelocityWord], -126);
  EXPECT_EQ(r[Set::kUser2Word], 7);
  EXPECT_EQ(r[Set::kLoopWord], 1);
  rig.Command(0x33330009, {-1, 5});
  EXPECT_EQ(r[Set::kLoopWord], 0);
  EXPECT_FALSE(Playing(Se().GetBuffer(5)));
  // Channels outside the eight change nothing; a number outside the list plays nothing.
  for (int32_t channel : {8, -1, 1000}) rig.Command(0x33330009, {0, channel, 0, 1});
  rig.Command(0x33330009, {9, 3, 0, 0});
  EXPECT_FALSE(Playing(Se().GetBuffer(3)));
}

TEST_F(ScriptSound, SkippingStopsALoopingSoundEffectUnlessTheAutoMessageFlagIsSet) {
  auto& game = rig.Game();
  rig.Command(0x33330009, {0, 0, 0, 1});
  ASSERT_TRUE(Playing(Se().GetBuffer(0)));
  game.SetSkipMode(1);
  rig.Command(0x33330009, {1, 0, 0, 0});
  EXPECT_FALSE(Playing(Se().GetBuffer(0)));
  EXPECT_EQ(Se().GetRecord(0)[Set::kPlayingWord], 0);
  EXPECT_EQ(Se().GetRecord(0)[Set::kNumberWord], 0);  // the new one was not set up
  game.autoMessageFlag_ = 1;
  rig.Command(0x33330009, {1, 0, 0, 0});
  EXPECT_TRUE(Playing(Se().GetBuffer(0)));
}

TEST_F(ScriptSound, AVoiceKeepsItsNameAndLengthAndMinusOneStopsItsChannel) {
  auto& game = rig.Game();
  Voice("hk001", {4, 0});
  EXPECT_TRUE(Playing(Voices().GetBuffer(0)));
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[0], "hk001");
  EXPECT_EQ(game.HasMessageVoice(), 1);
  EXPECT_EQ(game.GetMessageVoiceLength(), 1000);
  EXPECT_EQ(Voices().FadeTarget(0), 60);
  EXPECT_EQ(rig.SystemFile().CheckVoiceFlag(1), 1);
  Voice(nullptr, {-1, 0});
  EXPECT_FALSE(Playing(Voices().GetBuffer(0)));
  // A missing voice with the error-line setting, and channels outside the four.
  game.config_.loadVoiceErrorPrintFlag = 2;
  Voice("mi404", {4, 1});
  EXPECT_STREQ(game.ErrorLines().Line(game.ErrorLines().Count() - 1), "Err LoadVoice:mi404");
  for (int32_t channel : {4, -1}) Voice("hk001", {4, channel});
  EXPECT_FALSE(Playing(Voices().GetBuffer(1)));
}

TEST_F(ScriptSound, AMessageVoiceRunsTheVoiceTimerThatTheEffectManagerFollows) {
  auto& game = rig.Game();
  CAllEffect* effects = game.GetEffectHolder()->manager;
  ASSERT_NE(effects, nullptr);
  game.UpdateFrameTime(50);
  EXPECT_EQ(effects->voiceFlag, 0);
  // A voice on channel 2 is no character's message voice: no timer.
  Voice("hk001", {4, 2});
  EXPECT_EQ(game.IsVoiceTimerRunning(), 0);
  // Channel 1: the timer runs for the voice's 1000 ms, and the frames tell the manager.
  Voice("hk001", {4, 1});
  EXPECT_EQ(game.IsVoiceTimerRunning(), 1);
  game.UpdateFrameTime(600);
  EXPECT_EQ(effects->voiceFlag, 1);
  game.UpdateFrameTime(399);
  EXPECT_EQ(effects->voiceFlag, 1);
  game.UpdateFrameTime(1);
  EXPECT_EQ(game.IsVoiceTimerRunning(), 0);
  EXPECT_EQ(effects->voiceFlag, 0);
  // A voice that cannot be loaded starts no timer.
  Voice("mi404", {4, 0});
  EXPECT_EQ(game.IsVoiceTimerRunning(), 0);
}

TEST_F(ScriptSound, SkippingStopsAVoiceUnlessItsChannelIsProtected) {
  auto& game = rig.Game();
  Voice("hk001", {4, 2, 0, 1});
  ASSERT_TRUE(Playing(Voices().GetBuffer(2)));
  game.SetSkipMode(1);
  game.SetMessageRead(game.savedMessageNumber_, -1);  // read text is skipped
  Voice("hk001", {4, 2});
  EXPECT_FALSE(Playing(Voices().GetBuffer(2)));
  // "seVoiceDontStopFlag" protects channels 2 and 3, which then play on.
  game.config_.seVoiceDontStopFlag = 1;
  Voice("hk001", {4, 3});
  EXPECT_TRUE(Playing(Voices().GetBuffer(3)));
  Voice("hk001", {4, 0});
  EXPECT_FALSE(Playing(Voices().GetBuffer(0)));
  // Unread text plays its voice even in skip mode.
  game.savedMessageNumber_ = 77;
  Voice("hk001", {4, 0});
  EXPECT_TRUE(Playing(Voices().GetBuffer(0)));
}

TEST_F(ScriptSound, WithNoVoiceIsDefaultWaitASilentVoiceKeepsTheMessagesOwnWait) {
  auto& game = rig.Game();
  game.SetNoVoiceIsDefaultWait(1);
  // The voice switch off, then the character's voice off: nothing is set up.
  game.SetSystemParam(202, 0);
  Voice("hk001", {4, 0});
  game.SetSystemParam(202, 1);
  game.SetSystemFlagBit(1, 0);
  Voice("hk001", {4, 1});
  game.SetSystemFlagBit(1, 1);
  EXPECT_EQ(game.HasMessageVoice(), 0);
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[0], "");
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[1], "");
  // An audible voice plays as before.
  Voice("hk001", {4, 0});
  EXPECT_TRUE(Playing(Voices().GetBuffer(0)));
  EXPECT_EQ(game.GetMessageVoiceLength(), 1000);
  // Without the setting a silent voice still gives the message its length.
  game.SetNoVoiceIsDefaultWait(0);
  Voice(nullptr, {-1, 0});
  game.SetSystemParam(202, 0);
  Voice("hk0a1", {4, 1});
  EXPECT_FALSE(Playing(Voices().GetBuffer(1)));
  EXPECT_EQ(game.HasMessageVoice(), 1);
  EXPECT_EQ(game.GetMessageVoiceLength(), 200);
}

TEST_F(ScriptSound, TheSpecialVoiceNameChangesOnlyANameOfFourBytesOrMore) {
  auto& game = rig.Game();
  game.SetPlayerName("yamada", "taro");
  Voice("hk001", {4, 0}, 1);
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[0], "hk0a1");
  EXPECT_EQ(game.GetMessageVoiceLength(), 200);
  Voice("hk0", {4, 1}, 1);
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[1], "hk0");
  // Without the flag the name stays.
  Voice("hk001", {4, 0}, 0);
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[0], "hk001");
}

TEST_F(ScriptSound, AReEnteredModeChecksTheSpecialVoiceNameAgain) {
  auto& game = rig.Game();
  game.SetPlayerName("yamada", "taro");
  Voice("hk001", {4, 0}, 1);
  ASSERT_STREQ(game.ScriptCommandState().channelVoiceNames[0], "hk0a1");
  // The match is kept within a game even when the name changes ...
  game.SetPlayerName(nullptr, "jiro");
  Voice("hk001", {4, 0}, 1);
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[0], "hk0a1");
  // ... and made again for the game a load brings back.
  game.RestartMode();
  Voice("hk001", {4, 0}, 1);
  EXPECT_STREQ(game.ScriptCommandState().channelVoiceNames[0], "hk001");
}

TEST_F(ScriptSound, MusicNumbersCountAndTheVolumeCommandsClamp) {
  auto& game = rig.Game();
  game.config_.allMusicSetFlag = 0;  // the music start would count a second play
  rig.Command(0x33330007, {2, 0});
  EXPECT_EQ(game.CurrentMusic(), 1);
  int32_t count = 0;
  std::memcpy(&count, rig.SystemFile().Section(SF::kMusicFlag) + SF::kHeaderSize + 4 * 1, 4);
  EXPECT_EQ(count, 1);
  rig.Command(0x33330007, {-2, -200});
  EXPECT_EQ(game.musicPlayer_->lastVolume, 1);
  rig.Command(0x3333006A, {300, 5});
  EXPECT_EQ(game.musicPlayer_->lastVolume, 100);
  // Skipping with the companion keeps the count rule but plays nothing.
  game.SkipFlags().fastForward = game.SkipFlags().companion = 1;
  rig.Command(0x33330007, {1, 0});
  EXPECT_EQ(game.CurrentMusic(), 0);
  // The pending fades are used by the next change and reset.
  game.SkipFlags().fastForward = game.SkipFlags().companion = 0;
  rig.Command(0x33330009, {0, 1, 0, 0});
  rig.Command(0x33330066, {5});
  rig.Command(0x33330068, {1, -101});
  EXPECT_EQ(Se().FadeTarget(1), 1);
  EXPECT_EQ(Se().FadeDuration(1), 500);
  EXPECT_EQ(game.ScriptCommandState().pendingSoundFade, 0);
  EXPECT_EQ(Se().GetRecord(1)[Set::kVolumeWord], -101);
  for (int32_t channel : {8, -3}) rig.Command(0x33330068, {channel, 0});
}

}  // namespace
}  // namespace tsumugi
