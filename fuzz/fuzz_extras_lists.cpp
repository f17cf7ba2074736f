// The lists of the extras screens from outside: the bytes are written as a
// text list and read the way each screen reads it (the results' descriptions,
// the glossary's terms, a voice library's entries, the music room's tracks).
// Nothing may read past the list or make an entry that points outside it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzTempHost.h"
#include "data/CNameList.h"
#include "modes/extras/CCommonListenBGM.h"
#include "modes/extras/CCommonListenVoice.h"
#include "modes/extras/CCommonPrintResult.h"
#include "modes/extras/CCommonPrintTerm.h"
#include "modes/extras/CVoiceFlagTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::FuzzTempHost().messageBoxes.Clear();
  if (!tsumugi::fuzzing::WriteFuzzInput("fuzz.xtx", data, size)) return 0;
  tsumugi::CNameList list(1000);
  list.LoadFile("fuzz.xtx", 0, 0);

  for (int32_t i = 0; i < 8; ++i) {
    const auto d = tsumugi::CCommonPrintResult::ReadDescription(list, i, 6);
    if (d.lines.size() != 6 || d.length != static_cast<int32_t>(d.joined.size() / 2)) std::abort();
    const std::string part = tsumugi::CCommonPrintResult::VisiblePart(d.joined, i, 33);
    if (part.size() > d.joined.size()) std::abort();
  }

  const auto terms = tsumugi::CCommonPrintTerm::ReadTerms(list);
  if (terms.size() != static_cast<size_t>(list.Count() / 4)) std::abort();
  const auto shown = tsumugi::CCommonPrintTerm::BuildTermList(terms, {0, 3});
  if (shown.size() > terms.size()) std::abort();

  tsumugi::CVoiceFlagTable table;
  const auto bytes = tsumugi::CVoiceFlagTable::Bytes(tsumugi::CVoiceFlagTable::Sorted({{"a", 1}, {"b", 2}, {"b", 3}}));
  table.LoadBytes(bytes.data(), bytes.size());
  const auto entries = tsumugi::CCommonListenVoice::ReadEntries(
      list, table, [](const char* name) { return name && name[0] == 'v' ? 1500 : -1; }, nullptr);
  for (const auto& e : entries) {
    if (e.found && (e.first < 0 || e.last >= table.Count() || e.first > e.last)) std::abort();
  }

  // The list read as a track list, with itself as the music list, in both text modes.
  for (int32_t codeByte : {1, 2}) {
    const auto tracks = tsumugi::CCommonListenBGM::ReadTracks(
        list, &list, {1, codeByte == 1 ? 1 : 0, "???", codeByte, "_"}, [](const char*) { return -1; });
    if (tracks.size() != static_cast<size_t>(list.Count() / 8)) std::abort();
    // A music number is -1 or an entry of the music list (a number the cells give may pass its end).
    for (const auto& t : tracks) {
      if (t.musicNumber < -1 || t.nameLength < 0 || t.lockedLength < 0) std::abort();
    }
  }
  return 0;
}
