// The demo game's story screens, drawn and synthesised by the build: the name
// window, the click-wait cursor strip, the drawn mouse cursor, the in-game
// option button, the choice window and its cursor, the save and load screens
// (backgrounds, slot frames, the digit strip of the save time and the slot
// numbers, the back and page buttons, the mark of the slot saved last, the
// mark of a slot that cannot be loaded), the notices of a quick save and a
// quick load, and a looping sound effect of a brook.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// Sizes the setup lists of demo/game/init rely on.
inline constexpr int kDemoCursorCell = 24;        // "messageCursor": one cell of "mes_cur"
inline constexpr int kDemoCursorCells = 4;
inline constexpr int kDemoMouseCell = 24;         // "gameMouse": "demo_mouse"
inline constexpr int kDemoDigitW = 10;            // "dataFile": one cell of "ta_sl_font"
inline constexpr int kDemoDigitH = 14;
inline constexpr int kDemoChoiceCursorW = 600;    // "SelectMessage": "sel_cursor"
inline constexpr int kDemoChoiceCursorH = 34;
inline constexpr int kDemoChoiceCursorFrames = 4;
inline constexpr int kDemoNoticeW = 200;          // "notice": one cell of "ta_notice"
inline constexpr int kDemoNoticeH = 40;
inline constexpr int kDemoLastSaveW = 88;         // "dataFile": the last-save marker "ta_lastsave"
inline constexpr int kDemoLastSaveH = 22;
inline constexpr int kDemoBadMarkW = 132;         // "dataFile": the bad mark "slot_bad", over the thumbnail
inline constexpr int kDemoBadMarkH = 100;

// Writes the pictures under gameFolder/dwq/sys and the sound under
// gameFolder/vaw/se. False, with the reason in *error, when one cannot be
// written.
bool WriteDemoScreens(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
