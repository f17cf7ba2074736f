#include "ui/CSceneOptionButton.h"

#include <new>

namespace tsumugi {

CSceneOptionButton::CSceneOptionButton(const char* name, CLayerSaveBuffer* buffer, int32_t slot)
    : CFloatingLayer(name, buffer, slot) {
  button.reset(new (std::nothrow) CCommonButton(setupList.get(), name, nullptr));
}

CSceneOptionButton::~CSceneOptionButton() { Release(); }

void CSceneOptionButton::Release() {
  if (button) button->Release();
  button.reset();
  CFloatingLayer::Release();
}

void CSceneOptionButton::Init() {
  if (button) button->Init();
}

ButtonResult CSceneOptionButton::Calcu(CInputStatus* input) {
  return button ? button->Calcu(input) : kButtonNothing;
}

void CSceneOptionButton::Print(int32_t) {}

void CSceneOptionButton::SetNoBadSound(int32_t on) {
  if (button) button->noBadSoundFlag = on;
}

}  // namespace tsumugi
