// The demo game's front-end pictures, drawn by the build: the logo, the title
// background with the game's name and its labelled buttons, and the system
// menu's base, items and yes/no dialog. Buttons are sheets of four cells
// (normal, pointed at, clicked, disabled) with a soft-edged mask.
#pragma once

#include <string>

namespace tsumugi::tools {

// Writes the pictures under gameFolder/dwq/sys (host path). False, with the
// reason in *error, when one cannot be written.
bool WriteDemoTitlePictures(const std::string& gameFolder, std::string* error);

}  // namespace tsumugi::tools
