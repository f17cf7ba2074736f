// One streamed music player. Music files ("wgq\NAME.wgq", Ogg Vorbis at
// 44,100 Hz stereo), alone or chained by a play list, are played through a
// two-second looping buffer that the player's own worker thread refills one
// second ahead of the play cursor. Fades, volume changes over time, pause,
// loop counts and the sample snapshot of the music room are carried out by that
// thread.
//
// The game thread never touches the worker's state: every request is one of 15
// command events (0-2 are the buffer's notifications) that the worker answers
// with a reply event. Request fields and answers pass through one small locked
// block, so a request given up after its time-out can never race the worker.
// Time on the worker is counted in ticks of 100 ms.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/FileOpen.h"
#include "host/AudioDevice.h"
#include "host/Events.h"
#include "platform/CMusicPlayList.h"
#include "platform/COggFileDecoder.h"

namespace tsumugi {

class CWaveMusic {
 public:
  static constexpr uint32_t kSampleRate = 44100;
  static constexpr uint16_t kChannels = 2;
  static constexpr uint32_t kBytesPerSecond = 176400;
  static constexpr uint32_t kHalfBytes = 176400;
  static constexpr uint32_t kBufferBytes = 352800;
  static constexpr uint32_t kHalfCopyBytes = 176320;  // what the sample snapshot may read of a half
  static constexpr int32_t kSnapshotBytes = 4096;     // 1,024 stereo frames
  static constexpr int32_t kSnapshotFrames = 1024;
  static constexpr int32_t kCommandCount = 15;
  static constexpr int32_t kFirstAnsweredCommand = 3;
  static constexpr int32_t kReplyCount = 12;
  static constexpr uint32_t kWaitMilliseconds = 100;
  static constexpr uint32_t kReplyTimeoutMilliseconds = 10000;
  static constexpr uint32_t kCloseWaitMilliseconds = 5000;
  static constexpr int32_t kDefaultFadeInTicks = 20;
  static constexpr int32_t kDefaultFadeOutTicks = 30;
  // Names in a row that give no music before filling gives up for good (the
  // play list going round without music ends it sooner).
  static constexpr int32_t kSilentNameLimit = 4096;
  // Of such a run only the first names are reported.
  static constexpr int32_t kReportedSilentNames = 8;

  enum ECommand : int32_t {
    kCommandHalf0Reached = 0,  // play cursor at offset 0: refill half 1
    kCommandHalf1Reached = 1,  // play cursor at offset 176,400: refill half 0
    kCommandStopped = 2,
    kCommandPlay = 3,
    kCommandStopNow = 4,
    kCommandClose = 5,
    kCommandUnused = 6,
    kCommandPlayedHalves = 7,
    kCommandPause = 8,
    kCommandResume = 9,
    kCommandIsPlaying = 10,
    kCommandSetVolume = 11,
    kCommandFadeOut = 12,
    kCommandSnapshot = 13,
    kCommandChangeVolume = 14,
  };

  // How a worker waits for its command events: the index of the lowest one
  // signalled, or kWaitTimeout. The program waits in real time (WaitForEvents);
  // a host on a virtual clock installs its own before it creates players.
  using WorkerWait = int (*)(int32_t playerIndex, CHostEvent* const* events, int count,
                             uint32_t timeoutMilliseconds);
  static void SetWorkerWait(WorkerWait wait);

  // Without a device (or when the device refuses the streaming buffer) only the
  // memory is set up and no thread runs.
  CWaveMusic(IAudioDevice* device, int32_t playerIndex);
  CWaveMusic(const CWaveMusic&) = delete;
  CWaveMusic& operator=(const CWaveMusic&) = delete;
  virtual ~CWaveMusic();

  // Ends the worker thread (always before anything it uses is freed), then
  // releases the buffer, the file, the play list and the decoder. Idempotent.
  virtual void Close();
  // Stops at once, loads "wgq\NAME.mml" or "wgq\NAME.wgq" and starts it:
  // loops 0 repeats for ever; fade nonzero fades in over fadeTicks. 0 without a
  // thread or when neither file exists.
  virtual int Play(const char* name, int32_t loops, int32_t fade, int32_t fadeTicks);
  // fade nonzero: fades out over ticks (ticks <= 0: the fade-out time set
  // before); fade 0: stops at once. 0 without a thread.
  virtual int Stop(int32_t fade, int32_t ticks);
  virtual void SetNextVolume(int32_t percent);
  virtual void SetVolume(int32_t percent);
  virtual void ChangeVolume(int32_t targetPercent, int32_t ticks);
  virtual void SetFadeInTime(int32_t ticks);
  virtual void SetFadeOutTime(int32_t ticks);
  virtual void Pause();
  virtual void Resume();
  virtual int IsPlaying();
  // Seconds played since the last play start.
  virtual int GetPlayedHalves();

  // The buffer volume at once on a 20-dB scale (no caller in the game).
  virtual void SetVolumeDirect(int32_t percent);
  virtual void SpectrumOn();
  virtual void SpectrumOff();
  // values[i] := left sample of snapshot frame i × (1024 / count); 1 or 0.
  // Without a thread, while not playing or with the spectrum off: every value
  // 0 and result 0.
  virtual int GetSamples(int32_t* values, int32_t count);
  virtual int GetSamplesStrided(int32_t* values, int32_t ignored, int32_t count);
  // out[i] := 16-bit value first + i of the interleaved snapshot / 32768
  // (values outside the snapshot read as 0).
  virtual int GetSamplesFloat(float* out, int32_t count, int32_t first);

  // The buffer's volume for a percent on the 20-dB scale of SetVolumeDirect.
  static int32_t DirectVolume(int32_t percent);

  bool HasThread() const { return thread_.IsStarted(); }
  // The streaming buffer (null without a thread), for callers that inspect it.
  ISoundBuffer* StreamingBuffer() const { return buffer_.get(); }
  int32_t PlayerIndex() const { return playerIndex_; }

 protected:
  // Worker side.
  virtual void ThreadMain();
  virtual uint32_t FillHalf(int32_t half);
  virtual void ApplyFadeIn();
  virtual void ApplyFadeOut();
  virtual void ApplyVolume();
  virtual void ApplyVolumeChange();
  virtual int OpenWgq(const char* name);
  virtual void Tick();
  virtual void StartVolumeChange();

 private:
  // Written by the game thread before a command, read by the worker when it
  // handles the command; answers written by the worker before its reply.
  struct SRequests {
    std::unique_ptr<CMusicPlayList> playList;  // the list loaded by Play
    int32_t loopCount = 0;
    int32_t fadeFlag = 0;
    int32_t fadeInTime = kDefaultFadeInTicks;
    int32_t fadeOutTime = kDefaultFadeOutTicks;
    int32_t volume = 100;
    int32_t changeTarget = 0;
    int32_t changeDuration = 0;
    int32_t nextVolume = 100;
    bool nextVolumePending = false;
    // Answers.
    int32_t playedHalves = 0;
    int32_t playing = 0;
    int16_t samples[kSnapshotBytes / 2] = {};
    uint64_t asked[kReplyCount] = {};
    uint64_t answered[kReplyCount] = {};
  };

  static std::atomic<WorkerWait>& WorkerWaitHook();
  // Waits for the next command and carries it out; false on the close command.
  bool HandleNextCommand(int* index, uint64_t* ticket);
  void Command(int32_t command);
  void Answer(int32_t command, uint64_t ticket);
  void SetPlaying(int32_t playing);
  void HandleNotification(int32_t half);
  void HandlePlay();
  void StartFadeOut();
  void TakeSnapshot();
  void StopBuffer();
  void CloseMusicFile();
  void SetBufferVolume(int64_t hundredthsOfDecibel);
  // The next file to decode after the current one ended (or never opened):
  // follows the play list, its end and the loops left; false when filling ends.
  bool OpenNextFile();
  bool OpenFromName(const char* name);
  const char* NextNameAfterEnd();
  // Counts a name that gave no music; true when filling must end because the
  // play list went round without any or too many names in a row gave none.
  bool NoteSilentName();
  // True the first time since the play began that the player says something
  // about the music file at path: a piece that loops, or a list that comes
  // round again, reports each of its files once.
  bool FirstWordOn(const std::string& path);
  uint32_t Now() const;

  // Set up once; the thread's and the buffer's for their lifetime.
  IAudioDevice* device_ = nullptr;
  int32_t playerIndex_ = 0;
  std::unique_ptr<ISoundBuffer> buffer_;
  CHostEvent* commandEvents_[kCommandCount] = {};
  std::unique_ptr<CHostEvent> commands_[kCommandCount];
  std::unique_ptr<CHostEvent> replies_[kReplyCount];
  CHostThread thread_;

  std::mutex requestLock_;
  SRequests requests_;
  std::atomic<bool> spectrum_{false};
  std::atomic<bool> playingNow_{false};  // the worker's playing flag, for the sample getters

  // Worker state.
  int32_t loopsLeft_ = 0;
  int32_t loopCount_ = 0;
  std::unique_ptr<COggFileDecoder> decoder_;
  UniqueFile file_;
  int64_t fileBytes_ = 0;  // PCM bytes the open file has given
  bool endOfData_ = false;
  uint32_t pendingBytes_ = 0;
  std::unique_ptr<uint8_t[]> staging_;
  std::unique_ptr<int16_t[]> snapshot_;
  std::unique_ptr<uint8_t[]> halfCopies_[2];
  int32_t halvesPlayed_ = 0;
  int32_t playing_ = 0;
  uint32_t ticks25_ = 0;
  int32_t lastHalfWritten_ = 0;
  std::unique_ptr<CMusicPlayList> playList_;
  int32_t volume_ = 100;
  int32_t fadeInActive_ = 0;
  int32_t fadeOutActive_ = 0;
  int32_t fadeFlag_ = 0;
  int32_t fadeInTime_ = kDefaultFadeInTicks;
  int32_t fadeOutTime_ = kDefaultFadeOutTicks;
  int32_t fadeInElapsed_ = 0;
  int32_t fadeOutElapsed_ = 0;
  int32_t changeActive_ = 0;
  int32_t changeStart_ = 0;
  int32_t changeTarget_ = 0;
  int32_t changeDuration_ = 0;
  int32_t changeElapsed_ = 0;
  int32_t lastLevel_ = 100;
  uint32_t lastTickTime_ = 0;
  uint32_t remainder100_ = 0;
  uint32_t remainder25_ = 0;
  bool listEnded_ = false;  // the play list and its loops are done: no more names
  int32_t silentNames_ = 0;
  CMusicPlayList::SCursor silentMark_;
  int32_t silentMarkLoops_ = 0;
  std::vector<std::string> filesSaid_;  // the files reported on since the play began
};

}  // namespace tsumugi
