// One control drawn by one of two picture buttons, its states 0 and 1, each
// with its own settings (read under the prefix followed by 1 and 2). The
// decided word carries the current state as its id. The owner draws the
// current state's button itself (Button(state)->Print()).
#pragma once

#include <cstdint>

#include "ui/ButtonResult.h"

namespace tsumugi {

class CButtonSetup;
class CCommonButton;
class CInputStatus;
class CNameList;
class CPicture;

class CCommonMultiStateButton {
 public:
  static constexpr int32_t kCount = 2;

  // prefix null means "button". position (x, y), when given, is the default
  // print position of state 0; previous, when given, is the template of state
  // 0's settings; reset restarts state 0's sheet cells from its own size under
  // the program-wide copy mode. State 1 takes state 0's settings as template
  // and stands where state 0 does unless its own keys move it.
  CCommonMultiStateButton(const CNameList* setupList, CPicture* backPicture = nullptr, const char* prefix = nullptr,
                          const int32_t* position = nullptr, const CButtonSetup* previous = nullptr,
                          int32_t reset = 0);
  virtual ~CCommonMultiStateButton();
  CCommonMultiStateButton(const CCommonMultiStateButton&) = delete;
  CCommonMultiStateButton& operator=(const CCommonMultiStateButton&) = delete;

  // Frees both buttons and their settings.
  virtual void Release();

  // The state becomes s (0 or 1) and only its button is shown; Init must follow
  // before the new state reacts.
  void SetState(int32_t s);
  // Each shown state's button: enabled as its state enabled flag allows (0 while
  // the control is disabled), then reset.
  void Init();
  // -1 when inactive or the current state has no shown button; else that
  // button's word, an id in it replaced by the current state.
  ButtonResult Calcu(CInputStatus* input);
  // The control's enable: each state button follows its state enabled flag (or
  // becomes disabled, shown in state 3 at once).
  void SetEnable(int32_t e);
  void SetPrintPos(int32_t x, int32_t y);

  CCommonButton* Button(int32_t s) const { return s >= 0 && s < kCount ? buttons[s] : nullptr; }
  CCommonButton* CurrentButton() const { return Button(state); }
  CButtonSetup* Setup(int32_t s) const { return s >= 0 && s < kCount ? settings[s] : nullptr; }

  CCommonButton* buttons[kCount] = {};  // owned
  CButtonSetup* settings[kCount] = {};  // owned
  const CNameList* setupList = nullptr;  // not owned
  int32_t count = kCount;
  int32_t state = 0;
  int32_t shown[kCount] = {1, 0};
  int32_t stateEnabled[kCount] = {1, 1};
  int32_t active = 1;
  int32_t enabled = 1;

 protected:
  // Frees what the control owns (the destructor of every derived control).
  void FreeParts();
};

}  // namespace tsumugi
