// The scene table "spt\scene.dat": per character the scenes of the scene
// replay, each a script and a list of entry points in it. The same entry
// numbers name the film bits that mark a part of a scene as seen.
//
// The file is little-endian int32 words: word 0 the file's size in bytes, word 1
// the character count, then for each character its scene count n followed by n
// scene records. A record is the script number (the script's position in
// "spt\project.xtx"; stored negative for a marked scene), the entry count k and
// k entry numbers, k + 2 words in all. Entry e (from 1) is scene label e - 1 of
// the compiled script and film bit e - 1 of that script's row; an entry of 0 or
// below is no film bit.
//
// The file comes from outside: the walk over it never leaves the words the file
// holds. A count that runs past the end, or a negative count, ends the table at
// the last whole record before it; the rest counts as absent characters and
// scenes, and the problem is reported on the error output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi {

class CSceneList {
 public:
  static constexpr const char* kFileName = "spt\\scene.dat";
  // The bytes read when the size word is below 4.
  static constexpr int32_t kSizeWhenUnset = 16000;

  CSceneList() = default;
  ~CSceneList() = default;
  CSceneList(const CSceneList&) = delete;
  CSceneList& operator=(const CSceneList&) = delete;

  // Reads "spt\scene.dat" through the pack-aware open. A missing file shows its
  // message box and leaves the default table of one character with one scene
  // (script 2, entry 1); the loaded flag stays 0 then. Returns the loaded flag.
  int Load();
  // Builds the table from the bytes of a scene file (as Load does once the file
  // is read): the size word is capped at the bytes given. Returns 1 when the
  // table is whole, 0 when damage cut it short (Problem() says where).
  int Parse(const uint8_t* bytes, size_t size);
  void Release();

  int32_t Size() const { return size_; }
  int32_t CharaCount() const { return charaCount_; }
  int IsLoaded() const { return loaded_; }
  // The scenes of character c, its scenes whose script number is stored
  // negative; 0 for characters out of range.
  int32_t SceneCount(int32_t c) const;
  int32_t NegativeCount(int32_t c) const;
  // The record of (c, s): script number, entry count k, then k entries (k + 2
  // words, all inside the table). Null out of range.
  const int32_t* Record(int32_t c, int32_t s) const;
  // Parts of a record; 0 out of range (an entry index outside 0..k-1 too).
  int32_t ScriptNumber(int32_t c, int32_t s) const;
  int32_t EntryCount(int32_t c, int32_t s) const;
  int32_t Entry(int32_t c, int32_t s, int32_t i) const;
  // The first damage found by the last load, empty for a sound file.
  const std::string& Problem() const { return problem_; }

 private:
  void Index();

  std::vector<int32_t> data_;             // the file as words (word 0 = size)
  int32_t size_ = 0;
  int32_t charaCount_ = 0;
  std::vector<int32_t> recordPositions_;  // word index of each scene's record, in file order
  std::vector<int32_t> firstScene_;       // per character, its first index into recordPositions_
  std::vector<int32_t> sceneCount_;
  std::vector<int32_t> negativeCount_;
  int loaded_ = 0;
  std::string problem_;
};

}  // namespace tsumugi
