// The demo game's status, party and card screens (modes 38, 49 and 45,
// setup lists "PrintStatus", "PrintParty", "faceStatusList" and "cardSystem"),
// drawn by the build: the two backdrops, the switches, arrows, layout and
// back buttons, the party's plate, faces, bars, digits and gold plate, the
// dot of the line graph, and the three cards with their power mark.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// Writes the pictures under gameFolder/dwq/sys. False, with the reason in
// *error, when one cannot be written.
bool WriteDemoStatusPictures(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
