#include "data/PackFormat.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "base/Cp932.h"

namespace tsumugi {

bool PackFail(std::string* error, std::string reason) {
  if (error) *error = std::move(reason);
  return false;
}

bool ReadPackChunk(FILE* stream, int64_t* position, int64_t fileLength, int64_t least, const char* what,
                   std::vector<uint8_t>* chunk, std::string* error) {
  uint8_t head[8];
  if (fileLength - *position < 8 || std::fread(head, 1, 8, stream) != 8) {
    return PackFail(error, std::string(what) + " is cut off");
  }
  int64_t size = ReadLE64(head);
  if (size < least) return PackFail(error, std::string(what) + " is too small");
  if (size > fileLength - *position) return PackFail(error, std::string(what) + " runs past the end of the file");
  chunk->assign(static_cast<size_t>(size), 0);
  std::memcpy(chunk->data(), head, 8);
  size_t rest = static_cast<size_t>(size - 8);
  if (rest && std::fread(chunk->data() + 8, 1, rest, stream) != rest) {
    return PackFail(error, std::string(what) + " is cut off");
  }
  *position += size;
  return true;
}

bool HasTerminatedText(const std::vector<uint8_t>& block, int64_t start) {
  if (start < 0 || start >= static_cast<int64_t>(block.size())) return false;
  return std::memchr(block.data() + start, 0, block.size() - static_cast<size_t>(start)) != nullptr;
}

std::string_view TextAt(const std::vector<uint8_t>& block, int64_t start) {
  return std::string_view(reinterpret_cast<const char*>(block.data() + start));
}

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
    i += IsCp932LeadByte(b) ? 2 : 1;
  }
  if (last == std::string_view::npos) return false;
  *folder = lookupForm.substr(0, last);
  *file = lookupForm.substr(last + 1);
  return folder->size() <= kPackPartLimit && file->size() <= kPackPartLimit;
}

}  // namespace tsumugi
