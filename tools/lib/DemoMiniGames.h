// The demo game's mini-games (mode 40, setup list "miniGame"), drawn and
// synthesised by the build: the card sheet and the tile sheet, the games' own
// two pictures (which the scenery gallery holds open from the start, with
// their copies and thumbnails there), a description page of its own for each
// of the ten games, the start buttons on the title and the extras menu, the
// exit button, the congratulation banner and the five sounds of the
// system-sound list "zuq\systemse.xtx".
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// Writes the pictures under gameFolder/dwq (sys, and mg for the gallery's
// viewer) and the sounds under gameFolder/vaw/sys. False, with the reason in
// *error, when one cannot be written.
bool WriteDemoMiniGames(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
