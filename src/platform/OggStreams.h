// The library states both Ogg Vorbis decoders keep, their teardown, the reading
// of the three Vorbis headers and the interleaving of decoded samples. The
// decoders differ only in where the compressed bytes come from (memory or an
// open file) and in how they hand out the PCM.
#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <functional>

namespace tsumugi {

struct SOggStreams {
  ogg_sync_state sync;
  ogg_stream_state stream;
  ogg_page page;
  ogg_packet packet;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  bool streamReady = false;
  bool headersReady = false;
  bool synthesisReady = false;

  // Frees whatever was set up, the sync state always, and marks all unset.
  void Clear();
  // With the stream's first page in `page`: sets up the stream, reads the three
  // Vorbis headers (feed gives the sync layer more bytes and answers whether any
  // came) and starts the synthesis. False after reporting what failed; the
  // caller then closes.
  bool StartVorbis(const std::function<bool()>& feed);
};

// frames samples of each of channels planes as interleaved 16-bit PCM at out.
void InterleaveOggPcm(float* const* pcm, int32_t channels, int32_t frames, int16_t* out);

}  // namespace tsumugi
