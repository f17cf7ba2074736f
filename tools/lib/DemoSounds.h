// The demo game's sounds, synthesised by the build and written in the forms the
// wave loader reads: a sound effect with an Ogg Vorbis body and one with a PCM
// body in "vaw\se", voices of one speaker in a voice pack ("cdvaw\hk.vtb" with
// "cdvaw\hk.vpk"), and voices of another as loose files ("cdvaw\mi\").
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// The names the demo's lists and scripts refer to.
inline constexpr const char* kDemoSoundEffects[] = {"chime", "click"};
inline constexpr const char* kDemoPackedVoices[] = {"hk0001", "hk0002"};
inline constexpr const char* kDemoLooseVoices[] = {"mi0001"};

// Writes the sounds under the game folder (host path). False, with the reason
// in *error, when one cannot be made or written.
bool WriteDemoSounds(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
