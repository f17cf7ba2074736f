// The scene-voice list "zuq\sceneVoice.xtx": an index over a text list, in
// groups of entries with 32 flag bits each. Group i belongs to character i of
// the scene table, entry (first entry of group i) + s to its scene s. Only the
// first character of a token counts for the index:
//   '['   opens the next group;
//   '@'   opens the next entry (the tokens after it, up to the next '@', are
//         its own and stay in the list for the screens that read them);
//   '#n'  sets flag bit n (0 ... 31) of the open entry;
// every other token is left to the readers. At most 99 groups and 999 entries
// are indexed; a group or entry beyond them, the '#' tokens that follow it and
// a bit number outside 0 ... 31 change nothing.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CNameList;

class CSceneVoiceList {
 public:
  static constexpr const char* kFileName = "zuq\\sceneVoice.xtx";
  static constexpr int32_t kMaxGroups = 99;
  static constexpr int32_t kMaxEntries = 999;

  CSceneVoiceList();
  ~CSceneVoiceList();
  CSceneVoiceList(const CSceneVoiceList&) = delete;
  CSceneVoiceList& operator=(const CSceneVoiceList&) = delete;

  // Loads and indexes the file (a missing one shows the text list's message and
  // leaves an empty index). Returns the loaded flag.
  int Load();
  // Indexes the tokens of a list already loaded (Load's second half).
  void Index();
  void Release();

  int IsLoaded() const { return loaded_; }
  int32_t GroupCount() const { return groupCount_; }
  int32_t EntryCount() const { return entryCount_; }
  // First entry and entry count of group g; for g = GroupCount() the first
  // entry is the number of entries. 0 out of range.
  int32_t GroupFirstEntry(int32_t g) const;
  int32_t GroupEntryCount(int32_t g) const;
  // The token number of entry e's '@' token; for e = EntryCount() the token
  // count + 1. 0 out of range.
  int32_t EntryLine(int32_t e) const;
  int32_t EntryFlags(int32_t e) const;
  // The tokens themselves, null before Load.
  const CNameList* List() const { return list_.get(); }

 private:
  std::unique_ptr<CNameList> list_;
  int32_t groupCount_ = 0;
  int32_t loaded_ = 0;
  int32_t groupFirstEntry_[kMaxGroups + 1] = {};
  int32_t groupEntryCount_[kMaxGroups + 1] = {};
  int32_t entryLine_[kMaxEntries + 1] = {};
  int32_t entryFlags_[kMaxEntries + 1] = {};
  int32_t entryCount_ = 0;
};

}  // namespace tsumugi
