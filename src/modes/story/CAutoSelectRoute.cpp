#include "modes/story/CAutoSelectRoute.h"

#include <algorithm>
#include <cstdio>

#include "core/CChoiceRecorder.h"

namespace tsumugi {

namespace {

// The walk's fields over the recorder, each read as it stands: the recorder is
// public data another screen may also move, so every index is bounded here.
int32_t Capacity(const CChoiceRecorder& r) { return std::clamp(r.capacity, 0, CChoiceRecorder::kCapacity); }

}  // namespace

bool CAutoSelectRoute::Exists() const { return record_ && record_->firstTable && record_->secondTable; }
bool CAutoSelectRoute::Done() const { return record_ && record_->counterB != 0; }
int32_t CAutoSelectRoute::Position() const { return record_ ? record_->count : 0; }
int32_t CAutoSelectRoute::Length() const { return record_ ? record_->counterA : 0; }

int32_t CAutoSelectRoute::Next(int32_t choiceCount) {
  if (!Exists()) return 0;
  CChoiceRecorder& r = *record_;
  const int32_t capacity = Capacity(r);
  int32_t& position = r.count;
  int32_t& length = r.counterA;
  int32_t*& counts = r.firstTable;
  int32_t*& chosen = r.secondTable;
  position = std::clamp(position, 0, capacity);
  length = std::clamp(length, 0, capacity);

  // Every route has been walked.
  if (r.counterB) return 0;

  // A decision this route has not met yet: its first choice.
  if (position >= length) {
    if (length >= capacity) {
      // The route is as long as the record holds: deeper decisions take their
      // first choice and are not kept.
      static bool told = false;
      if (!told)
        std::fputs("choice walk: the route is longer than the record; deeper decisions are not kept\n", stderr);
      told = true;
      return 0;
    }
    chosen[length] = 0;
    counts[length] = choiceCount;
    ++length;
    ++position;
    if (trace_) std::fputs("add new selectmax\n", stderr);
    return 0;
  }

  // The first decision of a new run: the route moves on from its deepest
  // decision that still has an untried choice.
  if (position == 0) {
    for (;;) {
      if (length <= 0) {
        r.counterB = 1;
        return 0;
      }
      const int32_t last = length - 1;
      if (chosen[last] + 1 < counts[last]) {
        ++chosen[last];
        break;
      }
      --length;
      if (trace_) std::fputs("remove tail\n", stderr);
      if (length == 0) {
        r.counterB = 1;
        return 0;
      }
    }
  }

  // Replay the route.
  const int32_t choice = chosen[position];
  ++position;
  return choice;
}

bool IsAutoWalkDone(const CChoiceRecorder* record) { return record && record->counterB != 0; }

}  // namespace tsumugi
