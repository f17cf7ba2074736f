// The game-thread side of a music player: setting up and closing the worker,
// and the requests, each a command event answered by a reply.
#include "platform/CWaveMusic.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "host/Host.h"

namespace tsumugi {
std::atomic<CWaveMusic::WorkerWait>& CWaveMusic::WorkerWaitHook() {
  static std::atomic<WorkerWait> hook{nullptr};
  return hook;
}

void CWaveMusic::SetWorkerWait(WorkerWait wait) { WorkerWaitHook().store(wait); }

CWaveMusic::CWaveMusic(IAudioDevice* device, int32_t playerIndex) : device_(device), playerIndex_(playerIndex) {
  for (int32_t i = 0; i < kCommandCount; ++i) {
    commands_[i] = std::make_unique<CHostEvent>(false);
    // The plain pointers form the array a worker wait function takes; commands_ keeps the
    // ownership.
    commandEvents_[i] = commands_[i].get();
  }
  for (auto& reply : replies_) reply = std::make_unique<CHostEvent>(false);
  staging_ = std::make_unique<uint8_t[]>(kBufferBytes);
  snapshot_ = std::make_unique<int16_t[]>(kSnapshotBytes / 2);
  for (auto& copy : halfCopies_) copy = std::make_unique<uint8_t[]>(kHalfBytes);
  decoder_ = std::make_unique<COggFileDecoder>();
  playList_ = std::make_unique<CMusicPlayList>();
  // All memory is set up before this return, so an object without a device has the same members to
  // release as one with a thread.
  if (!device_) return;

  SWaveFormat format;
  format.formatTag = 1;
  format.channels = kChannels;
  format.samplesPerSecond = kSampleRate;
  format.bitsPerSample = 16;
  buffer_ = device_->CreateBuffer(format, kBufferBytes, false);
  if (!buffer_) {
    std::fprintf(stderr, "music: player %d gets no streaming buffer from the sound device\n", playerIndex_);
    return;
  }
  // The order matters: the index of each offset is also the number of its command, 0 and 1 for the
  // halves and 2 for the stop.
  const uint32_t offsets[3] = {0, kHalfBytes, kNotifyOnStop};
  // The callback only signals an event and touches no player state, so it can run on whatever
  // thread the device uses.
  buffer_->SetNotifications(offsets, 3, [this](int index) {
    if (index >= 0 && index < 3) commands_[index]->Set();
  });
  const std::string threadName = "music " + std::to_string(playerIndex_);
  if (!thread_.Start([this] { ThreadMain(); }, threadName.c_str())) {
    std::fprintf(stderr, "music: player %d cannot start its thread\n", playerIndex_);
    // The callback holds this object's address, so it is removed before the buffer is let go.
    buffer_->SetNotifications(nullptr, 0, {});
    buffer_.reset();
  }
}

CWaveMusic::~CWaveMusic() { Close(); }

void CWaveMusic::Close() {
  if (thread_.IsStarted()) {
    commands_[kCommandClose]->Set();
    // Every loop of the worker ends, so it always comes back; nothing it uses
    // is freed before it has, however long that takes.
    if (!thread_.WaitForEnd(kCloseWaitMilliseconds)) {
      std::fprintf(stderr, "music: player %d is slow to end its thread; waiting on\n", playerIndex_);
    }
    thread_.Join();
    if (IClock* clock = Host().clock) clock->Sleep(100);
  }
  if (buffer_) {
    buffer_->Stop();
    buffer_->SetNotifications(nullptr, 0, {});
    buffer_.reset();
  }
  CloseMusicFile();
  decoder_.reset();
  playList_.reset();
  staging_.reset();
  snapshot_.reset();
  for (auto& copy : halfCopies_) copy.reset();
  std::lock_guard<std::mutex> lock(requestLock_);
  requests_.playList.reset();
}

void CWaveMusic::Command(int32_t command) {
  if (!thread_.IsStarted()) return;
  // The buffer's notifications, the close command and the unused one have no answer to wait for.
  // Waiting for a reply to them would last until the time-out.
  if (command < kFirstAnsweredCommand || command == kCommandClose || command == kCommandUnused) {
    commands_[command]->Set();
    return;
  }
  // Commands 3 to 14 map to reply slots 0 to 11.
  const int32_t reply = command - kFirstAnsweredCommand;
  uint64_t ticket;
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    // Counted up before the event is set, so that the worker finds the new number when it wakes.
    ticket = ++requests_.asked[reply];
  }
  commands_[command]->Set();
  // The answer carries the number of the request it answers, so an answer
  // that comes after its request was given up is never taken for a later one.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReplyTimeoutMilliseconds);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(requestLock_);
      // The number decides, not the event, which may still be set from an earlier answer. If
      // request 5 timed out and is answered late, request 6 sees 5 < 6 and waits on.
      if (requests_.answered[reply] >= ticket) return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
    // A remainder under one millisecond is cut to 0; waiting at least 1 keeps the loop from
    // spinning until the deadline.
    WaitForEvent(*replies_[reply], static_cast<uint32_t>(std::max<int64_t>(left, 1)));
  }
  std::fprintf(stderr, "music: player %d did not answer command %d in time\n", playerIndex_, command);
}

int CWaveMusic::Play(const char* name, int32_t loops, int32_t fade, int32_t fadeTicks) {
  if (!thread_.IsStarted()) return 0;
  // The old music stops before the name is looked at, so a null or missing name also leaves
  // silence.
  Stop(0, 0);
  if (!name) return 0;
  // The list is loaded without the lock, so file access never holds up the worker; only the
  // finished list is handed over.
  auto list = std::make_unique<CMusicPlayList>();
  if (!list->Load(name)) {
    std::fprintf(stderr, "music: neither wgq\\%s.mml nor wgq\\%s.wgq exists\n", name, name);
    return 0;
  }
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    requests_.playList = std::move(list);
    requests_.loopCount = loops;
    requests_.fadeInTime = fade ? fadeTicks : 0;
    requests_.fadeFlag = fade;
  }
  Command(kCommandPlay);
  // 1 means that the music was found and the request sent. It is also returned when the worker's
  // answer timed out.
  return 1;
}

int CWaveMusic::Stop(int32_t fade, int32_t ticks) {
  if (!thread_.IsStarted()) return 0;
  if (fade) {
    if (ticks > 0) {
      std::lock_guard<std::mutex> lock(requestLock_);
      requests_.fadeOutTime = ticks;
    }
    Command(kCommandFadeOut);
  } else {
    Command(kCommandStopNow);
  }
  return 1;
}

// Sends no command: the value and its flag wait in the request block, and the flag tells a new
// value from one already taken.
void CWaveMusic::SetNextVolume(int32_t percent) {
  std::lock_guard<std::mutex> lock(requestLock_);
  requests_.nextVolume = percent;
  requests_.nextVolumePending = true;
}

void CWaveMusic::SetVolume(int32_t percent) {
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    requests_.volume = percent;
  }
  // Sent after the inner block has released the lock: Command takes the same mutex, which is not
  // recursive, so calling it while holding the lock would deadlock.
  Command(kCommandSetVolume);
}

void CWaveMusic::ChangeVolume(int32_t targetPercent, int32_t ticks) {
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    requests_.changeTarget = targetPercent;
    requests_.changeDuration = ticks;
  }
  Command(kCommandChangeVolume);
}

void CWaveMusic::SetFadeInTime(int32_t ticks) {
  std::lock_guard<std::mutex> lock(requestLock_);
  requests_.fadeInTime = ticks;
}

void CWaveMusic::SetFadeOutTime(int32_t ticks) {
  std::lock_guard<std::mutex> lock(requestLock_);
  requests_.fadeOutTime = ticks;
}

void CWaveMusic::Pause() { Command(kCommandPause); }

void CWaveMusic::Resume() { Command(kCommandResume); }

int CWaveMusic::IsPlaying() {
  // Waits for the worker's reply. Without a thread, or after a time-out, the answer stored last is
  // returned, which is 0 at first.
  Command(kCommandIsPlaying);
  std::lock_guard<std::mutex> lock(requestLock_);
  return requests_.playing;
}

int CWaveMusic::GetPlayedHalves() {
  Command(kCommandPlayedHalves);
  std::lock_guard<std::mutex> lock(requestLock_);
  return requests_.playedHalves;
}

int32_t CWaveMusic::DirectVolume(int32_t percent) {
  // The line runs from 0 at 100 percent down by 20 per percent: 50 gives -1000 and 1 gives -1980,
  // while 0 jumps to silence. The product is formed in 64 bits so that a large negative percent
  // cannot overflow.
  if (percent >= 100) return 0;
  if (percent == 0) return kSilentVolume;
  return static_cast<int32_t>(std::max<int64_t>(int64_t{percent} * 20 - 2000, kSilentVolume));
}

void CWaveMusic::SetVolumeDirect(int32_t percent) {
  // Acts on the buffer from the caller's thread, past the worker and its stored volume.
  if (buffer_) buffer_->SetVolume(DirectVolume(percent));
}

void CWaveMusic::SpectrumOn() { spectrum_.store(true); }

void CWaveMusic::SpectrumOff() { spectrum_.store(false); }

int CWaveMusic::GetSamples(int32_t* values, int32_t count) {
  if (!values || count <= 0) return 0;
  // These flags are read without a command, so a silent player answers at once instead of waiting
  // for the worker.
  if (!thread_.IsStarted() || !playingNow_.load() || !spectrum_.load()) {
    std::fill(values, values + count, 0);
    return 0;
  }
  Command(kCommandSnapshot);
  std::lock_guard<std::mutex> lock(requestLock_);
  // For 256 values the step is 4, so value 3 comes from frame 12, index 24 of the interleaved
  // samples. Above 1024 values the step is 0 and each value is the first left sample.
  const int32_t step = kSnapshotFrames / count;
  for (int32_t i = 0; i < count; ++i) values[i] = requests_.samples[static_cast<size_t>(i) * step * 2];
  return 1;
}

int CWaveMusic::GetSamplesStrided(int32_t* values, int32_t /*ignored*/, int32_t count) {
  return GetSamples(values, count);
}

int CWaveMusic::GetSamplesFloat(float* out, int32_t count, int32_t first) {
  if (!out || count <= 0) return 0;
  if (!thread_.IsStarted() || !playingNow_.load() || !spectrum_.load()) {
    std::fill(out, out + count, 0.0f);
    return 0;
  }
  Command(kCommandSnapshot);
  std::lock_guard<std::mutex> lock(requestLock_);
  constexpr int64_t kValues = kSnapshotBytes / 2;
  for (int32_t i = 0; i < count; ++i) {
    // Computed in 64 bits so that a large first cannot overflow. With first 2040 and count 16, the
    // first 8 values come from the snapshot's 2048 and the other 8 are 0.
    const int64_t index = int64_t{first} + i;
    out[i] = index >= 0 && index < kValues ? requests_.samples[index] / 32768.0f : 0.0f;
  }
  return 1;
}

}  // namespace tsumugi
