// CG lists from outside: the bytes are an "spt\cglist01.xtx", loaded as the
// only list of a CG gallery (with double-byte and with single-byte text), and
// every cell is asked for its name, its animation pair and its print
// parameters. A name is a tail of the cell's own text, an animation count is
// at least 1 where the cell has one, and the percents stay within 0 ... 100.
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "FuzzTempHost.h"
#include "data/CCGList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tsumugi;
  fuzzing::FuzzTempHost().messageBoxes.Clear();
  static const bool folder = mkdir("spt", 0755) == 0 || errno == EEXIST;
  if (!folder || !fuzzing::WriteFuzzInput("spt/cglist01.xtx", data, size)) return 0;
  for (int32_t encoding : {1, 2}) {
    CCGList list(nullptr, 1, encoding);
    if (list.ListCount() != 1) std::abort();
    const int32_t cells = list.CellCount(0);
    if (cells < 0 || cells > CCGList::kListSlots) std::abort();
    for (int32_t cell = -1; cell <= cells; ++cell) {
      const char* whole = list.GetName(0, cell, 0);
      const char* name = list.GetName(0, cell, 1);
      if ((whole == nullptr) != (cell < 0 || cell >= cells)) std::abort();
      if (whole && (!name || name < whole || name > whole + std::strlen(whole))) std::abort();
      const int anime = list.ParseAnime(0, cell);
      if (anime && list.GetAnimePattern(0, cell) < 1) std::abort();
      (void)list.IsAnime(0, cell);
      (void)list.AnimeFirst(0, cell);
      (void)list.AnimeCount(0, cell);
      for (int32_t kind = -1; kind <= 8; ++kind) (void)list.GetPrintParam(kind, 0, cell);
    }
    const int32_t total = list.GetTotalPercent(), chara = list.GetCharaPercent(0);
    if (total < 0 || total > 100 || chara < 0 || chara > 100) std::abort();
  }
  return 0;
}
