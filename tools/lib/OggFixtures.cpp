/*
 * Turns 16-bit PCM into an Ogg Vorbis stream in memory, and supplies test tones and raw PCM bytes.
 * The encoder passes samples through libvorbis for analysis, the resulting packets through libogg
 * for paging, and appends finished pages to the output. It runs until the page marked as the end
 * of the stream has been appended.
 */
#include "lib/OggFixtures.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tsumugi::tools {

namespace {

// The page points into memory owned by the ogg stream, so it must be copied before the next call
// on that stream.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const std::vector<int16_t>& pcm, int channels, int rate, float quality,
                                     int serial) {
  std::vector<uint8_t> out;
  if (channels <= 0 || rate <= 0) return out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  // Flushing, rather than waiting for full pages, makes the audio start on a fresh page, as the
  // Vorbis mapping requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);

  // The division drops an incomplete last frame: 7 stereo samples make 3 frames.
  const size_t frames = pcm.size() / static_cast<size_t>(channels);
  constexpr size_t kStep = 1024;
  size_t done = 0;
  bool endOfStream = false;
  while (!endOfStream) {
    const size_t take = std::min(kStep, frames - done);
    if (take == 0) {
      // Zero samples declare the end of the input. The encoder then releases its remaining blocks
      // and marks the last packet, which sets the end flag tested below.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(take));
      for (size_t i = 0; i < take; ++i) {
        for (int c = 0; c < channels; ++c) {
          // Splits the interleaved samples into one array per channel and scales them to -1.0 up
          // to just under 1.0.
          buffer[c][i] = static_cast<float>(pcm[(done + i) * channels + c]) / 32768.0f;
        }
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(take));
      done += take;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) endOfStream = true;
        }
      }
    }
  }

  // Torn down in reverse: the block and dsp state refer to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<int16_t> SineTone(int frames, int channels, int rate, double frequency, int amplitude) {
  std::vector<int16_t> pcm;
  if (frames <= 0 || channels <= 0 || rate <= 0) return pcm;
  pcm.resize(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    const double v = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
    const auto s = static_cast<int16_t>(std::lround(v));
    for (int c = 0; c < channels; ++c) pcm[static_cast<size_t>(i) * channels + c] = s;
  }
  return pcm;
}

std::vector<uint8_t> PcmBytes(const std::vector<int16_t>& pcm) {
  std::vector<uint8_t> bytes(pcm.size() * 2);
  for (size_t i = 0; i < pcm.size(); ++i) {
    // The unsigned form keeps the two's complement bits for splitting: -2 is 0xFFFE and gives the
    // bytes FE FF.
    const auto u = static_cast<uint16_t>(pcm[i]);
    bytes[2 * i] = static_cast<uint8_t>(u & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  return bytes;
}

}  // namespace tsumugi::tools
