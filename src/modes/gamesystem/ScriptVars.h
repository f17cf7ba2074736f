// The script variables the game-system screens name in their setup lists:
// looked up by name once, read and written by number. A variable the game does
// not know is number -1; it reads as 0 and takes no value.
#pragma once

#include <cstdint>

namespace tsumugi {

class CGameCallBack;
class CPicture;

// The number of the named variable; -1 for no name, an empty one or one the
// game does not know (the game reports that).
int32_t ScriptVarNumber(CGameCallBack* game, const char* name);
// The value of variable var; 0 for -1.
int32_t ReadScriptVar(CGameCallBack* game, int32_t var);
// Stores value in variable var; nothing for -1.
void WriteScriptVar(CGameCallBack* game, int32_t var, int32_t value);
// A digest of every script variable's value: a screen that draws what the
// variables hold draws again when it changes.
uint64_t ScriptVarsDigest(CGameCallBack* game);
// The picture of story layer n (0-31, held to that range) of the effect
// manager; null before the manager exists.
CPicture* StoryLayerPicture(CGameCallBack* game, int32_t layer);

}  // namespace tsumugi
