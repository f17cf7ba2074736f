#include "data/CSceneList.h"

#include <algorithm>
#include <cstdio>

#include "base/ByteOrder.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "data/FileOpen.h"

namespace tsumugi {

int CSceneList::Load() {
  Release();
  int64_t fileSize = 0;
  UniqueFile file(OpenPackedFile(kFileName, "rb", &fileSize));
  if (!file) {
    // One character with one scene: script 2, one entry, entry 1.
    static constexpr uint8_t kDefault[] = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    Parse(kDefault, sizeof kDefault);
    data_[0] = 0;
    size_ = 0;
    ReportError(FixedText(EFixedText::kSceneTableNotFound), "ERROR");
    loaded_ = 0;
    return loaded_;
  }
  // The size word says how much to read (16000 bytes when it is below 4); the
  // stream of a pack runs on into the next file, so never more than the file.
  uint8_t head[4] = {};
  const size_t got = std::fread(head, 1, sizeof head, file.get());
  int64_t want = got == sizeof head ? ReadLE32(head) : 0;
  if (want < 4) want = kSizeWhenUnset;
  want = std::min(want, fileSize);
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(want, 0)));
  std::copy(head, head + std::min(got, bytes.size()), bytes.begin());
  size_t have = std::min(got, bytes.size());
  if (have < bytes.size()) have += std::fread(bytes.data() + have, 1, bytes.size() - have, file.get());
  bytes.resize(have);
  Parse(bytes.data(), bytes.size());
  if (!problem_.empty()) std::fprintf(stderr, "%s: %s\n", kFileName, problem_.c_str());
  loaded_ = 1;
  return loaded_;
}

int CSceneList::Parse(const uint8_t* bytes, size_t size) {
  Release();
  // Whole words only; the size word is capped at what is there.
  const size_t words = size / 4;
  data_.assign(std::max<size_t>(words, 2), 0);
  for (size_t i = 0; i < words; ++i) data_[i] = ReadLE32(bytes + 4 * i);
  if (words < 2) problem_ = "the file is shorter than its two header words";
  const int64_t stated = data_[0];
  const int64_t available = static_cast<int64_t>(4 * words);
  size_ = static_cast<int32_t>(std::min<int64_t>(stated < 4 ? kSizeWhenUnset : stated, available));
  // Words past the stated size are not part of the table (the character count
  // too, when the size leaves no room for it).
  const size_t held = static_cast<size_t>(size_) / 4;
  data_.resize(std::max<size_t>(held, 2));
  for (size_t i = std::max<size_t>(held, 1); i < data_.size(); ++i) data_[i] = 0;
  if (words >= 2 && held < 2 && problem_.empty()) problem_ = "the size word leaves no room for the character count";
  if (words >= 1 && stated >= 4 && stated > available && problem_.empty())
    problem_ = "the size word is larger than the file";
  data_[0] = size_;
  charaCount_ = data_[1];
  Index();
  return problem_.empty() ? 1 : 0;
}

// Walks the characters and their records, keeping only what lies whole inside
// the words held; the first damage ends the table there.
void CSceneList::Index() {
  const int64_t end = static_cast<int64_t>(data_.size());
  if (charaCount_ < 0) {
    if (problem_.empty()) problem_ = "the character count is negative";
    charaCount_ = 0;
  }
  int64_t cursor = 2;
  int32_t characters = 0;
  for (; characters < charaCount_; ++characters) {
    if (cursor >= end) {
      if (problem_.empty()) problem_ = "the characters run past the end of the file";
      break;
    }
    const int32_t n = data_[cursor];
    if (n < 0) {
      if (problem_.empty()) problem_ = "a scene count is negative";
      break;
    }
    firstScene_.push_back(static_cast<int32_t>(recordPositions_.size()));
    sceneCount_.push_back(0);
    negativeCount_.push_back(0);
    ++cursor;
    for (int32_t s = 0; s < n; ++s) {
      // A record needs its two words and its k entries inside the table.
      const int32_t k = cursor + 1 < end ? data_[cursor + 1] : -1;
      if (k < 0 || cursor + 2 + k > end) {
        if (problem_.empty()) problem_ = k < 0 && cursor + 1 < end ? "an entry count is negative"
                                                                  : "a scene record runs past the end of the file";
        break;
      }
      recordPositions_.push_back(static_cast<int32_t>(cursor));
      ++sceneCount_.back();
      if (data_[cursor] < 0) ++negativeCount_.back();
      cursor += 2 + k;
    }
    if (!problem_.empty()) {
      ++characters;  // the character reached keeps the scenes that were whole
      break;
    }
  }
  charaCount_ = characters;
}

void CSceneList::Release() {
  data_.clear();
  recordPositions_.clear();
  firstScene_.clear();
  sceneCount_.clear();
  negativeCount_.clear();
  size_ = 0;
  charaCount_ = 0;
  loaded_ = 0;
  problem_.clear();
}

int32_t CSceneList::SceneCount(int32_t c) const {
  return c >= 0 && c < charaCount_ ? sceneCount_[static_cast<size_t>(c)] : 0;
}

int32_t CSceneList::NegativeCount(int32_t c) const {
  return c >= 0 && c < charaCount_ ? negativeCount_[static_cast<size_t>(c)] : 0;
}

const int32_t* CSceneList::Record(int32_t c, int32_t s) const {
  if (s < 0 || s >= SceneCount(c)) return nullptr;
  const int32_t position = recordPositions_[static_cast<size_t>(firstScene_[static_cast<size_t>(c)] + s)];
  return data_.data() + position;
}

int32_t CSceneList::ScriptNumber(int32_t c, int32_t s) const {
  const int32_t* record = Record(c, s);
  return record ? record[0] : 0;
}

int32_t CSceneList::EntryCount(int32_t c, int32_t s) const {
  const int32_t* record = Record(c, s);
  return record ? record[1] : 0;
}

int32_t CSceneList::Entry(int32_t c, int32_t s, int32_t i) const {
  const int32_t* record = Record(c, s);
  return record && i >= 0 && i < record[1] ? record[2 + i] : 0;
}

}  // namespace tsumugi
