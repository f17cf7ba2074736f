#include "ui/CAnimePart.h"

namespace tsumugi {

CAnimePart::CAnimePart(const CNameList* list, const char* name) {
  if (list) Read(list, name);
}

CAnimePart::~CAnimePart() = default;

void CAnimePart::Print(int32_t, int32_t) {}

}  // namespace tsumugi
