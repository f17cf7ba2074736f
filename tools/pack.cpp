// pack: writes and lists pack archives ("iospack.zuq").
//   pack create [--with-player-data] FOLDER OUT.zuq
//                                packs every file under FOLDER's subfolders but
//                                the player's data (unless asked for) and the
//                                chart editor's backups
//   pack list IN.zuq             one line per file: folder, name, size (UTF-8)
#include <cstdio>
#include <string>
#include <vector>

#include "lib/PackTool.h"

int main(int argc, char** argv) {
  return tsumugi::tools::RunPackTool(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
}
