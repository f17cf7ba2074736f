/*
 * Keeps a bounded queue of notice kinds and plays the front one through three timed phases. The
 * constructor reads the path, times and sounds of each kind; Push appends a kind and StartFront
 * prepares the sheet and resets the phase whenever another kind reaches the front. Print must be
 * called once per frame, because it advances the counter, changes phase and removes a finished
 * notice itself. The vector queue keeps its full size of bufferMax, and length says how many
 * places are in use.
 */
#include "ui/CNotice.h"

#include <algorithm>
#include <cstdio>

#include "graphics/ScreenPixels.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// Bounds that keep a damaged list from asking for huge tables.
constexpr int32_t kMostKinds = 4096;
constexpr int32_t kMostQueued = 4096;

int32_t ReadKindInt(const CNameList* list, const char* format, int32_t k, int32_t def) {
  char key[64];
  std::snprintf(key, sizeof key, format, k);
  return ReadSetupInt(list, key, def);
}

}  // namespace

CNotice::CNotice(CLayerSaveBuffer* buffer, int32_t slot) : CFloatingLayer("notice", buffer, slot) {
  const CNameList* list = setupList.get();
  noticeNumber = std::clamp<int32_t>(ReadSetupInt(list, "noticeNumber", 1), 1, kMostKinds);
  sameDontSetFlag = ReadSetupInt(list, "sameDontSetFlag", 1);
  kinds.assign(static_cast<size_t>(noticeNumber), SKind());
  SKind previous;
  for (int32_t k = 1; k <= noticeNumber; ++k) {
    SKind& d = kinds[static_cast<size_t>(k - 1)];
    const bool first = k == 1;
    d.startX = ReadKindInt(list, "startX%d", k, first ? 0 : previous.startX);
    d.startY = ReadKindInt(list, "startY%d", k, first ? 0 : previous.startY);
    // Kind 1 takes missing wait values from its own start and missing end values from its own
    // wait, so with startX1 alone it does not move sideways. Later kinds copy the same field of
    // the kind before: startX2 alone leaves waitX2 equal to waitX1.
    d.waitX = ReadKindInt(list, "waitX%d", k, first ? d.startX : previous.waitX);
    d.waitY = ReadKindInt(list, "waitY%d", k, first ? d.startY : previous.waitY);
    d.endX = ReadKindInt(list, "endX%d", k, first ? d.waitX : previous.endX);
    d.endY = ReadKindInt(list, "endY%d", k, first ? d.waitY : previous.endY);
    // A phase of less than one frame would divide by zero: it lasts one frame.
    d.startTime = std::max<int32_t>(1, ReadKindInt(list, "startTime%d", k, first ? 30 : previous.startTime));
    d.waitTime = std::max<int32_t>(1, ReadKindInt(list, "waitTime%d", k, first ? d.startTime : previous.waitTime));
    d.endTime = std::max<int32_t>(1, ReadKindInt(list, "endTime%d", k, first ? d.waitTime : previous.endTime));
    d.startPercent = ReadKindInt(list, "startPercent%d", k, first ? 100 : previous.startPercent);
    d.waitPercent = ReadKindInt(list, "waitPercent%d", k, first ? d.startPercent : previous.waitPercent);
    d.endPercent = ReadKindInt(list, "endPercent%d", k, first ? d.waitPercent : previous.endPercent);
    d.startSound = ReadKindInt(list, "startSound%d", k, first ? 0 : previous.startSound);
    d.waitSound = ReadKindInt(list, "waitSound%d", k, first ? 0 : previous.waitSound);
    d.endSound = ReadKindInt(list, "EndSound%d", k, first ? 0 : previous.endSound);
    previous = d;
  }
  sheetPrefix = ReadSetupText(list, "filenameNoticeTag", "ta_notice");
  sizeX = ReadSetupInt(list, "sizeX", 160);
  sizeY = ReadSetupInt(list, "sizeY", 80);
  // Cells per sheet below 1 would divide by zero: one cell then.
  blockX = std::max<int32_t>(1, ReadSetupInt(list, "blockX", 1));
  blockY = std::max<int32_t>(1, ReadSetupInt(list, "blockY", 1));
  bufferMax = std::clamp<int32_t>(ReadSetupInt(list, "bufferMax", 1), 1, kMostQueued);
  queue.assign(static_cast<size_t>(bufferMax), -1);
  SetSlotSize(sizeX, sizeY, 0);
}

CNotice::~CNotice() = default;

void CNotice::Release() {
  Clear();
  kinds.clear();
  sheet.Release();
  // StartFront skips loading when the sheet number matches, so this must go back to -1 once the
  // sheet is released.
  loadedSheet = -1;
  CFloatingLayer::Release();
}

void CNotice::Push(int32_t kind) {
  if (kind < 0 || kind >= noticeNumber) return;
  if (sameDontSetFlag && std::find(queue.begin(), queue.begin() + length, kind) != queue.begin() + length) return;
  // Decided before PopFront changes length. With room left behind a running notice, the new kind
  // just waits its turn. A full queue of 3 holding A B C turns into B C D on a push of D, and B
  // then starts from its first phase.
  const bool newFront = length == 0 || length >= bufferMax;
  if (length >= bufferMax) PopFront();
  queue[static_cast<size_t>(length++)] = kind;
  if (newFront) StartFront();
}

void CNotice::Clear() {
  std::fill(queue.begin(), queue.end(), -1);
  length = 0;
}

void CNotice::StartFront() {
  // One sheet holds blockX * blockY kinds. With 2 x 3 cells, kinds 0-5 use the bare prefix and
  // kind 6 gives s = 1, whose file name ends in 2. The queue must not be empty here.
  const int32_t s = queue[0] / (blockX * blockY);
  if (s != loadedSheet) {
    char name[300];
    if (s == 0) {
      std::snprintf(name, sizeof name, "sys\\%s", sheetPrefix.c_str());
    } else {
      std::snprintf(name, sizeof name, "sys\\%s%d", sheetPrefix.c_str(), s + 1);
    }
    sheet.LoadDWQ(name);
    loadedSheet = s;
  }
  phase = 0;
  counter = 0;
}

// Needs a non-empty queue. It does not start the new front; the caller has to do that.
void CNotice::PopFront() {
  std::copy(queue.begin() + 1, queue.end(), queue.begin());
  queue.back() = -1;
  --length;
}

int32_t CNotice::Print(int32_t saveBackground) {
  if (length == 0 || queue[0] < 0 || queue[0] >= noticeNumber) return -1;
  const int32_t k = queue[0];
  const SKind& d = kinds[static_cast<size_t>(k)];
  ++counter;
  // The first call for a notice draws nothing and only reports the start sound.
  if (counter == 1 && phase == 0) return d.startSound;
  // The wait phase keeps these values, with both ends at the wait point, so the notice stands
  // still. The other two phases replace one end each.
  int32_t x0 = d.waitX, y0 = d.waitY, p0 = d.waitPercent;
  int32_t x1 = d.waitX, y1 = d.waitY, p1 = d.waitPercent, phaseLength = d.waitTime;
  if (phase == 0) {
    x0 = d.startX, y0 = d.startY, p0 = d.startPercent;
    phaseLength = d.startTime;
  } else if (phase == 2) {
    x1 = d.endX, y1 = d.endY, p1 = d.endPercent;
    phaseLength = d.endTime;
  }
  // Drawn at the end values of a phase on its last frame.
  const int64_t t = std::min(counter, phaseLength);
  // Linear movement in 64 bits so the product cannot overflow: from 0 to 100 over 30 frames,
  // counter 15 gives 50. The cap on t matters for a startTime of 1, where the counter is already 2
  // when this is first reached.
  const int32_t x = static_cast<int32_t>(x0 + (static_cast<int64_t>(x1) - x0) * t / phaseLength);
  const int32_t y = static_cast<int32_t>(y0 + (static_cast<int64_t>(y1) - y0) * t / phaseLength);
  const int32_t p = static_cast<int32_t>(p0 + (static_cast<int64_t>(p1) - p0) * t / phaseLength);
  int32_t result = -1;
  // The position is already computed, so the last frame of the start and wait phases is still
  // drawn below while the sound of the next phase is returned. The last frame of the end phase
  // draws nothing, and a following notice begins on the next call.
  if (counter >= phaseLength) {
    ++phase;
    counter = 0;
    if (phase > 2) {
      PopFront();
      if (length > 0) {
        StartFront();
      } else {
        Clear();
      }
      return -1;
    }
    result = phase == 1 ? d.waitSound : d.endSound;
  }
  // The background has to be saved before the notice is drawn over it.
  if (saveBackground) SaveUnder(x, y, 0);
  AddDirtyRect(x, y, sizeX, sizeY);
  // With 2 x 3 cells, kind 7 lies on sheet 1 in column 1, row 0.
  const int32_t srcX = (k % blockX) * sizeX;
  const int32_t srcY = ((k / blockX) % blockY) * sizeY;
  // At 0 percent or less nothing is drawn, though the rectangle has been marked dirty.
  if (p >= 100) {
    sheet.Put(x, y, srcX, srcY, sizeX, sizeY, 1);
  } else if (p >= 1) {
    sheet.TransMaskPut(x, y, srcX, srcY, sizeX, sizeY, p);
  }
  return result;
}

}  // namespace tsumugi
