#include "ui/CCommonButton.h"

#include <new>

#include "ui/CButtonSetup.h"

namespace tsumugi {

CCommonButton::CCommonButton(const CNameList* list, const char* name, CPicture* back) : setupList(list) {
  if (list) {
    settings.reset(new (std::nothrow) CButtonSetup);
    if (settings) settings->Load(list, name)->CopyTo(this);
  }
  backPicture = back;
  Init();
}

CCommonButton::~CCommonButton() = default;

void CCommonButton::Release() {
  if (settings) settings->Release();
  settings.reset();
}

void CCommonButton::Init() {
  state = enabled ? 0 : kDisabledState;
  stateCounter = 0;
  enteredOnce = 0;
  leftOnce = 0;
  for (int32_t& counter : animeCounter) counter = 0;
  currentFrame = 0;
  nextFrame = 0;
  blendPercent = 100;
}

void CCommonButton::SetEnabled(int32_t on) {
  if (on) {
    enabled = 1;
  } else {
    enabled = 0;
    state = kDisabledState;
  }
}

void CCommonButton::SetSize(int32_t w, int32_t h) {
  sizeX = w;
  sizeY = h;
}

ButtonResult CCommonButton::Calcu(CInputStatus*) { return kButtonNothing; }

void CCommonButton::Print() {}

}  // namespace tsumugi
