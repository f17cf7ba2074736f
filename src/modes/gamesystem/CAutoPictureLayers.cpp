/*
 * Loads numbered pictures into the tagged story layers and remembers the last number, so that
 * repeated calls for the same hovered entry cost nothing. Read must run first, since Load and
 * SetFlags go by the tags it fills in; when the feature is off, the tags stay null and both do
 * nothing.
 */
#include "modes/gamesystem/CAutoPictureLayers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"

namespace tsumugi {

void CAutoPictureLayers::Read(const CCommonGeneral* mode) {
  on = SetupIntOr(mode, "autoPicLoad", 0);
  tags.fill(nullptr);
  if (!on) return;
  cannotOk = SetupIntOr(mode, "autoPicCannotOk", 0);
  restartBackScript = SetupIntOr(mode, "autoPicRestartBackScript", 0);
  for (int32_t t = 0; t < kLayers; ++t) {
    char key[32];
    std::snprintf(key, sizeof key, "autoPicLayerTag%d", t);
    tags[static_cast<size_t>(t)] = SetupTextOr(mode, key, nullptr);
  }
}

void CAutoPictureLayers::SetFlags(CGameCallBack* game, int32_t value) const {
  if (!game) return;
  for (int32_t t = 0; t < kLayers; ++t) {
    if (tags[static_cast<size_t>(t)]) game->SetAutoPictureFlag(t, value);
  }
}

int CAutoPictureLayers::Load(CGameCallBack* game, int32_t n, bool restart) {
  if (!on || !game || n == last) return 0;
  for (int32_t t = 0; t < kLayers; ++t) {
    const char* tag = tags[static_cast<size_t>(t)];
    CPicture* picture = tag ? StoryLayerPicture(game, t) : nullptr;
    if (!picture) continue;
    // The folder is the tag's first two bytes, or fewer for a shorter tag: tag "bg_room" with n =
    // 3 gives "bg\bg_room3".
    const std::string folder(tag, std::min<size_t>(2, std::strlen(tag)));
    const std::string name = folder + "\\" + tag + std::to_string(n);
    picture->LoadDWQ(name.c_str());
  }
  // Stored even when no layer had a picture, so the same n is not tried again before Forget.
  last = n;
  if (restart && restartBackScript) game->RestartBackScript();
  return 1;
}

}  // namespace tsumugi
