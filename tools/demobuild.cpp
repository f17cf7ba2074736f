// Writes the demo game folders from demo/game: the loose game (text lists turned
// from UTF-8 into code page 932, script sources ".sps" assembled into compiled
// scripts ".spt", pictures drawn by the build) and the packed variant with
// every file inside "iospack.zuq". A script that does not assemble fails the
// build with its "file:line: message" errors.
//   demobuild SOURCE_FOLDER LOOSE_OUT PACKED_OUT
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/Cp932.h"
#include "data/ListScramble.h"
#include "lib/DemoChart.h"
#include "lib/DemoConfig.h"
#include "lib/DemoExtras.h"
#include "lib/DemoExtrasScreens.h"
#include "lib/DemoGallery.h"
#include "lib/DemoMiniGames.h"
#include "lib/DemoMovie.h"
#include "lib/DemoMusic.h"
#include "lib/DemoPictures.h"
#include "lib/DemoScreens.h"
#include "lib/DemoSelect.h"
#include "lib/DemoStatus.h"
#include "lib/DemoSounds.h"
#include "lib/DemoSystemFile.h"
#include "lib/DemoTables.h"
#include "lib/DemoTitle.h"
#include "lib/PackWriter.h"
#include "lib/ScriptAssembler.h"
#include "lib/ToolCommandLine.h"
#include "lib/ToolFiles.h"

namespace fs = std::filesystem;
using namespace tsumugi;

namespace {

std::string Extension(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool IsTextList(const fs::path& p) {
  std::string ext = Extension(p);
  return ext == ".xtx" || ext == ".mml" || ext == ".fxf";
}

// Scrambled lists (".fxf") are kept as plain UTF-8 text in the sources and
// scrambled by the build.
bool IsScrambledList(const fs::path& p) { return Extension(p) == ".fxf"; }

bool IsScriptSource(const fs::path& p) { return Extension(p) == ".sps"; }

bool CopyGame(const fs::path& source, const fs::path& out) {
  std::error_code ec;
  fs::remove_all(out, ec);
  fs::create_directories(out);
  for (auto& entry : fs::recursive_directory_iterator(source)) {
    fs::path relative = fs::relative(entry.path(), source);
    fs::path target = out / relative;
    if (entry.is_directory()) {
      fs::create_directories(target);
      continue;
    }
    auto bytes = tools::ReadWholeFile(entry.path().string());
    if (!bytes) {
      std::fprintf(stderr, "demobuild: cannot read %s\n", entry.path().c_str());
      return false;
    }
    if (IsScriptSource(entry.path())) {
      tools::SAssembled script =
          tools::AssembleScript(std::string(bytes->begin(), bytes->end()), entry.path().string());
      if (!script.Ok()) {
        for (const auto& e : script.errors) std::fprintf(stderr, "%s\n", e.c_str());
        return false;
      }
      *bytes = tools::ScriptFileBytes(script);
      target.replace_extension(".spt");
    } else if (IsTextList(entry.path())) {
      // Lists are written with CR LF line ends, as the games ship them.
      std::string text(bytes->begin(), bytes->end()), crlf;
      for (char c : text) {
        if (c == '\n' && (crlf.empty() || crlf.back() != '\r')) crlf += '\r';
        crlf += c;
      }
      auto cp932 = Utf8ToCp932(crlf);
      if (!cp932) {
        std::fprintf(stderr, "demobuild: %s is not UTF-8 that code page 932 can hold\n", entry.path().c_str());
        return false;
      }
      bytes->assign(cp932->begin(), cp932->end());
      if (IsScrambledList(entry.path())) ScrambleListBytes(bytes->data(), bytes->size());
    }
    fs::create_directories(target.parent_path());
    if (!tools::WriteWholeFile(target.string(), *bytes)) {
      std::fprintf(stderr, "demobuild: cannot write %s\n", target.c_str());
      return false;
    }
  }
  return true;
}

// The folder made absolute, with the links that exist resolved.
fs::path Resolved(const fs::path& folder) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::absolute(folder, ec), ec).lexically_normal();
  if (resolved.has_parent_path() && resolved.filename().empty()) resolved = resolved.parent_path();
  return resolved;
}

// Whether the folder a is b or holds it.
bool HoldsOrIs(const fs::path& a, const fs::path& b) {
  const fs::path relative = Resolved(b).lexically_relative(Resolved(a));
  return !relative.empty() && *relative.begin() != "..";
}

// What keeps the folders given from being built, before anything is made:
// a source that is no folder, an output that is the source, holds it or lies
// in it (its old contents are removed first), or two outputs in one another.
std::string RefuseFolders(const fs::path& source, const fs::path& loose, const fs::path& packed) {
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  if (!fs::exists(status)) return source.string() + ": no such folder";
  if (!fs::is_directory(status)) return source.string() + ": not a folder";
  for (const fs::path& out : {loose, packed}) {
    if (HoldsOrIs(out, source) || HoldsOrIs(source, out))
      return out.string() + ": an output folder must lie outside the source " + source.string() +
             " and not hold it";
  }
  if (HoldsOrIs(loose, packed) || HoldsOrIs(packed, loose))
    return loose.string() + " and " + packed.string() + ": the two output folders must lie apart";
  return {};
}

int Build(const fs::path& source, const fs::path& loose, const fs::path& packed) {
  if (!CopyGame(source, loose)) return 1;
  std::string error;
  if (!tools::WriteDemoPictures(loose.string(), &error) || !tools::WriteDemoMusic(loose, &error) ||
      !tools::WriteDemoSounds(loose, &error) || !tools::WriteDemoMovie(loose, &error) ||
      !tools::WriteDemoTables(loose, &error) || !tools::WriteDemoTitlePictures(loose.string(), &error) ||
      !tools::WriteDemoScreens(loose, &error) || !tools::WriteDemoConfigPictures(loose, &error) ||
      !tools::WriteDemoExtrasPictures(loose, &error) || !tools::WriteDemoExtrasScreens(loose, &error) ||
      !tools::WriteDemoGallery(loose, &error) || !tools::WriteDemoSelectPictures(loose, &error) ||
      !tools::WriteDemoStatusPictures(loose, &error) ||
      !tools::WriteDemoMiniGames(loose, &error) || !tools::WriteDemoChartPictures(loose, &error) ||
      !tools::WriteDemoSystemFile(loose, &error)) {
    std::fprintf(stderr, "demobuild: %s\n", error.c_str());
    return 1;
  }

  std::error_code ec;
  fs::remove_all(packed, ec);
  fs::create_directories(packed);
  if (!tools::WritePackArchive(loose.string(), (packed / "iospack.zuq").string(), &error)) {
    std::fprintf(stderr, "demobuild: %s\n", error.c_str());
    return 1;
  }
  // Music and movies are streamed from loose files only (play lists, music
  // files and movies are never read from the pack), so the packed game carries
  // them beside it.
  for (const char* streamed : {"wgq", "movie"}) {
    fs::copy(loose / streamed, packed / streamed, fs::copy_options::recursive, ec);
    if (ec) {
      std::fprintf(stderr, "demobuild: cannot copy %s: %s\n", streamed, ec.message().c_str());
      return 1;
    }
  }
  // The result table and its shipped default are read from the save folder
  // only, never from the pack: the default goes beside it too.
  fs::create_directories(packed / "sav", ec);
  if (!ec) fs::copy_file(loose / "sav" / "result.org", packed / "sav" / "result.org", ec);
  if (ec) {
    std::fprintf(stderr, "demobuild: cannot copy sav/result.org: %s\n", ec.message().c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::SToolUsage usage{
      "demobuild", "usage: demobuild SOURCE_FOLDER LOOSE_OUT PACKED_OUT\n",
      "Writes the demo game from its sources (demo/game): the loose game folder\n"
      "LOOSE_OUT and the packed one PACKED_OUT, with everything inside iospack.zuq.\n"
      "The build runs it; a script that does not assemble fails it.\n"};
  int status = 0;
  if (!tools::ReadOperands(argc, argv, usage, 3, &status)) return status;
  const fs::path source = argv[1], loose = argv[2], packed = argv[3];
  const std::string refused = RefuseFolders(source, loose, packed);
  if (!refused.empty()) {
    std::fprintf(stderr, "demobuild: %s\n", refused.c_str());
    return 1;
  }
  try {
    return Build(source, loose, packed);
  } catch (const fs::filesystem_error& e) {
    // A folder that cannot be walked or made while the build runs.
    std::fprintf(stderr, "demobuild: %s\n", e.what());
    return 1;
  }
}
