/*
 * Reads the length-prefixed chunks of a pack index from an open stream and handles the names in
 * them. A chunk is opened by its head, which gives its size, and then grown on demand, so a large
 * claimed size costs no memory by itself. All chunks of one source draw on the same budget.
 * Failures return false through PackFail, which also stores the reason when the caller wants one.
 */
#include "data/PackFormat.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/Cp932.h"

namespace tsumugi {

bool PackFail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

namespace {

// Text is looked for in pieces of this many bytes.
constexpr int64_t kPackTextPiece = 4096;

}  // namespace

std::string PackIndexLimitText() { return std::to_string(kPackIndexLimit >> 20) + " MiB"; }

// The size counts the 8 bytes of the head itself, which are read again as the start of the chunk's
// bytes. It is compared with what remains of the file instead of being added to the start, so a
// huge value cannot overflow: with 100 bytes and a start of 90, a size of 11 is refused.
bool ReadPackChunkHead(SPackSource* source, int64_t start, int64_t least, const char* what, SPackChunk* chunk,
                       std::string* error) {
  chunk->start = start;
  chunk->size = 0;
  chunk->bytes.clear();
  uint8_t head[8];
  if (source->fileLength - start < 8 || fseeko(source->stream, start, SEEK_SET) != 0 ||
      std::fread(head, 1, 8, source->stream) != 8) {
    return PackFail(error, std::string(what) + " is cut off");
  }
  const int64_t size = ReadLE64(head);
  if (size < least) return PackFail(error, std::string(what) + " is too small");
  if (size > source->fileLength - start) return PackFail(error, std::string(what) + " runs past the end of the file");
  chunk->size = size;
  return ReadPackChunkTo(source, chunk, least, what, error);
}

// The bytes held are a prefix of the chunk, and only the missing tail is read: growing from 16 to
// 4112 takes 4096 from the budget and reads at start + 16. After a failed read the chunk must be
// dropped, as its bytes already have the new length.
bool ReadPackChunkTo(SPackSource* source, SPackChunk* chunk, int64_t length, const char* what, std::string* error) {
  const int64_t held = static_cast<int64_t>(chunk->bytes.size());
  if (length <= held) return true;
  if (length > chunk->size) return PackFail(error, std::string(what) + " is too small");
  if (length - held > source->budget) {
    return PackFail(error, "the index would take more than " + PackIndexLimitText());
  }
  try {
    chunk->bytes.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    chunk->bytes.resize(static_cast<size_t>(held));
    return PackFail(error, "the index does not fit in memory");
  }
  source->budget -= length - held;
  const size_t rest = static_cast<size_t>(length - held);
  if (fseeko(source->stream, chunk->start + held, SEEK_SET) != 0 ||
      std::fread(chunk->bytes.data() + held, 1, rest, source->stream) != rest) {
    return PackFail(error, std::string(what) + " is cut off");
  }
  return true;
}

// The offset counts from the chunk's start, head included. With 16 bytes held, a size of 20000 and
// text at 5000, the chunk grows to 9096, then to 13192, until a NUL turns up or the chunk ends.
bool ReadPackTextAt(SPackSource* source, SPackChunk* chunk, int64_t at, const char* what, const char* unterminated,
                    std::string* error) {
  if (at < 0 || at >= chunk->size) return PackFail(error, unterminated);
  int64_t searched = at;  // the bytes from `at` to here hold no NUL
  for (;;) {
    const int64_t held = static_cast<int64_t>(chunk->bytes.size());
    if (searched < held) {
      if (std::memchr(chunk->bytes.data() + searched, 0, static_cast<size_t>(held - searched))) return true;
      searched = held;
    }
    if (held >= chunk->size) return PackFail(error, unterminated);
    if (!ReadPackChunkTo(source, chunk, std::min(chunk->size, searched + kPackTextPiece), what, error)) return false;
  }
}

bool HasTerminatedText(const std::vector<uint8_t>& block, int64_t start) {
  if (start < 0 || start >= static_cast<int64_t>(block.size())) return false;
  return std::memchr(block.data() + start, 0, block.size() - static_cast<size_t>(start)) != nullptr;
}

// Looks for the NUL without a bound, so HasTerminatedText must have held for this start. The view
// points into the block and ends when the block is resized.
std::string_view TextAt(const std::vector<uint8_t>& block, int64_t start) {
  return std::string_view(reinterpret_cast<const char*>(block.data() + start));
}

// The length plus each byte times its position from 1, wrapping at 32 bits, with the top bit
// cleared so the result is never negative. "ab" gives 2 + 1*97 + 2*98 = 295.
int32_t PackNameHash(std::string_view name) {
  uint32_t hash = static_cast<uint32_t>(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    hash += static_cast<uint32_t>(i + 1) * static_cast<uint8_t>(name[i]);
  }
  return static_cast<int32_t>(hash & 0x7FFFFFFFu);
}

bool SplitPackName(std::string_view lookupForm, std::string_view* folder, std::string_view* file) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < lookupForm.size();) {
    uint8_t b = static_cast<uint8_t>(lookupForm[i]);
    if (b == '\\') last = i;
    // A two-byte character is stepped over whole, so a trail byte equal to '\' does not split the
    // name.
    i += IsCp932LeadByte(b) ? 2 : 1;
  }
  if (last == std::string_view::npos) return false;
  *folder = lookupForm.substr(0, last);
  *file = lookupForm.substr(last + 1);
  return folder->size() <= kPackPartLimit && file->size() <= kPackPartLimit;
}

}  // namespace tsumugi
