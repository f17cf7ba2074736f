// A chart slot file "<save folder>\chart<c>\slot<id>.dat": the save point of
// one route-chart block, from which the chart restarts the story. c is the
// block's chart from 1, id its global block id. Little-endian, four sections:
// - the 7,088-byte game-status block, opening with its section header
//    (int32 7088, int32 2, 8 zero bytes, "GAMESTATUS" zero-padded to 16);
// - int32 byte count, then int32 words coding variables 0 to 999: a non-zero
//    value is one word, a run of zeros the two words 0 and the run's length;
// - int32 byte count, then bytes coding the route table: a non-zero byte is
//    itself, a run of zero bytes the two bytes 0 and the run's length (1 to
//    255; longer runs are split);
// - int32 byte count, then int32 words coding the open-bit words: a word
//    other than -1 is itself, a run of -1 words the two words -1 and the
//    run's length.
// Decoding never runs past the file, the 1,000 variables, the route table or
// the open words; what lies beyond is skipped. A file shorter than the
// status block or whose status block does not open with its header is not a
// slot file: it reads as missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi {

class CChartSlotFile {
 public:
  static constexpr int32_t kVarCount = 1000;

  // The file of a global block id (chart = id / blockSize + 1).
  static std::string FileName(int32_t id, int32_t blockSize);
  // "<save folder>\chart<c>" of chart index c (from 0).
  static std::string FolderName(int32_t chart);

  // The section codings.
  static std::vector<uint8_t> EncodeWords(const int32_t* words, size_t count, int32_t marker);
  static std::vector<uint8_t> EncodeBytes(const uint8_t* bytes, size_t count);
  // Decodes count bytes of coded words into out (at most outCount words); the
  // number of words written.
  static size_t DecodeWords(const uint8_t* code, size_t count, int32_t marker, int32_t* out, size_t outCount);
  static size_t DecodeBytes(const uint8_t* code, size_t count, uint8_t* out, size_t outCount);

  // The whole file: the status block (7,088 bytes, its header written here),
  // variables 0 to 999, the route table and the open words.
  static std::vector<uint8_t> Build(const uint8_t* status, const int32_t* vars, const std::vector<uint8_t>& routes,
                                    const std::vector<int32_t>& openWords);
  // Writes Build's bytes through a temporary file; true when in place. A file
  // that stands there but cannot be read is not written over (false).
  static bool Write(const std::string& name, const std::vector<uint8_t>& bytes);

  // What a read file holds. varCount: the variables decoded (from variable 0).
  struct SContents {
    std::vector<uint8_t> status;
    std::vector<int32_t> vars;
    size_t varCount = 0;
  };
  // Parses a file's bytes; the route table and the open words are decoded
  // over the given tables (as far as the codes reach). False when the bytes
  // are not a slot file (nothing is changed then).
  static bool Parse(const std::vector<uint8_t>& bytes, SContents* out, std::vector<uint8_t>* routes,
                    std::vector<int32_t>* openWords);
  // Reads a file whole (at most 16 MiB); false when it is missing or cannot
  // be read, *error (optional) then telling which: ENOENT for a missing file,
  // else the errno of the open or the read.
  static bool ReadBytes(const std::string& name, std::vector<uint8_t>* bytes, int* error = nullptr);
  // True when the first 32 bytes are the game-status header.
  static bool HasStatusHeader(const uint8_t* bytes, size_t size);
};

}  // namespace tsumugi
