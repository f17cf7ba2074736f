#include "host/ffmpeg/FfmpegMovies.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include "base/RegularFile.h"
#include "host/Host.h"

namespace tsumugi {
namespace {

constexpr int kOutRate = 44100;
constexpr uint32_t kBytesPerSampleFrame = 4;  // 16-bit stereo
// The looping buffer holds 4 s; the sound is kept 1 s ahead of the play
// cursor, and what lies beyond it is silence, so a game that stops calling
// Update for a while hears a pause rather than old sound played again.
constexpr uint32_t kBufferBytes = 4 * kOutRate * kBytesPerSampleFrame;
constexpr uint64_t kLeadBytes = uint64_t{kOutRate} * kBytesPerSampleFrame;
constexpr uint64_t kGuardBytes = 4096;
// A stream whose packets pile up while the other one is read (a file whose
// streams lie far apart, or a damaged one) loses its oldest packets.
constexpr size_t kMaxQueuedPackets = 1024;
constexpr int64_t kDefaultFrameMs = 40;

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The movie file reaches FFmpeg through these, on a descriptor opened as every
// game file is: a FIFO or a device in the movie's place is refused at once
// rather than waited on or read.
constexpr int kFileBufferBytes = 64 * 1024;

int ReadMovieFile(void* opaque, uint8_t* bytes, int size) {
  const int fd = *static_cast<const int*>(opaque);
  while (true) {
    const ssize_t n = read(fd, bytes, static_cast<size_t>(size));
    if (n > 0) return static_cast<int>(n);
    if (n == 0) return AVERROR_EOF;
    if (errno != EINTR) return AVERROR(errno);
  }
}

int64_t SeekMovieFile(void* opaque, int64_t offset, int whence) {
  const int fd = *static_cast<const int*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : AVERROR(errno);
  }
  const off_t at = lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

// A movie is the one file opened above and nothing else. FFmpeg also reads
// text files as containers that name other files and URLs (concatenation
// scripts, streaming playlists, image sequences), and would open what they name
// with no regard for the game folder: a FIFO there blocks, a URL connects. So
// only these containers are read: ASF (the Windows Media files of ".wmv"
// movies, as every game's default movie is), AVI and MPEG program streams
// (".avi" and ".mpg" movies), none of which names another file. Anything else
// fails as a damaged movie does.
constexpr const char* kPlayedContainers = "asf,avi,mpeg";

// A container that asks for a file of its own gets none.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }
// The movie is read through the descriptor alone: a demuxer that would reach a
// protocol some other way finds none allowed.
constexpr const char* kNoProtocols = "";

bool IsPlayedContainer(const AVInputFormat* kind) {
  return kind && kind->name && av_match_list(kind->name, kPlayedContainers, ',') > 0;
}

int64_t SamplesAt(int64_t ms) { return ms <= 0 ? 0 : ms * kOutRate / 1000; }
int64_t MsAt(int64_t samples) { return samples <= 0 ? 0 : samples * 1000 / kOutRate; }

struct SDecoder {
  int index = -1;
  AVStream* stream = nullptr;
  AVCodecContext* ctx = nullptr;
  std::deque<AVPacket*> queue;
  bool flushSent = false;
  bool drained = false;

  void ClearQueue() {
    for (AVPacket*& p : queue) av_packet_free(&p);
    queue.clear();
  }
  void Free() {
    ClearQueue();
    avcodec_free_context(&ctx);
  }
};

class CFfmpegMovie final : public IMovie {
 public:
  CFfmpegMovie() = default;
  ~CFfmpegMovie() override;
  CFfmpegMovie(const CFfmpegMovie&) = delete;
  CFfmpegMovie& operator=(const CFfmpegMovie&) = delete;

  bool Open(const std::string& path, std::string* error);

  bool Play() override;
  void Pause() override;
  void Stop() override { Pause(); }
  bool IsFinished() const override { return finished_; }
  int64_t PositionMilliseconds() const override;
  bool Seek(int64_t milliseconds) override;
  void SetVolume(int32_t hundredthsOfDecibel) override;
  int32_t Width() const override { return video_.ctx ? video_.ctx->width : 0; }
  int32_t Height() const override { return video_.ctx ? video_.ctx->height : 0; }
  bool CopyFrame(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) override;
  SMovieStreams Streams() const override { return streams_; }
  int64_t DurationMilliseconds() const override;
  uint64_t FrameNumber() const override { return frameNumber_; }
  void Update() override;
  void SetEndNotify(std::function<void()> notify) override { endNotify_ = std::move(notify); }

 private:
  bool OpenDecoder(AVMediaType type, SDecoder* decoder, bool* present);
  bool ReadPacket();
  AVPacket* TakePacket(SDecoder& decoder);
  // Receives the next frame of a decoder into frame, feeding it packets; false
  // once the stream has no more frames.
  bool Receive(SDecoder& decoder, AVFrame* frame);
  bool DecodeNextPicture();
  bool DecodeSoundFrame();
  bool EnsureResampler(const AVFrame* frame);
  void AppendSound(const int16_t* samples, int64_t count);
  void ConvertSound(const AVFrame* frame);
  void FeedSound(int64_t position);
  void WriteRing(uint64_t at, const uint8_t* bytes, uint64_t count);
  void WriteSilence(uint64_t from, uint64_t to);
  void ResetRing();
  void CheckEnd(int64_t position);
  int64_t ToMs(int64_t timestamp, AVRational base) const;
  uint32_t Now() const { return clock_ ? clock_->Ticks() : 0; }
  size_t FifoSamples() const { return (fifo_.size() - fifoRead_) / 2; }

  int file_ = -1;
  AVIOContext* io_ = nullptr;  // reads file_
  AVFormatContext* format_ = nullptr;
  SDecoder video_;
  SDecoder sound_;
  SMovieStreams streams_;
  bool demuxEnded_ = false;
  int64_t originMs_ = 0;
  int64_t frameMs_ = kDefaultFrameMs;

  // Pictures: the current one and the next one decoded ahead.
  AVFrame* current_ = nullptr;
  AVFrame* next_ = nullptr;
  AVFrame* soundFrame_ = nullptr;
  bool haveCurrent_ = false;
  bool haveNext_ = false;
  int64_t nextMs_ = 0;
  int64_t lastPictureMs_ = -kDefaultFrameMs;
  int64_t videoEndMs_ = 0;
  uint64_t frameNumber_ = 0;
  SwsContext* scaler_ = nullptr;

  // Sound: converted samples waiting for the buffer, and where they end.
  SwrContext* resampler_ = nullptr;
  int resamplerFormat_ = -1;
  int resamplerRate_ = 0;
  AVChannelLayout resamplerLayout_{};
  std::vector<int16_t> fifo_;
  size_t fifoRead_ = 0;
  std::vector<int16_t> converted_;
  int64_t soundEndSamples_ = 0;
  int64_t soundSkipUntil_ = -1;  // after a seek: samples before this are dropped

  // The looping buffer: byte counts since the ring was last reset.
  std::unique_ptr<ISoundBuffer> buffer_;
  uint64_t written_ = 0;
  uint64_t consumed_ = 0;
  uint64_t silencedUntil_ = 0;
  uint32_t lastCursor_ = 0;
  int32_t volume_ = 0;

  IClock* clock_ = nullptr;
  bool playing_ = false;
  bool finished_ = false;
  uint32_t startTicks_ = 0;
  int64_t basePositionMs_ = 0;
  std::function<void()> endNotify_;
};

CFfmpegMovie::~CFfmpegMovie() {
  if (buffer_) buffer_->Stop();
  buffer_.reset();
  video_.Free();
  sound_.Free();
  avformat_close_input(&format_);
  if (io_) av_freep(&io_->buffer);
  avio_context_free(&io_);
  if (file_ >= 0) close(file_);
  av_frame_free(&current_);
  av_frame_free(&next_);
  av_frame_free(&soundFrame_);
  sws_freeContext(scaler_);
  swr_free(&resampler_);
  av_channel_layout_uninit(&resamplerLayout_);
}

bool CFfmpegMovie::OpenDecoder(AVMediaType type, SDecoder* decoder, bool* present) {
  for (unsigned i = 0; i < format_->nb_streams; ++i) {
    const AVStream* s = format_->streams[i];
    if (s->codecpar->codec_type == type && !(s->disposition & AV_DISPOSITION_ATTACHED_PIC)) *present = true;
  }
  const AVCodec* codec = nullptr;
  const int index = av_find_best_stream(format_, type, -1, -1, &codec, 0);
  if (index < 0 || !codec) return false;
  AVStream* stream = format_->streams[index];
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  if (!ctx) return false;
  if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0) {
    avcodec_free_context(&ctx);
    return false;
  }
  // One thread: frames come out as soon as their packet went in, in order.
  ctx->thread_count = 1;
  ctx->pkt_timebase = stream->time_base;
  if (avcodec_open2(ctx, codec, nullptr) < 0 ||
      (type == AVMEDIA_TYPE_VIDEO && (ctx->width <= 0 || ctx->height <= 0))) {
    avcodec_free_context(&ctx);
    return false;
  }
  decoder->index = index;
  decoder->stream = stream;
  decoder->ctx = ctx;
  return true;
}

bool CFfmpegMovie::Open(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "cannot play the movie " + path + ": " + why;
    return false;
  };
  file_ = OpenRegularFileDescriptor(path.c_str(), O_RDONLY);
  if (file_ < 0) return fail(OpenErrorText(errno));
  auto* bytes = static_cast<unsigned char*>(av_malloc(kFileBufferBytes));
  if (bytes) io_ = avio_alloc_context(bytes, kFileBufferBytes, 0, &file_, ReadMovieFile, nullptr, SeekMovieFile);
  if (!io_) av_free(bytes);
  format_ = io_ ? avformat_alloc_context() : nullptr;
  if (!format_) return fail("out of memory");
  // The context reads through io_, which stays ours to free.
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  format_->io_open = RefuseNestedOpen;
  format_->format_whitelist = av_strdup(kPlayedContainers);
  format_->protocol_whitelist = av_strdup(kNoProtocols);
  if (!format_->format_whitelist || !format_->protocol_whitelist) return fail("out of memory");
  // The kind is told by the bytes, the name's extension weighing in where they
  // leave it open; the name is not opened.
  const AVInputFormat* kind = nullptr;
  int r = av_probe_input_buffer2(io_, &kind, path.c_str(), nullptr, 0, 0);
  if (r < 0) return fail(ErrorText(r));
  if (!IsPlayedContainer(kind)) return fail(ErrorText(AVERROR_INVALIDDATA));
  r = avformat_open_input(&format_, path.c_str(), kind, nullptr);
  if (r < 0) return fail(ErrorText(r));
  r = avformat_find_stream_info(format_, nullptr);
  if (r < 0) return fail(ErrorText(r));

  streams_.videoDecodable = OpenDecoder(AVMEDIA_TYPE_VIDEO, &video_, &streams_.videoStream);
  streams_.soundDecodable = OpenDecoder(AVMEDIA_TYPE_AUDIO, &sound_, &streams_.soundStream);
  if (!streams_.videoDecodable && !streams_.soundDecodable) {
    return fail(streams_.videoStream || streams_.soundStream ? "no decoder for its streams"
                                                             : "it holds no picture or sound");
  }
  current_ = av_frame_alloc();
  next_ = av_frame_alloc();
  soundFrame_ = av_frame_alloc();
  if (!current_ || !next_ || !soundFrame_) return fail("out of memory");

  originMs_ = format_->start_time != AV_NOPTS_VALUE ? format_->start_time / 1000 : 0;
  if (video_.stream) {
    const AVRational rate = video_.stream->avg_frame_rate.num > 0 ? video_.stream->avg_frame_rate
                                                                  : video_.stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) {
      frameMs_ = std::clamp<int64_t>(int64_t{1000} * rate.den / rate.num, 1, 1000);
    }
    lastPictureMs_ = -frameMs_;
  }
  clock_ = Host().clock;
  // A device without any sound output plays nothing: the sound is then not heard.
  if (sound_.ctx && Host().audio && Host().audio->Open()) {
    SWaveFormat format;
    format.formatTag = 1;
    format.channels = 2;
    format.samplesPerSecond = kOutRate;
    format.bitsPerSample = 16;
    buffer_ = Host().audio->CreateBuffer(format, kBufferBytes, false);
    if (buffer_) {
      streams_.soundRouted = true;
      ResetRing();
    }
  }
  return true;
}

int64_t CFfmpegMovie::ToMs(int64_t timestamp, AVRational base) const {
  return av_rescale_q(timestamp, base, AVRational{1, 1000}) - originMs_;
}

bool CFfmpegMovie::ReadPacket() {
  if (demuxEnded_) return false;
  AVPacket* packet = av_packet_alloc();
  if (!packet) {
    demuxEnded_ = true;
    return false;
  }
  // The end of the file and a read error alike end the movie there.
  if (av_read_frame(format_, packet) < 0) {
    av_packet_free(&packet);
    demuxEnded_ = true;
    return false;
  }
  SDecoder* to = nullptr;
  if (video_.ctx && packet->stream_index == video_.index) to = &video_;
  if (sound_.ctx && packet->stream_index == sound_.index) to = &sound_;
  if (!to) {
    av_packet_free(&packet);
    return true;
  }
  to->queue.push_back(packet);
  if (to->queue.size() > kMaxQueuedPackets) {
    av_packet_free(&to->queue.front());
    to->queue.pop_front();
  }
  return true;
}

AVPacket* CFfmpegMovie::TakePacket(SDecoder& decoder) {
  while (decoder.queue.empty()) {
    if (!ReadPacket()) return nullptr;
  }
  AVPacket* packet = decoder.queue.front();
  decoder.queue.pop_front();
  return packet;
}

bool CFfmpegMovie::Receive(SDecoder& decoder, AVFrame* frame) {
  if (decoder.drained) return false;
  for (;;) {
    const int r = avcodec_receive_frame(decoder.ctx, frame);
    if (r == 0) return true;
    if (r != AVERROR(EAGAIN)) {
      // The end, or a decoder that cannot go on.
      decoder.drained = true;
      return false;
    }
    AVPacket* packet = TakePacket(decoder);
    if (!packet) {
      if (decoder.flushSent) {
        decoder.drained = true;
        return false;
      }
      avcodec_send_packet(decoder.ctx, nullptr);
      decoder.flushSent = true;
      continue;
    }
    // A damaged packet is refused by the decoder and skipped.
    avcodec_send_packet(decoder.ctx, packet);
    av_packet_free(&packet);
  }
}

bool CFfmpegMovie::DecodeNextPicture() {
  while (Receive(video_, next_)) {
    if (next_->width <= 0 || next_->height <= 0 || next_->format < 0) {
      av_frame_unref(next_);
      continue;
    }
    int64_t ts = next_->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = next_->pts;
    int64_t ms = ts == AV_NOPTS_VALUE ? lastPictureMs_ + frameMs_ : ToMs(ts, video_.stream->time_base);
    if (ms < 0) ms = 0;
    nextMs_ = ms;
    lastPictureMs_ = ms;
    videoEndMs_ = std::max(videoEndMs_, ms + frameMs_);
    haveNext_ = true;
    return true;
  }
  return false;
}

bool CFfmpegMovie::EnsureResampler(const AVFrame* frame) {
  if (resampler_ && frame->format == resamplerFormat_ && frame->sample_rate == resamplerRate_ &&
      av_channel_layout_compare(&frame->ch_layout, &resamplerLayout_) == 0) {
    return true;
  }
  swr_free(&resampler_);
  av_channel_layout_uninit(&resamplerLayout_);
  resamplerFormat_ = -1;
  if (frame->sample_rate <= 0 || frame->sample_rate > 768000 || frame->ch_layout.nb_channels <= 0 ||
      frame->format < 0) {
    return false;
  }
  AVChannelLayout in{};
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || !av_channel_layout_check(&frame->ch_layout)) {
    av_channel_layout_default(&in, frame->ch_layout.nb_channels);
  } else if (av_channel_layout_copy(&in, &frame->ch_layout) < 0) {
    return false;
  }
  AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
  const int r = swr_alloc_set_opts2(&resampler_, &out, AV_SAMPLE_FMT_S16, kOutRate, &in,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&in);
  if (r < 0 || swr_init(resampler_) < 0) {
    swr_free(&resampler_);
    return false;
  }
  if (av_channel_layout_copy(&resamplerLayout_, &frame->ch_layout) < 0) {
    swr_free(&resampler_);
    return false;
  }
  resamplerFormat_ = frame->format;
  resamplerRate_ = frame->sample_rate;
  return true;
}

void CFfmpegMovie::AppendSound(const int16_t* samples, int64_t count) {
  if (count <= 0) return;
  soundEndSamples_ += count;
  // Without a buffer the sound is only measured.
  if (!buffer_) return;
  if (fifoRead_ > 0 && fifoRead_ * 2 > fifo_.size()) {
    fifo_.erase(fifo_.begin(), fifo_.begin() + static_cast<std::ptrdiff_t>(fifoRead_));
    fifoRead_ = 0;
  }
  fifo_.insert(fifo_.end(), samples, samples + count * 2);
}

void CFfmpegMovie::ConvertSound(const AVFrame* frame) {
  if (!EnsureResampler(frame)) return;
  const int capacity = swr_get_out_samples(resampler_, frame->nb_samples);
  if (capacity <= 0) return;
  converted_.resize(size_t(capacity) * 2);
  uint8_t* out = reinterpret_cast<uint8_t*>(converted_.data());
  const int n = swr_convert(resampler_, &out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                            frame->nb_samples);
  if (n <= 0) return;
  int64_t count = n;
  const int16_t* from = converted_.data();
  if (soundSkipUntil_ >= 0) {
    // After a seek the stream starts before the position asked for: the samples
    // before it are dropped, by the frame's own time.
    int64_t ts = frame->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = frame->pts;
    if (ts != AV_NOPTS_VALUE) {
      const int64_t start = SamplesAt(ToMs(ts, sound_.stream->time_base));
      const int64_t drop = soundSkipUntil_ - start;
      if (drop >= count) return;
      if (drop > 0) {
        from += drop * 2;
        count -= drop;
      }
    }
    soundSkipUntil_ = -1;
  }
  AppendSound(from, count);
}

bool CFfmpegMovie::DecodeSoundFrame() {
  if (!Receive(sound_, soundFrame_)) {
    // What the resampler still holds comes out at the end.
    if (resampler_) {
      const int capacity = swr_get_out_samples(resampler_, 0);
      if (capacity > 0) {
        converted_.resize(size_t(capacity) * 2);
        uint8_t* out = reinterpret_cast<uint8_t*>(converted_.data());
        const int n = swr_convert(resampler_, &out, capacity, nullptr, 0);
        if (n > 0 && soundSkipUntil_ < 0) AppendSound(converted_.data(), n);
      }
      swr_free(&resampler_);
      av_channel_layout_uninit(&resamplerLayout_);
      resamplerFormat_ = -1;
    }
    return false;
  }
  ConvertSound(soundFrame_);
  av_frame_unref(soundFrame_);
  return true;
}

void CFfmpegMovie::WriteRing(uint64_t at, const uint8_t* bytes, uint64_t count) {
  while (count > 0) {
    const uint32_t offset = static_cast<uint32_t>(at % kBufferBytes);
    const uint32_t part = static_cast<uint32_t>(std::min<uint64_t>(count, kBufferBytes - offset));
    buffer_->Write(offset, bytes, part);
    at += part;
    bytes += part;
    count -= part;
  }
}

void CFfmpegMovie::WriteSilence(uint64_t from, uint64_t to) {
  static const uint8_t kZeros[16384] = {};
  while (from < to) {
    const uint64_t part = std::min<uint64_t>(to - from, sizeof kZeros);
    WriteRing(from, kZeros, part);
    from += part;
  }
}

void CFfmpegMovie::ResetRing() {
  buffer_->Stop();
  WriteSilence(0, kBufferBytes);
  buffer_->SetPlayCursor(0);
  lastCursor_ = 0;
  written_ = consumed_ = 0;
  silencedUntil_ = kBufferBytes - kGuardBytes;
  fifo_.clear();
  fifoRead_ = 0;
}

void CFfmpegMovie::FeedSound(int64_t position) {
  if (!sound_.ctx) return;
  // The sound is decoded at least 1 s ahead of the clock, so its end is known
  // in time whether or not the device takes it.
  const int64_t clockWant = SamplesAt(position + 1000);
  while (soundEndSamples_ < clockWant && DecodeSoundFrame()) {
  }
  if (!buffer_) return;
  const uint32_t cursor = buffer_->PlayCursor() % kBufferBytes;
  consumed_ += (cursor + kBufferBytes - lastCursor_) % kBufferBytes;
  lastCursor_ = cursor;
  // The device ran past what was written: the sound goes on from where it is.
  if (written_ < consumed_) written_ = consumed_;
  if (silencedUntil_ < written_) silencedUntil_ = written_;
  const uint64_t target = consumed_ + kLeadBytes;
  if (written_ < target) {
    const size_t want = static_cast<size_t>((target - written_) / kBytesPerSampleFrame);
    while (FifoSamples() < want && DecodeSoundFrame()) {
    }
    const size_t n = std::min(want, FifoSamples());
    WriteRing(written_, reinterpret_cast<const uint8_t*>(fifo_.data() + fifoRead_), n * kBytesPerSampleFrame);
    written_ += n * kBytesPerSampleFrame;
    fifoRead_ += n * 2;
  }
  // A device that falls behind the clock by more than the buffer's length
  // loses the oldest sound: the pictures keep the time.
  const size_t keep = kBufferBytes / kBytesPerSampleFrame;
  if (FifoSamples() > keep) fifoRead_ += (FifoSamples() - keep) * 2;
  const uint64_t silentEnd = consumed_ + kBufferBytes - kGuardBytes;
  if (silencedUntil_ < silentEnd) {
    WriteSilence(std::max(silencedUntil_, written_), silentEnd);
    silencedUntil_ = silentEnd;
  }
}

void CFfmpegMovie::CheckEnd(int64_t position) {
  const bool videoDone = !video_.ctx || (video_.drained && !haveNext_ && position >= videoEndMs_);
  const bool soundDone = !sound_.ctx || (sound_.drained && position >= MsAt(soundEndSamples_));
  if (!videoDone || !soundDone) return;
  finished_ = true;
  playing_ = false;
  basePositionMs_ = position;
  if (buffer_) buffer_->Stop();
  if (endNotify_) {
    std::function<void()> notify = endNotify_;
    notify();
  }
}

bool CFfmpegMovie::Play() {
  if (finished_ || (!video_.ctx && !sound_.ctx)) return false;
  if (playing_) return true;
  playing_ = true;
  startTicks_ = Now();
  Update();
  if (buffer_ && playing_) {
    buffer_->SetPlayCursor(lastCursor_);
    buffer_->Play(true);
  }
  return true;
}

void CFfmpegMovie::Pause() {
  if (!playing_) return;
  basePositionMs_ = PositionMilliseconds();
  playing_ = false;
  if (buffer_) {
    buffer_->Stop();
    // What the device played up to the stop is counted now, so that going on
    // starts from the same place.
    const uint32_t cursor = buffer_->PlayCursor() % kBufferBytes;
    consumed_ += (cursor + kBufferBytes - lastCursor_) % kBufferBytes;
    lastCursor_ = cursor;
  }
}

int64_t CFfmpegMovie::PositionMilliseconds() const {
  if (!playing_) return basePositionMs_;
  return basePositionMs_ + static_cast<uint32_t>(Now() - startTicks_);
}

int64_t CFfmpegMovie::DurationMilliseconds() const {
  int64_t known = 0;
  if (format_ && format_->duration != AV_NOPTS_VALUE && format_->duration > 0) known = format_->duration / 1000;
  if (finished_) known = 0;
  return std::max({known, videoEndMs_, MsAt(soundEndSamples_)});
}

bool CFfmpegMovie::Seek(int64_t milliseconds) {
  const bool wasPlaying = playing_;
  Pause();
  // Beyond the file's own length there is nothing to seek to; a file that
  // gives none is taken at its word (up to 100 hours).
  int64_t upper = int64_t{100} * 3600 * 1000;
  if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0) upper = format_->duration / 1000;
  const int64_t target = std::clamp<int64_t>(milliseconds, 0, upper);
  int64_t ts = av_rescale(target, AV_TIME_BASE, 1000);
  if (format_->start_time != AV_NOPTS_VALUE) ts += format_->start_time;
  if (av_seek_frame(format_, -1, ts, AVSEEK_FLAG_BACKWARD) < 0) {
    if (wasPlaying) Play();
    return false;
  }
  for (SDecoder* d : {&video_, &sound_}) {
    if (!d->ctx) continue;
    d->ClearQueue();
    avcodec_flush_buffers(d->ctx);
    d->flushSent = d->drained = false;
  }
  demuxEnded_ = false;
  av_frame_unref(current_);
  av_frame_unref(next_);
  haveCurrent_ = haveNext_ = false;
  lastPictureMs_ = target - frameMs_;
  videoEndMs_ = 0;
  swr_free(&resampler_);
  av_channel_layout_uninit(&resamplerLayout_);
  resamplerFormat_ = -1;
  soundEndSamples_ = SamplesAt(target);
  soundSkipUntil_ = sound_.ctx ? soundEndSamples_ : -1;
  if (buffer_) ResetRing();
  finished_ = false;
  basePositionMs_ = target;
  if (wasPlaying) Play();
  return true;
}

void CFfmpegMovie::SetVolume(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel < -10000 || hundredthsOfDecibel > 0) return;
  volume_ = hundredthsOfDecibel;
  if (buffer_) buffer_->SetVolume(volume_);
}

bool CFfmpegMovie::CopyFrame(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
  if (!haveCurrent_ || !pixels || width <= 0 || height <= 0 || pitch < width || pitch > INT_MAX / 4) return false;
  scaler_ = sws_getCachedContext(scaler_, current_->width, current_->height,
                                 static_cast<AVPixelFormat>(current_->format), width, height, AV_PIX_FMT_0RGB32,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!scaler_) return false;
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
  int lines[4] = {pitch * 4, 0, 0, 0};
  if (sws_scale(scaler_, current_->data, current_->linesize, 0, current_->height, planes, lines) <= 0) return false;
  // The fourth byte is filled by the converter; the frame keeps it zero.
  for (int32_t y = 0; y < height; ++y) {
    uint32_t* row = pixels + size_t(y) * size_t(pitch);
    for (int32_t x = 0; x < width; ++x) row[x] &= 0x00FFFFFFu;
  }
  return true;
}

void CFfmpegMovie::Update() {
  if (!playing_ || finished_) return;
  const int64_t position = PositionMilliseconds();
  if (video_.ctx) {
    for (;;) {
      if (!haveNext_ && !DecodeNextPicture()) break;
      // The first picture shows at once; later ones at their time.
      if (haveCurrent_ && nextMs_ > position) break;
      std::swap(current_, next_);
      av_frame_unref(next_);
      haveCurrent_ = true;
      haveNext_ = false;
      ++frameNumber_;
    }
  }
  FeedSound(position);
  CheckEnd(position);
}

}  // namespace

CFfmpegMovies::CFfmpegMovies() {
  // Damaged files make the libraries talk; their verdict reaches the caller as
  // the error of Open.
  av_log_set_level(AV_LOG_FATAL);
}

std::unique_ptr<IMovie> CFfmpegMovies::Open(std::string_view hostPath, std::string* error) {
  auto movie = std::make_unique<CFfmpegMovie>();
  if (!movie->Open(std::string(hostPath), error)) return nullptr;
  return movie;
}

}  // namespace tsumugi
