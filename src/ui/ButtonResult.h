// The word a button's (or a button container's) logic step returns each frame,
// as the mode base decodes it. -1 (every bit set) means nothing happened.
//
//   bits 24-31  event (kButtonDecided ... kButtonSoundOnly)
//   bits 21-23  volume type of the carried sound
//   bit  15     set when bits 8-14 carry a 1-based sound number to play
//   bit  7      set when bits 0-6 carry the chosen item
// A sound-only word carries its 1-based sound number in bits 0-6 instead.
#pragma once

#include <cstdint>

namespace tsumugi {

using ButtonResult = int32_t;

constexpr ButtonResult kButtonNothing = -1;

constexpr uint32_t kButtonDecided = 0xF0;
constexpr uint32_t kButtonPressed = 0xF8;
constexpr uint32_t kButtonBusy = 0xF9;      // a swallowed click of a disabled button
constexpr uint32_t kButtonBadSound = 0xFA;  // the mode base plays the button's bad sound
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
// (and then no volume type either).
constexpr ButtonResult MakeButtonResult(uint32_t event, int32_t item = -1, int32_t sound = 0,
                                        int32_t volumeType = 0) {
  uint32_t word = (event & 0xFF) << kButtonEventShift;
  if (item >= 0) word |= kButtonItemFlag | (static_cast<uint32_t>(item) & kButtonLowMask);
  if (sound > 0) {
    word |= kButtonSoundFlag | ((static_cast<uint32_t>(sound) & kButtonLowMask) << kButtonSoundShift);
    word |= (static_cast<uint32_t>(volumeType) & kButtonVolumeMask) << kButtonVolumeShift;
  }
  return static_cast<ButtonResult>(word);
}

// The sound-only word: the 1-based sound number in bits 0-6.
constexpr ButtonResult MakeButtonSoundOnly(int32_t sound, int32_t volumeType = 0) {
  return static_cast<ButtonResult>((kButtonSoundOnly << kButtonEventShift) |
                                   ((static_cast<uint32_t>(volumeType) & kButtonVolumeMask) << kButtonVolumeShift) |
                                   (static_cast<uint32_t>(sound) & kButtonLowMask));
}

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
// A container's word for its member: bits 0-6 become the member's index.
constexpr ButtonResult ButtonWithItem(ButtonResult r, int32_t index) {
  return static_cast<ButtonResult>((static_cast<uint32_t>(r) & ~kButtonLowMask) | kButtonItemFlag |
                                   (static_cast<uint32_t>(index) & kButtonLowMask));
}

}  // namespace tsumugi
