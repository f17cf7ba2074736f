/*
 * Checks the arguments of the pack command and hands the work to the pack writer or lister.
 * RunPackTool deals with help, unknown options and unknown commands before it sorts the rest into
 * paths and the one option. Create and List then turn a failure into a message on err and the exit
 * code 1.
 */
#include "lib/PackTool.h"

#include <cinttypes>

#include "base/Cp932.h"
#include "lib/PackWriter.h"
#include "lib/ToolCommandLine.h"

namespace tsumugi::tools {
namespace {

const SToolUsage kUsage{
    "pack", "usage: pack create [--with-player-data] FOLDER OUT.zuq\n       pack list IN.zuq\n",
    "create packs the game data under FOLDER's subfolders into a pack archive\n"
    "(iospack.zuq), with a note on stderr for each folder or file left out; the\n"
    "player's data (the save folder) stays out unless --with-player-data is given.\n"
    "list prints one line per packed file: folder, name, size. tools/README.md tells more.\n"};

// The notes are printed before the result is looked at, so a failed run still tells what was left
// out up to then.
int Create(const std::string& folder, const std::string& pack, const SPackOptions& options, FILE* err) {
  std::string error;
  std::vector<std::string> notes;
  const bool written = WritePackArchive(folder, pack, &error, &notes, options);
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
    // Names are held in code page 932 and converted for output; the lossy form means that a
    // printed name need not lead back to the exact bytes.
    std::fprintf(out, "%s\t%s\t%" PRId64 "\n", Cp932ToUtf8Lossy(f.folder).c_str(), Cp932ToUtf8Lossy(f.name).c_str(),
                 f.size);
  }
  return 0;
}

}  // namespace

int RunPackTool(const std::vector<std::string>& arguments, FILE* out, FILE* err) {
  if (AsksForHelp(arguments)) return PrintHelp(kUsage, out);
  if (arguments.empty()) return RefuseCommandLine(kUsage, "", err);
  const std::string unknown = UnknownOption(arguments, {"--with-player-data"});
  if (!unknown.empty()) return RefuseCommandLine(kUsage, unknown, err);
  // The empty case has returned above, so the first argument exists. An option placed before the
  // command ends up here and is refused as an unknown command.
  const std::string& command = arguments[0];
  if (command != "create" && command != "list")
    return RefuseCommandLine(kUsage, "unknown command '" + command + "'", err);
  const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
  SPackOptions options;
  std::vector<std::string> files;
  for (const std::string& a : rest) {
    // The option may stand before, between or after the paths, and repeating it changes nothing.
    if (a == "--with-player-data") {
      options.withPlayerData = true;
    } else {
      files.push_back(a);
    }
  }
  if (command == "create" && files.size() == 2) return Create(files[0], files[1], options, err);
  // list refuses the option instead of ignoring it; a wrong number of paths also falls through to
  // the usage.
  if (command == "list" && files.size() == 1 && !options.withPlayerData) return List(files[0], out, err);
  return RefuseCommandLine(kUsage, "", err);
}

}  // namespace tsumugi::tools
