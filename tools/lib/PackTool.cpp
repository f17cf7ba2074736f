#include "lib/PackTool.h"

#include <cinttypes>

#include "base/Cp932.h"
#include "lib/PackWriter.h"

namespace tsumugi::tools {
namespace {

int Usage(FILE* err) {
  std::fprintf(err, "usage: pack create [--with-player-data] FOLDER OUT.zuq\n       pack list IN.zuq\n");
  return 2;
}

int Create(const std::vector<std::string>& arguments, FILE* err) {
  SPackOptions options;
  if (arguments.size() == 4) {
    if (arguments[1] != "--with-player-data") return Usage(err);
    options.withPlayerData = true;
  }
  std::string error;
  std::vector<std::string> notes;
  const bool written =
      WritePackArchive(arguments[arguments.size() - 2], arguments.back(), &error, &notes, options);
  for (const std::string& note : notes) std::fprintf(err, "%s\n", note.c_str());
  if (!written) {
    std::fprintf(err, "pack: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

int List(const std::string& pack, FILE* out, FILE* err) {
  std::vector<SPackListing> files;
  std::string error;
  if (!ListPackArchive(pack, &files, &error)) {
    std::fprintf(err, "pack: %s\n", error.c_str());
    return 1;
  }
  for (const auto& f : files) {
    std::fprintf(out, "%s\t%s\t%" PRId64 "\n", Cp932ToUtf8Lossy(f.folder).c_str(), Cp932ToUtf8Lossy(f.name).c_str(),
                 f.size);
  }
  return 0;
}

}  // namespace

int RunPackTool(const std::vector<std::string>& arguments, FILE* out, FILE* err) {
  if (arguments.empty()) return Usage(err);
  const std::string& command = arguments[0];
  if (command == "create") return arguments.size() == 3 || arguments.size() == 4 ? Create(arguments, err) : Usage(err);
  if (command == "list") return arguments.size() == 2 ? List(arguments[1], out, err) : Usage(err);
  std::fprintf(err, "pack: unknown command '%s'\n", command.c_str());
  return Usage(err);
}

}  // namespace tsumugi::tools
