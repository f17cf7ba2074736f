// The game's services whose parts are not part of the program yet. Each body
// gives the value that stands for "nothing there" (0, -1 or null) and does
// nothing else, so callers see an empty game rather than a pretended one.
#include "core/CGameCallBack.h"

namespace tsumugi {

// Script machine callbacks: filled when the script engine lands.

// Script runner: filled when the script runner lands.
void CGameCallBack::ResetSkipState() {}

// Composition and presentation: filled when the display services land.
void CGameCallBack::RestoreLayerBuffer0() {}

// Floating-layer backgrounds, screen capture, backlog and debug views: filled when their services land.
void CGameCallBack::RestoreLayerBuffers() {}
void CGameCallBack::DiscardLayerBuffers() {}
void CGameCallBack::RestoreScreen() {}
CPicture* CGameCallBack::GetSystemPicture(const char*, int32_t) { return nullptr; }
void CGameCallBack::AddBackLog(const char*, int32_t, int32_t, int32_t) {}
void CGameCallBack::AddBackLogSeparator() {}
void CGameCallBack::SetBackLogColor(int32_t, int32_t, int32_t, int32_t) {}
void CGameCallBack::PrintDebugParam() {}
void CGameCallBack::PrintDebugBox() {}


// In-game buttons, quick save and load, shortcut keys: filled when the in-game button services land.
int32_t CGameCallBack::CheckShortcutKeys(int32_t) { return -1; }
int32_t CGameCallBack::CalcuGameButtons() { return -1; }
int32_t CGameCallBack::CalcuSceneButton() { return -1; }
int CGameCallBack::CalcuSceneSkipButton() { return 0; }
int CGameCallBack::CalcuFreeButton(CSceneOptionButton*, int32_t, int32_t, int32_t*, int32_t*) { return 0; }
void CGameCallBack::InitGameButtons() {}
void CGameCallBack::InitFreeButton(CSceneOptionButton*, int32_t) {}
void CGameCallBack::InitSceneButton() {}
void CGameCallBack::InitSceneSkipButton() {}
void CGameCallBack::RequestOptionButton() {}
void CGameCallBack::RequestSceneButton() {}
void CGameCallBack::RequestSceneSkip() {}
void CGameCallBack::DoOptionButton() {}
void CGameCallBack::DoSceneButton() {}
void CGameCallBack::DoSceneSkipButton() {}
void CGameCallBack::PrintFreeButton(CSceneOptionButton*, int32_t) {}
int32_t CGameCallBack::OpenSystemMode(int32_t, int32_t) { return -1; }
void CGameCallBack::ResetSkipAuto() {}

// Message window, message mode, mini-game start buttons and CG gallery blocks:
// filled when those screens land.
int CGameCallBack::CheckMiniGameButton(int32_t) { return 0; }
int32_t CGameCallBack::GetCGBlockIndex(int32_t, int32_t) { return 0; }
void CGameCallBack::DrawMessageWindow(int32_t, int32_t, int32_t) {}
void CGameCallBack::DrawMessageWindowAt(int32_t, int32_t, SScreenPoint) {}
void CGameCallBack::MessageWindowCall(int32_t, int32_t, int32_t) {}
void CGameCallBack::ShowMessageWindow(int32_t) {}

}  // namespace tsumugi
