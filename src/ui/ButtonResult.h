// The word a button's (or a button container's) logic step returns each frame,
// as the mode base decodes it. -1 (every bit set) means nothing happened.
//
//   bits 24-31  event (kButtonDecided ... kButtonSoundOnly)
//   bits 21-23  volume type of the carried sound (0 sound effects, else voices)
//   bits 16-20  always 0
//   bit  15     set when bits 8-14 carry a 1-based sound number to play
//   bit  7      set when bits 0-6 carry the chosen item (a button's id, or a
//               container's member index)
// Only a decided word (0xF0) carries an item that the mode acts on; the other
// events only make their sound heard.
#pragma once

#include <cstdint>

namespace tsumugi {

using ButtonResult = int32_t;

constexpr ButtonResult kButtonNothing = -1;

constexpr uint32_t kButtonDecided = 0xF0;
constexpr uint32_t kButtonPressed = 0xF8;
constexpr uint32_t kButtonBusy = 0xF9;      // waiting out the click time, or a swallowed click
constexpr uint32_t kButtonBadSound = 0xFA;  // a refusal; the in-game bar counts it as busy
constexpr uint32_t kButtonEntered = 0xFB;
constexpr uint32_t kButtonLeft = 0xFC;
constexpr uint32_t kButtonSoundOnly = 0xFD;

constexpr int kButtonEventShift = 24;
constexpr int kButtonVolumeShift = 21;
constexpr uint32_t kButtonVolumeMask = 0x7;
constexpr int kButtonSoundShift = 8;
constexpr uint32_t kButtonSoundFlag = 0x8000;
constexpr uint32_t kButtonItemFlag = 0x80;
constexpr uint32_t kButtonLowMask = 0x7F;  // an item or a sound number

// A word of the event; item < 0 carries no item, sound <= 0 carries no sound
// (and then no volume type either); a volume type of -1 is not carried.
constexpr ButtonResult MakeButtonResult(uint32_t event, int32_t item = -1, int32_t sound = 0,
                                        int32_t volumeType = 0) {
  uint32_t word = (event & 0xFF) << kButtonEventShift;
  if (item >= 0) word |= kButtonItemFlag | (static_cast<uint32_t>(item) & kButtonLowMask);
  if (sound > 0) {
    word |= kButtonSoundFlag | ((static_cast<uint32_t>(sound) & kButtonLowMask) << kButtonSoundShift);
    if (volumeType != -1) word |= (static_cast<uint32_t>(volumeType) & kButtonVolumeMask) << kButtonVolumeShift;
  }
  return static_cast<ButtonResult>(word);
}

// The sound-only word (0xFD): the sound in bits 8-15 as every other event
// carries it, no item.
constexpr ButtonResult MakeButtonSoundOnly(int32_t sound, int32_t volumeType = 0) {
  return MakeButtonResult(kButtonSoundOnly, -1, sound, volumeType);
}

// The busy word: a click taken while the button waits out its click time, or
// swallowed by a disabled button without a refusal sound.
constexpr ButtonResult kButtonBusyWord = static_cast<ButtonResult>(0xF9000000u);

constexpr uint32_t ButtonEvent(ButtonResult r) { return static_cast<uint32_t>(r) >> kButtonEventShift; }
constexpr bool ButtonHasItem(ButtonResult r) {
  return r != kButtonNothing && (static_cast<uint32_t>(r) & kButtonItemFlag) != 0;
}
constexpr int32_t ButtonItem(ButtonResult r) { return static_cast<int32_t>(static_cast<uint32_t>(r) & kButtonLowMask); }
constexpr bool ButtonHasSound(ButtonResult r) {
  return r != kButtonNothing && (static_cast<uint32_t>(r) & kButtonSoundFlag) != 0;
}
constexpr int32_t ButtonSound(ButtonResult r) {
  return static_cast<int32_t>((static_cast<uint32_t>(r) >> kButtonSoundShift) & kButtonLowMask);
}
constexpr int32_t ButtonVolumeType(ButtonResult r) {
  return static_cast<int32_t>((static_cast<uint32_t>(r) >> kButtonVolumeShift) & kButtonVolumeMask);
}
// Whether the word is this event (never true for -1).
constexpr bool ButtonIs(ButtonResult r, uint32_t event) { return r != kButtonNothing && ButtonEvent(r) == event; }
// A container's word for its member: bits 0-6 become the member's index.
constexpr ButtonResult ButtonWithItem(ButtonResult r, int32_t index) {
  return static_cast<ButtonResult>((static_cast<uint32_t>(r) & ~kButtonLowMask) | kButtonItemFlag |
                                   (static_cast<uint32_t>(index) & kButtonLowMask));
}

}  // namespace tsumugi
