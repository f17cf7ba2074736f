// The queue of pop-up notices ("saved", "loaded" and the like), built from the
// setup list "notice" and shown one after the other over the finished frame.
// Queueing works as the game relies on; a notice's movement, fading, phase
// sounds and drawing land with the interface parts: for now Print returns -1.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/CFloatingLayer.h"

namespace tsumugi {

class CNotice : public CFloatingLayer {
 public:
  CNotice(CLayerSaveBuffer* saveBuffer, int32_t firstSlot);
  ~CNotice() override;

  // Empties the queue and frees the setup list.
  void Release() override;

  // Queues notice kind k (from 0). A kind outside 0 .. noticeNumber - 1 is
  // ignored; with sameDontSetFlag a kind already queued is ignored. A full queue
  // drops its front first; a new front starts at once.
  virtual void Push(int32_t kind);
  // Empties the queue.
  virtual void Clear();
  // Steps and draws the front notice; on the frame a notice phase starts, that
  // phase's sound (1-based system sound, 0 none), else -1.
  virtual int32_t Print(int32_t saveBackground);

  // The kind at place i of the queue (front 0), -1 outside it.
  int32_t Queued(int32_t i) const { return i >= 0 && i < length ? queue[static_cast<size_t>(i)] : -1; }

  int32_t noticeNumber = 1;
  int32_t counter = 0;
  int32_t phase = 0;  // 0 start, 1 wait, 2 end
  std::vector<int32_t> queue;  // bufferMax kinds, front first, -1 in the free places
  int32_t bufferMax = 1;
  int32_t length = 0;
  int32_t sameDontSetFlag = 1;

 private:
  void StartFront();
  void PopFront();
};

}  // namespace tsumugi
