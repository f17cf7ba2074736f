/*
 * Null-tolerant access for the screens to the game's variables and layer pictures: a name is
 * resolved once to a number, and -1, the number of a failed lookup, then reads as 0 and ignores
 * writes.
 */
#include "modes/gamesystem/ScriptVars.h"

#include <algorithm>

#include "core/CGameCallBack.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"

namespace tsumugi {

int32_t ScriptVarNumber(CGameCallBack* game, const char* name) {
  if (!game || !name || !name[0]) return -1;
  return game->GetVarNumber(name);
}

int32_t ReadScriptVar(CGameCallBack* game, int32_t var) { return game && var >= 0 ? game->GetVar(var) : 0; }

void WriteScriptVar(CGameCallBack* game, int32_t var, int32_t value) {
  if (game && var >= 0) game->SetVar(var, value);
}

uint64_t ScriptVarsDigest(CGameCallBack* game) {
  uint64_t h = 1469598103934665603ull;
  if (!game) return h;
  // The cast to 32 bits keeps a negative value from sign-extending into the upper half of the
  // hash.
  for (int32_t i = 0; i < CGameCallBack::kVarCount; ++i) h = (h ^ static_cast<uint32_t>(game->GetVar(i))) * 1099511628211ull;
  return h;
}

CPicture* StoryLayerPicture(CGameCallBack* game, int32_t layer) {
  CAllEffectHolder* holder = game ? game->GetEffectHolder() : nullptr;
  return holder && holder->manager ? holder->manager->GetLayerPicture(std::clamp(layer, 0, 31)) : nullptr;
}

}  // namespace tsumugi
