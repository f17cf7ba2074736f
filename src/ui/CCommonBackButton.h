// The mode base's back button: a picture button read under the name "back" with
// its cancel switch set, so that a right click anywhere triggers it. Its release
// does nothing; it is freed through its destructor.
#pragma once

#include "ui/CCommonButton.h"

namespace tsumugi {

class CCommonBackButton : public CCommonButton {
 public:
  explicit CCommonBackButton(const CNameList* setupList, const char* name = "back", CPicture* backPicture = nullptr);
  ~CCommonBackButton() override;

  void Release() override;
};

}  // namespace tsumugi
