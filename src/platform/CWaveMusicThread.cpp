// The worker side of a music player: the command loop, filling the streaming
// buffer from the play list's music files, and the fades counted in 100-ms ticks.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "base/ByteOrder.h"
#include "host/Host.h"
#include "host/MemoryReserve.h"
#include "platform/CWaveMusic.h"

namespace tsumugi {
namespace {

// A single worker sleeps on a set of events and does the work on the file, decoder and buffer
// itself. Askers leave values in requests_ under requestLock_, and the worker copies them in or
// out and then reports a ticket through Answer. Each notification that play has reached one half
// of the ring buffer refills the other half; when a file runs dry inside FillHalf, the play list
// gives the next name within the same half. Tick turns the elapsed time into fade steps, and the
// Apply methods turn those steps into a buffer volume.
constexpr int32_t kHeaderBytes = 64;
// The header byte here decides the layout: '2' means that a RIFF part stands between the header
// and the stream.
constexpr int32_t kKindOffset = 57;
constexpr int32_t kRiffPartBytes = 20;  // RIFF tag and size, WAVE, fmt tag, format size
constexpr int32_t kSnapshotLastOffset = 171912;

// The sum is made in 64 bits and then clamped, so a tick counter stays at its limit instead of
// wrapping: 2147483000 + 1000 gives 2147483647.
int32_t SaturatingAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

uint32_t CWaveMusic::Now() const {
  if (IClock* clock = Host().clock) return clock->Ticks();
  // The cast keeps the low 32 bits, so this count wraps after about 49.7 days; use it only for
  // differences.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Keeps the worker's own playing_ and the atomic playingNow_ in step, so a change of state has to
// go through here rather than set one of them.
void CWaveMusic::SetPlaying(int32_t playing) {
  playing_ = playing;
  playingNow_.store(playing != 0);
}

// The ticket is recorded before the event is set, so a waiter that wakes finds its answer already
// there. The maximum keeps the recorded ticket from going back. The command must not lie below
// kFirstAnsweredCommand, or the index would be negative.
void CWaveMusic::Answer(int32_t command, uint64_t ticket) {
  const int32_t reply = command - kFirstAnsweredCommand;
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    requests_.answered[reply] = std::max(requests_.answered[reply], ticket);
  }
  replies_[reply]->Set();
}

void CWaveMusic::ThreadMain() {
  lastTickTime_ = Now();
  remainder100_ = 0;
  remainder25_ = 0;
  for (;;) {
    // Both values live outside the try block, so the handler below knows which command was
    // interrupted. Until the wait returns, the index stands for a time-out, which gets no answer.
    int index = kWaitTimeout;
    uint64_t ticket = 0;
    try {
      if (!HandleNextCommand(&index, &ticket)) return;
    } catch (const std::bad_alloc&) {
      // Memory ran out on this thread: the music stops, the request is still
      // answered, and the game ends with its out-of-memory end.
      NoteMemoryShort();
      StopBuffer();
      CloseMusicFile();
      SetPlaying(0);
      if (index >= kFirstAnsweredCommand && index < kCommandCount && index != kCommandClose &&
          index != kCommandUnused) {
        Answer(index, ticket);
      }
    }
  }
}

// Waits for one event and handles it; false, which ends the thread, comes from the close command
// alone. The index and ticket are handed out before the command's work begins, because ThreadMain
// needs them if that work throws.
bool CWaveMusic::HandleNextCommand(int* commandIndex, uint64_t* commandTicket) {
  // The 100-ms ticks move only the fades and the volume change. While none
  // runs, a tick changes nothing but the time the next one counts from, so the
  // worker sleeps until a command or a notification comes (a playing piece
  // without a fade wakes it once a second) and counts the time it slept in one
  // tick as it wakes: the fade or change the command may start counts from then.
  const bool ticking = fadeInActive_ || fadeOutActive_ || changeActive_;
  const uint32_t timeout = ticking ? kWaitMilliseconds : kWaitForever;
  // A hook, when one is set, takes the place of the real wait and gets the same events and
  // time-out.
  const WorkerWait wait = WorkerWaitHook().load();
  const int index = wait ? wait(playerIndex_, commandEvents_, kCommandCount, timeout)
                         : WaitForEvents(commandEvents_, kCommandCount, timeout);
  *commandIndex = index;
  if (!ticking && index != kWaitTimeout) Tick();
  uint64_t ticket = 0;
  if (index >= kFirstAnsweredCommand && index < kCommandCount) {
    std::lock_guard<std::mutex> lock(requestLock_);
    // Read before the work starts, so the answer does not cover a request that is made while the
    // work is still running.
    ticket = requests_.asked[index - kFirstAnsweredCommand];
  }
  *commandTicket = ticket;
  switch (index) {
    case kCommandHalf0Reached:
      // Play has just entered half 0, so half 1 is the one that can be overwritten; the next case
      // is the mirror of this.
      HandleNotification(1);
      break;
    case kCommandHalf1Reached:
      HandleNotification(0);
      break;
    case kCommandStopped:
    case kCommandUnused:
      break;
    case kCommandPlay:
      HandlePlay();
      Answer(index, ticket);
      break;
    case kCommandStopNow:
      StopBuffer();
      CloseMusicFile();
      SetPlaying(0);
      // A plain stop also ends a fade-in and a volume change.
      fadeInActive_ = 0;
      changeActive_ = 0;
      Answer(index, ticket);
      break;
    case kCommandClose:
      // No reply event is set for a close: the loop ends here, and ThreadMain returns.
      StopBuffer();
      return false;
    case kCommandPlayedHalves: {
      {
        std::lock_guard<std::mutex> lock(requestLock_);
        // Stored before Answer, so the asker reads the count that belongs to its ticket.
        requests_.playedHalves = halvesPlayed_;
      }
      Answer(index, ticket);
      break;
    }
    case kCommandPause:
      // Unlike a stop, a pause leaves the music file open and the fade flags as they are, so that
      // a resume can go on from there.
      StopBuffer();
      SetPlaying(0);
      Answer(index, ticket);
      break;
    case kCommandResume:
      if (buffer_) buffer_->Play(true);
      SetPlaying(1);
      Answer(index, ticket);
      break;
    case kCommandIsPlaying: {
      {
        std::lock_guard<std::mutex> lock(requestLock_);
        requests_.playing = playing_;
      }
      Answer(index, ticket);
      break;
    }
    case kCommandSetVolume: {
      {
        std::lock_guard<std::mutex> lock(requestLock_);
        volume_ = requests_.volume;
      }
      if (fadeOutActive_) {
        // A running fade takes volume_ as its full level, so the new volume is scaled by the
        // progress made so far instead of being set outright.
        ApplyFadeOut();
      } else if (fadeInActive_) {
        ApplyFadeIn();
      } else if (changeActive_) {
        ApplyVolumeChange();
      } else {
        ApplyVolume();
      }
      Answer(index, ticket);
      break;
    }
    case kCommandFadeOut:
      StartFadeOut();
      Answer(index, ticket);
      break;
    case kCommandSnapshot:
      Tick();
      TakeSnapshot();
      Answer(index, ticket);
      break;
    case kCommandChangeVolume:
      StartVolumeChange();
      Answer(index, ticket);
      break;
    default:  // the time-out
      Tick();
      break;
  }
  return true;
}

// The end takes two notifications. If half 1 gets no music while half 0 plays the last of it,
// endOfData_ is set; when play then enters the silent half 1, the buffer is stopped. Stopping at
// the first one would cut off the last music.
void CWaveMusic::HandleNotification(int32_t halfToFill) {
  ++halvesPlayed_;
  if (endOfData_) {
    StopBuffer();
    SetPlaying(0);
  } else if (FillHalf(halfToFill) == 0) {
    endOfData_ = true;
  }
  Tick();
}

// Takes the whole request under the lock, then opens, decodes and fills without it, so askers are
// not held up by file work. The buffer is started last, once its first half, play cursor and
// volume are set.
void CWaveMusic::HandlePlay() {
  int32_t startVolume = 0;
  bool startVolumeGiven = false;
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    if (requests_.playList) std::swap(playList_, requests_.playList);
    loopCount_ = requests_.loopCount;
    fadeFlag_ = requests_.fadeFlag;
    fadeInTime_ = requests_.fadeInTime;
    if (requests_.nextVolumePending) {
      startVolume = requests_.nextVolume;
      startVolumeGiven = true;
      // A start volume serves one play only; a later play without a new one keeps volume_.
      requests_.nextVolumePending = false;
    }
  }
  halvesPlayed_ = 0;
  silentNames_ = 0;
  listEnded_ = false;
  filesSaid_.clear();
  loopsLeft_ = loopCount_;
  // Play goes on from where the list stands and rewinds only at its end. If there is still no name
  // after the rewind, the list is empty and nothing is opened.
  const char* name = playList_->NextName();
  if (!name) {
    playList_->Rewind();
    name = playList_->NextName();
  }
  // A first name without a music file is passed over like any later one.
  bool open = false;
  if (name) {
    open = OpenWgq(name) != 0;
    if (!open && !NoteSilentName()) open = OpenFromName(NextNameAfterEnd());
  }
  // Cleared before the first fill, whose result may set it again. With nothing open it stays
  // false, the first notification finds no file and sets it, and the second one stops the buffer.
  endOfData_ = false;
  // Decoded bytes left from the previous piece must not run into this one.
  pendingBytes_ = 0;
  if (open) {
    // Only half 0 is filled here; the notification for reaching half 0 brings the fill of half 1.
    if (FillHalf(0) == 0) endOfData_ = true;
  } else if (buffer_) {
    // Nothing to play: silence rather than what the buffer held before, until
    // the buffer stops at its second notification.
    std::memset(staging_.get(), 0, kBufferBytes);
    buffer_->Write(0, staging_.get(), kBufferBytes);
  }
  if (buffer_) buffer_->SetPlayCursor(0);

  // The fade state has to be set before the volume is applied: a fade-in with a time above zero
  // then starts at step 0, which is silence, before the buffer plays.
  fadeInElapsed_ = 0;
  fadeInActive_ = fadeFlag_;
  fadeOutActive_ = 0;
  fadeOutElapsed_ = 0;
  if (startVolumeGiven) volume_ = startVolume;
  if (fadeInActive_) {
    ApplyFadeIn();
  } else {
    ApplyVolume();
  }
  ticks25_ = 0;
  SetPlaying(1);
  // The clock restarts after the files are opened and decoded, so the time this took does not
  // count towards the fade.
  remainder100_ = 0;
  remainder25_ = 0;
  lastTickTime_ = Now();
  if (buffer_) buffer_->Play(true);
}

// Collects decoded bytes in the staging memory until a half is full, writes that half and returns
// how many of its bytes are music; 0 tells the caller that the list is over. What the last decode
// gave beyond the half is carried over in pendingBytes_. If the half lacks 100 bytes and a decode
// gives 400, 300 bytes move to the front for the next call.
uint32_t CWaveMusic::FillHalf(int32_t half) {
  uint8_t* staging = staging_.get();
  const uint32_t halfOffset = static_cast<uint32_t>(half) * kHalfBytes;
  if (!file_) {
    std::memset(staging, 0, kHalfBytes);
    // The half gets silence, so nothing of what it held plays again before
    // the buffer stops.
    if (buffer_) buffer_->Write(halfOffset, staging, kHalfBytes);
    return 0;
  }
  while (pendingBytes_ < kHalfBytes) {
    // The copy is held to kOutputBytes. As it starts below kHalfBytes, the staging memory needs
    // room for one half plus one decoder output.
    const int32_t got = std::min(decoder_->Decode(), COggFileDecoder::kOutputBytes);
    if (got > 0) {
      std::memcpy(staging + pendingBytes_, decoder_->Output(), static_cast<size_t>(got));
      pendingBytes_ += static_cast<uint32_t>(got);
      fileBytes_ += got;
      continue;
    }
    // No output, whether at the end or on an error, moves on to the next file in the same half, so
    // two files join without a gap. When no file is left, the rest of the half becomes silence.
    if (!OpenNextFile()) break;
  }
  const uint32_t music = std::min(pendingBytes_, kHalfBytes);
  if (pendingBytes_ < kHalfBytes) std::memset(staging + pendingBytes_, 0, kHalfBytes - pendingBytes_);
  if (buffer_) buffer_->Write(halfOffset, staging, kHalfBytes);
  // TakeSnapshot reads these copies; they are renewed only while spectrum_ is set.
  if (spectrum_.load()) std::memcpy(halfCopies_[half].get(), staging, kHalfCopyBytes);
  pendingBytes_ = pendingBytes_ > kHalfBytes ? pendingBytes_ - kHalfBytes : 0;
  // The carried bytes may overlap their new place, hence memmove. This comes after the write and
  // the copy, since it overwrites the start of the half.
  std::memmove(staging, staging + kHalfBytes, pendingBytes_);
  lastHalfWritten_ = half;
  return music;
}

// A file that opened but decoded to nothing counts as a silent name, just like one that could not
// be opened. Any music ends the run of silent names.
bool CWaveMusic::OpenNextFile() {
  const bool gaveMusic = fileBytes_ > 0;
  CloseMusicFile();
  if (gaveMusic) {
    silentNames_ = 0;
  } else if (NoteSilentName()) {
    return false;
  }
  return OpenFromName(NextNameAfterEnd());
}

// Tries names until one opens. The loop is bounded, because NoteSilentName gives up on a run
// without music and NextNameAfterEnd returns null once the list has ended.
bool CWaveMusic::OpenFromName(const char* name) {
  while (name) {
    if (OpenWgq(name)) return true;
    if (NoteSilentName()) return false;
    name = NextNameAfterEnd();
  }
  return false;
}

// Gives the next name and spends a loop at each end of the list. A count of 0 repeats without end;
// with 2, the first end leaves 1 and rewinds, and the second leaves 0 and ends the list. A count
// of 1 or below zero ends it at the first end.
const char* CWaveMusic::NextNameAfterEnd() {
  if (listEnded_) return nullptr;
  if (const char* name = playList_->NextName()) return name;
  if (loopsLeft_ == 0) {
    playList_->Rewind();
  } else {
    if (loopsLeft_ > 0) --loopsLeft_;
    if (loopsLeft_ <= 0) {
      // Needed because loopsLeft_ may now be 0, which the next call would otherwise take for
      // endless repeating.
      listEnded_ = true;
      return nullptr;
    }
    playList_->Rewind();
  }
  const char* name = playList_->NextName();
  if (!name) listEnded_ = true;
  return name;
}

// Counts one more name without music and returns true when the list is to be given up. With three
// silent names repeated without end, the first call marks the cursor, and the fourth, back at the
// same name, finds the mark again.
bool CWaveMusic::NoteSilentName() {
  // Where the list stands (and the loops left) decides every later name; when
  // a run of names without music comes back to where it began, the list would
  // go round without music for ever.
  ++silentNames_;
  if (silentNames_ == 1) {
    silentMark_ = playList_->Cursor();
    // The loops belong to the mark: the same cursor with fewer loops left is progress towards the
    // end, not a circle.
    silentMarkLoops_ = loopsLeft_;
  } else if (silentMark_ == playList_->Cursor() && silentMarkLoops_ == loopsLeft_) {
    std::fprintf(stderr, "music: player %d: the play list goes round without any music it can play\n",
                 playerIndex_);
    listEnded_ = true;
    return true;
  }
  if (silentNames_ >= kSilentNameLimit) {
    std::fprintf(stderr, "music: player %d: %d names in a row without music, the play list is given up\n",
                 playerIndex_, silentNames_);
    listEnded_ = true;
    return true;
  }
  return false;
}

// Opens one music file and places it at the start of its Ogg stream. It returns 0 if the file is
// missing or its headers are broken, and file_ is then empty. It returns 1 even if the decoder
// refuses the stream; when such a file yields no bytes, FillHalf passes over it.
int CWaveMusic::OpenWgq(const char* name) {
  CloseMusicFile();
  const std::string path = std::string("wgq\\") + name + ".wgq";
  int64_t size = 0;
  UniqueFile file{OpenPackedFile(path.c_str(), "rb", &size)};
  if (!file) {
    // FirstWordOn comes last because it records the path, which should happen only if the message
    // is really printed.
    if (silentNames_ < kReportedSilentNames && FirstWordOn(path)) {
      std::fprintf(stderr, "music: cannot open %s\n", path.c_str());
    }
    return 0;
  }
  uint8_t header[kHeaderBytes];
  if (size < kHeaderBytes || std::fread(header, 1, sizeof header, file.get()) != sizeof header) {
    if (FirstWordOn(path)) std::fprintf(stderr, "music: %s is shorter than a music file's header\n", path.c_str());
    return 0;
  }
  // Counts the bytes in front of the stream, so size - used is the length the decoder gets. With a
  // 16-byte format block and a data-chunk header that is 64 + 20 + 16 + 8 = 108.
  int64_t used = kHeaderBytes;
  if (header[kKindOffset] == '2') {
    uint8_t riff[kRiffPartBytes];
    if (std::fread(riff, 1, sizeof riff, file.get()) != sizeof riff) {
      if (FirstWordOn(path)) std::fprintf(stderr, "music: %s ends inside its RIFF header\n", path.c_str());
      return 0;
    }
    const int64_t formatBytes = ReadLE32(riff + 16);
    used += kRiffPartBytes;
    // The length comes from the file, so it is checked against what is left before the seek; a
    // negative one is refused as well.
    if (formatBytes < 0 || formatBytes > size - used || fseeko(file.get(), formatBytes, SEEK_CUR) != 0) {
      if (FirstWordOn(path)) {
        std::fprintf(stderr, "music: %s has a format block of %lld bytes that the file does not hold\n",
                     path.c_str(), static_cast<long long>(formatBytes));
      }
      return 0;
    }
    used += formatBytes;
    // The data-chunk header in front of the stream is passed over here, so the
    // decoder meets the stream's first page at once.
    uint8_t chunk[8];
    if (size - used >= 8 && std::fread(chunk, 1, sizeof chunk, file.get()) == sizeof chunk) {
      if (std::memcmp(chunk, "data", 4) == 0) {
        // Any other eight bytes already belong to the stream, so the branch below steps back over
        // them.
        used += 8;
      } else if (fseeko(file.get(), -8, SEEK_CUR) != 0) {
        return 0;
      }
    }
  }
  // Handed over only now: on each earlier return the local owner closes the file.
  file_ = std::move(file);
  fileBytes_ = 0;
  endOfData_ = false;
  if (!decoder_->Open(file_.get(), size - used)) {
    if (FirstWordOn(path)) {
      std::fprintf(stderr, "music: %s holds no Ogg Vorbis stream that can be decoded\n", path.c_str());
    }
  } else if ((decoder_->Channels() != kChannels || decoder_->SampleRate() != kSampleRate) && FirstWordOn(path)) {
    std::fprintf(stderr, "music: %s is %u Hz with %d channels; it is played as 44100 Hz stereo\n", path.c_str(),
                 static_cast<unsigned>(decoder_->SampleRate()), decoder_->Channels());
  }
  return 1;
}

// True the first time a path is named during a play, as HandlePlay clears the list. This keeps a
// repeating play list from printing the same message on every round.
bool CWaveMusic::FirstWordOn(const std::string& path) {
  if (std::find(filesSaid_.begin(), filesSaid_.end(), path) != filesSaid_.end()) return false;
  filesSaid_.push_back(path);
  return true;
}

// The decoder was given the raw file pointer, so it is closed before the file goes.
void CWaveMusic::CloseMusicFile() {
  if (decoder_) decoder_->Close();
  file_.reset();
}

void CWaveMusic::StopBuffer() {
  if (buffer_) buffer_->Stop();
}

// Turns the time since the last call into whole 100-ms and 25-ms steps and keeps both remainders,
// so no time is lost between calls: 250 ms with 70 left over make 3 ticks and leave 20. At most
// one of fade-in, fade-out and volume change moves per call, in that order.
void CWaveMusic::Tick() {
  const uint32_t now = Now();
  const uint64_t elapsed = now - lastTickTime_;
  lastTickTime_ = now;
  const uint64_t t100 = elapsed + remainder100_;
  const int64_t ticks = static_cast<int64_t>(t100 / 100);
  remainder100_ = static_cast<uint32_t>(t100 % 100);
  const uint64_t t25 = elapsed + remainder25_;
  ticks25_ += static_cast<uint32_t>(t25 / 25);
  remainder25_ = static_cast<uint32_t>(t25 % 25);
  if (ticks < 1) return;

  if (fadeInActive_) {
    if (fadeInElapsed_ > fadeInTime_) return;
    fadeInElapsed_ = SaturatingAdd(fadeInElapsed_, ticks);
    if (fadeInElapsed_ >= fadeInTime_) {
      fadeInElapsed_ = fadeInTime_;
      // Cleared before ApplyFadeIn, which then uses the full level for the last step.
      fadeInActive_ = 0;
    }
    // While paused the fade still counts its time, but the buffer's volume is left alone.
    if (playing_) ApplyFadeIn();
  } else if (fadeOutActive_) {
    fadeOutElapsed_ = SaturatingAdd(fadeOutElapsed_, ticks);
    if (fadeOutElapsed_ < fadeOutTime_) {
      ApplyFadeOut();
    } else {
      if (playing_) {
        // The end of a fade-out is a real stop: the buffer halts and the file is closed.
        StopBuffer();
        CloseMusicFile();
      }
      SetPlaying(0);
      fadeOutActive_ = 0;
      fadeInActive_ = 0;
    }
  } else if (changeActive_) {
    if (changeElapsed_ > changeDuration_) return;
    changeElapsed_ = SaturatingAdd(changeElapsed_, ticks);
    if (changeElapsed_ >= changeDuration_) {
      changeElapsed_ = changeDuration_;
      changeActive_ = 0;
    }
    if (playing_) ApplyVolumeChange();
  }
}

void CWaveMusic::StartFadeOut() {
  int32_t requested;
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    requested = requests_.fadeOutTime;
  }
  if (fadeInActive_) {
    // Start the fade-out near the level the fade-in had reached.
    int64_t elapsed = std::clamp<int64_t>(int64_t{fadeInTime_} - fadeInElapsed_, 0, std::max(fadeInTime_, 0));
    if (fadeInTime_ > 0) elapsed = elapsed * fadeOutTime_ / fadeInTime_;
    fadeOutElapsed_ = static_cast<int32_t>(
        std::clamp<int64_t>(elapsed, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  } else if (!fadeOutActive_) {
    // A fade-out that is already running keeps its elapsed ticks, which are then measured against
    // the new time.
    fadeOutElapsed_ = 0;
  }
  fadeOutTime_ = requested;
  fadeOutActive_ = 1;
  fadeInActive_ = 0;
}

void CWaveMusic::StartVolumeChange() {
  int32_t target, duration;
  {
    std::lock_guard<std::mutex> lock(requestLock_);
    target = requests_.changeTarget;
    duration = requests_.changeDuration;
  }
  // During a fade volume_ is the fade's full level, not the one being heard, so the change starts
  // from the last level applied.
  changeStart_ = (fadeInActive_ || fadeOutActive_) ? lastLevel_ : volume_;
  changeTarget_ = target;
  fadeInActive_ = 0;
  fadeOutActive_ = 0;
  changeActive_ = 1;
  changeDuration_ = duration;
  changeElapsed_ = 0;
  // The target becomes the volume at once, so whatever is applied after the change, or instead of
  // it, already uses it.
  volume_ = target;
}

void CWaveMusic::SetBufferVolume(int64_t hundredthsOfDecibel) {
  if (buffer_) {
    buffer_->SetVolume(static_cast<int32_t>(std::clamp<int64_t>(hundredthsOfDecibel, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max())));
  }
}

// Maps a volume of 0 to 100 onto -10000 to 0 hundredths of a decibel: 70 gives -3000, which is -30
// dB.
void CWaveMusic::ApplyVolume() {
  lastLevel_ = volume_;
  SetBufferVolume(int64_t{volume_} * 100 - 10000);
}

// With volume 80 and 5 of 20 ticks gone, the level is 20 and the buffer gets -8000. A fade time of
// 0 makes both total and e 1, so the full volume applies without a division by zero.
void CWaveMusic::ApplyFadeIn() {
  const int64_t total = std::max(fadeInTime_, 1);
  int64_t e = fadeInTime_ == 0 ? 1 : fadeInElapsed_;
  if (!fadeInActive_ || e > total) e = total;
  lastLevel_ = static_cast<int32_t>(e * volume_ / total);
  SetBufferVolume(e * volume_ * 100 / total - 10000);
}

// The mirror of the fade-in: with volume 80 and 10 of 40 ticks gone, 30/40 remains, so the level
// is 60 and the buffer gets -4000. A time of 0 gives silence at once.
void CWaveMusic::ApplyFadeOut() {
  const int64_t total = std::max(fadeOutTime_, 1);
  const int64_t e = fadeOutTime_ == 0 ? 1 : std::min<int64_t>(fadeOutElapsed_, total);
  lastLevel_ = static_cast<int32_t>(volume_ * (total - e) / total);
  SetBufferVolume(volume_ * (total - e) * 100 / total - 10000);
}

// Moves in a straight line from start to target, in hundredths of a volume step for finer grading.
// From 80 to 20, after 10 of 30 ticks, 8000 - 2000 = 6000, so the buffer gets -4000.
void CWaveMusic::ApplyVolumeChange() {
  const int64_t total = std::max(changeDuration_, 1);
  const int64_t e = changeDuration_ == 0 ? 1 : std::min<int64_t>(changeElapsed_, total);
  const int64_t level =
      std::clamp<int64_t>(int64_t{changeStart_} * 100 + e * (int64_t{changeTarget_} - changeStart_) * 100 / total, 0,
                          10000);
  SetBufferVolume(level - 10000);
}

// Copies the samples around the play position out of the half copies, not out of the buffer. The
// lock is held only for the second copy, into requests_.
void CWaveMusic::TakeSnapshot() {
  if (!snapshot_) return;
  const uint32_t position = buffer_ ? buffer_->PlayCursor() % kBufferBytes : 0;
  const int32_t half = position < kHalfBytes ? 0 : 1;
  // Rounds down to a whole 16-bit stereo frame of 4 bytes, so left and right are not swapped: byte
  // 1003 of a half becomes 1000. The cap limits how late in the half the copy may start.
  const uint32_t offset = std::min<uint32_t>((position % kHalfBytes) & ~3u, kSnapshotLastOffset);
  std::memcpy(snapshot_.get(), halfCopies_[half].get() + offset, kSnapshotBytes);
  std::lock_guard<std::mutex> lock(requestLock_);
  std::memcpy(requests_.samples, snapshot_.get(), kSnapshotBytes);
}

}  // namespace tsumugi
