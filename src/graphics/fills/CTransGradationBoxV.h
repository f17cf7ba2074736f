// The vertical gradient box of the shape set. It is created and deleted with the set like
// every other shape, but nothing draws with it, so it has no drawing operation.
#pragma once

namespace tsumugi {

class CTransGradationBoxV {
 public:
  virtual ~CTransGradationBoxV() = default;
};
extern CTransGradationBoxV* TheTransGradationBoxV;

}  // namespace tsumugi
