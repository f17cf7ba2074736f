// The demo game's extras screens behind the extras menu: hints, the picture
// book, achievements, results, the movie screen's still picture, the voice
// library, the glossary and the music room. Writes their pictures, the voice
// flag table "spt\voiceflag.tbl" of the story's voices and the shipped result
// table "sav\result.org" (one result already announced, one new).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tsumugi::tools {

// The variables and marks the shipped system file starts the extras with
// (persistent variables 202-206, achievement values, glossary marks).
inline constexpr int kDemoHintGroup1Var = 202;
inline constexpr int kDemoHintGroup2Var = 203;
inline constexpr int kDemoHintMorningVar = 204;
inline constexpr int kDemoZukanSeenVar = 205;
inline constexpr int kDemoZukanNumberVar = 206;
inline constexpr int kDemoZukanSeenAtStart = 0b1101;  // entries 1, 3 and 4

// The rows of a page of the voice library and of the glossary: their lists'
// "voicePerPage" and "termPerPage" (init\ListenVoice.xtx, init\PrintTerm.xtx),
// which the backdrops draw a band for each: as many as the lists hold, so no
// band stands empty.
inline constexpr int kDemoVoicesPerPage = 3;
inline constexpr int kDemoTermsPerPage = 4;

// The fill of the picture book's cell of an entry (0-5) and of a result's
// plate (0-2), as the sheets draw them.
uint32_t DemoZukanCellColour(int entry);
uint32_t DemoResultPlateColour(int result);

// Writes the files under gameFolder. False, with the reason in *error, when
// one cannot be written.
bool WriteDemoExtrasScreens(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
