// pack: writes and lists pack archives ("iospack.zuq").
//   pack create [--with-player-data] FOLDER OUT.zuq
//                                packs every file under FOLDER's subfolders but
//                                the player's data (unless asked for) and the
//                                chart editor's backups
//   pack list IN.zuq             one line per file: folder, name, size (UTF-8)
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "lib/PackWriter.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: pack create [--with-player-data] FOLDER OUT.zuq\n       pack list IN.zuq\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tsumugi;
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "create") == 0) {
    tools::SPackOptions options;
    if (argc == 5) {
      if (std::strcmp(argv[2], "--with-player-data") != 0) return Usage();
      options.withPlayerData = true;
    }
    std::string error;
    if (!tools::WritePackArchive(argv[argc - 2], argv[argc - 1], &error, nullptr, options)) {
      std::fprintf(stderr, "pack: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "list") == 0) {
    std::vector<tools::SPackListing> files;
    std::string error;
    if (!tools::ListPackArchive(argv[2], &files, &error)) {
      std::fprintf(stderr, "pack: %s\n", error.c_str());
      return 1;
    }
    for (const auto& f : files) {
      std::printf("%s\t%s\t%" PRId64 "\n", Cp932ToUtf8Lossy(f.folder).c_str(), Cp932ToUtf8Lossy(f.name).c_str(),
                  f.size);
    }
    return 0;
  }
  return Usage();
}
