/*
 * Turns a route chart's token list into tables of blocks, links and text pointers, answers lookups
 * on them, and writes the layout back for the edit mode. Load reads the file and hands its tokens
 * to LoadFromList, which clears the old tables and runs Parse. Lookups by id go through FindBlock
 * to a block index, and that index reaches the link and text tables. The text table points into
 * the token list, so both are released together. Load and Backup can leave a mark that Save asks
 * before writing, so a backup belongs before its save.
 */
#include "data/CChartData.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Cp932.h"
#include "base/Text.h"
#include "data/AtomicFile.h"
#include "data/CNameList.h"
#include "data/FileOpen.h"
#include "host/Clock.h"

namespace tsumugi {
namespace {

// Parse asks this only from the fourth token of a block on, so a negative x or y is not taken for
// a link. A text line that starts with a digit or '-' does count as one.
bool IsLinkToken(const char* t) { return (t[0] >= '0' && t[0] <= '9') || t[0] == '-'; }

int32_t HoldCoordinate(int32_t v) {
  return std::clamp(v, -CChartData::kCoordinateLimit, CChartData::kCoordinateLimit);
}

void SkipLine(const std::string& layout, const char* why, const char* token) {
  std::fprintf(stderr, "%s: %s \"%s\" skipped\n", layout.c_str(), why, Cp932ToUtf8Lossy(token ? token : "").c_str());
}

}  // namespace

CChartData::CChartData() = default;
// Defined here, where CNameList is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete the list.
CChartData::~CChartData() = default;

std::string CChartData::LayoutName(int32_t chartIndex, int scrambled) {
  return "chart\\chart" + std::to_string(chartIndex + 1) + (scrambled ? ".fxf" : ".xtx");
}

void CChartData::Load(int32_t chartIndex, int scrambled, int32_t descMax) {
  auto tokens = std::make_unique<CNameList>(CNameList::kDefaultCapacity);
  const std::string name = LayoutName(chartIndex, scrambled);
  int error = 0;
  tokens->LoadPlayerFile(name.c_str(), scrambled ? 1 : 0, 1, &error);
  // A layout that stands there but cannot be read is an empty chart, and the
  // edit mode never saves one over it; a read-only one is read as it stands
  // and told only when the edit mode would save it.
  const bool unreadable = error != 0 && !IsMissingFileError(error);
  // For an unreadable file LoadFromList gets null and puts an empty list in its place, so Parse
  // finds no token and the height becomes 1800.
  LoadFromList(chartIndex, unreadable ? nullptr : std::move(tokens), descMax);
  // This has to follow LoadFromList, which resets unreadable_: a mark set earlier would be lost,
  // and Save would no longer be held back.
  unreadable_.Note(name, error, true, false);
}

void CChartData::LoadFromList(int32_t chartIndex, std::unique_ptr<CNameList> tokens, int32_t descMax,
                              const char* layoutName) {
  unreadable_ = CUnreadableFile();
  // Release still sees the previous chart index, so the maxId_ it sets is provisional; Parse sets
  // it again from the new index.
  Release();
  chartIndex_ = chartIndex;
  layoutName_ = layoutName ? layoutName : "chart\\chart" + std::to_string(chartIndex + 1);
  descMax_ = std::clamp(descMax, 0, 1000);
  tokens_ = tokens ? std::move(tokens) : std::make_unique<CNameList>(1);
  Parse();
}

void CChartData::Release() {
  tokens_.reset();
  blocks_.clear();
  // One entry more than the span, because local id 1000 is accepted as well as 0.
  idToBlock_.assign(kIdSpan + 1, -1);
  links_.clear();
  texts_.clear();
  maxId_ = chartIndex_ * kIdSpan;
  height_ = kMinHeight;
  skipped_ = 0;
}

void CChartData::Parse() {
  const int32_t count = tokens_->Count();
  const int32_t base = chartIndex_ * kIdSpan;
  height_ = count > 0 ? std::clamp(TextToInt(tokens_->GetName(0)), kMinHeight, kCoordinateLimit) : kMinHeight;
  maxId_ = base;
  // The current block: -1 before the first one and inside a block whose id
  // lies outside the span (its tokens are skipped with it).
  int32_t b = -1;
  bool skipping = false;
  int32_t p = 0;
  for (int32_t t = 1; t < count; ++t) {
    const char* token = tokens_->GetName(t);
    if (token[0] == '@') {
      const int32_t id = TextToInt(token + 1);
      // Subtracted in 64 bits, so that an extreme id in the file cannot overflow before the range
      // test. For chart index 2 the base is 2000, and "@2005" gives local id 5.
      const int64_t local = static_cast<int64_t>(id) - base;
      if (local < 0 || local > kIdSpan) {
        SkipLine(layoutName_, "block id outside the chart:", token);
        ++skipped_;
        skipping = true;
        continue;
      }
      skipping = false;
      SBlock block;
      block.id = id;
      block.linkFirst = static_cast<int32_t>(links_.size());
      blocks_.push_back(block);
      // Each block gets descMax_ description slots, then descMax_ hint slots, null until filled.
      // The vector may move as it grows, but the strings it points to stay in tokens_.
      texts_.resize(blocks_.size() * 2 * static_cast<size_t>(descMax_), nullptr);
      b = static_cast<int32_t>(blocks_.size()) - 1;
      // When an id is repeated both blocks stay in the table, and lookups by id find the later
      // one.
      idToBlock_[static_cast<size_t>(local)] = b;
      maxId_ = std::max(maxId_, id);
      p = 0;
      continue;
    }
    // Tested before the token is given to a block, because b still names the block before the
    // skipped one and would otherwise collect these tokens.
    if (skipping) {
      ++skipped_;
      continue;
    }
    if (b < 0) {
      SkipLine(layoutName_, "token before the first block:", token);
      ++skipped_;
      continue;
    }
    SBlock& block = blocks_[static_cast<size_t>(b)];
    ++p;
    // The first three tokens after the id are taken by position, whatever they look like; only
    // later ones are sorted by their first character. A part count below 1 is raised to 1.
    if (p == 1) {
      block.parts = std::max(TextToInt(token), 1);
    } else if (p == 2) {
      block.x = HoldCoordinate(TextToInt(token));
    } else if (p == 3) {
      block.y = HoldCoordinate(TextToInt(token));
    } else if (IsLinkToken(token)) {
      // Links are only appended while their block is the current one, so each block's links lie
      // side by side from linkFirst on, which Links relies on.
      links_.push_back(TextToInt(token));
      ++block.linkCount;
    } else if (token[0] == '$') {
      block.labelToken = t;
    } else {
      const int32_t kind = token[0] == '!' ? 1 : 0;
      int32_t& n = kind == 1 ? block.hints : block.descriptions;
      // With descMax_ 3, hint 1 of block 2 goes to slot (2 * 2 + 1) * 3 + 1 = 16. The count rises
      // even when the line is not kept, so readers must cap it with descMax_.
      if (n < descMax_) texts_[(static_cast<size_t>(b) * 2 + kind) * descMax_ + n] = token;
      ++n;
    }
  }
}

int32_t CChartData::FindBlock(int32_t id) const {
  const int64_t local = static_cast<int64_t>(id) - static_cast<int64_t>(chartIndex_) * kIdSpan;
  // The table is empty until the first load, so a lookup before that finds nothing instead of
  // reading past its end.
  if (local < 0 || local > kIdSpan || idToBlock_.empty()) return -1;
  const int32_t b = idToBlock_[static_cast<size_t>(local)];
  return b >= 0 && b < BlockCount() ? b : -1;
}

void CChartData::GetPosition(int32_t id, int32_t* x, int32_t* y) const {
  const int32_t b = FindBlock(id);
  if (x) *x = b >= 0 ? Block(b).x : 0;
  if (y) *y = b >= 0 ? Block(b).y : 0;
}

void CChartData::SetPosition(int32_t id, int32_t x, int32_t y) {
  const int32_t b = FindBlock(id);
  if (b < 0) return;
  Block(b).x = HoldCoordinate(x);
  Block(b).y = HoldCoordinate(y);
}

int32_t CChartData::GetLinkCount(int32_t id) const {
  const int32_t b = FindBlock(id);
  return b >= 0 ? Block(b).linkCount : 0;
}

int32_t CChartData::GetLink(int32_t id, int32_t i) const {
  const int32_t b = FindBlock(id);
  if (b < 0 || i < 0 || i >= Block(b).linkCount) return kNoLink;
  return Links(b)[i];
}

int32_t CChartData::FindLink(int32_t b, int32_t target) const {
  if (b < 0 || b >= BlockCount()) return -1;
  const int32_t* links = Links(b);
  for (int32_t i = 0; i < Block(b).linkCount; ++i)
    if (links[i] == target) return i;
  return -1;
}

const char* CChartData::Text(int32_t b, int32_t i, int32_t kind) const {
  if (b < 0 || b >= BlockCount() || (kind != 0 && kind != 1)) return nullptr;
  const SBlock& block = Block(b);
  const int32_t n = std::min(kind == 0 ? block.descriptions : block.hints, descMax_);
  if (i < 0 || i >= n) return nullptr;
  const char* text = texts_[(static_cast<size_t>(b) * 2 + kind) * descMax_ + i];
  // The stored pointer keeps the '!'; it is passed over here, and Serialize puts it back.
  if (text && kind == 1) ++text;  // after the '!'
  return text;
}

const char* CChartData::GetText(int32_t id, int32_t i, int32_t kind) const { return Text(FindBlock(id), i, kind); }

const char* CChartData::LabelText(int32_t b) const {
  if (b < 0 || b >= BlockCount() || Block(b).labelToken <= 0 || !tokens_) return nullptr;
  const char* token = tokens_->GetName(Block(b).labelToken);
  return token ? token + 1 : nullptr;
}

const char* CChartData::GetLabel(int32_t id) const { return LabelText(FindBlock(id)); }

// Writes the height, then one line per block in file order: id, parts, x, y, links, label,
// descriptions, hints. The first four must keep this order because Parse reads them by position,
// as in "@2005 2 300 -40 2006".
std::string CChartData::Serialize() const {
  std::string out = std::to_string(height_) + "\r\n";
  for (int32_t b = 0; b < BlockCount(); ++b) {
    const SBlock& block = Block(b);
    out += '@';
    out += std::to_string(block.id);
    for (int32_t value : {block.parts, block.x, block.y}) {
      out += ' ';
      out += std::to_string(value);
    }
    for (int32_t i = 0; i < block.linkCount; ++i) {
      out += ' ';
      out += std::to_string(Links(b)[i]);
    }
    if (const char* label = LabelText(b)) out += std::string(" $") + label;
    for (int32_t kind = 0; kind < 2; ++kind) {
      for (int32_t i = 0;; ++i) {
        const char* text = Text(b, i, kind);
        if (!text) break;
        out += kind == 0 ? " " : " !";
        out += text;
      }
    }
    out += "\r\n";
  }
  return out;
}

bool CChartData::Save() const {
  if (unreadable_.LeaveOutSave()) return false;
  const std::string text = Serialize();
  return WriteFileAtomically(LayoutName(chartIndex_, 0).c_str(), text.data(), text.size());
}

std::string CChartData::BackupName(int32_t chartIndex, const SLocalTime& now) {
  char name[96];
  std::snprintf(name, sizeof name, "chart\\bak\\chart%d_%04d%02d%02d_%02d%02d%02d.bak", chartIndex + 1, now.year,
                now.month, now.day, now.hour, now.minute, now.second);
  return name;
}

bool CChartData::Backup(const SLocalTime& now) {
  std::string outside;
  SWriteCause cause;
  const std::string layout = LayoutName(chartIndex_, 0), backup = BackupName(chartIndex_, now);
  switch (CopyPlayerFile(layout.c_str(), backup.c_str(), &cause, &outside)) {
    case ECopyResult::kCopied: return true;
    case ECopyResult::kLeadsOutside:
      // The edit mode's save renames the new layout over the link, so its target stays as it is.
      std::fprintf(stderr, "chart layout %s is not backed up: %s\n", Cp932ToUtf8Lossy(layout).c_str(),
                   outside.c_str());
      return false;
    case ECopyResult::kNoFile: return false;  // without a layout file there is nothing to lose
    case ECopyResult::kFailed: break;
  }
  // A layout the edit mode never saves (one that could not be read, a
  // read-only one) loses nothing without its copy; any other stays as it is.
  if (!unreadable_.IsMarked()) unreadable_.NoteNotKept(layout, backup, cause);
  return false;
}

}  // namespace tsumugi
