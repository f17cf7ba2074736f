#include <gtest/gtest.h>

#include "platform/CMusicPlayer.h"
#include "platform/CMyDirectSound.h"
#include "unit/platform/MusicTestRig.h"

namespace tsumugi {
namespace {

using testing::CMusicRig;

class MusicPlayer : public ::testing::Test {
 protected:
  void Steps(int n) { rig.Steps(n, {pair.Player(0), pair.Player(1)}); }
  int32_t VolumeOf(int32_t player) const { return pair.Player(player)->StreamingBuffer()->Volume(); }
  int PlayingOf(int32_t player) const { return pair.Player(player)->IsPlaying(); }

  CMusicRig rig;
  CMusicPlayer pair{&rig.device};
};

// A play list with a fade-in, a cross-fade to the other player and a loop
// count, each ending at its time.
TEST_F(MusicPlayer, CrossFadesBetweenThePlayersAndEndsOnTime) {
  rig.WriteTone("first", 4.0, 8000);
  rig.WriteTone("a", 0.7, 4000, 550.0);
  rig.WriteTone("b", 0.5, 12000, 660.0);
  rig.folder.Write("wgq/duo.mml", "a,b");

  pair.Play("first", 0, 100, 10, CMusicPlayer::kDefault);
  ASSERT_EQ(pair.current_, 1);
  for (int tick = 1; tick <= 15; ++tick) {
    Steps(1);
    ASSERT_EQ(VolumeOf(1), std::min(tick, 10) * 1000 - 10000) << tick;
  }
  // At 1.5 s: "duo" twice on player 0, fading in over 5 ticks while player 1
  // fades out over 10.
  pair.Play("duo", 2, 100, 5, 10);
  ASSERT_EQ(pair.current_, 0);
  EXPECT_EQ(pair.lastVolume, 100);
  for (int tick = 1; tick <= 10; ++tick) {
    Steps(1);
    ASSERT_EQ(VolumeOf(0), std::min(tick, 5) * 2000 - 10000) << tick;
    if (tick < 10) {
      ASSERT_EQ(VolumeOf(1), -1000 * tick) << tick;
      ASSERT_EQ(PlayingOf(1), 1) << tick;
    }
  }
  // Player 1 stopped at 2.5 s, at the end of its fade-out.
  EXPECT_EQ(PlayingOf(1), 0);
  EXPECT_FALSE(pair.Player(1)->StreamingBuffer()->IsPlaying());
  // Two passes of 1.2 s from 1.5 s: the music ends at 3.9 s and player 0
  // stops at the second notification after that, 3 s after its start.
  Steps(19);
  EXPECT_EQ(PlayingOf(0), 1);
  Steps(1);
  EXPECT_EQ(PlayingOf(0), 0);

  const double quiet = CMusicRig::SineRms(4000), loud = CMusicRig::SineRms(12000);
  EXPECT_NEAR(rig.Rms(1.0, 1.5), CMusicRig::SineRms(8000), CMusicRig::SineRms(8000) * 0.1);
  EXPECT_NEAR(rig.Rms(2.8, 3.3), quiet, quiet * 0.1);  // the second pass: a, then b
  EXPECT_NEAR(rig.Rms(3.5, 3.8), loud, loud * 0.1);
  EXPECT_LT(rig.Rms(4.0, 4.5), 50.0);
}

TEST_F(MusicPlayer, DefaultTimesFadeTheOldPieceOutInHalfASecondAndStartTheNewAtOnce) {
  rig.WriteTone("a", 3.0, 8000);
  rig.WriteTone("b", 3.0, 8000);
  pair.Play("a", 0, 80, CMusicPlayer::kDefault, CMusicPlayer::kDefault);
  EXPECT_EQ(VolumeOf(1), -2000);
  Steps(3);
  pair.Play("b", 0, 60, CMusicPlayer::kDefault, CMusicPlayer::kDefault);
  EXPECT_EQ(VolumeOf(0), -4000);
  for (int tick = 1; tick <= 4; ++tick) {
    Steps(1);
    ASSERT_EQ(VolumeOf(1), 80 * (5 - tick) * 100 / 5 - 10000) << tick;
  }
  Steps(1);
  EXPECT_EQ(PlayingOf(1), 0);
  EXPECT_EQ(PlayingOf(0), 1);

  // With the game's defaults in place of the built-in ones.
  pair.defaultFadeInTime = 4;
  pair.defaultFadeOutTime = 0;
  pair.Play("a", 0, 100, CMusicPlayer::kDefault, CMusicPlayer::kDefault);
  EXPECT_EQ(PlayingOf(0), 0);  // fade-out 0: stopped at once
  EXPECT_EQ(VolumeOf(1), -10000);
  Steps(2);
  EXPECT_EQ(VolumeOf(1), -5000);
}

TEST_F(MusicPlayer, AThirdRequestCutsTheFirstPieceOffAtOnce) {
  rig.WriteTone("a", 3.0, 8000);
  rig.WriteTone("b", 3.0, 8000);
  rig.WriteTone("c", 3.0, 8000);
  pair.Play("a", 0, 100, 0, 5);
  Steps(1);
  pair.Play("b", 0, 100, 0, 5);  // a fades out on player 1
  Steps(1);
  EXPECT_EQ(VolumeOf(1), -2000);
  pair.Play("c", 0, 70, 0, 5);  // back on player 1: a stops there at once
  EXPECT_EQ(pair.current_, 1);
  EXPECT_EQ(VolumeOf(1), -3000);
  Steps(6);
  // a's fade-out would have stopped player 1 by now; c plays on.
  EXPECT_EQ(PlayingOf(1), 1);
  EXPECT_EQ(VolumeOf(1), -3000);
  EXPECT_EQ(PlayingOf(0), 0);
}

TEST_F(MusicPlayer, SetVolumeGoesToTheCurrentPlayerAndIsKept) {
  rig.WriteTone("a", 2.0, 8000);
  pair.Play("a", 0, 100, 0, 0);
  pair.SetVolume(40);
  EXPECT_EQ(pair.lastVolume, 40);
  EXPECT_EQ(VolumeOf(1), -6000);
  // A request for a piece that does not exist still takes the other player.
  pair.Play("absent", 0, 90, 0, 0);
  EXPECT_EQ(pair.current_, 0);
  EXPECT_EQ(pair.lastVolume, 90);
  EXPECT_EQ(PlayingOf(0), 0);
  pair.Release();
  EXPECT_EQ(pair.Player(0), nullptr);
  EXPECT_EQ(pair.Player(1), nullptr);
  pair.Release();
}

TEST(MusicPlayerWithoutDevice, MakesNoPlayersAndIgnoresRequests) {
  testing::CTempGameFolder folder;
  CMyDirectSound unopened(nullptr);
  for (CMusicPlayer* pair : {new CMusicPlayer(&unopened), new CMusicPlayer(static_cast<IAudioDevice*>(nullptr))}) {
    EXPECT_EQ(pair->Player(0), nullptr);
    EXPECT_EQ(pair->Player(1), nullptr);
    EXPECT_EQ(pair->Current(), nullptr);
    pair->Play("x", 0, 70, 1, 1);
    pair->SetVolume(20);
    EXPECT_EQ(pair->lastVolume, 50);
    EXPECT_EQ(pair->defaultFadeInTime, 0);
    EXPECT_EQ(pair->defaultFadeOutTime, 5);
    delete pair;
  }
}

}  // namespace
}  // namespace tsumugi
