/*
 * Runs a bank of sound buffers and moves their volumes over time. Play, Stop and SetVolume act at
 * once for time 0 and otherwise store a fade as start, target, duration and elapsed time, in
 * arrays indexed by channel. StepFades must then be called regularly with the ms gone by: it alone
 * turns the stored values into levels on the buffers and finishes a fade-out by stopping the
 * sound.
 */
#include "platform/CSoundChannelSet.h"

#include <algorithm>
#include <limits>

#include "platform/CMyDirectSound.h"
#include "platform/CMyDirectSoundBuffer.h"

namespace tsumugi {

namespace {

// A script's time in tenths of a second as ms, held within the int32 range.
int32_t TenthsToMs(int32_t time) {
  // 15 gives 1500 ms; 30000000 would give 3000000000 and is held at 2147483647.
  const int64_t ms = int64_t(time) * 100;
  return int32_t(std::clamp<int64_t>(ms, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// start + (target - start) × elapsed / duration, truncated, within 0..100.
int32_t FadeLevel(int32_t start, int32_t target, int32_t elapsed, int32_t duration) {
  // From 100 to 0, 250 ms into 1000: 100 + (-100 × 250 / 1000) = 75. The duration must not be 0;
  // both callers check that it is positive.
  const int64_t level = int64_t(start) + (int64_t(target) - start) * elapsed / duration;
  return int32_t(std::clamp<int64_t>(level, 0, 100));
}

std::unique_ptr<int32_t[]> Zeroed(int32_t count) { return std::make_unique<int32_t[]>(size_t(count)); }

}  // namespace

// The record count is raised to at least the channel count, so a valid channel number can index
// records_ without a second check.
CSoundChannelSet::CSoundChannelSet(CMyDirectSound* device, int32_t channelCount, int32_t recordCount,
                                   const int32_t* expand, bool (*threeD)(int32_t))
    : device_(device), channelCount_(channelCount), recordCount_(std::max(recordCount, channelCount)) {
  IAudioDevice* audio = device_ ? device_->GetDirectSound() : nullptr;
  // A 3D buffer behaves as one only on a device that runs with 3D.
  const bool deviceThreeD = device_ && device_->Is3D();
  buffers_ = std::make_unique<std::unique_ptr<CMyDirectSoundBuffer>[]>(size_t(channelCount_));
  for (int32_t n = 0; n < channelCount_; ++n) {
    buffers_[n] = std::make_unique<CMyDirectSoundBuffer>(audio, deviceThreeD && threeD(n) ? 1 : 0);
  }
  expand_ = Zeroed(channelCount_);
  if (expand) std::copy(expand, expand + channelCount_, expand_.get());
  records_ = Zeroed(recordCount_ * kRecordWords);
  duration_ = Zeroed(channelCount_);
  elapsed_ = Zeroed(channelCount_);
  start_ = Zeroed(channelCount_);
  target_ = Zeroed(channelCount_);
}

CSoundChannelSet::~CSoundChannelSet() { Release(); }

// The array itself stays with null entries, so GetBuffer then gives null and a second call, such
// as the destructor's, finds nothing to do.
void CSoundChannelSet::Release() {
  if (!buffers_) return;
  for (int32_t n = 0; n < channelCount_; ++n) {
    if (buffers_[n]) {
      buffers_[n]->Stop(0);
      buffers_[n]->Release();
      buffers_[n].reset();
    }
  }
}

CMyDirectSoundBuffer* CSoundChannelSet::GetBuffer(int32_t channel) const {
  return Valid(channel) && buffers_ ? buffers_[channel].get() : nullptr;
}

int32_t* CSoundChannelSet::GetRecord(int32_t channel) {
  return channel >= 0 && channel < recordCount_ ? records_.get() + channel * kRecordWords : nullptr;
}

int32_t CSoundChannelSet::GetExpand(int32_t channel) const { return Valid(channel) ? expand_[channel] : 0; }
int32_t CSoundChannelSet::FadeDuration(int32_t channel) const { return Valid(channel) ? duration_[channel] : 0; }
int32_t CSoundChannelSet::FadeElapsed(int32_t channel) const { return Valid(channel) ? elapsed_[channel] : 0; }
int32_t CSoundChannelSet::FadeStart(int32_t channel) const { return Valid(channel) ? start_[channel] : 0; }
int32_t CSoundChannelSet::FadeTarget(int32_t channel) const { return Valid(channel) ? target_[channel] : 0; }

void CSoundChannelSet::SetVolume(int32_t channel, int32_t percent, int32_t time) {
  if (!Valid(channel)) return;
  elapsed_[channel] = 0;
  duration_[channel] = TenthsToMs(time);
  if (time != 0) {
    start_[channel] = target_[channel];  // the fade begins at the level last asked for
  } else if (CMyDirectSoundBuffer* buffer = GetBuffer(channel)) {
    buffer->SetVolume(percent);
  }
  // Stored last, because a fade starts from the previous target; written earlier, start and target
  // would be equal and nothing would move.
  target_[channel] = percent;
}

void CSoundChannelSet::Stop(int32_t channel, int32_t /*ignored*/, int32_t time) {
  if (!Valid(channel)) return;
  // The old fade is copied first, since the fields are overwritten before the level it had reached
  // is worked out. A rise from 0 to 80 stopped halfway gives a fade-out starting at 40; with no
  // fade running it starts at the old target.
  const int32_t oldStart = start_[channel];
  const int32_t oldTarget = target_[channel];
  const int32_t oldDuration = duration_[channel];
  const int32_t oldElapsed = elapsed_[channel];
  start_[channel] = oldTarget;
  target_[channel] = 0;
  elapsed_[channel] = 0;
  duration_[channel] = TenthsToMs(time);
  if (time == 0) {
    if (CMyDirectSoundBuffer* buffer = GetBuffer(channel)) buffer->Stop(0);
  } else if (oldDuration > 0 && oldElapsed >= 0 && oldElapsed < oldDuration) {
    // A fade was running: the fade-out begins at the level it had reached.
    start_[channel] = FadeLevel(oldStart, oldTarget, oldElapsed, oldDuration);
  }
  // Cleared at once even while a fade-out is still sounding; the loop word stays until StepFades
  // ends that fade.
  records_[channel * kRecordWords + kPlayingWord] = 0;
}

// The fade-in rises to the stored target, so the volume has to be set beforehand: with a target of
// 0 the first step of StepFades would stop the sound again.
void CSoundChannelSet::Play(int32_t channel, int32_t loop, int32_t time) {
  if (!Valid(channel)) return;
  CMyDirectSoundBuffer* buffer = GetBuffer(channel);
  duration_[channel] = TenthsToMs(time);
  if (time > 0) {
    if (buffer) buffer->SetVolume(0);  // silence: 0 × 100 - 10000
    elapsed_[channel] = 0;
    start_[channel] = 0;
  }
  if (buffer) buffer->Play(loop);
  records_[channel * kRecordWords + kPlayingWord] = 1;
}

void CSoundChannelSet::StepFades(int32_t elapsed) {
  for (int32_t n = 0; n < channelCount_; ++n) {
    // Kept in a local because duration_ may be zeroed below, while FadeLevel still divides by it.
    const int32_t duration = duration_[n];
    if (duration <= 0) continue;
    const int64_t reached = int64_t(elapsed_[n]) + elapsed;
    if (reached >= duration) {
      elapsed_[n] = duration;
      duration_[n] = 0;  // the fade ends with this step
    } else {
      elapsed_[n] = int32_t(std::max<int64_t>(reached, std::numeric_limits<int32_t>::min()));
    }
    const int32_t level = FadeLevel(start_[n], target_[n], elapsed_[n], duration);
    CMyDirectSoundBuffer* buffer = GetBuffer(n);
    if (buffer) buffer->SetVolume(level);
    // Level 0 alone is no reason to stop: a rise from 0 to 100 over 1000 ms is still at 0 after 5
    // ms. The target tells a fade-out from a fade-in.
    if (level == 0 && target_[n] <= 0) {
      if (buffer) buffer->Stop(0);
      duration_[n] = 0;
      records_[n * kRecordWords + kLoopWord] = 0;
      records_[n * kRecordWords + kPlayingWord] = 0;
    }
  }
}

// Touches only the numbers; the buffer keeps playing at its present volume.
void CSoundChannelSet::ClearFade(int32_t channel) {
  if (!Valid(channel)) return;
  duration_[channel] = elapsed_[channel] = start_[channel] = target_[channel] = 0;
}

}  // namespace tsumugi
