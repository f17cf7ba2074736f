// The save folder: where all player data lives (system file, save slots, result
// table, chart files). Its name is composed once at start-up from the folder type
// and the company and game parts of the setup list "game", with "sav" always last;
// every writer and reader of player data names its files "<save folder>\<file>".
//
// All texts here are code page 932. The base path of types 1 and 2 is the host's
// documents or application-data folder (an absolute host path, converted to code
// page 932), so the whole name is one code page 932 text that the file layer
// resolves as player data.
#pragma once

namespace tsumugi {

class CNameList;

// Type 0: no base (the save folder lies in the working folder). Type 1: the
// user's documents folder. Any other type: the application-data folder. When the
// folder lookup or its conversion fails the base keeps its earlier value. Clears
// the composed flag.
void SetSaveFolderType(int type);

// The company and game parts (null for none), cut to 127 and 255 bytes at a
// character boundary. A part that starts with '\' or '/' or has a ".." component
// would put player data outside the chosen base: it is refused (treated as
// empty) with a line on stderr. Both clear the composed flag.
void SetSaveCompanyFolder(const char* textCp932);
void SetSaveGameFolder(const char* textCp932);

// Composes the intermediate paths and the save folder name unless they are
// already up to date.
void MakeSaveFolderName();

// Takes the settings from the setup list "game" and composes the name:
// "saveFolderType" (0 when absent) and, for a nonzero type only,
// "saveCompanyFolder" and "saveGameFolder" (none when absent). Type 0 is "sav"
// in the working folder whatever the two parts say. A null list is type 0.
// Makes no folder.
void SetSaveFolderFromGameList(const CNameList* game);

// The save folder name: "sav" until the first composition.
const char* GetSaveFolderName();
// The intermediate paths of the last composition: base with company, and base
// with company and game (empty parts are left out). Empty before composition.
const char* GetSaveFirstPath();
const char* GetSaveSecondPath();

// Creates the folders from the top, composing first if needed: every missing
// folder of the base path (mode 0700), the first path when the company part is
// non-empty, the second path when the game part is non-empty, then the save
// folder. A folder that already exists counts as made; when the base, the
// first or the second path can be neither made nor found, the later ones are
// not attempted. A folder in the game folder that leads out of it through a
// symbolic link is no save folder: the player is told in a box that nothing
// will be saved there. Other failures are not reported here: the writers of
// player data report their own.
void CreateSaveFolders();

// Whether the last CreateSaveFolders found the save folder leading out of the
// game folder (and told the player so).
bool SaveFolderLeadsOutside();

// Back to the state at process start (type 0, no parts, "sav"). For tests.
void ResetSaveFolder();

}  // namespace tsumugi
