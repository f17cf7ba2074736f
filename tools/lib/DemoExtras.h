// The demo game's extras menu (mode 15, setup list "omake"), drawn by the
// build: its backdrop with the screen's name and one labelled button per item.
// The items stand in a column from the top (demo/game/init/omake.xtx places
// them); a new item is one more entry in the table of DemoExtras.cpp and one
// more button in the list.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// Writes the pictures under gameFolder/dwq/sys. False, with the reason in
// *error, when one cannot be written.
bool WriteDemoExtrasPictures(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
