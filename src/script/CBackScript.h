// The back script: a script that animates the layers behind a screen other
// than the story (a title, a menu, a gallery). It runs in a machine of its own,
// waits in frames instead of clicks, and makes screen transitions with wipes.
// In layer mode the effects are drawn and advanced while the wait counts down;
// in wipe mode one wipe step from the first to the second fade picture is
// drawn per frame until the wipe's frames have run.
#pragma once

#include <cstdint>

namespace tsumugi {

class CBackScriptCallBack;
class CNameList;
class CPicture;
class CScript;
class CScriptCallBack;

class CBackScript {
 public:
  static constexpr int32_t kMachineWords = 0x80000;
  enum EMode : int32_t { kLayerMode = 0, kWipeMode = 1 };

  // Machine of kMachineWords words that calls back to machineOwner, no script,
  // wait 0, wipe frame 0, wipe total 1, layer mode. Both are the game object.
  CBackScript(CScriptCallBack* machineOwner, CBackScriptCallBack* game);
  ~CBackScript();
  CBackScript(const CBackScript&) = delete;
  CBackScript& operator=(const CBackScript&) = delete;

  // Finds the name in the game's project list: not listed, a message box with
  // the name and "LOAD BACK SCRIPT ERROR", 0. A script other than the current
  // one is read ("spt\%s.spt"); the number becomes current only when it loaded
  // (a failed read leaves the machine empty and gives 0). Then the script runs
  // from its top, once more from the top when it ends at once, and one Calc
  // follows; 1.
  int Load(const char* name);
  // Position 0, gosub depth 0, wait 0, wipe frame := wipe total.
  void Restart();
  // Runs the machine when due (layer mode: wait <= 0; wipe mode: wipe frame >=
  // wipe total) or when forced. The end of the script gives 1 without loop;
  // with loop the script restarts and runs again at once. Otherwise 0.
  int Step(int32_t force, int32_t loop);
  // The effects' logic step, then the frames taken from the game's catch-up
  // counter count down the wait (layer mode) or on the wipe (wipe mode).
  void Calc();
  // Draws the back script's frame: the layers with their effects advanced by
  // the stepped frames (layer mode), or the wipe at its frame (wipe mode).
  void Print();
  // Frees the machine and its code.
  void Release();

  // The script's requests while a back script runs: wait frames in layer mode
  // (0 draws the layers at once); a wipe of kind over frames, from frame 0.
  void SetWait(int32_t frames);
  void StartWipe(int32_t kind, int32_t frames);

  int32_t Mode() const { return mode_; }
  int32_t CurrentScript() const { return currentScript_; }
  int32_t Wait() const { return wait_; }
  int32_t WipeFrame() const { return wipeFrame_; }
  int32_t WipeKind() const { return wipeKind_; }
  int32_t WipeTotal() const { return wipeTotal_; }
  int32_t SteppedFrames() const { return steppedFrames_; }
  CScript* Machine() const { return machine_; }

 private:
  // Exec from the current position; the end of the script restarts it and runs
  // it once more when loop is set. The machine's result.
  int32_t Run(int32_t loop);

  CBackScriptCallBack* game_ = nullptr;  // not owned
  int32_t mode_ = kLayerMode;
  CScript* machine_ = nullptr;     // owned
  int32_t currentScript_ = -1;
  int32_t wait_ = 0;
  int32_t wipeFrame_ = 0;
  int32_t wipeKind_ = 0;
  int32_t wipeTotal_ = 1;
  int32_t steppedFrames_ = 0;
};

}  // namespace tsumugi
