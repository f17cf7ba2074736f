// One frame's input as every logic step of an interface part receives it: the
// game's mouse record and its key table. The game stores both pointers right
// after construction; the bundle owns neither. A null bundle passed to a logic
// step means the part gets no input this frame.
#pragma once

namespace tsumugi {

class CMouseState;
class CMyKeyStatus;

class CInputStatus {
 public:
  CInputStatus() = default;
  virtual ~CInputStatus();

  CMouseState* mouse = nullptr;
  CMyKeyStatus* keys = nullptr;
};

}  // namespace tsumugi
