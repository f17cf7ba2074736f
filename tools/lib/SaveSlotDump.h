// Reading a save slot for people: its chunks as the file lays them out, every
// "GAMESTATUS" field by name and what the other chunks hold.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tsumugi::tools {

enum class EStatusFieldKind {
  kInt,      // one int32
  kHex,      // one int32 in hexadecimal (bit masks)
  kWords,    // size / 4 int32 in a row
  kShorts,   // size / 2 int16 in a row
  kRecords,  // rows of 16 int32
  kTexts,    // zero-terminated code page 932 texts of `unit` bytes each
  kMachine,  // a machine block: gosub depth and the call-stack words it uses
};

struct SStatusFieldName {
  const char* name;
  int offset;  // from the chunk's first header byte
  EStatusFieldKind kind;
  int size;      // bytes
  int unit = 0;  // bytes per text (kTexts)
};

// Every named field of "GAMESTATUS", in offset order.
const std::vector<SStatusFieldName>& StatusFieldNames();

// Prints every named field of a 7,088-byte "GAMESTATUS" block, and whether
// its unnamed bytes are zero.
void PrintGameStatus(const uint8_t* status, FILE* out);

// Prints the slot file at hostPath to out, problems to err. 0 for a sound slot,
// 1 for a damaged one (the chunks found before the damage are still listed)
// and for another player's file (named with the tool that reads it, nothing
// printed), 2 when it cannot be read.
int DumpSaveSlot(const std::string& hostPath, FILE* out, FILE* err);

}  // namespace tsumugi::tools
