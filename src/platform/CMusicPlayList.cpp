#include "platform/CMusicPlayList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/Cp932.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

constexpr uint8_t kCarriageReturn = 0x0D;

// A byte that can follow a lead byte; space, comma, carriage return and the end
// of the text never can, so they end a name even after a stray lead byte.
bool IsTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

bool EndsName(uint8_t c) { return c == 0 || c == kCarriageReturn || c == ' ' || c == ',' || c == '[' || c == ']'; }

// A file of the game folder opened directly from the file system.
FILE* OpenLooseGameFile(const std::string& name) {
  auto path = ResolveHostPath(name, EPathUse::kGameData, EPathMode::kExisting);
  return path ? OpenHostFile(*path, "rb") : nullptr;
}

}  // namespace

bool CMusicPlayList::SCursor::operator==(const SCursor& other) const {
  if (depth != other.depth || position != other.position || overflowDepth != other.overflowDepth) return false;
  for (int32_t d = 1; d <= depth; ++d) {
    if (counts[d] != other.counts[d] || starts[d] != other.starts[d]) return false;
  }
  return true;
}

CMusicPlayList::CMusicPlayList() : text_(kInitialCapacity, '\0') {}

void CMusicPlayList::Rewind() { cursor_ = SCursor{}; }

void CMusicPlayList::SetText(std::string_view text) {
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  if (text.size() + 1 > text_.size()) text_.resize(text.size() + 1);
  std::memcpy(text_.data(), text.data(), text.size());
  text_[text.size()] = '\0';
  length_ = static_cast<int32_t>(text.size());
  Rewind();
}

bool CMusicPlayList::Load(const char* name) {
  const std::string base = std::string("wgq\\") + name;
  if (UniqueFile list{OpenLooseGameFile(base + ".mml")}) {
    std::string text;
    char chunk[4096];
    try {
      size_t got;
      while ((got = std::fread(chunk, 1, sizeof chunk, list.get())) > 0) text.append(chunk, got);
      SetText(text);
    } catch (const std::bad_alloc&) {
      std::fprintf(stderr, "music: play list %s.mml is too large to read\n", base.c_str());
      return false;
    }
    return true;
  }
  if (UniqueFile music{OpenLooseGameFile(base + ".wgq")}) {
    SetText(name);
    return true;
  }
  return false;
}

const char* CMusicPlayList::NextName() {
  SCursor& c = cursor_;
  // Depths whose current pass began during this call: no name has come from
  // such a pass yet, so meeting its "]" means the pass yields nothing, and
  // neither will any later pass of it.
  bool passBegunHere[kDepthCount] = {};
  for (;;) {
    uint8_t ch = At(c.position);
    while (ch == ' ' || ch == ',') ch = At(++c.position);

    if (ch == '[') {
      ++c.position;
      int64_t count = 0;
      for (int32_t digits = 0; digits < kCountDigitLimit && At(c.position) >= '0' && At(c.position) <= '9';
           ++digits) {
        count = count * 10 + (At(c.position++) - '0');
      }
      if (At(c.position) == ':') ++c.position;
      if (c.overflowDepth > 0 || c.depth + 1 >= kDepthCount) {
        // Deeper than the group slots go: the group is played once.
        ++c.overflowDepth;
        continue;
      }
      ++c.depth;
      c.counts[c.depth] = static_cast<int32_t>(static_cast<uint32_t>(count));
      c.starts[c.depth] = c.position;
      passBegunHere[c.depth] = true;
      continue;
    }

    if (ch == ']') {
      if (c.overflowDepth > 0) {
        --c.overflowDepth;
        ++c.position;
        continue;
      }
      const int32_t d = c.depth;
      const int32_t count = c.counts[d];  // the top level holds 0: endless from position 0
      if (passBegunHere[d]) {
        // A whole pass without a name.
        if (count == 0) return nullptr;
        c.depth = d - 1;
        ++c.position;
        continue;
      }
      if (count == 0 || count > 1) {
        if (count > 1) c.counts[d] = count - 1;
        c.position = c.starts[d];
        passBegunHere[d] = true;
        continue;
      }
      c.depth = d - 1;
      ++c.position;
      continue;
    }

    int32_t length = 0;
    while (length < kNameLimit && !EndsName(At(c.position))) {
      const uint8_t b = At(c.position);
      if (IsCp932LeadByte(b) && IsTrailByte(At(c.position + 1))) {
        // A double-byte character stays whole; its trail byte ends nothing.
        if (length + 2 > kNameLimit) break;
        name_[length++] = static_cast<char>(b);
        name_[length++] = static_cast<char>(At(c.position + 1));
        c.position += 2;
        continue;
      }
      name_[length++] = static_cast<char>(b);
      ++c.position;
    }
    name_[length] = '\0';
    return length > 0 ? name_ : nullptr;
  }
}

}  // namespace tsumugi
