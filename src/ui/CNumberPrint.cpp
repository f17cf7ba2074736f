#include "ui/CNumberPrint.h"

#include "graphics/CPicture.h"

namespace tsumugi {

CNumberPrint::~CNumberPrint() {
  if (ownsPicture) delete picture;
}

void CNumberPrint::Print(int32_t, int32_t, int32_t, int32_t) {}

}  // namespace tsumugi
