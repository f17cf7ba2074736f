// The scene-completion checker: whether a scene of the scene table has been
// seen (every film bit of its entries set in the system file), seen
// percentages per character and over all, and marking everything seen. It also
// carries the position of a running scene replay: the entry now playing and
// the chosen character and scene.
#pragma once

#include <cstdint>

namespace tsumugi {

class CCommonSystemFile;
class CSceneList;

// The completion percent of seen out of total, shared by the scene and CG
// percentages: seen * 100 / total truncated (a total of 0 or less counts as 1,
// a negative result as 0), but 100 only when everything is seen (else 99) and
// 0 only when nothing is (else 1).
int32_t CompletionPercent(int64_t seen, int64_t total);

class CSceneCompletion {
 public:
  CSceneCompletion() = default;
  CSceneCompletion(const CSceneCompletion&) = delete;
  CSceneCompletion& operator=(const CSceneCompletion&) = delete;

  // Stores both (neither is owned), the replay character and scene 0 and the
  // character count of the table (0 without one).
  void Init(CCommonSystemFile* systemFile, const CSceneList* sceneList);

  // 1 when every film bit of the scene is set (also when it lists none, and for
  // a character past the table's, which has no scenes); 0 otherwise, without a
  // scene table or system file, and for a negative character or a scene
  // outside the character's.
  int IsSeen(int32_t c, int32_t s) const;
  int32_t GetTotalPercent() const;
  // Low word: the character's seen percentage (the percentage rule above);
  // high word: the remainder of seen * 100 / scenes (held to 0x7FFF).
  int32_t GetCharaPercent(int32_t c) const;
  // Sets the film bit of every entry above 0 of the scene, so that it counts as
  // seen; nothing for a scene outside the table or without a system file.
  void MarkSeen(int32_t c, int32_t s);
  // The same for every scene.
  void MarkAllSeen();

  const CSceneList* SceneList() const { return sceneList_; }
  int32_t CharaCount() const { return charaCount_; }
  // The replay position: the entry now playing, the chosen character and scene.
  int32_t ReplayStep() const { return replayStep_; }
  void SetReplayStep(int32_t step) { replayStep_ = step; }
  int32_t ReplayChara() const { return replayChara_; }
  void SetReplayChara(int32_t c) { replayChara_ = c; }
  int32_t ReplayScene() const { return replayScene_; }
  void SetReplayScene(int32_t s) { replayScene_ = s; }

 private:
  CCommonSystemFile* systemFile_ = nullptr;
  const CSceneList* sceneList_ = nullptr;
  int32_t replayStep_ = 0;
  int32_t replayChara_ = 0;
  int32_t replayScene_ = 0;
  int32_t charaCount_ = 0;
};

}  // namespace tsumugi
