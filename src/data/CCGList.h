// The CG lists "spt\cglist01.xtx" onwards, one text list per CG list (one per
// character of the CG gallery). Cell k of list n (from 0) stands for the
// system file's CG flag (row n, column k). A cell is the picture's name after
// optional prefixes, in this order:
//   '@'     a mark for the screens that show the list (a variant picture);
//   '!'     likewise;
//   #a/b    an animation of b patterns (b > 0), first frame a; the '/' may be
//           any one character;
//   [...]   print parameters: direction marks (the double-byte arrows, or
//           > < ^ | with single-byte text) choose an axis and its direction,
//           ':' and '_' the second and third value slots of that axis, digits
//           a number for the slot chosen (the tile count after a mark).
// The lists are read once at game creation; the animation pairs are parsed
// on first request and cached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tsumugi {

class CCommonSystemFile;
class CNameList;

class CCGList {
 public:
  static constexpr int32_t kMaxListCount = 256;
  static constexpr int32_t kListSlots = 1000;

  // Stores the system file (not owned) and, when listCount is above 0, loads
  // lists 1 ... listCount (a missing file shows the text list's message and
  // leaves that list empty). textEncoding 1 means single-byte text, which
  // changes the direction marks of the print parameters.
  CCGList(CCommonSystemFile* systemFile, int32_t listCount, int32_t textEncoding = 2);
  ~CCGList();
  CCGList(const CCGList&) = delete;
  CCGList& operator=(const CCGList&) = delete;

  // Loads the lists; refused with 0 while lists exist, else 1.
  int Load(int32_t listCount);
  void Release();

  // The file name of list n (from 1): spt\cglist01.xtx ... spt\cglist99.xtx,
  // then spt\cglistA0.xtx for 100 ... spt\cglistP6.xtx for 256.
  static std::string ListFileName(int32_t n);
  // The rows of the system file's CG flags, and of its movie flags, for a game
  // of listCount CG lists: one a list (at most kMaxListCount), or 20 when the
  // game has none.
  static int32_t FlagRowsFor(int32_t listCount);

  // The cell's text, null when list or cell is out of range; with strip not 0
  // the text after its prefixes.
  const char* GetName(int32_t list, int32_t cell, int32_t strip);
  int IsAnime(int32_t list, int32_t cell);
  // The cell's pattern count b; 1 when it is 0 or the cell is out of range.
  int32_t GetAnimePattern(int32_t list, int32_t cell);
  // Parses the #a/b prefix into the cache; 1 when b > 0.
  int ParseAnime(int32_t list, int32_t cell);
  // The cached pair of a cell ({-1, -1} until parsed, {0, 0} out of range).
  int32_t AnimeFirst(int32_t list, int32_t cell) const;
  int32_t AnimeCount(int32_t list, int32_t cell) const;
  // Print parameter kind of the cell: 0/1 horizontal/vertical direction (-1
  // none), 2/3 horizontal/vertical count (1), 4/5 second values, 6/7 third
  // values (-1); any other kind gives 1.
  int32_t GetPrintParam(int32_t kind, int32_t list, int32_t cell) const;
  int32_t GetTotalPercent() const;
  int32_t GetCharaPercent(int32_t list) const;

  int32_t ListCount() const { return listCount_; }
  // The tokens of list n as loaded; 0 out of range.
  int32_t CellCount(int32_t list) const;
  // The gallery's position, carried between its screens.
  int32_t CurrentChara() const { return currentChara_; }
  void SetCurrentChara(int32_t c) { currentChara_ = c; }
  int32_t CurrentCG() const { return currentCG_; }
  void SetCurrentCG(int32_t cg) { currentCG_ = cg; }

 private:
  bool InRange(int32_t list, int32_t cell) const;
  const char* Cell(int32_t list, int32_t cell) const;

  CCommonSystemFile* systemFile_ = nullptr;
  std::vector<std::unique_ptr<CNameList>> lists_;
  int32_t listCount_ = 0;
  std::vector<int32_t> cellCounts_;
  std::vector<std::vector<int32_t>> animeCache_;  // per list 2 * cells + 1 values, (a, b) per cell
  int32_t textEncoding_ = 2;
  int32_t currentChara_ = 0;
  int32_t currentCG_ = 0;
};

}  // namespace tsumugi
