/*
 * Packs a save point into one run-length coded byte buffer and unpacks it again, and moves such
 * buffers to and from disk. Build puts the status block first and appends three counted sections,
 * which Parse must take in that same order, since nothing but position tells them apart. Packing
 * and disk access are separate steps: Write takes finished bytes, and ReadBytes hands back raw
 * ones that Parse still has to accept. No state is kept between calls.
 */
#include "data/CChartSlotFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/ByteOrder.h"
#include "data/AtomicFile.h"
#include "data/CUnreadableFile.h"
#include "data/FileOpen.h"
#include "data/GameStatusLayout.h"
#include "data/HostPath.h"
#include "data/SaveFolder.h"

namespace tsumugi {
namespace {

constexpr int32_t kStatusId = 2;
// The six bytes after the ten letters are zero, so comparing all 16 also checks the padding.
constexpr char kStatusName[16] = "GAMESTATUS";
constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

void AppendWord(std::vector<uint8_t>& out, int32_t v) {
  uint8_t b[4];
  WriteLE32(b, v);
  out.insert(out.end(), b, b + 4);
}

// count + 4 bytes: the byte count, then the code.
void AppendSection(std::vector<uint8_t>& out, const std::vector<uint8_t>& code) {
  AppendWord(out, static_cast<int32_t>(code.size()));
  out.insert(out.end(), code.begin(), code.end());
}

// The next section of bytes at *pos: its code and byte count, held to what
// the file has; false when not even the count is there.
bool NextSection(const std::vector<uint8_t>& bytes, size_t* pos, const uint8_t** code, size_t* count) {
  if (bytes.size() < *pos + 4) return false;
  const int32_t declared = ReadLE32(bytes.data() + *pos);
  *pos += 4;
  // Cannot wrap below zero: *pos never passes the end. A count larger than the rest is cut to it,
  // which leaves *pos at the end, so the next call returns false.
  const size_t left = bytes.size() - *pos;
  *count = declared > 0 ? std::min(static_cast<size_t>(declared), left) : 0;
  *code = bytes.data() + *pos;
  *pos += *count;
  return true;
}

}  // namespace

std::string CChartSlotFile::FolderName(int32_t chart) {
  return std::string(GetSaveFolderName()) + "\\chart" + std::to_string(chart + 1);
}

std::string CChartSlotFile::FileName(int32_t id, int32_t blockSize) {
  // The max keeps a block size of 0 from dividing by zero. With id 250 and block size 100 the
  // chart index is 2, giving "chart3\slot250.dat".
  return FolderName(id / std::max(blockSize, 1)) + "\\slot" + std::to_string(id) + ".dat";
}

std::vector<uint8_t> CChartSlotFile::EncodeWords(const int32_t* words, size_t count, int32_t marker) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < count;) {
    if (words[i] != marker) {
      AppendWord(out, words[i++]);
      continue;
    }
    // Even a single marker gets a length word, because the decoder takes the word after a marker
    // as a length. With marker 0, the words 5 0 0 0 7 become 5 0 3 7.
    size_t run = 0;
    while (i < count && words[i] == marker) ++i, ++run;
    AppendWord(out, marker);
    AppendWord(out, static_cast<int32_t>(run));
  }
  return out;
}

std::vector<uint8_t> CChartSlotFile::EncodeBytes(const uint8_t* bytes, size_t count) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < count;) {
    if (bytes[i] != 0) {
      out.push_back(bytes[i++]);
      continue;
    }
    // The length must fit in one byte, so 300 zeros come out as 0 255 0 45.
    size_t run = 0;
    while (i < count && bytes[i] == 0 && run < 255) ++i, ++run;
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(run));
  }
  return out;
}

size_t CChartSlotFile::DecodeWords(const uint8_t* code, size_t count, int32_t marker, int32_t* out,
                                   size_t outCount) {
  size_t n = 0;
  for (size_t i = 0; i + 4 <= count && n < outCount; i += 4) {
    const int32_t w = ReadLE32(code + i);
    if (w != marker) {
      out[n++] = w;
      continue;
    }
    // A marker cut off from its length ends the decoding; the words before it still count.
    if (i + 8 > count) break;
    i += 4;
    const int32_t run = ReadLE32(code + i);
    // A zero or negative length writes nothing, and an overlong one stops at outCount.
    for (int32_t k = 0; k < run && n < outCount; ++k) out[n++] = marker;
  }
  return n;
}

size_t CChartSlotFile::DecodeBytes(const uint8_t* code, size_t count, uint8_t* out, size_t outCount) {
  size_t n = 0;
  for (size_t i = 0; i < count && n < outCount; ++i) {
    if (code[i] != 0) {
      out[n++] = code[i];
      continue;
    }
    if (i + 1 >= count) break;
    const size_t run = code[++i];
    for (size_t k = 0; k < run && n < outCount; ++k) out[n++] = 0;
  }
  return n;
}

std::vector<uint8_t> CChartSlotFile::Build(const uint8_t* status, const int32_t* vars,
                                           const std::vector<uint8_t>& routes,
                                           const std::vector<int32_t>& openWords) {
  std::vector<uint8_t> out(static_cast<size_t>(game_status::kSize), 0);
  // A non-null status must hold the full kSize bytes, and vars below kVarCount values.
  if (status) std::memcpy(out.data(), status, out.size());
  // Written after the copy, so the header holds whatever the caller's first 32 bytes were;
  // HasStatusHeader would otherwise turn the file down on reading.
  WriteLE32(out.data(), game_status::kSize);
  WriteLE32(out.data() + 4, kStatusId);
  std::memset(out.data() + 8, 0, 8);
  std::memcpy(out.data() + 16, kStatusName, sizeof kStatusName);
  std::vector<int32_t> values(kVarCount, 0);
  if (vars) std::copy(vars, vars + kVarCount, values.begin());
  AppendSection(out, EncodeWords(values.data(), values.size(), 0));
  AppendSection(out, EncodeBytes(routes.data(), routes.size()));
  AppendSection(out, EncodeWords(openWords.data(), openWords.size(), -1));
  return out;
}

bool CChartSlotFile::Write(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Each save point takes the place of the block's last one, but a file that
  // stands there and cannot be read is left as it is.
  if (GamePathExists(name, EPathUse::kPlayerData)) {
    // Opened only to learn the error, with nothing read from it; the handle is gone before the
    // file is replaced.
    int error = 0;
    UniqueFile current(OpenFile(name.c_str(), "rb", nullptr, &error));
    CUnreadableFile target;
    target.Note(name, error, false);
    if (target.LeaveOutSave()) return false;
  }
  return WriteFileAtomically(name.c_str(), bytes.data(), bytes.size());
}

bool CChartSlotFile::HasStatusHeader(const uint8_t* bytes, size_t size) {
  if (!bytes || size < static_cast<size_t>(game_status::kSize)) return false;
  static const uint8_t kZeros[8] = {};
  return ReadLE32(bytes) == game_status::kSize && ReadLE32(bytes + 4) == kStatusId &&
         std::memcmp(bytes + 8, kZeros, 8) == 0 && std::memcmp(bytes + 16, kStatusName, sizeof kStatusName) == 0;
}

bool CChartSlotFile::Parse(const std::vector<uint8_t>& bytes, SContents* out, std::vector<uint8_t>* routes,
                           std::vector<int32_t>* openWords) {
  if (!HasStatusHeader(bytes.data(), bytes.size())) return false;
  SContents contents;
  contents.status.assign(bytes.begin(), bytes.begin() + game_status::kSize);
  // Variables the code does not reach stay 0, and varCount tells how many were really decoded.
  contents.vars.assign(kVarCount, 0);
  size_t pos = static_cast<size_t>(game_status::kSize);
  const uint8_t* code = nullptr;
  size_t count = 0;
  if (NextSection(bytes, &pos, &code, &count))
    contents.varCount = DecodeWords(code, count, 0, contents.vars.data(), contents.vars.size());
  // NextSection stands first in the condition so that pos moves past the routes even when the
  // caller passes no table; otherwise the open words would be read from the wrong place.
  if (NextSection(bytes, &pos, &code, &count) && routes)
    DecodeBytes(code, count, routes->data(), routes->size());
  if (NextSection(bytes, &pos, &code, &count) && openWords)
    DecodeWords(code, count, -1, openWords->data(), openWords->size());
  // Filled only at the end, while routes and openWords are written in place and keep their old
  // entries past the decoded part.
  if (out) *out = std::move(contents);
  return true;
}

bool CChartSlotFile::ReadBytes(const std::string& name, std::vector<uint8_t>* bytes, int* error) {
  int failure = ENOENT;
  // From here on error is never null, so the calls below can share it.
  if (!error) error = &failure;
  *error = ENOENT;
  // A block without a save point is the usual case: no line for it.
  if (!GamePathExists(name, EPathUse::kPlayerData)) return false;
  int64_t size = 0;
  UniqueFile file(OpenFile(name.c_str(), "rb", &size, error));
  if (!file) return false;
  if (size < 0) size = 0;
  bytes->assign(static_cast<size_t>(std::min(size, kMaxFileSize)), 0);
  // Cuts the buffer to what was really read, so a short read leaves no zero bytes at the end that
  // would pass for file content.
  bytes->resize(ReadUpTo(file.get(), bytes->data(), bytes->size(), error));
  return *error == 0;
}

}  // namespace tsumugi
