// The demo game's music, synthesised by the build: two short tracks in the two
// kinds of wgq file (the Ogg stream at offset 64, and behind a RIFF header) and
// a play list that plays the first and then both in turn for ever.
//   wgq/bgm01.wgq   6 s, a plucked arpeggio (kind '0')
//   wgq/bgm02.wgq   4 s, a slow chord with a tremolo (kind '2')
//   wgq/bgm03.wgq   8 s, a steady tone of kDemoToneHz for the music room
//   wgq/bgm_list.mml  "bgm01 [0:bgm02 bgm01]"
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

inline constexpr const char* kDemoMusicTracks[] = {"bgm01", "bgm02", "bgm03"};
// The music room's tone (bgm03): a pure sine, so its spectrum shows one band.
inline constexpr double kDemoToneHz = 2756.25;
inline constexpr const char* kDemoMusicPlayList = "bgm_list";
inline constexpr const char* kDemoMusicPlayListText = "bgm01 [0:bgm02 bgm01]";

// Writes the files under gameFolder/wgq. False, with the reason in *error, when
// one cannot be encoded or written.
bool WriteDemoMusic(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
