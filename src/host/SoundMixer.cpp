#include "host/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace tsumugi {
namespace {

constexpr uint32_t kMinFrequency = 100;
constexpr uint32_t kMaxFrequency = 200000;
constexpr uint32_t kChunkFrames = 256;

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// v (within -32768..32767) rounded to the nearest integer, ties to even, as
// lrint does in the default rounding mode: adding 1.5 x 2^23 leaves no
// fraction in a float, taking it away again gives the integer. Inline, so the
// output loop needs no library call a sample.
int16_t RoundedSample(float v) {
  constexpr float kShift = 12582912.0f;
  return static_cast<int16_t>((v + kShift) - kShift);
}

}  // namespace

float GainOfHundredthsOfDecibel(int32_t v) {
  if (v <= kSilentVolume) return 0.0f;
  if (v >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, v / 2000.0));
}

// One secondary buffer. Every field below the format is guarded by the mixer's
// lock; the mixer reads them while mixing.
class CMixerBuffer final : public ISoundBuffer {
 public:
  CMixerBuffer(std::shared_ptr<CSoundMixer> mixer, const SWaveFormat& format, uint32_t bytes, bool threeD)
      : mixer_(std::move(mixer)),
        format_(format),
        block_(format.BlockAlign()),
        frames_(bytes / format.BlockAlign()),
        threeD_(threeD),
        data_(bytes, format.bitsPerSample == 8 ? uint8_t(0x80) : uint8_t(0)) {
    UpdateStep();
    UpdateGains();
    mixer_->Attach(this);
  }

  ~CMixerBuffer() override { mixer_->Detach(this); }

  bool Write(uint32_t offset, const void* data, uint32_t bytes) override {
    const uint32_t size = static_cast<uint32_t>(data_.size());
    if (offset >= size || bytes > size || (bytes > 0 && !data)) return false;
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    const uint32_t first = std::min(bytes, size - offset);
    std::memcpy(data_.data() + offset, data, first);
    if (first < bytes) std::memcpy(data_.data(), static_cast<const uint8_t*>(data) + first, bytes - first);
    return true;
  }

  void Play(bool looping) override {
    // Held throughout, so no mix can fire a later offset before these.
    std::lock_guard<std::recursive_mutex> fire(mixer_->notifyLock_);
    std::shared_ptr<const std::function<void(int)>> notify;
    std::vector<int> reached;
    {
      std::lock_guard<std::mutex> lock(mixer_->lock_);
      looping_ = looping;
      if (playing_) return;
      playing_ = true;
      // Offsets the cursor already stands on are reached as playing starts.
      const uint32_t frame = static_cast<uint32_t>(position_ >> 32);
      nextNotify_ = static_cast<size_t>(std::lower_bound(thresholds_.begin(), thresholds_.end(), frame) -
                                        thresholds_.begin());
      while (nextNotify_ < thresholds_.size() && thresholds_[nextNotify_] <= frame) {
        reached.push_back(indices_[nextNotify_]);
        ++nextNotify_;
      }
      notify = notify_;
    }
    if (notify) {
      for (int index : reached) (*notify)(index);
    }
  }

  void Stop() override {
    std::lock_guard<std::recursive_mutex> fire(mixer_->notifyLock_);
    std::shared_ptr<const std::function<void(int)>> notify;
    int index = -1;
    {
      std::lock_guard<std::mutex> lock(mixer_->lock_);
      if (!playing_) return;
      playing_ = false;
      index = stopIndex_;
      notify = notify_;
    }
    if (notify && index >= 0) (*notify)(index);
  }

  bool IsPlaying() const override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    return playing_;
  }

  void SetVolume(int32_t v) override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    volume_ = Clamp(v, kSilentVolume, 0);
    UpdateGains();
  }

  void SetPan(int32_t p) override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    pan_ = Clamp(p, -10000, 10000);
    UpdateGains();
  }

  void SetFrequency(uint32_t f) override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    frequency_ = f == 0 ? 0 : std::clamp(f, kMinFrequency, kMaxFrequency);
    UpdateStep();
  }

  uint32_t PlayCursor() const override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    return static_cast<uint32_t>(position_ >> 32) * block_;
  }

  void SetPlayCursor(uint32_t offset) override {
    if (offset >= data_.size()) return;
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    const uint32_t frame = offset / block_;
    position_ = uint64_t(frame) << 32;
    nextNotify_ = FirstNotifyAfter(frame);
  }

  void SetNotifications(const uint32_t* offsets, int count, std::function<void(int)> notify) override {
    std::vector<uint32_t> thresholds;
    std::vector<int> indices;
    int stopIndex = -1;
    for (int i = 0; i < count && offsets; ++i) {
      if (offsets[i] == kNotifyOnStop) {
        if (stopIndex < 0) stopIndex = i;
      } else if (offsets[i] < data_.size()) {
        indices.push_back(i);
      }
    }
    // The cursor reaches an offset at the first frame that starts at or after it.
    std::stable_sort(indices.begin(), indices.end(),
                     [&](int a, int b) { return Threshold(offsets[a]) < Threshold(offsets[b]); });
    for (int i : indices) thresholds.push_back(Threshold(offsets[i]));
    auto shared = notify && (stopIndex >= 0 || !indices.empty())
                      ? std::make_shared<const std::function<void(int)>>(std::move(notify))
                      : nullptr;
    std::lock_guard<std::recursive_mutex> fire(mixer_->notifyLock_);
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    thresholds_ = std::move(thresholds);
    indices_ = std::move(indices);
    stopIndex_ = stopIndex;
    notify_ = std::move(shared);
    nextNotify_ = FirstNotifyAfter(static_cast<uint32_t>(position_ >> 32));
  }

  void SetPosition3D(float x, float y, float z) override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    x_ = x;
    y_ = y;
    z_ = z;
    UpdateGains();
  }

  uint32_t Size() const override { return static_cast<uint32_t>(data_.size()); }
  SWaveFormat Format() const override { return format_; }
  int32_t Volume() const override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    return volume_;
  }
  int32_t Pan() const override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    return pan_;
  }
  uint32_t Frequency() const override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    return frequency_ == 0 ? format_.samplesPerSecond : frequency_;
  }
  bool IsThreeD() const override { return threeD_; }
  void SetVelocity3D(float x, float y, float z) override {
    std::lock_guard<std::mutex> lock(mixer_->lock_);
    vx_ = x;
    vy_ = y;
    vz_ = z;
  }

  // Mixes up to frames output frames into accumulator (interleaved stereo);
  // audible false: the whole mix is silent, the buffer only moves on. The
  // mixer's lock is held.
  void MixInto(float* accumulator, uint32_t frames, bool audible, std::vector<CSoundMixer::SPendingNotify>& pending) {
    if (!playing_ || frames_ == 0) return;
    if (format_.channels == 1) {
      if (format_.bitsPerSample == 8) MixSamples<1, 8>(accumulator, frames, audible, pending);
      else MixSamples<1, 16>(accumulator, frames, audible, pending);
    } else {
      if (format_.bitsPerSample == 8) MixSamples<2, 8>(accumulator, frames, audible, pending);
      else MixSamples<2, 16>(accumulator, frames, audible, pending);
    }
  }

  bool PlayingLocked() const { return playing_; }

 private:
  uint32_t Threshold(uint32_t offset) const { return (offset + block_ - 1) / block_; }

  // The first notification whose frame lies after frame.
  size_t FirstNotifyAfter(uint32_t frame) const {
    return static_cast<size_t>(std::upper_bound(thresholds_.begin(), thresholds_.end(), frame) -
                               thresholds_.begin());
  }

  uint32_t NextBoundary() const {
    return nextNotify_ < thresholds_.size() ? std::min(thresholds_[nextNotify_], frames_) : frames_;
  }

  void UpdateStep() {
    const uint64_t rate = frequency_ == 0 ? format_.samplesPerSecond : frequency_;
    step_ = (rate << 32) / mixer_->OutputRate();
  }

  void UpdateGains() {
    float left = GainOfHundredthsOfDecibel(volume_);
    float right = left;
    if (threeD_) {
      // Distance attenuation past the minimum distance of 1 (inverse law), and
      // the side the sound comes from taking the opposite ear down with it.
      const float d = std::sqrt(x_ * x_ + y_ * y_ + z_ * z_);
      const float attenuation = d > 1.0f ? 1.0f / d : 1.0f;
      const float side = d > 0.0f ? x_ / d : 0.0f;
      left *= attenuation * (side > 0.0f ? 1.0f - side : 1.0f);
      right *= attenuation * (side < 0.0f ? 1.0f + side : 1.0f);
    }
    if (pan_ < 0) right *= GainOfHundredthsOfDecibel(pan_);
    if (pan_ > 0) left *= GainOfHundredthsOfDecibel(-pan_);
    gainLeft_ = left;
    gainRight_ = right;
  }

  template <int Channels, int Bits>
  float Sample(uint32_t frame, int channel) const {
    const uint8_t* p = data_.data() + size_t(frame) * block_ + size_t(channel) * (Bits / 8);
    if constexpr (Bits == 8) {
      return static_cast<float>((int32_t(p[0]) - 128) * 256);
    } else {
      return static_cast<float>(static_cast<int16_t>(uint16_t(p[0]) | uint16_t(p[1]) << 8));
    }
  }

  // Handles the cursor reaching the boundary: the notifications it passed, the
  // wrap of a looping buffer and the end of one played once. False once stopped.
  bool PassBoundary(uint64_t& position, std::vector<CSoundMixer::SPendingNotify>& pending) {
    for (;;) {
      const uint32_t frame = static_cast<uint32_t>(position >> 32);
      while (nextNotify_ < thresholds_.size() && thresholds_[nextNotify_] <= frame) {
        if (notify_) pending.push_back({notify_, indices_[nextNotify_]});
        ++nextNotify_;
      }
      if (frame < frames_) return true;
      if (!looping_) {
        playing_ = false;
        position = 0;
        nextNotify_ = FirstNotifyAfter(0);
        if (notify_ && stopIndex_ >= 0) pending.push_back({notify_, stopIndex_});
        return false;
      }
      position -= uint64_t(frames_) << 32;
      nextNotify_ = 0;
    }
  }

  // Output frames until the cursor, now before frame boundary, reaches it.
  uint32_t FramesUntil(uint64_t position, uint32_t boundary) const {
    const uint64_t distance = (uint64_t(boundary) << 32) - position;
    const uint64_t frames = distance / step_ + (distance % step_ != 0 ? 1 : 0);
    return frames > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(frames);
  }

  // Mixes frames output frames from position, none of which reaches the next
  // boundary.
  template <int Channels, int Bits>
  void MixRun(float* accumulator, uint32_t frames, uint64_t position) const {
    constexpr float kFraction = 1.0f / 4294967296.0f;
    const float gl = gainLeft_, gr = gainRight_;
    if (step_ == uint64_t{1} << 32 && static_cast<uint32_t>(position) == 0) {
      // The buffer's own rate is the output's and the cursor stands on a frame:
      // each output frame is one source frame (what the interpolation would
      // give, without its sums).
      const uint32_t first = static_cast<uint32_t>(position >> 32);
      for (uint32_t j = 0; j < frames; ++j) {
        const float left = Sample<Channels, Bits>(first + j, 0);
        float right = left;
        if constexpr (Channels == 2) right = Sample<Channels, Bits>(first + j, 1);
        accumulator[2 * j] += left * gl;
        accumulator[2 * j + 1] += right * gr;
      }
      return;
    }
    for (uint32_t j = 0; j < frames; ++j) {
      const uint32_t frame = static_cast<uint32_t>(position >> 32);
      const float t = static_cast<float>(static_cast<uint32_t>(position)) * kFraction;
      const uint32_t next = frame + 1 < frames_ ? frame + 1 : (looping_ ? 0 : frame);
      const float l0 = Sample<Channels, Bits>(frame, 0), l1 = Sample<Channels, Bits>(next, 0);
      const float left = l0 + (l1 - l0) * t;
      float right = left;
      if constexpr (Channels == 2) {
        const float r0 = Sample<Channels, Bits>(frame, 1), r1 = Sample<Channels, Bits>(next, 1);
        right = r0 + (r1 - r0) * t;
      }
      accumulator[2 * j] += left * gl;
      accumulator[2 * j + 1] += right * gr;
      position += step_;
    }
  }

  // Mixes the buffer in runs that end where the cursor reaches its next
  // notification, its end or its wrap. A buffer that cannot be heard (both
  // gains 0, or the whole mix silent) only moves on: its cursor, wraps, end
  // and notifications go as if it had been mixed, which would have added
  // nothing.
  template <int Channels, int Bits>
  void MixSamples(float* accumulator, uint32_t frames, bool audible,
                  std::vector<CSoundMixer::SPendingNotify>& pending) {
    uint64_t position = position_;
    if ((position >> 32) >= NextBoundary() && !PassBoundary(position, pending)) {
      position_ = position;
      return;
    }
    audible = audible && (gainLeft_ != 0.0f || gainRight_ != 0.0f);
    uint32_t done = 0;
    while (done < frames) {
      const uint32_t boundary = NextBoundary();
      const uint32_t run = std::min(frames - done, FramesUntil(position, boundary));
      if (audible) MixRun<Channels, Bits>(accumulator + 2 * size_t(done), run, position);
      position += uint64_t(run) * step_;
      done += run;
      if ((position >> 32) >= boundary && !PassBoundary(position, pending)) break;
    }
    position_ = position;
  }

  std::shared_ptr<CSoundMixer> mixer_;
  const SWaveFormat format_;
  const uint32_t block_;
  const uint32_t frames_;
  const bool threeD_;
  std::vector<uint8_t> data_;

  bool playing_ = false;
  bool looping_ = false;
  uint64_t position_ = 0;  // frames, 32.32 fixed point
  uint64_t step_ = 0;      // source frames per output frame, 32.32
  int32_t volume_ = 0;
  int32_t pan_ = 0;
  uint32_t frequency_ = 0;
  float x_ = 0, y_ = 0, z_ = 0;
  float vx_ = 0, vy_ = 0, vz_ = 0;
  float gainLeft_ = 1, gainRight_ = 1;
  // Notifications sorted by the frame that reaches them.
  std::vector<uint32_t> thresholds_;
  std::vector<int> indices_;
  int stopIndex_ = -1;
  size_t nextNotify_ = 0;
  std::shared_ptr<const std::function<void(int)>> notify_;
};

std::shared_ptr<CSoundMixer> CSoundMixer::Make(uint32_t outputRate) {
  return std::shared_ptr<CSoundMixer>(new CSoundMixer(outputRate));
}

CSoundMixer::CSoundMixer(uint32_t outputRate) : outputRate_(outputRate == 0 ? 44100 : outputRate) {
  pending_.reserve(64);
}

CSoundMixer::~CSoundMixer() = default;

std::unique_ptr<ISoundBuffer> CSoundMixer::CreateBuffer(const SWaveFormat& format, uint32_t bytes, bool threeD) {
  if (format.formatTag != 1) return nullptr;
  if (format.channels != 1 && format.channels != 2) return nullptr;
  if (format.bitsPerSample != 8 && format.bitsPerSample != 16) return nullptr;
  if (format.samplesPerSecond < kMinFrequency || format.samplesPerSecond > kMaxFrequency) return nullptr;
  if (bytes == 0 || bytes % format.BlockAlign() != 0) return nullptr;
  return std::make_unique<CMixerBuffer>(shared_from_this(), format, bytes, threeD);
}

void CSoundMixer::SetMasterVolume(int32_t v) {
  std::lock_guard<std::mutex> lock(lock_);
  masterVolume_ = Clamp(v, kSilentVolume, 0);
  masterGain_ = GainOfHundredthsOfDecibel(masterVolume_);
}

int32_t CSoundMixer::MasterVolume() const {
  std::lock_guard<std::mutex> lock(lock_);
  return masterVolume_;
}

void CSoundMixer::Attach(CMixerBuffer* buffer) {
  std::lock_guard<std::mutex> lock(lock_);
  buffers_.push_back(buffer);
}

void CSoundMixer::Detach(CMixerBuffer* buffer) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    buffers_.erase(std::remove(buffers_.begin(), buffers_.end(), buffer), buffers_.end());
  }
  // A mix in progress may still fire this buffer's notifications: wait for it.
  std::lock_guard<std::recursive_mutex> wait(notifyLock_);
}

void CSoundMixer::Mix(int16_t* out, uint32_t frames) {
  std::lock_guard<std::recursive_mutex> fire(notifyLock_);
  float accumulator[2 * kChunkFrames];
  while (frames > 0) {
    const uint32_t n = std::min(frames, kChunkFrames);
    std::fill(accumulator, accumulator + 2 * n, 0.0f);
    float master;
    {
      std::lock_guard<std::mutex> lock(lock_);
      master = masterGain_;
      for (CMixerBuffer* b : buffers_) b->MixInto(accumulator, n, master != 0.0f, pending_);
    }
    for (uint32_t i = 0; i < 2 * n; ++i) {
      out[i] = RoundedSample(std::clamp(accumulator[i] * master, -32768.0f, 32767.0f));
    }
    out += 2 * n;
    frames -= n;
    FirePending();
  }
}

void CSoundMixer::FirePending() {
  // Called with notifyLock_ held and lock_ free; a notification may use the
  // buffers (recursive lock), and what it adds waits for the next round. The
  // list is emptied also when a notification throws (memory that ran out in
  // it), so no fired entry is left for the next round.
  struct SEmptied {
    std::vector<SPendingNotify>& list;
    ~SEmptied() { list.clear(); }
  } emptied{pending_};
  for (size_t i = 0; i < pending_.size(); ++i) {
    SPendingNotify entry = std::move(pending_[i]);
    (*entry.notify)(entry.index);
  }
}

int CSoundMixer::PlayingCount() const {
  std::lock_guard<std::mutex> lock(lock_);
  int count = 0;
  for (const CMixerBuffer* b : buffers_) count += b->PlayingLocked() ? 1 : 0;
  return count;
}

}  // namespace tsumugi
