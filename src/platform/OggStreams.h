// The library states both Ogg Vorbis decoders keep, their teardown, the reading
// of the three Vorbis headers and the interleaving of decoded samples. The
// decoders differ only in where the compressed bytes come from (memory or an
// open file) and in how they hand out the PCM. Every call into the Vorbis
// library that may allocate goes through VorbisCall (VorbisCalls.h).
#pragma once

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <cstdint>
#include <functional>

namespace tsumugi {

// What became of one packet handed to the synthesis.
enum class EOggBlock {
  kTaken,          // decoded into the synthesis: its samples can be read out
  kNotAudio,       // not an audio packet the stream can decode: passed over
  kShortOfMemory,  // memory is short: the stream ends here
};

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
  bool dspReady = false;
  bool synthesisReady = false;  // the synthesis and its block

  // Frees whatever was set up, the sync state always, and marks all unset.
  void Clear();
  // With the stream's first page in `page`: sets up the stream, reads the three
  // Vorbis headers (feed gives the sync layer more bytes and answers whether any
  // came) and starts the synthesis. False after reporting what failed; the
  // caller then closes. Headers whose code books would have the library ask
  // for more than the reserve holds are refused.
  bool StartVorbis(const std::function<bool()>& feed);
  // Decodes the packet in `packet` into the synthesis.
  EOggBlock TakeBlock();
};

// frames samples of each of channels planes as interleaved 16-bit PCM at out.
void InterleaveOggPcm(float* const* pcm, int32_t channels, int32_t frames, int16_t* out);

}  // namespace tsumugi
