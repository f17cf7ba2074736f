#include <gtest/gtest.h>

#include <cstdint>

#include "ui/ButtonResult.h"

namespace tsumugi {
namespace {

struct SWordCase {
  uint32_t event;
  int32_t item, sound, volume;
  uint32_t word;
};

TEST(InterfacePartsButtonResult, WordsCarryEventItemSoundAndVolumeInTheirBits) {
  const SWordCase cases[] = {
      {kButtonDecided, 5, 0, 0, 0xF0000085u},
      {kButtonDecided, 127, 0, 7, 0xF00000FFu},  // a volume type without a sound is not carried
      {kButtonPressed, 0, 3, 2, 0xF8408380u},
      {kButtonBadSound, -1, 127, 7, 0xFAE0FF00u},
      {kButtonEntered, -1, 1, 0, 0xFB008100u},
      {kButtonLeft, -1, 0, 0, 0xFC000000u},
  };
  for (const SWordCase& c : cases) {
    SCOPED_TRACE(c.word);
    ButtonResult r = MakeButtonResult(c.event, c.item, c.sound, c.volume);
    EXPECT_EQ(static_cast<uint32_t>(r), c.word);
    EXPECT_EQ(ButtonEvent(r), c.event);
    EXPECT_EQ(ButtonHasItem(r), c.item >= 0);
    if (c.item >= 0) {
      EXPECT_EQ(ButtonItem(r), c.item);
    }
    EXPECT_EQ(ButtonHasSound(r), c.sound > 0);
    if (c.sound > 0) {
      EXPECT_EQ(ButtonSound(r), c.sound);
      EXPECT_EQ(ButtonVolumeType(r), c.volume);
    }
  }
}

TEST(InterfacePartsButtonResult, NothingSoundOnlyAndContainerIndex) {
  EXPECT_FALSE(ButtonHasItem(kButtonNothing));
  EXPECT_FALSE(ButtonHasSound(kButtonNothing));

  // The sound-only word carries its sound where every other event does.
  ButtonResult soundOnly = MakeButtonSoundOnly(12, 3);
  EXPECT_EQ(static_cast<uint32_t>(soundOnly), 0xFD608C00u);
  EXPECT_EQ(ButtonEvent(soundOnly), kButtonSoundOnly);
  EXPECT_EQ(ButtonSound(soundOnly), 12);
  EXPECT_FALSE(ButtonHasItem(soundOnly));
  // A volume type of -1 is not carried.
  EXPECT_EQ(static_cast<uint32_t>(MakeButtonResult(kButtonEntered, -1, 2, -1)), 0xFB008200u);

  // A container puts its member's index in place of the member's own id and
  // keeps the event and the sound.
  ButtonResult member = MakeButtonResult(kButtonDecided, 9, 4, 1);
  ButtonResult group = ButtonWithItem(member, 2);
  EXPECT_EQ(ButtonItem(group), 2);
  EXPECT_EQ(ButtonEvent(group), kButtonDecided);
  EXPECT_EQ(ButtonSound(group), 4);
  EXPECT_EQ(ButtonVolumeType(group), 1);
}

}  // namespace
}  // namespace tsumugi
