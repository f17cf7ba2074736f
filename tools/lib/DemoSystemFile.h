// The demo game's shipped default system file, "sav\sysfile2.org": what the
// engine writes as a fresh system file, so a first start finds it and shows no
// box, with the starting data of the extras screens and the galleries put in
// (SeedDemoExtras, SeedDemoGalleries).
// The save time is left zero (the build has no clock of the game's).
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi {
class CCommonSystemFile;
}

namespace tsumugi::tools {

// Writes gameFolder/sav/sysfile2.org. False, with the reason in *error, when
// it cannot be written.
bool WriteDemoSystemFile(const std::filesystem::path& gameFolder, std::string* error);
// The extras' starting data: the first hint group shown, three entries of the
// picture book seen, the achievement values of a first start, two glossary
// terms known and one of them read.
void SeedDemoExtras(CCommonSystemFile& file);

// The CGs open from the start: cells 2 and 3 (from 0) of the scenery list,
// spt\cglist02.xtx (list 1 from 0), the mini-games' two pictures, so that the
// games have two pictures to pick from before the story shows a CG. The file's
// flag sizes must be set first.
inline constexpr int kDemoOpenSceneryList = 1, kDemoOpenSceneryFirst = 2;
void SeedDemoGalleries(CCommonSystemFile& file);

}  // namespace tsumugi::tools
