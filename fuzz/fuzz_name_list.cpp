// Text lists from outside: the bytes are written to a list file and loaded plain
// and scrambled, then looked up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/CNameList.h"
#include "data/HostPath.h"
#include "FuzzTempHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::FuzzTempHost().messageBoxes.Clear();
  if (!tsumugi::fuzzing::WriteFuzzInput("fuzz.xtx", data, size)) return 0;
  for (int scrambled = 0; scrambled < 2; ++scrambled) {
    tsumugi::CNameList list(scrambled ? 1 : 1000);  // the small one grows while reading
    list.LoadFile("fuzz.xtx", scrambled, 0);
    if (list.Count() > list.Capacity()) std::abort();
    for (int i = 0; i < list.Count(); ++i) {
      const char* name = list.GetName(i);
      if (!name || std::char_traits<char>::length(name) >= tsumugi::CNameList::kSlotSize) std::abort();
    }
    if (list.GetName(list.Count()) != nullptr) std::abort();
    const char* first = list.GetName(0);
    const char* probe = first ? first : "key";
    int key = list.SearchName(probe);
    if (key >= 0 && list.GetName(key + 1) == nullptr) std::abort();
    list.SearchText(probe);
    list.SearchAll("");
    list.GetPairNumber(probe, 1);
    // Two loads append.
    int before = list.Count();
    list.LoadFile("fuzz.xtx", scrambled, 0);
    if (list.Count() < before) std::abort();
  }
  return 0;
}
