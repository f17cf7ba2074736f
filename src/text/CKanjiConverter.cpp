/*
 * Turns a typed reading into a table of fixed-size code page 932 strings by way of the host's
 * converter. EnumCandidates recodes and cuts the reading, hands it over and passes the results in
 * order to AddCandidate, which filters them and appends to the table. Candidate reads only slots
 * below candidateCount, and a pointer it gave out shows other text once a later request refills
 * that slot.
 */
#include "text/CKanjiConverter.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/Cp932.h"
#include "host/TextInput.h"

namespace tsumugi {
namespace {

// Conversion failures go to the diagnostic output only; the player sees none.
void Trace(const char* text) { std::fprintf(stderr, "%s\n", text); }

// A stray continuation byte or an invalid lead counts as one byte, so a walk over damaged text
// still moves on.
int Utf8Length(uint8_t b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

// A four-byte character takes two units: with units = 3 and two such characters, the second would
// make 4, so only the first 4 bytes are returned.
std::string CutUtf8ToUtf16Units(std::string_view utf8, size_t units) {
  size_t used = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const int length = Utf8Length(static_cast<uint8_t>(utf8[i]));
    const size_t need = length == 4 ? 2 : 1;
    if (used + need > units || i + static_cast<size_t>(length) > utf8.size()) break;
    used += need;
    i += static_cast<size_t>(length);
  }
  return std::string(utf8.substr(0, i));
}

CKanjiConverter::CKanjiConverter() : CKanjiConverter(HostTextInput()) {}

CKanjiConverter::CKanjiConverter(ITextInput* host)
    : candidateTable(new char[static_cast<size_t>(kCapacity) * kSlotSize]()), host_(host) {
  initialised = host_ && host_->CanConvert() ? 1 : 0;
  if (!initialised) host_ = nullptr;
}

CKanjiConverter::~CKanjiConverter() { Release(); }

void CKanjiConverter::Release() {
  host_ = nullptr;
  initialised = 0;
}

const char* CKanjiConverter::Candidate(int32_t n) const {
  if (n < 0 || n >= candidateCount || !candidateTable) return nullptr;
  return candidateTable.get() + static_cast<size_t>(n) * kSlotSize;
}

bool CKanjiConverter::EnumCandidates(const char* readingCp932) {
  if (!initialised || !host_) {
    Trace("_CRT_WARN, 初期化に失敗したのに EnumCandidates() が呼ばれました。");
    return false;
  }
  // Emptied before the host is asked, so a failed conversion leaves no old candidates.
  candidateCount = 0;
  if (!readingCp932) {
    Trace("_CRT_WARN, *** ERROR *** i_string is bad ptr.");
  } else {
    // Characters with no UTF-8 form are dropped from the reading.
    storeText_ = CutUtf8ToUtf16Units(Cp932ToUtf8Lossy(readingCp932), kReadingLimit);
  }
  std::vector<std::string> found;
  if (!host_->Convert(storeText_, &found)) {
    Trace("_CRT_WARN, 再変換に失敗しました。");
    return false;
  }
  const int32_t total = static_cast<int32_t>(found.size());
  for (int32_t i = 0; i < total; ++i) {
    if (!AddCandidate(i, total, found[static_cast<size_t>(i)])) break;
  }
  return true;
}

bool CKanjiConverter::AddCandidate(int32_t, int32_t, std::string_view candidateUtf8) {
  if (candidateCount >= capacity) return false;
  std::optional<std::string> cp932 = Utf8ToCp932(candidateUtf8);
  // The slot holds 63 bytes and a terminator.
  if (!cp932 || cp932->empty() || cp932->size() > static_cast<size_t>(slotSize - 1)) return true;
  // One single-byte character refuses the whole candidate: for 82 A0 41, index 2 meets 41, which
  // is no lead byte. Refusal still returns true, so the caller goes on to the next candidate.
  for (size_t i = 0; i < cp932->size(); i += 2) {
    const uint8_t b = static_cast<uint8_t>((*cp932)[i]);
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
    if (!lead || i + 1 >= cp932->size()) return true;
  }
  char* slot = candidateTable.get() + static_cast<size_t>(candidateCount) * kSlotSize;
  std::memset(slot, 0, kSlotSize);
  std::memcpy(slot, cp932->data(), cp932->size());
  ++candidateCount;
  return true;
}

}  // namespace tsumugi
