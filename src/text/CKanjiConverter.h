// Kana-to-kanji conversion for the on-screen keyboard: the typed reading goes
// to the host's converter and the candidates come back as code page 932
// strings, each at most 63 bytes and made only of double-byte characters, at
// most 128 of them per request. The keyboard steps through them by position.
//
// The reading a request hands over is cut to 126 characters (UTF-16 units, as
// the conversion service counts them); with no converter on the host the
// converter is not initialised and the keyboard offers the reading itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tsumugi {

class ITextInput;

class CKanjiConverter {
 public:
  static constexpr int32_t kCapacity = 128;
  static constexpr int32_t kSlotSize = 64;
  static constexpr int32_t kReadingLimit = 126;  // UTF-16 units the request keeps

  // On the host's text input; `host` replaces it (tests), null for none.
  CKanjiConverter();
  explicit CKanjiConverter(ITextInput* host);
  ~CKanjiConverter();
  CKanjiConverter(const CKanjiConverter&) = delete;
  CKanjiConverter& operator=(const CKanjiConverter&) = delete;

  // Candidates for a code page 932 reading (null keeps the reading of the
  // previous request): the count is emptied first, then every candidate the
  // host gives passes AddCandidate. false when not initialised or the host's
  // conversion failed.
  bool EnumCandidates(const char* readingCp932);
  // One candidate (UTF-8) of index of total: kept when it converts to code page
  // 932 within 63 bytes and holds only double-byte characters. false once the
  // table is full (no further candidate is asked for).
  bool AddCandidate(int32_t index, int32_t total, std::string_view candidateUtf8);
  // Lets go of the host's converter; not initialised afterwards.
  void Release();

  const char* Candidate(int32_t n) const;
  // The reading of the last request as handed to the host (UTF-8, cut).
  const std::string& StoreText() const { return storeText_; }

  // Read and written by the keyboard directly.
  int32_t candidateCount = 0;
  std::unique_ptr<char[]> candidateTable;  // kCapacity slots of kSlotSize bytes
  int32_t capacity = kCapacity;
  int32_t slotSize = kSlotSize;
  int32_t position = 0;
  int32_t initialised = 0;

 private:
  ITextInput* host_ = nullptr;
  std::string storeText_;
};

// The reading cut to at most `units` UTF-16 units (characters beyond the basic
// plane count two), never inside a character.
std::string CutUtf8ToUtf16Units(std::string_view utf8, size_t units);

}  // namespace tsumugi
