/*
 * A picture button whose cancel switch is forced on after the list is read, whatever the list
 * says.
 */
#include "ui/CCommonBackButton.h"

namespace tsumugi {

CCommonBackButton::CCommonBackButton(const CNameList* list, const char* name, CPicture* back)
    : CCommonButton(list, name, back) {
  cancelFlag = 1;
}

CCommonBackButton::~CCommonBackButton() = default;

void CCommonBackButton::Release() {}

}  // namespace tsumugi
