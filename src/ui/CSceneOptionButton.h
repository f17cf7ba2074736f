// An in-game button ("optionButton", "quickSaveButton" and the others) with its
// decorations, built from the setup list of its name and drawn over the
// finished frame as a floating layer: part 0 is the button (save slot
// firstSlot), parts 1..n the decorations "kazari%d" (slots firstSlot + i), each
// saving the screen under itself before it is drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CFloatingLayer.h"

namespace tsumugi {

class CInputStatus;
class CPicture;

class CSceneOptionButton : public CFloatingLayer {
 public:
  // The decoration picture of a decoration without a file name key.
  static constexpr const char* kDefaultDecoration = "ta_scene_bt1";

  // Loads the setup list setupName; the button reads its keys under that name;
  // "addPartsNumber" decorations are placed relative to it.
  CSceneOptionButton(const char* setupName, CLayerSaveBuffer* saveBuffer, int32_t firstSlot);
  ~CSceneOptionButton() override;

  // Deletes the button and every picture, then frees the setup list.
  void Release() override;

  // Resets the button (a pressed or hovered look is cleared).
  virtual void Init();
  // The button's step with the frame's input; -1 without a button.
  virtual ButtonResult Calcu(CInputStatus* input);
  // Draws the decorations (last to first) and then the button; saveBackground
  // 1 saves the screen under each of them first.
  virtual void Print(int32_t saveBackground);
  // A disabled button then gives the silent busy word for a click instead of
  // its refusal sound.
  void SetNoBadSound(int32_t on = 1);

  int32_t DecorationCount() const { return decorationCount; }

  std::unique_ptr<CCommonButton> button;  // owned; its texts point into setupList
  int32_t decorationCount = 0;
  std::vector<int32_t> partX, partY;    // part 0 the button, 1..n the decorations
  std::vector<int32_t> partW, partH;
  std::vector<std::unique_ptr<CPicture>> pictures;  // owned: 0 the button's sheet, i decoration i
};

}  // namespace tsumugi
