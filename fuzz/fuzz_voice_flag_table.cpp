// Voice flag tables from outside: the bytes are a "spt\voiceflag.tbl". Every
// record must keep its name inside its field, every search must come back
// within its probes, and every run must stay inside the table.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "modes/extras/CVoiceFlagTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::CVoiceFlagTable table;
  table.LoadBytes(data, size);
  const int32_t n = table.Count();
  if (n < 0 || static_cast<size_t>(n) > size / tsumugi::CVoiceFlagTable::kRecordBytes) std::abort();
  for (int32_t k = 0; k < n; ++k) {
    const auto& r = table.Record(k);
    if (std::strlen(r.name) > static_cast<size_t>(tsumugi::CVoiceFlagTable::kNameBytes)) std::abort();
    int32_t first = -1, last = -1;
    table.Run(k, &first, &last);
    if (first < 0 || first > k || last < k || last >= n) std::abort();
    int32_t probes = 0;
    const int32_t at = table.Search(r.name, &probes);
    if (probes > tsumugi::CVoiceFlagTable::kProbeLimit || at < -1 || at >= n) std::abort();
    if (k >= 64) break;  // a few searches are enough for one input
  }
  table.Search("");
  table.Search("\xff\xff\xff");
  return 0;
}
