#include "ui/CCommonUpdownBack.h"

namespace tsumugi {

CCommonUpdownBack::~CCommonUpdownBack() = default;

void CCommonUpdownBack::Release() {}

}  // namespace tsumugi
