/*
 * Reads a shop list or a held-item list from a text file split into tokens and builds one record
 * for each "%" token. A load releases the old data, reads the tokens, fills all records with
 * defaults and then walks the tokens once, with a field counter saying what the next token means.
 * Both kinds of list share tokens_ and count_, so an object holds one of them at a time.
 */
#include "modes/gamesystem/CItemList.h"

#include <algorithm>

#include "base/FixedTexts.h"
#include "base/Text.h"
#include "data/CNameList.h"

namespace tsumugi {
namespace {

constexpr const char* kEmptyLine = "";

// A description line token: "@..." stands for an empty line.
const char* LineText(const char* token) { return token[0] == '@' ? kEmptyLine : token; }

// The number of records: the tokens that begin with "%".
int32_t CountRecords(const CNameList& tokens) {
  int32_t count = 0;
  for (int32_t i = 0; i < tokens.Count(); ++i) count += tokens.GetName(i)[0] == '%' ? 1 : 0;
  return count;
}

}  // namespace

CItemList::CItemList() = default;
CItemList::~CItemList() { Release(); }

// The records are cleared before the tokens they were built from.
void CItemList::Release() {
  shop_.clear();
  held_.clear();
  count_ = 0;
  tokens_.reset();
}

int CItemList::LoadShopList(int scrambled) {
  return LoadShopFile(scrambled ? "zuq\\shopItem.fxf" : "zrvdir\\shopItem.txt", scrambled);
}

int CItemList::LoadHeldList() { return LoadHeldFile("zuq\\haveItem.xtx"); }

int CItemList::LoadShopFile(const char* name, int scrambled) {
  Release();
  tokens_ = std::make_unique<CNameList>();
  const int loaded = tokens_->LoadFile(name, scrambled ? 1 : 0, 0);
  // The records are built whatever LoadFile gave, so the vector holds at least its spare record
  // after a load; the result tells only whether the file was read.
  BuildShop();
  return loaded ? 1 : 0;
}

int CItemList::LoadHeldFile(const char* name) {
  Release();
  tokens_ = std::make_unique<CNameList>();
  const int loaded = tokens_->LoadFile(name, 0, 0);
  BuildHeld();
  return loaded ? 1 : 0;
}

CItemList::SShopItem* CItemList::ShopItem(int32_t i) {
  // count_ belongs to whichever list was loaded last, so the size is checked as well: after a held
  // list is loaded, shop_ is empty while count_ may be 5. The spare record past the count is never
  // given out.
  return i >= 0 && i < count_ && static_cast<size_t>(i) < shop_.size() ? &shop_[static_cast<size_t>(i)] : nullptr;
}
const CItemList::SShopItem* CItemList::ShopItem(int32_t i) const {
  return const_cast<CItemList*>(this)->ShopItem(i);
}
CItemList::SHeldItem* CItemList::HeldItem(int32_t i) {
  return i >= 0 && i < count_ && static_cast<size_t>(i) < held_.size() ? &held_[static_cast<size_t>(i)] : nullptr;
}
const CItemList::SHeldItem* CItemList::HeldItem(int32_t i) const {
  return const_cast<CItemList*>(this)->HeldItem(i);
}

void CItemList::BuildShop() {
  const int32_t tokens = tokens_->Count();
  count_ = CountRecords(*tokens_);
  // The spare record takes the overflow of a file that does not start with "%": tokens before the
  // first "%" fill record 0, so two "%" reach record 2. It also lets an empty file use record 0.
  shop_.assign(static_cast<size_t>(count_) + 1, SShopItem{});
  for (size_t r = 0; r < shop_.size(); ++r) {
    SShopItem& item = shop_[r];
    item.number = static_cast<int32_t>(r);
    item.name = FixedText(EFixedText::kItemErrorName).c_str();
    item.picture = "ta_error";
    item.saleVarName = item.ownedVarName = FixedText(EFixedText::kItemVarNameError).c_str();
  }
  size_t record = 0;
  int32_t field = 0, line = 0;
  for (int32_t i = 0; i < tokens; ++i) {
    const char* token = tokens_->GetName(i);
    SShopItem& item = shop_[record];
    if (token[0] == '%') {
      if (i != 0) {
        item.lineCount = line;
        ++record;  // at most count_: one step per "%" after the first token
      }
      shop_[record].number = TextToInt(token + 1);
      // The step at the loop's end makes this field 1, so "%12", "3", "500" give number 12, kind 3
      // and price 500. Field 0 is met only when the file does not begin with "%".
      field = line = 0;
    } else {
      switch (field) {
        case 0: item.number = TextToInt(token); break;
        case 1: item.kind = TextToInt(token); break;
        case 2: item.price = TextToInt(token); break;
        case 3: item.limit = TextToInt(token); break;
        case 4: item.name = token; break;
        case 5: item.picture = token; break;
        case 6: item.saleVarName = token; break;
        case 7: item.ownedVarName = token; break;
        default:
          // Lines past the sixteenth are dropped; a record beyond the count
          // (the last one of a file that does not start with "%") keeps none.
          if (line < kLines) {
            if (record < static_cast<size_t>(count_)) item.lines[static_cast<size_t>(line)] = LineText(token);
            ++line;
          }
          break;
      }
    }
    // Stops at 8, so every further token of the record is a description line.
    field = std::min(field + 1, 8);
  }
  // No "%" follows the last record, so its line count is stored here.
  shop_[record].lineCount = line;
}

void CItemList::BuildHeld() {
  const int32_t tokens = tokens_->Count();
  count_ = CountRecords(*tokens_);
  held_.assign(static_cast<size_t>(count_) + 1, SHeldItem{});
  for (size_t r = 0; r < held_.size(); ++r) {
    SHeldItem& item = held_[r];
    item.number = static_cast<int32_t>(r);
    item.levelName.fill(FixedText(EFixedText::kItemErrorName).c_str());
    item.levelVarName = FixedText(EFixedText::kItemVarNameError).c_str();
    item.picture = "ta_error";
  }
  size_t record = 0;
  int32_t field = 0, level = 1;
  bool dropping = false;  // a level past 15: its tokens are not kept
  std::array<int32_t, kLevels> counters{};
  // Level 0 and every level after the last one given repeat level 1.
  auto close = [&](SHeldItem& item) {
    // With 3 levels given, levels 0 and 4 upward take the count and lines of level 1, while 1 to 3
    // keep their own.
    const int32_t c1 = counters[1];
    for (int32_t L = 0; L < kLevels; ++L) {
      const bool own = L >= 1 && L <= level;
      item.lineCount[static_cast<size_t>(L)] = own ? counters[static_cast<size_t>(L)] : c1;
      if (!own) item.lines[static_cast<size_t>(L)] = item.lines[1];
    }
  };
  for (int32_t i = 0; i < tokens; ++i) {
    const char* token = tokens_->GetName(i);
    if (token[0] == '%') {
      if (i != 0) {
        close(held_[record]);
        ++record;
      }
      held_[record].number = TextToInt(token + 1);
      field = 1;  // the token after "%" is field 1
      level = 1;
      dropping = false;
      counters.fill(0);
      continue;
    }
    SHeldItem& item = held_[record];
    // A "!" opens the next level from any field, and the rest of the token is its name: the first
    // "!b" of a record names level 2 "b". Once the last level is reached, a further "!" drops
    // everything up to the next "%".
    if (token[0] == '!') {
      if (level >= kLevels - 1) {
        dropping = true;
        continue;
      }
      ++level;
      field = 4;
      ++token;
    }
    if (dropping) continue;
    switch (field) {
      case 0: item.number = TextToInt(token); break;
      case 1: item.kind = TextToInt(token); break;
      case 2: item.levelVarName = token; break;
      case 3: item.picture = token; break;
      case 4:
        if (level == 1) {
          // Fills every level, so one that is never given still has a name. Levels only rise
          // within a record, so this cannot overwrite a later level's own name.
          item.levelName.fill(token);
        } else {
          item.levelName[static_cast<size_t>(level)] = token;
        }
        break;
      default: {
        int32_t& line = counters[static_cast<size_t>(level)];
        if (line < kLines) {
          if (record < static_cast<size_t>(count_)) {
            item.lines[static_cast<size_t>(level)][static_cast<size_t>(line)] = LineText(token);
          }
          ++line;
        }
        break;
      }
    }
    field = std::min(field + 1, 5);
  }
  // Closes the last record, which has no "%" after it to do so.
  close(held_[record]);
}

}  // namespace tsumugi
