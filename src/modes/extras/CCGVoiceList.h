// The CG voice list "spt\cgVoice.xtx": which voice the CG viewer plays for a
// picture. The list is triples of tokens: character number (from 1), lowest CG
// number (from 1) and a voice name; an entry applies to that character's
// pictures from its lowest CG on, until the next entry of the character takes
// over. A name beginning "-" stops every sound instead. The list is read only
// when the game runs from the pack archive and the pack holds it; with loose
// files no CG has a voice.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tsumugi {

class CNameList;

class CCGVoiceList {
 public:
  static constexpr const char* kFileName = "spt\\cgVoice.xtx";
  static constexpr int32_t kListSlots = 1000;
  // The most characters a CG list has; entries of higher numbers name no list.
  static constexpr int32_t kMaxCharacters = 256;

  CCGVoiceList();
  ~CCGVoiceList();
  CCGVoiceList(const CCGVoiceList&) = delete;
  CCGVoiceList& operator=(const CCGVoiceList&) = delete;

  // Reads the list from the pack (see above); anything else leaves it empty.
  void Load();
  // Builds the entries from a list already read (Load's second half); tokens
  // after the last whole triple are ignored. An entry whose character number
  // is below 1 or above kMaxCharacters has no character and is skipped.
  void Index(std::unique_ptr<CNameList> list);
  void Release();

  int IsLoaded() const { return loaded_; }
  // The largest character number of the entries kept.
  int32_t Count() const { return count_; }
  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
  // The voice of character index chara (from 0) at CG index cg (from 0): the
  // last entry of the character's run whose lowest CG is at most cg; null when
  // none applies.
  const char* Pick(int32_t chara, int32_t cg) const;

 private:
  struct SEntry {
    int32_t chara;
    int32_t lowest;
    int32_t nameToken;
  };
  struct SRun {
    int32_t first = -1;
    int32_t count = -1;
  };

  std::unique_ptr<CNameList> list_;
  std::vector<SEntry> entries_;
  std::vector<SRun> runs_;  // per character index
  int32_t count_ = 0;
  int loaded_ = 0;
};

}  // namespace tsumugi
