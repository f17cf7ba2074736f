// The demo game's galleries: the CG pictures (two variants of one morning, an
// evening panorama in two tiles, the frames of an animation, a night the story
// never shows), their thumbnails, the scene thumbnails, and the gallery
// screens' backgrounds, cover, character sheets and digit strips.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// Writes the pictures under gameFolder/dwq. False, with the reason in *error,
// when one cannot be written.
bool WriteDemoGallery(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
