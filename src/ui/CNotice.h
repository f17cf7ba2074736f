// The queue of pop-up notices ("saved", "loaded", a new result and the like),
// built from the setup list "notice" and shown one after the other over the
// finished frame as a floating layer. Each notice kind is a cell of a sheet
// that slides from its start point to its wait point, stays, and slides to its
// end point, fading between three percents, with a system sound as each phase
// begins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CPicture.h"
#include "ui/CFloatingLayer.h"

namespace tsumugi {

class CNotice : public CFloatingLayer {
 public:
  // One notice kind's path, times (frames, at least 1), percents and sounds
  // (1-based system sounds, 0 or less none), per phase: start, wait, end.
  struct SKind {
    int32_t startX = 0, startY = 0, waitX = 0, waitY = 0, endX = 0, endY = 0;
    int32_t startTime = 30, waitTime = 30, endTime = 30;
    int32_t startPercent = 100, waitPercent = 100, endPercent = 100;
    int32_t startSound = 0, waitSound = 0, endSound = 0;
  };

  CNotice(CLayerSaveBuffer* saveBuffer, int32_t firstSlot);
  ~CNotice() override;

  // Empties the queue, frees the sheet and the setup list.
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
  std::vector<SKind> kinds;
  int32_t counter = 0;
  int32_t phase = 0;  // 0 start, 1 wait, 2 end
  int32_t sizeX = 160;
  int32_t sizeY = 80;
  CPicture sheet;
  std::string sheetPrefix = "ta_notice";  // "filenameNoticeTag"
  int32_t loadedSheet = -1;
  int32_t blockX = 1;
  int32_t blockY = 1;
  std::vector<int32_t> queue;  // bufferMax kinds, front first, -1 in the free places
  int32_t bufferMax = 1;
  int32_t length = 0;
  int32_t sameDontSetFlag = 1;

 private:
  void StartFront();
  void PopFront();
};

}  // namespace tsumugi
