// Scene-voice lists from outside: the bytes are a "zuq\sceneVoice.xtx",
// loaded and indexed, and every group and entry is read back. The groups'
// entries lie inside the entries indexed, in order, and every entry's token
// lies inside the list.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "FuzzTempHost.h"
#include "data/CNameList.h"
#include "data/CSceneVoiceList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tsumugi;
  fuzzing::FuzzTempHost().messageBoxes.Clear();
  static const bool folder = mkdir("zuq", 0755) == 0 || errno == EEXIST;
  if (!folder || !fuzzing::WriteFuzzInput("zuq/sceneVoice.xtx", data, size)) return 0;
  CSceneVoiceList list;
  list.Load();
  const int32_t groups = list.GroupCount(), entries = list.EntryCount();
  if (groups < 0 || groups > CSceneVoiceList::kMaxGroups || entries < 0 || entries > CSceneVoiceList::kMaxEntries) {
    std::abort();
  }
  const int32_t tokens = list.List() ? list.List()->Count() : 0;
  int32_t next = 0;
  for (int32_t g = 0; g < groups; ++g) {
    const int32_t first = list.GroupFirstEntry(g), count = list.GroupEntryCount(g);
    if (first < next || count < 0 || first + count > entries) std::abort();
    next = first + count;
  }
  for (int32_t e = 0; e < entries; ++e) {
    const int32_t line = list.EntryLine(e);
    if (line < 0 || line > tokens) std::abort();
    (void)list.EntryFlags(e);
  }
  (void)list.GroupFirstEntry(groups);
  (void)list.EntryLine(entries);
  list.Release();
  return 0;
}
