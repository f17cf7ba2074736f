/*
 * Plays each new piece on the player not used last, so volume changes after a Play reach only the
 * newest piece.
 */
#include "platform/CMusicPlayer.h"

#include "platform/CMyDirectSound.h"

namespace tsumugi {

CMusicPlayer::CMusicPlayer(CMyDirectSound* device) : CMusicPlayer(device ? device->GetDirectSound() : nullptr) {}

CMusicPlayer::CMusicPlayer(IAudioDevice* device) {
  // Without a device both slots stay null, so each use below checks its pointer.
  if (!device) return;
  players_[0] = new CWaveMusic(device, 0);
  players_[1] = new CWaveMusic(device, 1);
}

CMusicPlayer::~CMusicPlayer() { Release(); }

void CMusicPlayer::Release() {
  for (CWaveMusic*& player : players_) {
    if (!player) continue;
    player->Close();
    delete player;
    // Lets the destructor call Release again after an explicit one.
    player = nullptr;
  }
}

void CMusicPlayer::Play(const char* name, int32_t loops, int32_t volume, int32_t fadeIn, int32_t fadeOut) {
  // Must precede the tests against 0, where -1 would count as a fade.
  if (fadeIn == kDefault) fadeIn = defaultFadeInTime;
  if (fadeOut == kDefault) fadeOut = defaultFadeOutTime;
  if (CWaveMusic* playing = players_[current_]) playing->Stop(fadeOut != 0, fadeOut);
  current_ = 1 - current_;
  if (CWaveMusic* next = players_[current_]) {
    next->SetNextVolume(volume);
    lastVolume = volume;
    next->Play(name, loops, fadeIn != 0, fadeIn);
  }
}

void CMusicPlayer::SetVolume(int32_t percent) {
  // Without a player lastVolume also stays unchanged.
  if (CWaveMusic* player = players_[current_]) {
    player->SetVolume(percent);
    lastVolume = percent;
  }
}

}  // namespace tsumugi
