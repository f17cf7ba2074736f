// The click-wait cursor: the small animated mark that shows a complete page
// waiting for a click, drawn over the finished frame with the background under
// it saved in the game's layer save buffer (first slot 2) and put back on the
// next frame. Four kinds: 0 window page, 1 window page in auto mode, 2 full
// screen page (or continuation), 3 the same in auto mode; kinds 2 and 3 stand
// at a shift from the point the message mode gives. Each kind's picture is a
// horizontal strip of cells and comes from one of several cursor sets chosen
// by the configuration and by the script.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CFloatingLayer.h"

namespace tsumugi {

class CLayerSaveBuffer;
class CPicture;

class CMessageCursor : public CFloatingLayer {
 public:
  static constexpr int32_t kKinds = 4;

  // Reads "messageCursor", sizes the slot to the largest cell of the four
  // kinds and loads the pictures of set (0, 0). The save buffer may be null.
  explicit CMessageCursor(CLayerSaveBuffer* saveBuffer, int32_t firstSlot = 2);
  ~CMessageCursor() override;

  // Deletes the four pictures and the name table.
  void Release() override;
  // Advances every kind's cell animation by n frames and its blend by one step.
  virtual void Step(int32_t n);
  // Draws kind (0..3); with saveUnder the screen under it is saved first.
  virtual void Print(int32_t kind, int32_t saveUnder);
  // The shift of kinds 2 and 3.
  virtual void SetOffset(int32_t x, int32_t y);
  // Loads the kind's picture of the current sets and records them as loaded.
  void ReloadPicture(int32_t kind);

  // The cell and the blend percent the kind shows now.
  int32_t CurrentCell(int32_t kind) const;
  int32_t CurrentBlend(int32_t kind) const;
  // Where the kind is drawn now.
  void Position(int32_t kind, int32_t* x, int32_t* y) const;
  // The picture name of kind k for script set s and config set g (held inside the counts).
  const std::string& PictureName(int32_t kind, int32_t scriptSet, int32_t configSet) const;

  int32_t printX[kKinds] = {};
  int32_t printY[kKinds] = {};
  int32_t sizeX[kKinds] = {32, 32, 32, 32};
  int32_t sizeY[kKinds] = {32, 32, 32, 32};
  int32_t blendStart[kKinds] = {100, 100, 100, 100};
  int32_t blendEnd[kKinds] = {100, 100, 100, 100};
  int32_t blendReverse[kKinds] = {1, 1, 1, 1};
  int32_t blendLoop[kKinds] = {1, 1, 1, 1};
  int32_t blendCounter[kKinds] = {};
  std::unique_ptr<CPicture> pictures[kKinds];
  int32_t frameCounter[kKinds] = {};
  int32_t animePattern[kKinds] = {1, 1, 1, 1};
  int32_t animeReverse[kKinds] = {};
  int32_t animeSpeed[kKinds] = {1, 1, 1, 1};
  int32_t tickCounter[kKinds] = {};
  int32_t fullFixX = 0;
  int32_t fullFixY = 0;
  int32_t shiftX = 0;
  int32_t shiftY = 0;
  // (script set x config count + config set) x 4 + kind.
  std::vector<std::string> names;
  // Set by the game: the configuration's choice and the script's (0-based).
  int32_t currentConfigSet = 0;
  int32_t currentScriptSet = 0;
  int32_t loadedConfigSet[kKinds] = {-1, -1, -1, -1};
  int32_t loadedScriptSet[kKinds] = {-1, -1, -1, -1};
  int32_t configCount = 1;
  int32_t scriptCount = 1;

 private:
  void ReadSettings();
  int32_t HeldConfigSet() const;
  int32_t HeldScriptSet() const;
};

}  // namespace tsumugi
