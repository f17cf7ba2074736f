// What a back script needs of its owner besides the machine's own callbacks:
// the project list that names the scripts, the error lines, the effects it
// steps and draws, and the frames it takes from the catch-up counter. The game
// object implements it.
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;

class CBackScriptCallBack {
 public:
  CBackScriptCallBack() = default;
  virtual ~CBackScriptCallBack() = default;
  CBackScriptCallBack(const CBackScriptCallBack&) = delete;
  CBackScriptCallBack& operator=(const CBackScriptCallBack&) = delete;

  // The list of script names ("spt\project.xtx"), or null.
  virtual CNameList* GetProjectList() = 0;
  // One line for the error list (a script that did not load).
  virtual void AddBackScriptErrorLine(const char* text) = 0;
  // The effects' logic step; their frames advanced; the layers drawn (the
  // lower pass with onlyTop 0, the top pass with 1); the wipe at its frame.
  virtual void CalcuEffect() = 0;
  virtual void AdvanceEffect(int32_t frames) = 0;
  virtual void PrintEffect(int32_t onlyTop) = 0;
  virtual void PrintWipe(int32_t frame) = 0;
  // At most n frames of the catch-up counter; the frames to step now.
  virtual int32_t UseBackScriptSkipFrame(int32_t n) = 0;
};

}  // namespace tsumugi
