// Kana-to-kanji conversion on the anthy library: a reading in UTF-8 gives its
// candidates in UTF-8. Nothing is learnt or written: no segment is committed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tsumugi {

class CAnthyConverter {
 public:
  CAnthyConverter() = default;
  ~CAnthyConverter();
  CAnthyConverter(const CAnthyConverter&) = delete;
  CAnthyConverter& operator=(const CAnthyConverter&) = delete;

  // Starts the library on first use; false when it cannot be started.
  bool Available();
  // The candidates, in this order: the first candidate of every segment of the
  // library's own division joined, then every candidate of the reading taken as
  // one segment, then the reading itself; each text once. false when the
  // library is not there or cannot convert the reading.
  bool Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8);

 private:
  bool tried_ = false;
  bool started_ = false;
  void* context_ = nullptr;  // anthy_context_t
};

}  // namespace tsumugi
