// Mode 18, "selectscene": the scene replay gallery of one character, a paged
// grid of the character's scenes. A seen scene shows its thumbnail and text
// lines from the scene-voice list and plays its sample voice after sixteen
// frames of hover; picking it starts its replay (after the exit, in
// ReturnResult): the entry's "#" bits hide story layers, the scene mode is on
// and the game loads the scene's script at its first film; after the last
// film the game comes back here. Every entry clears the story's variables.
// Setup list "SelectScene".
#pragma once

#include <cstdint>
#include <vector>

#include "modes/extras/CCommonGalleryGrid.h"

namespace tsumugi {

class CMessagePrinter;
class CSceneCompletion;
class CSceneList;
class CSceneVoiceList;

class CCommonSelectScene : public CCommonGalleryGrid {
 public:
  static constexpr int32_t kModeNumber = 18;
  // Cell states of a page.
  static constexpr int32_t kCoverOnly = 0;
  static constexpr int32_t kSeen = 1;
  static constexpr int32_t kDimmed = 2;
  // The frames of hover before a scene's sample voice plays.
  static constexpr int32_t kVoiceDelay = 16;

  explicit CCommonSelectScene(CGameCallBack* game);
  ~CCommonSelectScene() override;

  int Init() override;
  void ReturnResult() override;
  void End() override;

  int32_t SceneCount() const { return sceneCount_; }
  int SceneSeen(int32_t scene) const;
  int32_t PendingVoiceScene() const { return pendingVoiceScene_; }
  // The scene-voice entry of a scene of the shown character; -1 when the list
  // has none for it (the two tables disagree).
  int32_t EntryOf(int32_t scene) const;

 protected:
  int32_t ItemCount() const override { return sceneCount_; }
  bool ItemPickable(int32_t item) const override { return SceneSeen(item) != 0; }
  void BuildCells() override;
  void PrintCellContent(int32_t cell, int32_t x, int32_t y) override;
  int StartChosen() override;
  void AfterHover(bool hoverChanged) override;

 private:
  // Warns once at construction when the scene table and the scene-voice list
  // do not have the same characters and scenes.
  void CheckTables();
  // Token i of an entry (0 the opening token), null past the entry's tokens.
  const char* EntryToken(int32_t entry, int32_t i) const;

  CMessagePrinter* printer_ = nullptr;          // the game's
  const CSceneList* sceneList_ = nullptr;       // the game's
  CSceneCompletion* completion_ = nullptr;      // the game's
  const CSceneVoiceList* voiceList_ = nullptr;  // the game's
  int32_t listCheckFlag_ = 1;
  int32_t backlogClearFlag_ = 0;
  int32_t exitStopVoiceFlag_ = 0;
  int32_t exitStopVoiceFadeOutTime_ = 0;
  int32_t sceneCount_ = 0;
  std::vector<uint8_t> seen_;
  int32_t hoveredScene_ = -1;
  int32_t pendingVoiceScene_ = -1;
  int32_t voiceDelay_ = 0;
  int32_t startFlag_ = 0;
};

}  // namespace tsumugi
