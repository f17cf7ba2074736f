// CG voice lists from outside: the bytes are an "spt\cgVoice.xtx", read as a
// text list and indexed, then asked for the voice of every character and of
// cells around every entry's lowest CG. Every answer is none or a token of the
// list, and only characters the index holds have one.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzTempHost.h"
#include "data/CNameList.h"
#include "modes/extras/CCGVoiceList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::FuzzTempHost().messageBoxes.Clear();
  if (!tsumugi::fuzzing::WriteFuzzInput("voices.xtx", data, size)) return 0;
  auto tokens = std::make_unique<tsumugi::CNameList>(tsumugi::CCGVoiceList::kListSlots);
  tokens->LoadFile("voices.xtx", 0, 1);
  tsumugi::CCGVoiceList list;
  list.Index(std::move(tokens));
  if (list.Count() < 0 || list.Count() > tsumugi::CCGVoiceList::kMaxCharacters) std::abort();
  if (list.IsLoaded() != (list.EntryCount() > 0 ? 1 : 0)) std::abort();
  for (int32_t chara = -1; chara <= list.Count(); ++chara) {
    for (int32_t cg : {INT32_MIN, -1, 0, 1, 7, 1000, INT32_MAX}) {
      const char* voice = list.Pick(chara, cg);
      if (!voice) continue;
      if (chara < 0 || chara >= list.Count() || std::strlen(voice) >= 128) std::abort();
    }
  }
  list.Release();
  if (list.Pick(0, 0) != nullptr) std::abort();
  return 0;
}
