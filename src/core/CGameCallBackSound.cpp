// The game's sound services: system sounds and system voices, music by number
// or name, the per-character voice settings, the movie codec check and the stop
// of all sound. Every service applies the player's switches and volumes before
// it hands the work to the sound objects; a sound plays only through its gate.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/Ownership.h"
#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "data/FileOpen.h"
#include "modes/system/CCommonConfig.h"
#include "host/Host.h"
#include "platform/CMixerControl.h"
#include "platform/CMoviePlayer.h"
#include "platform/CMusicPlayer.h"
#include "platform/CMyDirectSound.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "platform/CWaveBuffer.h"

namespace tsumugi {

namespace {

constexpr int32_t kNoVolumeOffset = -9999;  // a music volume offset that means none
constexpr int32_t kNoEntryBit = 0x40000000;  // a list number with this bit names no entry
constexpr int32_t kMovieMode = 27;

// Bits of the lists this object loaded.
constexpr int32_t kOwnsMusicList = 1;
// Each constant is a bit of its own, so ownsSoundLists_ can hold any mix: the music and movie
// lists together give 1 + 4 = 5.
constexpr int32_t kOwnsSystemSoundList = 2;
constexpr int32_t kOwnsMovieList = 4;
constexpr int32_t kOwnsCharaNameList = 8;

// Key (token 2n) or value (token 2n + 1) of pair n of a pair list.
const char* PairToken(const CNameList* list, int32_t n, int32_t second) {
  if (!list || n < 0 || (n & kNoEntryBit) != 0) return nullptr;
  const int64_t token = int64_t{n} * 2 + second;
  // Key and value are tested separately. In a list of 5 tokens, pair 2 has its key at token 4, but
  // its value would be token 5, past the end, and comes back null.
  if (token >= list->Count()) return nullptr;
  return list->GetName(static_cast<int>(token));
}

// The sound held by the wave loader copied into the buffer and played once at
// the volume.
int PlayOnce(CMyDirectSoundBuffer* buffer, const CWaveBuffer& wave, int32_t volume) {
  if (!buffer || !wave.GetPcm()) return 0;
  if (!buffer->Create(wave.GetPcm(), wave.GetPcmSize(), wave.GetChannels(), wave.GetSamplesPerSecond(),
                      wave.GetBitsPerSample(), 0)) {
    return 0;
  }
  buffer->SetVolume(std::clamp(volume, 0, 100));
  buffer->Play(0);
  return 1;
}

// A text list loaded from a game file; null when the file is not there.
CNameList* LoadList(const char* name) {
  // The list returned belongs to the caller; LoadSoundLists notes that in ownsSoundLists_.
  auto* list = new CNameList();
  if (!list->LoadFile(name, 0, 1)) {
    delete list;
    return nullptr;
  }
  return list;
}

}  // namespace

// --- creation and teardown of the sound parts ----------------------------------------------------

void CGameCallBack::LoadSoundLists() {
  // A list pointer that is already set is kept and gets no ownership bit, so ReleaseSoundLists
  // will not delete it. The same holds for the three lists below.
  if (!bgmList_ && !config_.noBGMFlag) {
    bgmList_ = LoadList("spt\\bgmlist.xtx");
    if (bgmList_) ownsSoundLists_ |= kOwnsMusicList;
  }
  bgmCount_ = bgmList_ ? bgmList_->Count() / 2 : 0;
  if (!systemSoundList_ && !config_.noSystemSeFlag) {
    systemSoundList_ = LoadList("zuq\\systemse.xtx");
    if (systemSoundList_) ownsSoundLists_ |= kOwnsSystemSoundList;
  }
  if (!charaNameList_ && !config_.noScriptFlag) {
    charaNameList_ = LoadList("spt\\charaname.xtx");
    if (charaNameList_) ownsSoundLists_ |= kOwnsCharaNameList;
  }
  if (!movieList_) {
    movieList_ = LoadList("spt\\movielist.xtx");
    if (movieList_) ownsSoundLists_ |= kOwnsMovieList;
  }
}

void CGameCallBack::ReleaseSoundLists() {
  if (ownsSoundLists_ & kOwnsMusicList) DeleteAndClear(bgmList_);
  if (ownsSoundLists_ & kOwnsSystemSoundList) DeleteAndClear(systemSoundList_);
  if (ownsSoundLists_ & kOwnsCharaNameList) DeleteAndClear(charaNameList_);
  if (ownsSoundLists_ & kOwnsMovieList) DeleteAndClear(movieList_);
  ownsSoundLists_ = 0;
}

// Parts that already exist are kept, so a second call only fills gaps and sets the buffer index
// back to 0.
void CGameCallBack::CreateMusicAndSystemSounds() {
  if (!musicPlayer_) {
    musicPlayer_ = new CMusicPlayer(directSound_);
    musicPlayer_->defaultFadeInTime = config_.defaultMusicFadeInTime;
    musicPlayer_->defaultFadeOutTime = config_.defaultMusicFadeOutTime;
  }
  IAudioDevice* device = directSound_ ? directSound_->GetDirectSound() : nullptr;
  for (CMyDirectSoundBuffer*& buffer : systemSoundBuffers_) {
    if (!buffer) buffer = new CMyDirectSoundBuffer(device, 0);
  }
  systemSoundIndex_ = 0;
}

void CGameCallBack::ReleaseSystemSoundBuffers() {
  for (CMyDirectSoundBuffer*& buffer : systemSoundBuffers_) {
    if (!buffer) continue;
    buffer->Release();
    DeleteAndClear(buffer);
  }
}

void CGameCallBack::ReleaseMusicPlayer() {
  if (!musicPlayer_) return;
  musicPlayer_->Release();
  DeleteAndClear(musicPlayer_);
}

void CGameCallBack::PreloadSystemSounds() {
  if (systemSoundLoaders_) return;
  // Button sounds start without a file read: the first entries stay in memory.
  const int32_t count = systemSoundList_ ? std::max(config_.systemSoundLoadNumber, 0) : 0;
  // At least one slot is allocated, and the non-null pointer marks the preload as done even with
  // no entries. The trailing parentheses set the slots to null.
  systemSoundLoaders_ = new CWaveBuffer*[count > 0 ? count : 1]();
  systemSoundLoaderCount_ = count;
  for (int32_t i = 0; i < count; ++i) {
    // A loader is made even where the list has no entry: with 20 configured and 12 pairs in the
    // list, slots 12-19 get loaders that were given nothing to load.
    systemSoundLoaders_[i] = new CWaveBuffer();
    if (const char* name = PairToken(systemSoundList_, i, 0)) systemSoundLoaders_[i]->LoadVaw("sys", name);
  }
}

void CGameCallBack::ReleaseSystemSoundPreloads() {
  if (!systemSoundLoaders_) return;
  for (int32_t i = 0; i < systemSoundLoaderCount_; ++i) {
    if (!systemSoundLoaders_[i]) continue;
    systemSoundLoaders_[i]->Release();
    DeleteAndClear(systemSoundLoaders_[i]);
  }
  delete[] systemSoundLoaders_;
  systemSoundLoaders_ = nullptr;
  systemSoundLoaderCount_ = 0;
}

// --- gates and speakers ---------------------------------------------------------------------------

int CGameCallBack::SoundGate(int32_t switchCode) {
  if (GetSystemParam(switchCode) == 0) return 0;
  // Switch 208 is asked only in games that use the total volume; elsewhere its value must not
  // silence anything.
  if (config_.totalVolumeUseFlag && GetSystemParam(208) == 0) return 0;
  return 1;
}

// Only the first two bytes count, with bit 0x20 set to ignore the case of ASCII letters: "AB"
// matches the key "abc". Of several keys with the same two letters the first wins, so speakers
// must differ there. Pair 0 is not searched, and a result is therefore at least 1. Reading the
// second byte is in bounds because the first is not zero; at worst it is the terminator.
int32_t CGameCallBack::GetCharaNumber(const char* name) {
  if (!name || !name[0] || !charaNameList_) return -1;
  const auto folded = [](char c) { return static_cast<uint8_t>(c) | 0x20; };
  for (int32_t pair = 1; int64_t{pair} * 2 < charaNameList_->Count(); ++pair) {
    const char* key = charaNameList_->GetName(pair * 2);
    if (!key || !key[0]) continue;
    if (folded(key[0]) == folded(name[0]) && folded(key[1]) == folded(name[1])) return pair;
  }
  return -1;
}

// The voice setting of a speaker: its character number, which the
// configuration screen (when the game has one) maps to the number of its voice
// button, counted from 1 there and from 0 here; -1 for an unknown name.
static int32_t CharaVoiceSetting(CGameCallBack& game, const char* name) {
  const int32_t n = game.GetCharaNumber(name);
  if (n < 0) return -1;
  if (const auto* config = dynamic_cast<const CCommonConfig*>(game.GetModeObject(CCommonConfig::kModeNumber))) {
    // A button number of 0 comes out as -1, which both callers treat like an unknown speaker.
    return config->GetVoiceButtonNumber(n) - 1;
  }
  return n;
}

int CGameCallBack::IsCharaVoiceOff(const char* name) {
  const int32_t n = CharaVoiceSetting(*this, name);
  // A speaker without a number has no switch of its own and is not held back.
  if (n < 0) return 0;
  return IsSystemFlagOff(n) ? 0 : 1;
}

int32_t CGameCallBack::GetCharaVoiceVolume(const char* name) {
  const int32_t n = CharaVoiceSetting(*this, name);
  if (n < 0) return 0;
  // This is an amount to add to the voice volume, not a volume itself: a setting of 3 with a delta
  // of 5 gives 15. The callers' sums are clamped to 0-100 before they reach a buffer.
  return GetSystemParam(500 + n) * config_.charaVoiceVolumeDelta;
}

// --- system voices and system sounds ---------------------------------------------------------------

void CGameCallBack::PlaySystemVoice(const char* name) {
  if (!name || !voiceChannels_ || !generalWave_) return;
  if (!SoundGate(202) || IsCharaVoiceOff(name)) return;
  // Channel 0 is stopped before the load, so the former voice ends even when the new one cannot be
  // loaded. The packed voice is tried first, then the other loader.
  voiceChannels_->Stop(0, 0, 0);
  if (!generalWave_->LoadPackedVoice(name) && !generalWave_->LoadVoice(name)) return;
  CMyDirectSoundBuffer* buffer = voiceChannels_->GetBuffer(0);
  if (!buffer || !generalWave_->GetPcm()) return;
  if (!buffer->Create(generalWave_->GetPcm(), generalWave_->GetPcmSize(), generalWave_->GetChannels(),
                      generalWave_->GetSamplesPerSecond(), generalWave_->GetBitsPerSample(), 0)) {
    return;
  }
  const int32_t volume = std::clamp(GetSystemParam(102) + GetCharaVoiceVolume(name), 0, 100);
  voiceChannels_->SetVolume(0, volume, 0);
  voiceChannels_->Play(0, 0, 0);
}

// Two buffers take turns, so a new sound can start while the last one rings out. With index 0 and
// stopLast set, buffer 0 is stopped and buffer 1 returned; systemSoundMulti lets buffer 0 play on.
// A non-zero reuse stays on the current buffer and so replaces its sound.
CMyDirectSoundBuffer* CGameCallBack::TakeSystemSoundBuffer(int32_t stopLast, int32_t reuse) {
  if (!systemSoundBuffers_[0] || !systemSoundBuffers_[1]) return nullptr;
  systemSoundIndex_ &= 1;
  if (stopLast && !config_.systemSoundMulti) systemSoundBuffers_[systemSoundIndex_]->Stop(0);
  if (!reuse) systemSoundIndex_ = 1 - systemSoundIndex_;
  CMyDirectSoundBuffer* buffer = systemSoundBuffers_[systemSoundIndex_];
  // The chosen buffer may still be playing an older sound, and PlayOnce is about to fill it anew.
  buffer->Stop(0);
  return buffer;
}

void CGameCallBack::PlaySystemSoundNumber(int32_t n) { PlaySystemSound(n == 4 ? 2 : n, 0); }

// A non-zero volumeType treats the sound as a voice: switch 202 and volume 102 instead of 201 and
// 101.
int CGameCallBack::PlaySystemSound(int32_t n, int32_t volumeType) {
  const int32_t asVoice = volumeType != 0;
  if (!SoundGate(asVoice ? 202 : 201)) return 0;
  // The buffer is taken before n is checked, so even a negative number cuts off the last system
  // sound unless systemSoundMulti is set.
  CMyDirectSoundBuffer* buffer = TakeSystemSoundBuffer(1, 0);
  if (!buffer || n < 0) return 0;
  const CWaveBuffer* wave = nullptr;
  if (n < systemSoundLoaderCount_ && systemSoundLoaders_) {
    // A number below the preload count uses its loader and does not fall back to the list. Higher
    // numbers are read into generalWave_, which PlaySystemVoice and the file methods share, so its
    // content lasts only until the next load.
    wave = systemSoundLoaders_[n];
  } else if (const char* name = PairToken(systemSoundList_, n, 0)) {
    if (generalWave_ && generalWave_->LoadVaw("sys", name)) wave = generalWave_;
  }
  if (!wave) return 0;
  int32_t volume = GetSystemParam(101);
  if (asVoice) {
    volume = GetSystemParam(102);
    // The entry's own name serves as the speaker's name, so its first two letters select the
    // character. PlayOnce clamps the sum.
    if (config_.enableButtonVoiceCharaVolume) volume += GetCharaVoiceVolume(PairToken(systemSoundList_, n, 0));
  }
  return PlayOnce(buffer, *wave, volume);
}

int CGameCallBack::PlaySystemSoundFile(const char* name, int32_t volumeOffset) {
  if (!SoundGate(201)) return 0;
  CMyDirectSoundBuffer* buffer = TakeSystemSoundBuffer(0, 0);
  if (!buffer || !name || !generalWave_ || !generalWave_->LoadVaw("sys", name)) return 0;
  // Added in 64 bits, so an extreme offset is clamped instead of overflowing.
  const int64_t volume = int64_t{GetSystemParam(101)} + volumeOffset;
  return PlayOnce(buffer, *generalWave_, static_cast<int32_t>(std::clamp<int64_t>(volume, 0, 100)));
}

// Plays under the voice switch and voice volume, unlike PlaySystemSoundFile. The last sound is cut
// only when reuse keeps its buffer.
int CGameCallBack::PlaySystemSoundFile2(const char* name, int32_t, int32_t reuse) {
  if (!SoundGate(202)) return 0;
  CMyDirectSoundBuffer* buffer = TakeSystemSoundBuffer(0, reuse);
  if (!buffer || !name || !generalWave_ || !generalWave_->LoadVaw("sys", name)) return 0;
  return PlayOnce(buffer, *generalWave_, GetSystemParam(102));
}

// Goes through the effect and voice channels only; the music and the two system sound buffers are
// not touched here.
void CGameCallBack::StopAllSound() {
  // The loop words stay: looping sounds are started again after a load.
  CSoundChannelSet* sets[2] = {soundEffectChannels_, voiceChannels_};
  for (CSoundChannelSet* set : sets) {
    if (!set) continue;
    for (int32_t channel = 0; channel < set->ChannelCount(); ++channel) {
      if (CMyDirectSoundBuffer* buffer = set->GetBuffer(channel)) buffer->Stop(0);
      set->ClearFade(channel);
      if (int32_t* record = set->GetRecord(channel)) record[CSoundChannelSet::kPlayingWord] = 0;
    }
  }
}

// --- music ----------------------------------------------------------------------------------------------

const char* CGameCallBack::GetBGMKey(int32_t n) { return PairToken(bgmList_, n, 0); }
const char* CGameCallBack::GetBGMValue(int32_t n) { return PairToken(bgmList_, n, 1); }

// With an offset the volume stays within 1-100, so an offset cannot silence the piece: a setting
// of 80 with -90 gives 1. With kNoVolumeOffset the setting is passed on as it is, including 0.
void CGameCallBack::StartMusic(const char* name, int32_t loops, int32_t volumeOffset, int32_t fadeIn,
                               int32_t fadeOut) {
  int32_t volume = GetSystemParam(100);
  if (volumeOffset != kNoVolumeOffset) {
    volume = static_cast<int32_t>(std::clamp<int64_t>(int64_t{volumeOffset} + volume, 1, 100));
  }
  if (musicPlayer_) musicPlayer_->Play(name, loops, volume, fadeIn, fadeOut);
}

// The number and loop count are stored at the end even if the music is switched off or the number
// has no entry, so that ApplyMusicSwitch can start the piece later. The play count in the system
// file goes up in those cases too.
void CGameCallBack::PlayBGM(int32_t n, int32_t loops, int32_t volumeOffset, int32_t fadeIn, int32_t fadeOut) {
  if (config_.allMusicSetFlag && systemFile_) systemFile_->AddMusicCount(n);
  if (const char* name = GetBGMKey(n)) {
    const bool off = GetSystemParam(200) == 0 || (config_.totalVolumeUseFlag && GetSystemParam(208) == 0);
    if (off) {
      // Switched off: the piece is only remembered, with the volume it would have.
      if (musicPlayer_) {
        int32_t volume = GetSystemParam(100);
        if (volumeOffset != kNoVolumeOffset) {
          volume = static_cast<int32_t>(std::clamp<int64_t>(int64_t{volumeOffset} + volume, 1, 100));
        }
        musicPlayer_->lastVolume = volume;
      }
    } else {
      StartMusic(name, loops, volumeOffset, fadeIn, fadeOut);
    }
  }
  currentMusic_ = n;
  nextMusic_ = n;
  currentMusicParam_ = loops;
}

// A fade of -1 takes the player's default time, and 0 stops without a fade. Clearing the number
// means ApplyMusicSwitch has nothing to bring back.
void CGameCallBack::StopBGM(int32_t fade) {
  if (musicPlayer_) {
    if (fade == -1) fade = musicPlayer_->defaultFadeOutTime;
    if (CWaveMusic* playing = musicPlayer_->Current()) playing->Stop(fade != 0, fade);
  }
  currentMusic_ = -1;
  nextMusic_ = -1;
}

// Leaves currentMusic_ and its loop count in place, which is what lets ApplyMusicSwitch resume the
// piece after a switch-off.
void CGameCallBack::StopMusicKeepNumber() {
  if (!musicPlayer_) return;
  const int32_t fade = musicPlayer_->defaultFadeOutTime;
  if (CWaveMusic* playing = musicPlayer_->Current()) playing->Stop(fade != 0, fade);
}

void CGameCallBack::ApplyMusicSwitch(int32_t value) {
  if (value == 0) {
    StopMusicKeepNumber();
  } else if (value == 1 && currentMusic_ >= 0) {
    // PlayBGM asks the music switch, parameter 200, itself, so the new value must be stored before
    // this call or the piece is only remembered. The restart counts as another play.
    PlayBGM(currentMusic_, currentMusicParam_, kNoVolumeOffset, -1, -1);
  }
}

// --- volumes ------------------------------------------------------------------------------------------------

int CGameCallBack::CheckVolumeSetting(int32_t code) {
  const int32_t value = GetSystemParam(code);
  if (code == 102 && value != lastVoiceVolumeSeen_) {
    // The device or mixer is set only when the value differs from the last one seen, so repeated
    // checks cost no further call.
    lastVoiceVolumeSeen_ = value;
    // The voice volume as the master volume: on the sound device or the
    // system mixer, as the system file routes it.
    if (GetSystemFileValue() != 0) {
      if (directSound_) directSound_->SetPrimaryVolume(value);
    } else if (mixer_) {
      mixer_->SetMasterVolume(value, 0);
    }
  }
  return value == 0 ? 0 : 1;
}

// --- movies -------------------------------------------------------------------------------------------------

int32_t CGameCallBack::CheckMovieCodec() {
  // The value -1 means not yet checked; later calls return the stored result. It is set to 0
  // before the test, so a game without movie mode, player or test movie also keeps an answer and
  // is not checked again.
  if (codecState_ != -1) return codecState_;
  codecState_ = 0;
  if (GetModeObject(kMovieMode) && moviePlayer_ && !codecCheckMovie_.empty()) {
    if (moviePlayer_->StopIfPlaying()) moviePlayer_->WaitState(1000);
    moviePlayer_->ReleaseGraph();
    const std::string name = "movie\\" + codecCheckMovie_;
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int32_t result = moviePlayer_->BuildGraph(name.c_str());
      // The graph is built twice, but only the first result counts.
      if (attempt == 0) codecState_ = result;
      if (IClock* clock = Host().clock) clock->Sleep(10);
    }
    moviePlayer_->ReleaseGraph();
  }
  return codecState_;
}

const char* CGameCallBack::GetMovieFileName(int32_t n) {
  // Movie numbers start at 1 and list pairs at 0, so movie 1 is pair 0, its name at token 0.
  if (n <= 0) return nullptr;
  return PairToken(movieList_, n - 1, 0);
}

}  // namespace tsumugi
