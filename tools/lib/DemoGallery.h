// The demo game's galleries: the CG pictures (two variants of one morning, an
// evening panorama in two tiles, the frames of an animation, a night the story
// never shows), their thumbnails (and that of any 800 x 600 picture), the scene
// thumbnails, and the gallery screens' backgrounds, cover, character sheets and
// digit strips.
#pragma once

#include <filesystem>
#include <string>

#include "lib/DwqWriter.h"

namespace tsumugi::tools {

// The CG grid's thumbnail of a picture of 800 x 600 (its cell, 133 x 100, in a
// thin light frame), for pictures that other writers put in the CG lists.
SDwqPicture GalleryThumbnail(const SDwqPicture& picture);

// Writes the pictures under gameFolder/dwq. False, with the reason in *error,
// when one cannot be written.
bool WriteDemoGallery(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
