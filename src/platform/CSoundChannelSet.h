// The common working of the sound-effect and voice channel sets: a fixed number of
// numbered channels, each one sound buffer holding the sound last loaded for it,
// with a volume fade (start level, target level, duration and elapsed time in ms;
// levels are percents 0-100) and a 16-word parameter record that the script's
// sound commands fill and the save glue stores.
//
// Channel numbers come from script data: a number outside the set changes
// nothing and reads as no channel.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CMyDirectSound;
class CMyDirectSoundBuffer;

class CSoundChannelSet {
 public:
  static constexpr int32_t kRecordWords = 16;
  // Words of the parameter record.
  static constexpr int32_t kLoopWord = 0;
  static constexpr int32_t kNumberWord = 1;
  static constexpr int32_t kVolumeWord = 2;
  static constexpr int32_t kPositionWord = 3;   // 3, 4, 5: x, y, z in tenths
  static constexpr int32_t kUser1Word = 6;      // above 0: words 7-10 are handed on too
  static constexpr int32_t kVelocityWord = 7;   // 7, 8, 9: x, y, z in tenths
  static constexpr int32_t kUser2Word = 10;
  static constexpr int32_t kPlayingWord = 15;

  virtual ~CSoundChannelSet();
  CSoundChannelSet(const CSoundChannelSet&) = delete;
  CSoundChannelSet& operator=(const CSoundChannelSet&) = delete;

  // Stops now (time 0) or fades out from the level reached over time × 100 ms;
  // the playing word is cleared either way.
  void Stop(int32_t channel, int32_t ignored, int32_t time);
  // Sets the volume now (time 0) or fades from the level last asked for to it
  // over time × 100 ms.
  void SetVolume(int32_t channel, int32_t percent, int32_t time);
  // Starts the channel's buffer, looping when loop is nonzero; with time above 0
  // it starts silent and rises to the level last set over time × 100 ms.
  void Play(int32_t channel, int32_t loop, int32_t time);
  // One frame of every running fade, elapsed ms after the last: the level is set
  // on the buffer; a fade that reaches silence with a target of 0 or less stops
  // the buffer and clears the loop and playing words.
  void StepFades(int32_t elapsed);
  // Ends the channel's fade: all four fade values 0.
  void ClearFade(int32_t channel);
  // Stops, releases and deletes every buffer; the set then plays nothing.
  void Release();

  int32_t ChannelCount() const { return channelCount_; }
  int32_t RecordCount() const { return recordCount_; }
  // The channel's buffer, null outside the set or after Release.
  CMyDirectSoundBuffer* GetBuffer(int32_t channel) const;
  // The channel's 16 record words, null outside the records.
  int32_t* GetRecord(int32_t channel);
  // All records one after the other (RecordCount() × 16 words), as the save keeps them.
  int32_t* GetRecords() { return records_.get(); }
  int32_t GetExpand(int32_t channel) const;

  // The fade of a channel (0 outside the set).
  int32_t FadeDuration(int32_t channel) const;
  int32_t FadeElapsed(int32_t channel) const;
  int32_t FadeStart(int32_t channel) const;
  int32_t FadeTarget(int32_t channel) const;

 protected:
  // threeD(n) tells whether channel n gets a 3D buffer.
  CSoundChannelSet(CMyDirectSound* device, int32_t channelCount, int32_t recordCount, const int32_t* expand,
                   bool (*threeD)(int32_t));

 private:
  bool Valid(int32_t channel) const { return channel >= 0 && channel < channelCount_; }

  CMyDirectSound* device_;
  std::unique_ptr<std::unique_ptr<CMyDirectSoundBuffer>[]> buffers_;
  int32_t channelCount_;
  int32_t recordCount_;
  std::unique_ptr<int32_t[]> expand_;
  std::unique_ptr<int32_t[]> records_;
  std::unique_ptr<int32_t[]> duration_;
  std::unique_ptr<int32_t[]> elapsed_;
  std::unique_ptr<int32_t[]> start_;
  std::unique_ptr<int32_t[]> target_;
};

}  // namespace tsumugi
