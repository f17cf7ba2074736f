// Scene tables from outside: the bytes are a "spt\scene.dat", parsed and then
// read through every record and through the completion checker. Every record
// handed out must lie whole inside the table, the counts must agree with the
// records, and marking everything seen must leave the percent at 100 (when
// there are scenes and their films fit the flag table).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "data/CSceneList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tsumugi;
  static CCommonSystemFile* systemFile = [] {
    auto* f = new CCommonSystemFile("sysfile2");
    f->SetFlagSizes(64, 20, 20);
    return f;
  }();
  systemFile->SetDefault();
  CSceneList list;
  const int sound = list.Parse(data, size);
  if (sound != (list.Problem().empty() ? 1 : 0)) std::abort();
  if (list.Size() < 0 || static_cast<size_t>(list.Size()) > size) std::abort();
  const int64_t words = list.Size() / 4;
  int64_t records = 0;
  for (int32_t c = -1; c <= list.CharaCount(); ++c) {
    const int32_t n = list.SceneCount(c);
    if (n < 0 || ((c < 0 || c == list.CharaCount()) && n != 0)) std::abort();
    int32_t negative = 0;
    for (int32_t s = -1; s <= n; ++s) {
      const int32_t* r = list.Record(c, s);
      if ((s < 0 || s == n) != (r == nullptr)) std::abort();
      if (!r) continue;
      const int32_t k = r[1];
      if (k < 0 || 2 + int64_t{k} > words) std::abort();
      negative += r[0] < 0 ? 1 : 0;
      int64_t sum = 0;
      for (int32_t i = 0; i < k; ++i) sum += r[2 + i];  // every entry readable
      if (list.Entry(c, s, k) != 0 || (k > 0 && list.Entry(c, s, k - 1) != r[1 + k])) std::abort();
      (void)sum;
      ++records;
    }
    if (negative != list.NegativeCount(c)) std::abort();
  }
  if (records * 2 > words) std::abort();
  CSceneCompletion completion;
  completion.Init(systemFile, &list);
  const int32_t before = completion.GetTotalPercent();
  if (before < 0 || before > 100) std::abort();
  for (int32_t c = 0; c < list.CharaCount(); ++c) {
    // The low word is the percentage, the high word the remainder of its division.
    const int32_t word = completion.GetCharaPercent(c);
    const int32_t p = word & 0xFFFF, remainder = word >> 16;
    if (p < 0 || p > 100 || remainder < 0 || remainder >= std::max(list.SceneCount(c), 1)) std::abort();
  }
  completion.MarkAllSeen();
  // A scene is seen once marked unless one of its films lies outside the flag
  // table (script 64 and above, film 2048 and above), which nothing can mark.
  bool markable = records > 0;  // no scenes at all count as none seen
  for (int32_t c = 0; c < list.CharaCount(); ++c) {
    for (int32_t s = 0; s < list.SceneCount(c); ++s) {
      const int32_t* r = list.Record(c, s);
      const int64_t script = r[0] < 0 ? -int64_t{r[0]} : r[0];
      for (int32_t i = 0; i < r[1]; ++i)
        if (r[2 + i] > 0 && (script >= 64 || r[2 + i] > 2048)) markable = false;
    }
  }
  if (markable && completion.GetTotalPercent() != 100) std::abort();
  return 0;
}
