// An in-game button ("optionButton", "quickSaveButton" and the others) with its
// decorations, built from the setup list of its name and drawn over the
// finished frame. The decorations and the drawing land with the interface
// parts: for now Print draws nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CFloatingLayer.h"

namespace tsumugi {

class CInputStatus;

class CSceneOptionButton : public CFloatingLayer {
 public:
  // The button reads its settings under setupName from the list of that name.
  CSceneOptionButton(const char* setupName, CLayerSaveBuffer* saveBuffer, int32_t firstSlot);
  ~CSceneOptionButton() override;

  // Deletes the button, then frees the setup list.
  void Release() override;

  // Resets the button (a pressed or hovered look is cleared).
  virtual void Init();
  // The button's step with the frame's input; -1 without a button.
  virtual ButtonResult Calcu(CInputStatus* input);
  // Draws the decorations and the button; saveBackground 1 saves the
  // background under them first.
  virtual void Print(int32_t saveBackground);
  // on: a disabled button swallows clicks instead of giving the refusal sound.
  void SetNoBadSound(int32_t on);

  std::unique_ptr<CCommonButton> button;  // owned; its texts point into setupList
};

}  // namespace tsumugi
