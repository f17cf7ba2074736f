// How much memory the Vorbis library can ask for while it takes in one stream,
// read from the stream's own headers before they are handed to it. The library
// does not check its allocations, so each of its calls is given room from a
// reserve (VorbisCalls.h); a stream whose headers would have a call ask for
// more than that room is refused before the library sees them.
//
// The figures are upper bounds of what one call allocates: for the comment
// header, what its vendor text and comments take; for the setup header, the
// largest of the header's own call (the code books as read), the start of the
// synthesis (the books' decoding tables, the residues' maps, the transforms and
// the channels' sample buffers) and the decoding of one block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tsumugi {

// The fields of the identification header the figures depend on.
struct SVorbisIdentification {
  int32_t channels = 0;
  int32_t blockSizes[2] = {0, 0};
};

// False when the packet is not an identification header that the library takes.
bool ReadVorbisIdentification(const uint8_t* packet, size_t bytes, SVorbisIdentification* out);

// Nothing when the packet is not a comment header that can be read.
std::optional<size_t> VorbisCommentNeed(const uint8_t* packet, size_t bytes);

// Nothing when the packet is not a setup header that can be read to its last
// bit; SIZE_MAX, which no reserve holds, when a code book has more used
// entries than kMaxUsedEntries.
std::optional<size_t> VorbisSetupNeed(const SVorbisIdentification& id, const uint8_t* packet, size_t bytes);

// The library sorts a code book's entries on the stack of the thread that
// starts the synthesis, 12 bytes an entry; books are held to this many used
// entries so that it stays within every thread's stack.
constexpr int64_t kMaxUsedEntries = 65536;

}  // namespace tsumugi
