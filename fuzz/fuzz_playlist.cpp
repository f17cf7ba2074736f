// Play lists from outside: the bytes are the text of a play list, read name by
// name (with a rewind now and then, as the music player does at the list's
// end). Every call must come back, with a name of at most 255 bytes, and the
// reading position must stay inside the text and the group slots.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/CMusicPlayList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::CMusicPlayList list;
  list.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
  const int32_t length = static_cast<int32_t>(list.Text().size());
  int ends = 0;
  for (int i = 0; i < 4096 && ends < 3; ++i) {
    const char* name = list.NextName();
    const auto& c = list.Cursor();
    if (c.depth < 0 || c.depth >= tsumugi::CMusicPlayList::kDepthCount || c.overflowDepth < 0) std::abort();
    if (c.position < 0 || c.position > length) std::abort();
    if (!name) {
      ++ends;
      list.Rewind();
      continue;
    }
    const size_t n = std::strlen(name);
    if (n == 0 || n > tsumugi::CMusicPlayList::kNameLimit) std::abort();
  }
  return 0;
}
