/*
 * Works out how much of the scene table has been seen by testing the film flags that each scene's
 * entries name. Nothing is stored per scene: IsSeen asks the system file each time, and both
 * percentages sum its 0 or 1 results, so a MarkSeen shows in the next query. Init has to come
 * first; until then there is no table and every scene counts as unseen.
 */
#include "data/CSceneCompletion.h"

#include <algorithm>
#include <cstdlib>

#include "data/CCommonSystemFile.h"
#include "data/CSceneList.h"

namespace tsumugi {

int32_t CompletionPercent(int64_t seen, int64_t total) {
  if (total <= 0) total = 1;
  // Truncation keeps an unfinished total below 100: 199 of 200 gives 99.
  int64_t p = seen * 100 / total;
  if (p < 0) p = 0;
  if (p >= 100) return seen >= total ? 100 : 99;
  // 1 of 300 truncates to 0 and is raised to 1 here.
  if (p == 0 && seen > 0) return 1;
  return static_cast<int32_t>(p);
}

void CSceneCompletion::Init(CCommonSystemFile* systemFile, const CSceneList* sceneList) {
  systemFile_ = systemFile;
  sceneList_ = sceneList;
  replayChara_ = 0;
  replayScene_ = 0;
  // Taken once, so a table reloaded later needs another Init.
  charaCount_ = sceneList ? sceneList->CharaCount() : 0;
}

int CSceneCompletion::IsSeen(int32_t c, int32_t s) const {
  if (!sceneList_ || !systemFile_ || c < 0) return 0;
  if (c >= charaCount_) return 1;  // no scenes there, so nothing unseen
  const int32_t* record = sceneList_->Record(c, s);
  if (!record) return 0;
  // The script's row is the script number without its mark; INT32_MIN has no
  // positive form and names no row.
  const int64_t script = std::llabs(static_cast<int64_t>(record[0]));
  // Record hands out only whole records, so record[1] entries can be read without a bounds check.
  for (int32_t i = 0; i < record[1]; ++i) {
    const int32_t e = record[2 + i];
    if (e <= 0) continue;
    if (script > INT32_MAX || !systemFile_->CheckFilmFlag(static_cast<int32_t>(script), e - 1)) return 0;
  }
  return 1;
}

int32_t CSceneCompletion::GetTotalPercent() const {
  int64_t total = 0;
  int64_t seen = 0;
  for (int32_t c = 0; c < charaCount_; ++c) {
    const int32_t n = sceneList_ ? sceneList_->SceneCount(c) : 1;
    total += n;
    for (int32_t s = 0; s < n; ++s) seen += IsSeen(c, s);
  }
  return CompletionPercent(seen, total);
}

int32_t CSceneCompletion::GetCharaPercent(int32_t c) const {
  const int32_t n = sceneList_ ? sceneList_->SceneCount(c) : 0;
  int64_t seen = 0;
  for (int32_t s = 0; s < n; ++s) seen += IsSeen(c, s);
  // The remainder is below the scene count; the high word holds at most 0x7FFF of it.
  const int64_t remainder = std::min<int64_t>(seen * 100 % std::max(n, 1), 0x7FFF);
  // With 1 of 3 scenes seen, 100 / 3 leaves 33 and remainder 1, giving 0x00010021.
  return CompletionPercent(seen, n) | static_cast<int32_t>(remainder << 16);
}

void CSceneCompletion::MarkSeen(int32_t c, int32_t s) {
  if (!sceneList_ || !systemFile_) return;
  const int32_t* record = sceneList_->Record(c, s);
  if (!record) return;
  const int64_t script = std::llabs(static_cast<int64_t>(record[0]));
  if (script > INT32_MAX) return;
  for (int32_t i = 0; i < record[1]; ++i) {
    const int32_t e = record[2 + i];
    if (e > 0) systemFile_->SetFilmFlag(static_cast<int32_t>(script), e - 1);
  }
}

void CSceneCompletion::MarkAllSeen() {
  if (!sceneList_) return;
  for (int32_t c = 0; c < sceneList_->CharaCount(); ++c) {
    for (int32_t s = 0; s < sceneList_->SceneCount(c); ++s) MarkSeen(c, s);
  }
}

}  // namespace tsumugi
