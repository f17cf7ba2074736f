/*
 * Answers which voice name goes with a character's CG. Load reads the token list and hands it to
 * Index, which turns the triples into entries and notes one run of neighbouring entries per
 * character. Pick searches that run and takes the name from the token list, which is therefore
 * held as long as the entries are.
 */
#include "modes/extras/CCGVoiceList.h"

#include "base/Text.h"
#include "data/CNameList.h"
#include "data/PackArchive.h"

namespace tsumugi {

CCGVoiceList::CCGVoiceList() = default;
CCGVoiceList::~CCGVoiceList() = default;

void CCGVoiceList::Release() {
  list_.reset();
  entries_.clear();
  runs_.clear();
  count_ = 0;
  loaded_ = 0;
}

void CCGVoiceList::Load() {
  Release();
  if (!CheckPackedCgVoice()) return;
  auto list = std::make_unique<CNameList>(kListSlots);
  if (!list->LoadFile(kFileName, 0, 1)) return;
  Index(std::move(list));
}

void CCGVoiceList::Index(std::unique_ptr<CNameList> list) {
  Release();
  list_ = std::move(list);
  if (!list_) return;
  const int32_t triples = list_->Count() / 3;
  for (int32_t i = 0; i < triples; ++i) {
    const int32_t chara = TextToInt(list_->GetName(3 * i));
    // A character number outside the CG lists has no place in the index.
    if (chara < 1 || chara > kMaxCharacters) continue;
    const int32_t lowest = TextToInt(list_->GetName(3 * i + 1));
    // Character and CG become 0-based while the name stays a token index: a first triple of 3, 10
    // and a name is stored as 2, 9 and 2. INT32_MIN is kept because subtracting 1 would overflow.
    entries_.push_back(SEntry{chara - 1, lowest == INT32_MIN ? INT32_MIN : lowest - 1, 3 * i + 2});
    if (chara > count_) count_ = chara;
  }
  if (entries_.empty()) return;
  runs_.assign(static_cast<size_t>(count_), SRun{});
  for (int32_t i = 0; i < EntryCount(); ++i) {
    const int32_t chara = entries_[static_cast<size_t>(i)].chara;
    SRun& run = runs_[static_cast<size_t>(chara)];
    // A run that another character's entries interrupted starts again.
    if (i == 0 || entries_[static_cast<size_t>(i) - 1].chara != chara) {
      // Entries of the earlier run stay in entries_, but Pick no longer reaches them.
      run.first = i;
      run.count = 1;
    } else {
      run.count = i - run.first + 1;
    }
  }
  loaded_ = 1;
}

const char* CCGVoiceList::Pick(int32_t chara, int32_t cg) const {
  if (!loaded_ || chara < 0 || chara >= count_) return nullptr;
  const SRun& run = runs_[static_cast<size_t>(chara)];
  // Going backwards lets the later entry win when several apply. A character without entries has
  // first -1, which ends the loop before any access.
  for (int32_t i = run.first + run.count - 1; run.first >= 0 && i >= run.first; --i) {
    const SEntry& entry = entries_[static_cast<size_t>(i)];
    if (entry.chara == chara && entry.lowest <= cg) return list_->GetName(entry.nameToken);
  }
  return nullptr;
}

}  // namespace tsumugi
