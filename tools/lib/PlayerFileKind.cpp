/*
 * Decides which kind of player's file a buffer holds and words the message a dump tool prints for
 * a kind it does not read. Recognition tries the chunk headers first and falls back to the base
 * name, so recognised contents win over a misleading name. The refusal compares the result with
 * the kinds the caller accepts and takes its wording from a small table.
 */
#include "lib/PlayerFileKind.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "data/CSaveSlotFile.h"
#include "data/GameStatusLayout.h"

namespace tsumugi::tools {
namespace {

// Whether the 32-byte chunk header at `at` gives this size, id and name (the
// name zero- or blank-padded to 16 bytes).
bool HeaderAt(const uint8_t* head, size_t size, size_t at, int32_t chunkSize, int32_t id, const char* name) {
  // The length test comes first, so a file cut short fails to match and is not read past its end.
  if (size < at + 32 || ReadLE32(head + at) != chunkSize || ReadLE32(head + at + 4) != id) return false;
  const char* stored = reinterpret_cast<const char*>(head + at + 16);
  // A name may fill all 16 bytes with no terminator, hence the bounded length.
  size_t n = strnlen(stored, 16);
  while (n > 0 && stored[n - 1] == ' ') --n;
  // Both length and bytes must agree, so a stored "INFO2" does not pass for "INFO".
  return n == std::strlen(name) && std::memcmp(stored, name, n) == 0;
}

std::string LowerBaseName(const std::string& path) {
  // Without a '/', find_last_of gives npos, and npos + 1 wraps to 0: the whole path is then the
  // base name.
  std::string base = path.substr(path.find_last_of('/') + 1);
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return base;
}

struct SKindText {
  const char* what;    // "a system file"
  const char* reader;  // the tool that reads it, null for none
};

SKindText TextOf(EPlayerFile kind) {
  switch (kind) {
    case EPlayerFile::kSystemFile: return {"a system file", "sysfiledump"};
    case EPlayerFile::kSaveSlot: return {"a save slot", "savdump"};
    case EPlayerFile::kChartSlot: return {"a chart slot file", "chartdump slot"};
    case EPlayerFile::kSeenParts: return {"the seen-parts file (one byte a block, no header)", "chartdump marks"};
    case EPlayerFile::kPassedLinks: return {"the passed-links file (one byte a block, no header)", "chartdump marks"};
    case EPlayerFile::kResultTable: return {"the result table (1,024 numbers, no header)", nullptr};
    case EPlayerFile::kUnknown: break;
  }
  return {"", nullptr};
}

}  // namespace

EPlayerFile RecognisePlayerFile(const std::string& hostPath, const uint8_t* head, size_t size) {
  using SystemFile = CCommonSystemFile;
  using Slot = CSaveSlotFile;
  if (HeaderAt(head, size, 0, SystemFile::kLayout[SystemFile::kFileInfo].size, 0, SystemFile::kLayout[0].name))
    return EPlayerFile::kSystemFile;
  // A slot starts with the size of its own header, and the INFO chunk follows right behind that
  // header; both must hold.
  if (size >= 4 && ReadLE32(head) == Slot::kHeaderSize &&
      HeaderAt(head, size, Slot::kHeaderSize, Slot::kInfoSize, 1, "INFO"))
    return EPlayerFile::kSaveSlot;
  if (HeaderAt(head, size, 0, game_status::kSize, 2, "GAMESTATUS")) return EPlayerFile::kChartSlot;
  // From here on the contents no longer count: even an empty file named "mita.dat" is taken as the
  // seen-parts file.
  const std::string name = LowerBaseName(hostPath);
  if (name == "mita.dat") return EPlayerFile::kSeenParts;
  if (name == "tsuka.dat") return EPlayerFile::kPassedLinks;
  if (name == "result.sav" || name == "result.org") return EPlayerFile::kResultTable;
  return EPlayerFile::kUnknown;
}

bool RefuseAnotherPlayerFile(const char* tool, const std::string& hostPath, const uint8_t* head, size_t size,
                             std::initializer_list<EPlayerFile> own, const char* ownName, FILE* err) {
  const EPlayerFile kind = RecognisePlayerFile(hostPath, head, size);
  // An unknown kind also answers false, leaving it to the caller's own parsing to judge the file.
  if (kind == EPlayerFile::kUnknown || std::find(own.begin(), own.end(), kind) != own.end()) return false;
  const SKindText text = TextOf(kind);
  const std::string reader = text.reader ? std::string(text.reader) + " reads it" : "no tool here prints it";
  std::fprintf(err, "%s: %s is %s, not %s: %s\n", tool, hostPath.c_str(), text.what, ownName, reader.c_str());
  return true;
}

}  // namespace tsumugi::tools
