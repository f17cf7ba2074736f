// The script's sound, voice and music commands: they fill the channel records
// of the sound-effect and voice channel sets, load the sounds, start music
// through the game's music services and honour the player's volume and switch
// settings. Channel numbers come from the script and are refused outside the
// channel sets (8 sound-effect channels, 4 voice channels).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "host/Host.h"
#include "platform/CMusicPlayer.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "platform/CWaveBuffer.h"
#include "platform/CWaveMusic.h"

namespace tsumugi {

namespace {

using Set = CSoundChannelSet;

// A volume setting plus a script offset: 0-100, and -101 for "volume 1".
int32_t OffsetVolume(int32_t setting, int32_t offset) {
  if (offset == -101) return 1;
  // The sum is taken in 64 bits so that an extreme script offset is clamped instead of
  // overflowing. With a setting of 80, an offset of 30 gives 100 and an offset of -90 gives 0.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{setting} + offset, 0, 100));
}

// 128 and above stand for negative values in the script's byte-sized words.
int32_t SignedByte(int32_t v) { return v >= 128 ? v - 256 : v; }

// The record's 3D position, and with a 3D mode above 0 its second vector and
// 3D value, handed to the channel's buffer.
void Apply3D(CMyDirectSoundBuffer* buffer, const int32_t* record) {
  if (!buffer || !record) return;
  // The record holds tenths, so a stored 25 reaches the buffer as 2.5.
  buffer->SetPosition(record[Set::kPositionWord] / 10.0f, record[Set::kPositionWord + 1] / 10.0f,
                      record[Set::kPositionWord + 2] / 10.0f);
  buffer->SetUserValue1(record[Set::kUser1Word]);
  if (record[Set::kUser1Word] > 0) {
    buffer->SetVelocity(record[Set::kVelocityWord] / 10.0f, record[Set::kVelocityWord + 1] / 10.0f,
                        record[Set::kVelocityWord + 2] / 10.0f);
    buffer->SetUserValue2(record[Set::kUser2Word]);
  }
}

}  // namespace

// Plays what the channel's record describes, so ScriptSoundCommand fills the record first. The
// result is 1 when the sound starts or the player's settings silence it, and 0 when the channel,
// the name, the load or the buffer fails.
int CGameCallBack::StartSE(int32_t channel) {
  if (!soundEffectChannels_ || channel < 0 || channel >= CSoundEffectChannels::kChannels) return 0;
  int32_t* record = soundEffectChannels_->GetRecord(channel);
  if (!record) return 0;
  // Parameter 208 counts only when the total volume is in use. A silenced sound leaves here before
  // anything is loaded or stopped, and its record stays filled.
  if ((config_.totalVolumeUseFlag && GetSystemParam(208) == 0) || GetSystemParam(201) == 0) return 1;
  CMyDirectSoundBuffer* buffer = soundEffectChannels_->GetBuffer(channel);
  Apply3D(buffer, record);
  const int32_t volume = OffsetVolume(GetSystemParam(101), record[Set::kVolumeWord]);
  const int32_t n = record[Set::kNumberWord];
  const char* name = nullptr;
  // Sound n has its name at entry 2n of the list, so sound 3 reads entry 6. The product is 64-bit
  // so that a large n cannot wrap past the count check. A number with bit 30 set, a negative one
  // or one beyond the list leaves the name null, and the start is refused below.
  if (soundEffectList_ && !(n & (1 << 30)) && n >= 0 && int64_t{n} * 2 < soundEffectList_->Count()) {
    name = soundEffectList_->GetName(n * 2);
  }
  // Loading comes before the Stop, so a name that cannot be loaded leaves the channel's previous
  // sound alone. StartVoice loads into the same generalWave_, so the buffer has to be created from
  // it before the next load.
  if (!name || !generalWave_ || !generalWave_->LoadVaw("se", name)) return 0;
  soundEffectChannels_->Stop(channel, 0, 0);
  if (!buffer || !buffer->Create(generalWave_->GetPcm(), generalWave_->GetPcmSize(), generalWave_->GetChannels(),
                                 generalWave_->GetSamplesPerSecond(), generalWave_->GetBitsPerSample(), 0)) {
    return 0;
  }
  // The fade was left by ScriptVolumeCommand; it is only read here, and ScriptSoundCommand clears
  // it once this call returns.
  const int32_t fade = commandState_.pendingSoundFade;
  soundEffectChannels_->SetVolume(channel, volume, fade);
  soundEffectChannels_->Play(channel, record[Set::kLoopWord], fade);
  return 1;
}

// Takes the name from channelVoiceNames and the volume and loop words from the record, so the
// caller must set both beforehand. A result of 1 does not mean the voice is audible: it is also
// returned when a switch or the character's setting silences it.
int CGameCallBack::StartVoice(int32_t channel) {
  if (!voiceChannels_ || channel < 0 || channel >= CVoiceChannels::kChannels) return 0;
  int32_t* record = voiceChannels_->GetRecord(channel);
  CMyDirectSoundBuffer* buffer = voiceChannels_->GetBuffer(channel);
  Apply3D(buffer, record);
  // Unlike StartSE, the old voice is stopped before the new one is loaded, so a failed load leaves
  // the channel silent.
  voiceChannels_->ClearFade(channel);
  if (buffer) buffer->Stop(0);
  const char* name = commandState_.channelVoiceNames[channel];
  // The packed voice is tried first and LoadVoice only if that fails. An empty name counts as a
  // failed load and is reported in the same way.
  if (!generalWave_ || !name[0] || (!generalWave_->LoadPackedVoice(name) && !generalWave_->LoadVoice(name))) {
    if (config_.loadVoiceErrorPrintFlag == 1) {
      ShowMessageBox(name, "Error LoadVoice", EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
    } else if (config_.loadVoiceErrorPrintFlag == 2) {
      AddErrorLine((std::string("Err LoadVoice:") + name).c_str());
    }
    return 0;
  }
  const int32_t rate = generalWave_->GetSamplesPerSecond();
  const int32_t align = generalWave_->GetFormat().blockAlign;
  // One sample here is a whole block across the channels. For example, 88200 bytes with a block of
  // 2 are 44100 samples, which at a rate of 22050 last 2000 milliseconds. A zero block size or
  // rate gives length 0 instead of a division by zero.
  const int64_t samples = align > 0 ? generalWave_->GetPcmSize() / align : 0;
  commandState_.lastVoiceLength = rate > 0 ? static_cast<int32_t>(samples * 1000 / rate) : 0;
  if (!buffer || !buffer->Create(generalWave_->GetPcm(), generalWave_->GetPcmSize(), generalWave_->GetChannels(),
                                 rate, generalWave_->GetBitsPerSample(), 0)) {
    return 0;
  }
  // Channels 0 and 1 carry message voices, with switch 202 and volume 102; channels 2 and 3 use
  // 204 and 104.
  const bool message = channel < 2;
  // This test follows the length calculation on purpose of order: a silenced voice still leaves
  // its length in lastVoiceLength for ScriptVoiceCommand.
  if (GetSystemParam(message ? 202 : 204) == 0 || (config_.totalVolumeUseFlag && GetSystemParam(208) == 0) ||
      IsCharaVoiceOff(name)) {
    return 1;
  }
  const int32_t volume = OffsetVolume(GetSystemParam(message ? 102 : 104), record ? record[Set::kVolumeWord] : 0);
  const int32_t fade = commandState_.pendingVoiceFade;
  voiceChannels_->SetVolume(channel, volume, fade);
  voiceChannels_->Play(channel, record ? record[Set::kLoopWord] : 0, fade);
  return 1;
}

void CGameCallBack::ScriptSoundCommand(const int32_t* words, int32_t count) {
  auto a = [&](int32_t i) { return words && i < count ? words[i] : 0; };
  SScriptCommandState& s = commandState_;
  const int32_t channel = a(1);
  int32_t* record = soundEffectChannels_ ? soundEffectChannels_->GetRecord(channel) : nullptr;
  if (!record || channel >= CSoundEffectChannels::kChannels) {
    // A refused command still uses up the pending fade, so it cannot leak into the next sound.
    s.pendingSoundFade = 0;
    return;
  }
  // A number of -1 stops the channel. Clearing the loop word keeps the skip branch below from
  // taking the channel for a looping one later.
  if (a(0) == -1) {
    soundEffectChannels_->Stop(channel, 0, s.pendingSoundFade);
    record[Set::kLoopWord] = 0;
    s.pendingSoundFade = 0;
    return;
  }
  // While skipping, no new sound starts unless autoMessageFlag_ is set. A looping sound is cut at
  // once, since nothing else would end it, while a one-shot sound may ring out. The cleared
  // playing word makes later volume commands pass over the channel.
  if (skipFlags_.fastForward || GetSkipMode()) {
    if (!autoMessageFlag_) {
      if (record[Set::kLoopWord]) {
        soundEffectChannels_->ClearFade(channel);
        if (CMyDirectSoundBuffer* buffer = soundEffectChannels_->GetBuffer(channel)) buffer->Stop(0);
      }
      record[Set::kPlayingWord] = 0;
      s.pendingSoundFade = 0;
      return;
    }
  }
  // Command words: 0 number, 1 channel, 2 volume offset, 3 loop, 4 to 6 position, 7 3D mode, 8 to
  // 10 second vector, 11 its value. Words left out read as 0. A position word of 246 is stored as
  // -10 and becomes -1.0 in Apply3D.
  record[Set::kLoopWord] = a(3);
  record[Set::kNumberWord] = a(0);
  record[Set::kVolumeWord] = a(2);
  for (int32_t i = 0; i < 3; ++i) {
    record[Set::kPositionWord + i] = SignedByte(a(4 + i));
    record[Set::kVelocityWord + i] = SignedByte(a(8 + i));
  }
  record[Set::kUser1Word] = a(7);
  record[Set::kUser2Word] = a(11);
  StartSE(channel);
  s.pendingSoundFade = 0;
}

void CGameCallBack::ScriptVoiceCommand(const int32_t* words, int32_t count, int32_t extra) {
  auto a = [&](int32_t i) { return words && i < count ? words[i] : 0; };
  SScriptCommandState& s = commandState_;
  const int32_t channel = a(1);
  if (!voiceChannels_ || channel < 0 || channel >= CVoiceChannels::kChannels) {
    s.pendingVoiceFade = 0;
    return;
  }
  // The name handed over before the command, once per game replaced by its
  // special form when the player's given name is one of the special names.
  char name[256] = {};
  CopyCp932Cut(name, sizeof name, s.voiceName, sizeof name - 1);
  // The comparison runs only while the index is -1; afterwards 0 or 1 is reused, so a later change
  // of the given name has no effect until the index is reset. A match adds 49 to the fourth byte,
  // turning '0' into 'a' and '3' into 'd'.
  if (extra) {
    if (specialVoiceIndex_ == -1) {
      specialVoiceIndex_ = 0;
      const char* given = GetGivenNameBuffer();
      for (const std::string& special : config_.specialVoiceName) {
        if (given && special == given) specialVoiceIndex_ = 1;
      }
    }
    // Only a name of at least four bytes has a fourth byte to change.
    if (specialVoiceIndex_ == 1 && std::strlen(name) >= 4) name[3] = static_cast<char>(name[3] + 49);
  }
  const int32_t number = a(0);
  // The backlog entry and the character's voice flag are handled before it is decided whether the
  // voice plays, so a voice that is switched off can still be recorded.
  if (number != -1) {
    // The voice of the message's first line in the backlog.
    if (channel < 2) SetBackLogLineVoice(name);
    const int32_t c = GetCharaNumber(name);
    if (c >= 0 && c <= 255 && systemFile_ &&
        (config_.mustSetVoiceFlag || (!skipFlags_.fastForward && autoState_ == 0 && !GetSkipMode()))) {
      systemFile_->SetVoiceFlag(c);
    }
  }
  const bool protectedChannel = channel >= 2 && config_.seVoiceDontStopFlag;
  int32_t* record = voiceChannels_->GetRecord(channel);
  // Skipping first stops a playing voice with the pending fade. On channels 2 and 3 the
  // skipToScriptVoiceStopFlag setting then stops it again without a fade and zeroes its number.
  if ((skipFlags_.fastForward || GetSkipMode()) && !autoMessageFlag_ && !protectedChannel) {
    if (record && record[Set::kPlayingWord]) voiceChannels_->Stop(channel, 0, s.pendingVoiceFade);
    if (channel >= 2 && config_.skipToScriptVoiceStopFlag && record && record[Set::kNumberWord] != 0) {
      voiceChannels_->Stop(channel, 0, 0);
      record[Set::kNumberWord] = 0;
    }
  }
  bool play = false;
  // Fast-forward never plays a voice. Skip mode does so only with autoMessageFlag_, on a protected
  // channel, or when parameter 2 is not 1 and the saved message is still unread.
  if (!skipFlags_.fastForward) {
    play = !GetSkipMode() || autoMessageFlag_ || protectedChannel ||
           (GetSystemParam(2) != 1 && IsMessageRead(savedMessageNumber_, -1) == 0);
  }
  // With "noVoiceIsDefaultWait" a voice that would stay silent (its switch or
  // its character's voice off) is not set up at all, so the message keeps its
  // own wait instead of waiting out a voice nobody hears.
  if (play && number != -1 && NoVoiceIsDefaultWait()) {
    const bool message = channel < 2;
    if (GetSystemParam(message ? 202 : 204) == 0 || (config_.totalVolumeUseFlag && GetSystemParam(208) == 0) ||
        IsCharaVoiceOff(name)) {
      play = false;
    }
  }
  if (play) {
    // The stop by -1 also depends on play, so during fast-forward only the skip block above can
    // stop the channel.
    if (number == -1) {
      voiceChannels_->Stop(channel, 0, s.pendingVoiceFade);
    } else {
      voiceChannels_->SetParams(channel, number, GetCharaVoiceVolume(name), count, words);
      const bool message = channel < 2;
      if (message) {
        messageVoiceFlag_ = 1;
        // The 7000 is a provisional length; it stays if StartVoice fails and is replaced by the
        // measured one if it succeeds.
        messageVoiceLength_ = lastVoiceLength_ = 7000;
      }
      CopyCp932Cut(s.channelVoiceNames[channel], sizeof s.channelVoiceNames[channel], name, 62);
      if (StartVoice(channel) && message) {
        messageVoiceLength_ = lastVoiceLength_ = s.lastVoiceLength;
        messageVoiceFlag_ = 1;
        // The voice timer runs for the voice's length: effects that move only
        // while a character speaks (lips) follow it.
        voiceTimerRunning_ = 1;
        voiceTimerLeft_ = s.lastVoiceLength;
      }
    }
  }
  s.pendingVoiceFade = 0;
}

void CGameCallBack::ScriptMusicCommand(const int32_t* words, int32_t count) {
  auto a = [&](int32_t i, int32_t fallback) { return words && i < count ? words[i] : fallback; };
  const int32_t n = a(0, 0);
  // Script music numbers start at 1, so 5 means entry 4. The current music is noted before the
  // fast-forward return and whatever the music switch says, so it stays up to date even when
  // nothing is played.
  if (n > 0) {
    if ((!IsFastForwardWithCompanion() || config_.mustSetMusicFlag) && systemFile_ && n - 1 <= 255) {
      systemFile_->AddMusicCount(n - 1);
    }
    currentMusic_ = n - 1;
    currentMusicParam_ = a(1, 0);
  }
  if (IsFastForwardWithCompanion()) return;
  if (n == -1) {
    StopBGM(count >= 2 ? a(1, -1) : -1);
  } else if (n == -2) {
    if (count >= 2 && musicPlayer_) {
      // The lower limit is 1, not 0: a setting of 60 with an offset of -80 gives 1.
      musicPlayer_->SetVolume(static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetSystemParam(100)} + a(1, 0), 1, 100)));
    }
  } else if (GetSystemParam(200) != 0) {
    PlayBGM(n - 1, a(1, 0), a(2, -9999), a(3, -1), a(4, -1));
  }
}

void CGameCallBack::ScriptVolumeCommand(int32_t code, const int32_t* words, int32_t count) {
  auto a = [&](int32_t i) { return words && i < count ? words[i] : 0; };
  SScriptCommandState& s = commandState_;
  switch (code) {
    case 0x33330066:
      s.pendingSoundFade = a(0);
      return;
    case 0x33330067:
      s.pendingVoiceFade = a(0);
      return;
    case 0x33330068: {
      const int32_t c = a(0);
      int32_t* record = soundEffectChannels_ ? soundEffectChannels_->GetRecord(c) : nullptr;
      // Only a playing channel is changed. The record keeps the raw offset, not the resulting
      // volume, because the player's setting is added anew at each use.
      if (!skipFlags_.fastForward && record && c < CSoundEffectChannels::kChannels && record[Set::kPlayingWord]) {
        soundEffectChannels_->SetVolume(c, OffsetVolume(GetSystemParam(101), a(1)), s.pendingSoundFade);
        record[Set::kVolumeWord] = a(1);
      }
      s.pendingSoundFade = 0;
      return;
    }
    case 0x33330069: {
      const int32_t c = a(0);
      int32_t* record = voiceChannels_ ? voiceChannels_->GetRecord(c) : nullptr;
      if (!skipFlags_.fastForward && record && c < CVoiceChannels::kChannels && record[Set::kPlayingWord]) {
        // The character's own volume is added before the clamp: setting 70, character -20 and
        // offset 10 give 60.
        const int32_t setting = GetSystemParam(c < 2 ? 102 : 104) + GetCharaVoiceVolume(s.channelVoiceNames[c]);
        voiceChannels_->SetVolume(c, OffsetVolume(setting, a(1)), s.pendingVoiceFade);
        record[Set::kVolumeWord] = a(1);
      }
      s.pendingVoiceFade = 0;
      return;
    }
    case 0x3333006A: {
      const int32_t volume =
          static_cast<int32_t>(std::clamp<int64_t>(int64_t{GetSystemParam(100)} + a(0), 1, 100));
      const int32_t frames = count >= 2 ? a(1) : 0;
      if (!musicPlayer_) return;
      if (CWaveMusic* current = musicPlayer_->Current()) current->ChangeVolume(volume, frames);
      // The volume is remembered even when no music is current.
      musicPlayer_->lastVolume = volume;
      return;
    }
    default:
      return;
  }
}

}  // namespace tsumugi
