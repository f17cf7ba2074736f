// The demo game's scene table, written by the build: one character with the
// two scenes of the story script "start" (number 1 in spt\project.xtx), the
// morning from its scene label 1 and the evening from label 2. The CG list,
// the scene-voice list and the holiday table are text lists in demo/game.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

inline constexpr int kDemoSceneScript = 1;  // "start"

// Writes gameFolder/spt/scene.dat. False, with the reason in *error, when it
// cannot be written.
bool WriteDemoTables(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
