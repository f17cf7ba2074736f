// The automatic choice walk of "autoDebugMode", kept in the game's choice
// recorder: every run of the game replays the recorded route, takes the first
// choice at a decision it has not met yet, and the next run changes the
// deepest decision that still has untried choices, so that all routes are
// walked depth first. The recorder's fields are the walk's: its count is the
// position of the next decision in the current run (the choice log lists the
// choices taken up to it, and a new game sets it to 0), its first counter the
// length of the route, its second counter the done flag, its first table the
// number of choices at each decision and its second table the choice taken.
#pragma once

#include <cstdint>

namespace tsumugi {

class CChoiceRecorder;

class CAutoSelectRoute {
 public:
  // trace: the walk's steps are written to the diagnostic output.
  explicit CAutoSelectRoute(CChoiceRecorder* record, bool trace = false) : record_(record), trace_(trace) {}

  // One step of the walk at a decision with choiceCount choices: the 0-based
  // choice to take. 0 once the walk is done. A route never grows past the
  // recorder's capacity: a decision beyond it takes choice 0 and is not kept.
  int32_t Next(int32_t choiceCount);

  bool Exists() const;
  bool Done() const;
  int32_t Position() const;
  int32_t Length() const;

 private:
  CChoiceRecorder* record_ = nullptr;
  bool trace_ = false;
};

// True when the game's walk has tried every route (false without a walk).
bool IsAutoWalkDone(const CChoiceRecorder* record);

}  // namespace tsumugi
