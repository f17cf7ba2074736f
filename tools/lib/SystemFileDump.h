// Reading a system file for people: its sections as the file lays them out, the
// "SYSTEM DATA" fields by name and the number of set bits in each bit array.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tsumugi::tools {

enum class ESystemFieldKind {
  kInt,     // one int32
  kWords,   // size / 4 int32 in a row
  kPacked,  // the 72 signed 5-bit values
  kText,    // a zero-terminated code page 932 text of size bytes
  kBytes,   // size bytes in hexadecimal
};

struct SSystemFieldName {
  const char* name;
  int offset;  // from the start of the "SYSTEM DATA" section
  ESystemFieldKind kind;
  int size;  // bytes
};

// Every named field of "SYSTEM DATA", in offset order.
const std::vector<SSystemFieldName>& SystemFieldNames();

// Prints the file at hostPath to out, problems to err. 0 for a sound file, 1 for
// a file that is not 142,272 bytes or is damaged (what can be read is still
// printed) and for another player's file (named with the tool that reads it,
// nothing printed), 2 when it cannot be opened.
int DumpSystemFile(const std::string& hostPath, FILE* out, FILE* err);

}  // namespace tsumugi::tools
