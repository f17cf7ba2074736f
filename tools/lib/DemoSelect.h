// The demo game's game-system screens: the heroine selection (three girls on
// the turning circle), the map with four places and two walking figures, the
// desk with its objects and a ribbon, the shop with its items and plate, the
// owned items with their levels, and the fonts of the game date that the
// message screen, the map, the desk and the save slots show.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// Writes the pictures under gameFolder/dwq. False, with the reason in *error,
// when one cannot be written.
bool WriteDemoSelectPictures(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
