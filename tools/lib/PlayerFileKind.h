// What a player's file is, for the dump tools: each reads one kind and names
// a file of another kind with the tool that reads it, in place of calling it
// damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace tsumugi::tools {

enum class EPlayerFile {
  kUnknown,
  kSystemFile,   // "sysfile2.sav": "FILE INFO", then the other sections
  kSaveSlot,     // "data<n>.sav": the save header, then "INFO"
  kChartSlot,    // "chart<c>\slot<id>.dat": the "GAMESTATUS" block first
  kSeenParts,    // "mita.dat": one byte a block id, no header
  kPassedLinks,  // "tsuka.dat": one byte a block id, no header
  kResultTable,  // "result.sav", "result.org": 1,024 numbers, no header
};

// The kind by the file's first bytes (head: its first 64 bytes, or all of a
// shorter one); a file that opens with none of the headers by its name, for
// the kinds that have no header.
EPlayerFile RecognisePlayerFile(const std::string& hostPath, const uint8_t* head, size_t size);

// Of a file that is none of the kinds in `own` (what the tool reads, named
// by `ownName`, "a save slot"), says on err what it is instead, after the
// tool's name: "savdump: <path> is a system file, not a save slot:
// sysfiledump reads it", and answers true. False, with nothing said, for a
// file of one of those kinds or of none known.
bool RefuseAnotherPlayerFile(const char* tool, const std::string& hostPath, const uint8_t* head, size_t size,
                             std::initializer_list<EPlayerFile> own, const char* ownName, FILE* err);

}  // namespace tsumugi::tools
