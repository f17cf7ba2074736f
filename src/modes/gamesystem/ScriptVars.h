// The game-system screens' access to script variables named by their setup
// keys: a name the game does not know resolves to -1, which reads as 0 and is
// never written.
#pragma once

#include <cstdint>

#include "core/CGameCallBack.h"

namespace tsumugi {

inline int32_t ResolveVar(CGameCallBack* game, const char* name) {
  return game && name ? game->GetVarNumber(name) : -1;
}
inline int32_t ReadScriptVar(CGameCallBack* game, int32_t var) { return game && var >= 0 ? game->GetVar(var) : 0; }
inline void WriteScriptVar(CGameCallBack* game, int32_t var, int32_t value) {
  if (game && var >= 0) game->SetVar(var, value);
}

}  // namespace tsumugi
