// The game's one music object: two streamed players used in turn. A new piece
// starts on the idle player while the one that was playing fades out on its own
// thread, which gives the cross-fade; nothing is mixed here.
#pragma once

#include <cstdint>

#include "platform/CWaveMusic.h"

namespace tsumugi {

class CMyDirectSound;

class CMusicPlayer {
 public:
  static constexpr int32_t kDefault = -1;  // a fade time of -1: the default one

  // Both players exist only when the device gives a sound device.
  explicit CMusicPlayer(CMyDirectSound* device);
  explicit CMusicPlayer(IAudioDevice* device);
  CMusicPlayer(const CMusicPlayer&) = delete;
  CMusicPlayer& operator=(const CMusicPlayer&) = delete;
  virtual ~CMusicPlayer();

  // Stops the current piece (a fade-out over fadeOut ticks, at once for 0),
  // switches to the other player and starts name there at volume percent,
  // fading in over fadeIn ticks when fadeIn is not 0. Times in 100-ms ticks,
  // kDefault for the default times.
  virtual void Play(const char* name, int32_t loops, int32_t volume, int32_t fadeIn, int32_t fadeOut);
  // The current player's volume; kept as the last volume for the save data.
  virtual void SetVolume(int32_t percent);
  // Closes and deletes both players.
  virtual void Release();

  CWaveMusic* Current() const { return players_[current_]; }
  CWaveMusic* Player(int32_t index) const { return index == 0 || index == 1 ? players_[index] : nullptr; }

  CWaveMusic* players_[2] = {};
  int32_t current_ = 0;
  int32_t defaultFadeInTime = 0;
  int32_t defaultFadeOutTime = 5;
  int32_t lastVolume = 50;
};

}  // namespace tsumugi
