// The player's settings by setting code: where each one lives in the system
// file, the links between the movie and sound-voice settings and the volumes
// they follow, the settings that only exist with total volume in use, the
// packed per-character values, the radio hook, the character voice-off flags,
// the read marks and the save of the system data.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/PlayerNames.h"
#include "data/CCommonSystemFile.h"
#include "platform/CMixerControl.h"
#include "unit/core/SoundGameRig.h"

namespace tsumugi {
namespace {

using SF = CCommonSystemFile;
using testing::CSoundGameRig;

// Returns a copy, not the pointer, so a snapshot taken before a call stays as it was and can be
// compared byte for byte with the section afterwards.
std::vector<uint8_t> SystemDataBytes(CCommonSystemFile& file) {
  const uint8_t* data = file.SystemData();
  return std::vector<uint8_t>(data, data + SF::kLayout[SF::kSystemData].size);
}

TEST(SystemParams, PlainSettingsLiveAtTheirOffsets) {
  CSoundGameRig rig("");
  auto& game = rig.Game();
  auto& file = rig.SystemFile();
  // The two indexed groups step by 4 bytes from their first code: 307 is 1792 + 4 * 7 = 1820 and
  // 415 is 1856 + 4 * 15 = 1916. The group at 300 ends at 1852, directly before the one at 400.
  const struct {
    int32_t code;
    int offset;
  } cases[] = {
      {2, 140},   {4, 84},    {6, 164},   {100, 176}, {101, 184}, {102, 180}, {105, 136},  {106, 1932},
      {107, 220}, {200, 192}, {201, 200}, {202, 196}, {210, 1964}, {300, 1792}, {307, 1820}, {315, 1852},
      {400, 1856}, {409, 1892}, {415, 1916},
  };
  int32_t value = 40;
  for (const auto& c : cases) {
    // Each case gets its own value, 41 for the first, so a write that lands on another case's
    // offset cannot pass by coincidence.
    ++value;  // never 0 or 1: no music switch acts
    game.SetSystemParam(c.code, value);
    EXPECT_EQ(file.GetInt(c.offset), value) << "code " << c.code;
    // The file is changed behind the setter's back: the getter must read the file each time and
    // not a value remembered from SetSystemParam.
    file.SetInt(c.offset, value + 1000);
    EXPECT_EQ(game.GetSystemParam(c.code), value + 1000) << "code " << c.code;
  }
  // The skip-all query reads code 2.
  file.SetInt(SF::kSkipModeOffset, 0);
  EXPECT_EQ(game.IsSkipAll(), 0);
  file.SetInt(SF::kSkipModeOffset, 3);
  // Any stored mode other than 0 is meant to read as 1, so 3 shows that the raw value is not
  // passed through.
  EXPECT_EQ(game.IsSkipAll(), 1);
}

TEST(SystemParams, MovieSettingsFollowTheirLink) {
  for (int link = 0; link <= 3; ++link) {
    // The link comes from the settings text given to the rig, so each link value needs a new rig.
    CSoundGameRig rig("movieVolumeNotUse " + std::to_string(link) + "\r\n");
    auto& game = rig.Game();
    auto& file = rig.SystemFile();
    file.SetInt(SF::kMusicVolumeOffset, 11);
    file.SetInt(SF::kSoundEffectVolumeOffset, 22);
    file.SetInt(SF::kVoiceVolumeOffset, 33);
    file.SetInt(SF::kMovieVolumeOffset, 44);
    file.SetInt(SF::kMusicOnOffset, 5);
    file.SetInt(SF::kSoundEffectOnOffset, 6);
    file.SetInt(SF::kVoiceOnOffset, 7);
    file.SetInt(SF::kMovieSoundOnOffset, 8);
    // Both arrays are indexed by the link: 0 is the movie's own setting, 1 music, 2 sound effects,
    // 3 voice. All eight stored numbers differ, so a read from the wrong source shows.
    const int32_t volumes[] = {44, 11, 22, 33};
    const int32_t switches[] = {8, 5, 6, 7};
    EXPECT_EQ(game.GetSystemParam(103), volumes[link]) << "link " << link;
    EXPECT_EQ(game.GetSystemParam(203), switches[link]) << "link " << link;
    // Only an unlinked movie setting is written.
    game.SetSystemParam(103, 50);
    game.SetSystemParam(203, 9);
    EXPECT_EQ(file.GetInt(SF::kMovieVolumeOffset), link == 0 ? 50 : 44) << "link " << link;
    EXPECT_EQ(file.GetInt(SF::kMovieSoundOnOffset), link == 0 ? 9 : 8) << "link " << link;
    // A linked setting ignores the write of 50 and goes on reading its source: link 2 still gives
    // 22.
    EXPECT_EQ(game.GetSystemParam(103), link == 0 ? 50 : volumes[link]) << "link " << link;
  }
}

TEST(SystemParams, SoundVoiceSettingsFollowTheirLink) {
  // Volume and switch do not follow the same source. Link 1 takes the voice volume and link 2 the
  // sound-effect volume, yet both take the voice switch, 7. Link 5 behaves as 2 does, so larger
  // values are not rejected.
  const struct {
    int link;
    int32_t volume, onSwitch;  // what codes 104 and 204 read
  } cases[] = {{0, 55, 9}, {1, 33, 7}, {2, 22, 7}, {5, 22, 7}};
  for (const auto& c : cases) {
    CSoundGameRig rig("soundVoiceVolumeNotUse " + std::to_string(c.link) + "\r\n");
    auto& game = rig.Game();
    auto& file = rig.SystemFile();
    file.SetInt(SF::kSoundEffectVolumeOffset, 22);
    file.SetInt(SF::kVoiceVolumeOffset, 33);
    file.SetInt(SF::kSoundVoiceVolumeOffset, 55);
    file.SetInt(SF::kVoiceOnOffset, 7);
    file.SetInt(SF::kSoundVoiceOnOffset, 9);
    EXPECT_EQ(game.GetSystemParam(104), c.volume) << "link " << c.link;
    EXPECT_EQ(game.GetSystemParam(204), c.onSwitch) << "link " << c.link;
    game.SetSystemParam(104, 60);
    game.SetSystemParam(204, 3);
    EXPECT_EQ(file.GetInt(SF::kSoundVoiceVolumeOffset), c.link == 0 ? 60 : 55) << "link " << c.link;
    EXPECT_EQ(file.GetInt(SF::kSoundVoiceOnOffset), c.link == 0 ? 3 : 9) << "link " << c.link;
  }
}

TEST(SystemParams, TotalVolumeOnlyWithItsFlag) {
  for (int use = 0; use <= 1; ++use) {
    CSoundGameRig rig("totalVolumeUseFlag " + std::to_string(use) + "\r\n");
    auto& game = rig.Game();
    auto& file = rig.SystemFile();
    ASSERT_NE(game.mixer_, nullptr);
    file.SetInt(SF::kTotalVolumeOffset, 12);
    file.SetInt(SF::kTotalVolumeOnOffset, 1);
    // Taken before the writes, as the expected level for the case where the flag is off and the
    // mixer must stay untouched.
    const int32_t before = game.mixer_->GetLineVolume(ESystemVolumeLine::kSpeakers);
    game.SetSystemParam(108, 70);
    game.SetSystemParam(208, 0);
    EXPECT_EQ(file.GetInt(SF::kTotalVolumeOffset), use ? 70 : 12) << "use " << use;
    // Without the flag only the write is blocked. The getter still returns what the file holds,
    // here 12.
    EXPECT_EQ(game.GetSystemParam(108), use ? 70 : 12) << "use " << use;
    EXPECT_EQ(game.GetSystemParam(208), use ? 0 : 1) << "use " << use;
    // The master volume follows only a stored total volume.
    const int32_t after = game.mixer_->GetLineVolume(ESystemVolumeLine::kSpeakers);
    // The level is checked only where the mixer has a speaker line. The percentage scales to
    // 0..65535 in integer arithmetic: 70 * 65535 / 100 gives 45874, the fraction dropped.
    if (game.mixer_->IsFound(ESystemVolumeLine::kSpeakers)) {
      EXPECT_EQ(after, use ? 70 * 65535 / 100 : before) << "use " << use;
    }
  }
}

TEST(SystemParams, PackedCharacterValuesAndUnknownCodes) {
  CSoundGameRig rig("");
  auto& game = rig.Game();
  auto& file = rig.SystemFile();
  // Only the low five bits are kept, read as a signed number from -16 to 15. So 17 comes back as
  // 17 - 32 = -15, 31 as -1, and 0x7FFFFFE2, whose low bits are 00010, as 2.
  const struct {
    int32_t code, value, reads;
  } packed[] = {{520, 17, -15}, {500, -16, -16}, {571, 15, 15}, {530, 31, -1}, {501, -3, -3}, {502, 0x7FFFFFE2, 2}};
  for (const auto& c : packed) {
    game.SetSystemParam(c.code, c.value);
    EXPECT_EQ(game.GetSystemParam(c.code), c.reads) << "code " << c.code;
    // Code 500 is index 0 and code 571, the last one, is index 71.
    EXPECT_EQ(file.GetPackedValue(c.code - 500), c.reads) << "code " << c.code;
  }
  // Codes that name no setting are neither written nor read.
  const std::vector<uint8_t> before = SystemDataBytes(file);
  // Many of these sit right beside a valid range, such as 299 and 316 around 300..315, or 499 and
  // 572 around 500..571, to catch bounds that are off by one.
  for (int32_t code : {-1, 0, 1, 3, 99, 109, 199, 205, 209, 211, 299, 316, 399, 416, 499, 572, 1000, INT_MIN,
                       INT_MAX}) {
    game.SetSystemParam(code, 77);
    EXPECT_EQ(game.GetSystemParam(code), 0) << "code " << code;
  }
  EXPECT_EQ(SystemDataBytes(file), before);
}

TEST(SystemParams, RadioSettingsGiveTheCursorKinds) {
  // The keys count radios from 1, so radio 2 is code 301 and radio 3 is code 302.
  CSoundGameRig rig("expModeButtonIsMouse 2\r\nexpModeButtonIsMessageCursor 3\r\n");
  auto& game = rig.Game();
  auto& file = rig.SystemFile();
  file.SetInt(SF::kMouseCursorKindOffset, 0);
  file.SetInt(SF::kMessageCursorKindOffset, 0);
  game.SetSystemParam(300, 9);  // radio 1 has no role
  EXPECT_EQ(file.GetInt(SF::kMouseCursorKindOffset), 0);
  EXPECT_EQ(file.GetInt(SF::kMessageCursorKindOffset), 0);
  game.SetSystemParam(301, 4);
  EXPECT_EQ(file.GetInt(SF::kMouseCursorKindOffset), 4);
  // The radio's own slot is written as well as the cursor kind; code 301 is the second 4-byte
  // slot.
  EXPECT_EQ(file.GetInt(SF::kExtRadioOffset + 4), 4);
  game.SetSystemParam(302, 5);
  EXPECT_EQ(file.GetInt(SF::kMessageCursorKindOffset), 5);
  EXPECT_EQ(file.GetInt(SF::kMouseCursorKindOffset), 4);
}

TEST(SystemParams, RadioSettingsHaveNoRoleWithoutTheirKeys) {
  // Not even through code 299, which a key of 0 would name.
  CSoundGameRig rig("");
  auto& file = rig.SystemFile();
  file.SetInt(SF::kMouseCursorKindOffset, 0);
  file.SetInt(SF::kMessageCursorKindOffset, 0);
  // Called directly because SetSystemParam ignores code 299 and would never get as far as the
  // radio hook.
  rig.Game().ApplyExpRadio(299, 6);
  rig.Game().SetSystemParam(300, 6);
  EXPECT_EQ(file.GetInt(SF::kMouseCursorKindOffset), 0);
  EXPECT_EQ(file.GetInt(SF::kMessageCursorKindOffset), 0);
}

TEST(SystemParams, VoiceOffFlagsUseTheTransposedLayout) {
  CSoundGameRig rig("");
  auto& game = rig.Game();
  auto& file = rig.SystemFile();
  // The word is n % 32 and the bit is n / 32, the reverse of the usual packing. Flag 100 is word
  // 4, bit 3 (value 8); flag 33 is word 1, bit 1 (value 2).
  const struct {
    int32_t n;
    int word;
    uint32_t bit;
  } cases[] = {{0, 0, 1u}, {33, 1, 2u}, {31, 31, 1u}, {32, 0, 2u}, {1023, 31, 0x80000000u}, {100, 4, 8u}};
  for (const auto& c : cases) {
    const int offset = SF::kCharaVoiceOffOffset + 4 * c.word;
    file.SetInt(offset, 0);
    EXPECT_EQ(game.IsSystemFlagOff(c.n), 1) << c.n;
    // The argument is the inverse of the stored bit: 0 sets the bit and 1 clears it.
    // IsSystemFlagOff returns 1 while the bit is clear.
    game.SetSystemFlagBit(c.n, 0);
    EXPECT_EQ(static_cast<uint32_t>(file.GetInt(offset)), c.bit) << c.n;
    EXPECT_EQ(game.IsSystemFlagOff(c.n), 0) << c.n;
    game.SetSystemFlagBit(c.n, 1);
    EXPECT_EQ(file.GetInt(offset), 0) << c.n;
  }
  // Numbers outside the 1,024 flags change nothing and are never off.
  for (int i = 0; i < 32; ++i) file.SetInt(SF::kCharaVoiceOffOffset + 4 * i, -1);
  // With every bit set, an in-range lookup would return 0, so the 1 expected below cannot come
  // from a number wrapped into the table.
  const std::vector<uint8_t> before = SystemDataBytes(file);
  for (int32_t n : {-1, -33, -1024, 1024, 1057, INT_MIN, INT_MAX}) {
    game.SetSystemFlagBit(n, 0);
    game.SetSystemFlagBit(n, 1);
    EXPECT_EQ(game.IsSystemFlagOff(n), 1) << n;
  }
  EXPECT_EQ(SystemDataBytes(file), before);
}

TEST(SystemParams, ReadMarksOfTheCurrentDepthAndOtherQueries) {
  CSoundGameRig rig("");
  auto& game = rig.Game();
  auto& file = rig.SystemFile();
  // Script 2 is used below, so the file needs tables for at least three scripts.
  ASSERT_GE(file.ScriptCount(), 3);
  game.SetCallDepth(1);
  game.SetDepthScript(1, 2);
  // Script -1 stands for the script of the current call depth, here script 2 at depth 1, which is
  // why the mark is then found under 2 but not under 0.
  game.SetMessageRead(5, -1);
  EXPECT_EQ(game.IsMessageRead(5, 2), 1);
  EXPECT_EQ(game.IsMessageRead(5, -1), 1);
  EXPECT_EQ(game.IsMessageRead(5, 0), 0);
  EXPECT_EQ(game.IsMessageRead(6, -1), 0);
  game.SetMessageRead(7, 0);
  EXPECT_EQ(game.IsMessageRead(7, 0), 1);
  EXPECT_EQ(game.IsMessageRead(7, -1), 0);
  // Marks outside the file's tables are neither kept nor found.
  game.SetMessageRead(-1, 0);
  game.SetMessageRead(3, 99);
  EXPECT_EQ(game.IsMessageRead(-1, 0), 0);
  EXPECT_EQ(game.IsMessageRead(3, 99), 0);

  file.SetInt(SF::kNoFrameSkipOffset, 0);
  EXPECT_EQ(game.IsNoFrameSkip(), 0);
  file.SetInt(SF::kNoFrameSkipOffset, 2);
  EXPECT_EQ(game.IsNoFrameSkip(), 1);
  file.SetInt(SF::kMasterVolumeRouteOffset, 1);
  EXPECT_EQ(game.GetSystemFileValue(), 1);
  file.SetVoiceFlag(12);
  EXPECT_EQ(game.IsSystemFileFlag(12), 1);
  EXPECT_EQ(game.IsSystemFileFlag(13), 0);
}

TEST(SystemParams, SaveSystemDataWritesVariablesAndNames) {
  CSoundGameRig rig("");
  auto& game = rig.Game();
  // System variables are 200 to 1199, a thousand of them. Both ends are set, and 199 holds a value
  // that would turn up first if the saved range began one too early.
  game.vars_[200] = 1234;
  game.vars_[1199] = -5;
  game.vars_[199] = 99;  // not a system variable
  game.SetPlayerName("Tsuki", "Hana");
  game.SaveSystemData();
  // The names the game holds are kept, and the file has everything.
  EXPECT_STREQ(PlayerFamilyName, "Tsuki");
  EXPECT_STREQ(PlayerGivenName, "Hana");
  // A second object reads the file back from the disk, so the checks cannot be met by the rig's
  // memory. It takes the rig's table counts before Load.
  CCommonSystemFile saved("sysfile2");
  saved.SetFlagSizes(rig.SystemFile().ScriptCount(), rig.SystemFile().CgRowCount(),
                     rig.SystemFile().MovieRowCount());
  ASSERT_EQ(saved.Load(0), 1);
  const uint8_t* vars = saved.Section(SF::kSystemVar) + SF::kHeaderSize;
  int32_t first = 0, last = 0;
  std::memcpy(&first, vars, 4);
  // Variable 1199 is entry 1199 - 200 = 999 after the section header.
  std::memcpy(&last, vars + 4 * 999, 4);
  EXPECT_EQ(first, 1234);
  EXPECT_EQ(last, -5);
  EXPECT_STREQ(reinterpret_cast<const char*>(saved.SystemData() + SF::kFamilyNameOffset), "Tsuki");
  EXPECT_STREQ(reinterpret_cast<const char*>(saved.SystemData() + SF::kGivenNameOffset), "Hana");
}

TEST(SystemParams, CloseGamePostsTheCloseRequest) {
  CSoundGameRig rig("");
  CHeadlessWindow* window = rig.folder.host.windows.Window();
  ASSERT_NE(window, nullptr);
  // The queue may already hold events, so the check is for exactly one more.
  const size_t before = window->PendingEvents();
  rig.Game().CloseGame();
  ASSERT_EQ(window->PendingEvents(), before + 1);
  SWindowEvent event;
  // Skips earlier events up to the close request. An empty queue also ends the loop, so a missing
  // request fails the check below instead of hanging.
  while (window->PollEvent(&event) && event.type != EWindowEvent::kClose) {
  }
  EXPECT_EQ(event.type, EWindowEvent::kClose);
}

}  // namespace
}  // namespace tsumugi
