/*
 * Loads the numbered CG list files and answers questions about their cells: the name, the
 * animation numbers, the print parameters and the share of pictures seen. A cell is one text that
 * may carry marks and parameters before its name, and each query parses the part it needs.
 * Animation numbers are parsed on demand and kept in a cache beside the lists. List and cell
 * numbers count from 0 in the queries, while file names count from 1.
 */
#include "data/CCGList.h"

#include <algorithm>
#include <cstdio>

#include "base/Cp932.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "data/CSceneCompletion.h"

namespace tsumugi {

namespace {

constexpr int kMaxDigits = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of at most 255 decimal digits at *p, its value held at INT32_MAX; the
// cursor moves past the run.
int32_t ReadNumber(const char** p) {
  int64_t value = 0;
  int digits = 0;
  while (digits < kMaxDigits && IsDigit(**p)) {
    value = value * 10 + (**p - '0');
    // Held at each digit, so the next multiplication by ten cannot overflow 64 bits however long
    // the run is.
    if (value > INT32_MAX) value = INT32_MAX;
    ++*p;
    ++digits;
  }
  return static_cast<int32_t>(value);
}

// Past a leading '@' and then a '!'.
const char* SkipMarks(const char* p) {
  if (*p == '@') ++p;
  if (*p == '!') ++p;
  return p;
}

}  // namespace

CCGList::CCGList(CCommonSystemFile* systemFile, int32_t listCount, int32_t textEncoding)
    : systemFile_(systemFile), textEncoding_(textEncoding) {
  if (listCount > 0) Load(listCount);
}

CCGList::~CCGList() { Release(); }

std::string CCGList::ListFileName(int32_t n) {
  char name[32];
  // List 7 is "cglist07"; from 100 on a letter stands for the tens, so 100 is "cglistA0" and 123
  // is "cglistC3".
  if (n < 100) {
    std::snprintf(name, sizeof name, "spt\\cglist%d%d.xtx", (n / 10) % 10, n % 10);
  } else {
    std::snprintf(name, sizeof name, "spt\\cglist%c%d.xtx", static_cast<char>('A' + (n - 100) / 10), n % 10);
  }
  return name;
}

int32_t CCGList::FlagRowsFor(int32_t listCount) {
  // Without lists there are still 20 rows; otherwise the count is capped just as Load caps it.
  return listCount > 0 ? std::min(listCount, kMaxListCount) : 20;
}

int CCGList::Load(int32_t listCount) {
  // Loaded lists are never replaced in place; Release must come first.
  if (!lists_.empty()) return 0;
  if (listCount > kMaxListCount) listCount = kMaxListCount;
  if (listCount < 0) listCount = 0;
  listCount_ = listCount;
  cellCounts_.assign(static_cast<size_t>(listCount), 0);
  lists_.resize(static_cast<size_t>(listCount));
  for (int32_t n = 1; n <= listCount; ++n) {
    auto list = std::make_unique<CNameList>(kListSlots);
    list->LoadFile(ListFileName(n).c_str(), 0, 0);
    // The count is kept apart because InRange checks every cell access against it.
    cellCounts_[static_cast<size_t>(n - 1)] = list->Count();
    lists_[static_cast<size_t>(n - 1)] = std::move(list);
  }
  animeCache_.resize(static_cast<size_t>(listCount));
  for (int32_t n = 0; n < listCount; ++n) {
    const size_t cells = static_cast<size_t>(cellCounts_[static_cast<size_t>(n)]);
    // Two numbers per cell, first and count, with -1 for not parsed yet, and one closing 0: three
    // cells take seven numbers, the 0 at index 6.
    animeCache_[static_cast<size_t>(n)].assign(2 * cells + 1, -1);
    animeCache_[static_cast<size_t>(n)][2 * cells] = 0;
  }
  return 1;
}

void CCGList::Release() {
  animeCache_.clear();
  lists_.clear();
  cellCounts_.clear();
  // With the count at 0, InRange refuses every list, so later queries get their fallback values
  // instead of touching the emptied vectors.
  listCount_ = 0;
}

bool CCGList::InRange(int32_t list, int32_t cell) const {
  return list >= 0 && list < listCount_ && cell >= 0 && cell < cellCounts_[static_cast<size_t>(list)];
}

const char* CCGList::Cell(int32_t list, int32_t cell) const {
  return InRange(list, cell) ? lists_[static_cast<size_t>(list)]->GetName(cell) : nullptr;
}

int32_t CCGList::CellCount(int32_t list) const {
  return list >= 0 && list < listCount_ ? cellCounts_[static_cast<size_t>(list)] : 0;
}

// With strip set, returns a pointer further into the same text, past the marks, a '#' part up to
// its '/', and a bracketed part: "@#5,3/abc" gives "abc". A '#' part without '/' uses up the whole
// text and leaves an empty name.
const char* CCGList::GetName(int32_t list, int32_t cell, int32_t strip) {
  const char* p = Cell(list, cell);
  if (!p || !strip) return p;
  p = SkipMarks(p);
  if (*p == '#') {
    ++p;
    while (*p && *p != '/') ++p;
    if (*p == '/') ++p;
  }
  if (*p == '[') {
    ++p;
    while (*p && *p != ']') {
      // A double-byte character is stepped over whole: its second byte may be ']'.
      if (IsCp932LeadByte(static_cast<uint8_t>(*p)) && p[1]) p += 2;
      else ++p;
    }
    if (*p == ']') ++p;
  }
  return p;
}

// Reads the two numbers after '#' and stores them in the cache: "#5,3/abc" gives first 5 and count
// 3. Any single character serves as the separator.
int CCGList::ParseAnime(int32_t list, int32_t cell) {
  const char* p = Cell(list, cell);
  if (!p) return 0;
  p = SkipMarks(p);
  int32_t a = 0;
  int32_t b = 0;
  if (*p == '#') {
    ++p;
    a = ReadNumber(&p);
    if (*p) ++p;  // the separator
    b = ReadNumber(&p);
  }
  std::vector<int32_t>& cache = animeCache_[static_cast<size_t>(list)];
  // A cell without '#' stores 0 and 0, which differs from -1, so IsAnime and GetAnimePattern do
  // not parse it again.
  cache[2 * static_cast<size_t>(cell)] = a;
  cache[2 * static_cast<size_t>(cell) + 1] = b;
  return b > 0 ? 1 : 0;
}

int32_t CCGList::AnimeFirst(int32_t list, int32_t cell) const {
  // Reads the cache without parsing, so the result is -1 until ParseAnime, IsAnime or
  // GetAnimePattern has handled this cell.
  return InRange(list, cell) ? animeCache_[static_cast<size_t>(list)][2 * static_cast<size_t>(cell)] : 0;
}

int32_t CCGList::AnimeCount(int32_t list, int32_t cell) const {
  return InRange(list, cell) ? animeCache_[static_cast<size_t>(list)][2 * static_cast<size_t>(cell) + 1] : 0;
}

int CCGList::IsAnime(int32_t list, int32_t cell) {
  if (!InRange(list, cell)) return 0;
  if (AnimeCount(list, cell) == -1) ParseAnime(list, cell);
  return AnimeCount(list, cell) > 0 ? 1 : 0;
}

int32_t CCGList::GetAnimePattern(int32_t list, int32_t cell) {
  if (!InRange(list, cell)) return 1;
  if (AnimeCount(list, cell) == -1) ParseAnime(list, cell);
  const int32_t b = AnimeCount(list, cell);
  // A cell without animation counts as one pattern, so the result is never 0.
  return b != 0 ? b : 1;
}

// Scans the bracketed part, where an arrow picks the axis and direction, and the number after it
// is the count, after ':' the second value and after '_' the third. With text encoding 1,
// "[>3:5_2|4]" gives horizontal 1, 3, 5, 2 and vertical direction 1, count 4. Even kinds read the
// horizontal axis, odd kinds the vertical one.
int32_t CCGList::GetPrintParam(int32_t kind, int32_t list, int32_t cell) const {
  // Per axis (0 horizontal, 1 vertical): direction, count, second, third.
  enum { kDirection, kCount, kSecond, kThird };
  // What the text leaves out stays -1, except the count, which is 1.
  int32_t values[2][4] = {{-1, 1, -1, -1}, {-1, 1, -1, -1}};
  const char* p = Cell(list, cell);
  if (p) {
    p = SkipMarks(p);
    if (*p == '[') {
      ++p;
      const bool doubleByte = textEncoding_ != 1;
      int axis = -1;
      int slot = -1;
      while (*p && *p != ']') {
        const uint8_t c = static_cast<uint8_t>(*p);
        if (c == ':' || c == '_') {
          slot = c == ':' ? kSecond : kThird;
          ++p;
          continue;
        }
        if (IsDigit(*p)) {
          const int32_t value = ReadNumber(&p);
          // Numbers before the first arrow belong to no axis and are dropped.
          if (axis >= 0 && slot >= 0) values[axis][slot] = value;
          continue;
        }
        int markAxis = -1;
        int32_t direction = 0;
        if (doubleByte && IsCp932LeadByte(c)) {
          const uint8_t trail = static_cast<uint8_t>(p[1]);
          if (!trail) break;  // a lead byte with nothing after it ends the text
          if (c == 0x81 && trail >= 0xA8 && trail <= 0xAB) {
            static constexpr int kAxes[] = {0, 0, 1, 1};
            static constexpr int32_t kDirections[] = {1, 0, 0, 1};  // right, left, up, down
            markAxis = kAxes[trail - 0xA8];
            direction = kDirections[trail - 0xA8];
          }
          // Both bytes are passed together, since a second byte may equal ']' and would end the
          // scan early.
          p += 2;
        } else {
          if (!doubleByte) {
            if (c == '>') markAxis = 0, direction = 1;
            else if (c == '<') markAxis = 0, direction = 0;
            else if (c == '^') markAxis = 1, direction = 0;
            else if (c == '|') markAxis = 1, direction = 1;
          }
          ++p;
        }
        if (markAxis >= 0) {
          axis = markAxis;
          values[axis][kDirection] = direction;
          // A new arrow starts again at the count, whatever slot the previous axis ended on.
          slot = kCount;
        }
      }
    }
  }
  switch (kind) {
    case 0: return values[0][kDirection];
    case 1: return values[1][kDirection];
    case 2: return values[0][kCount];
    case 3: return values[1][kCount];
    case 4: return values[0][kSecond];
    case 5: return values[1][kSecond];
    case 6: return values[0][kThird];
    case 7: return values[1][kThird];
    default: return 1;
  }
}

int32_t CCGList::GetTotalPercent() const {
  int64_t total = 0;
  int64_t seen = 0;
  for (int32_t n = 0; n < listCount_; ++n) {
    const int32_t cells = cellCounts_[static_cast<size_t>(n)];
    total += cells;
    // Without a system file the cells still count toward the total, but none as seen.
    if (!systemFile_) continue;
    for (int32_t k = 0; k < cells; ++k) seen += systemFile_->CheckCGFlag(n, k) == 1 ? 1 : 0;
  }
  return CompletionPercent(seen, total);
}

int32_t CCGList::GetCharaPercent(int32_t list) const {
  // A list out of range has 0 cells, so the loop does not run and no flag is asked for.
  const int32_t cells = CellCount(list);
  int64_t seen = 0;
  if (systemFile_) {
    for (int32_t k = 0; k < cells; ++k) seen += systemFile_->CheckCGFlag(list, k) == 1 ? 1 : 0;
  }
  return CompletionPercent(seen, cells);
}

}  // namespace tsumugi
