#include "modes/CCommonNothing.h"

namespace tsumugi {

CCommonNothing::CCommonNothing(CGameCallBack* game) : CCommonGeneral(game) { modeNumber_ = 1; }

int CCommonNothing::Init() { return 0; }
int CCommonNothing::Calcu() { return -1; }
int CCommonNothing::Print() { return 0; }
void CCommonNothing::End() {}

}  // namespace tsumugi
