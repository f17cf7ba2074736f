/*
 * Gives a test a folder of its own as the working folder, and puts the process back when the test
 * is done. Construction and destruction both reset the process-wide file state, so nothing
 * remembered about one folder is carried into the next. The file helpers join their relative path
 * to the stored folder path, so they keep working if a test changes the working folder.
 */
#include "support/TempGameFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "data/CSetupList.h"
#include "data/HostPath.h"
#include "data/PackArchive.h"
#include "data/SaveFolder.h"
#include "graphics/PicturePacks.h"

namespace tsumugi::testing {

namespace fs = std::filesystem;

void ResetProcessFileState() {
  ForgetFolderListings();
  // Each module with process-wide file state adds its reset here.
  ResetSaveFolder();
  ReleasePackIndex();
  ResetSetupListProbe();
  ResetPictureLoading();
}

CTempGameFolder::CTempGameFolder() {
  // mkdtemp writes the chosen name over the six X's, so this must be a writable array.
  char pattern[] = "/tmp/tsumugi-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  previous_ = fs::current_path().string();
  fs::current_path(path_);
  host.Install();
  ResetProcessFileState();
}

CTempGameFolder::~CTempGameFolder() {
  std::error_code ec;
  // Leaves the folder before removing it; a failure goes into ec instead of being thrown.
  fs::current_path(previous_, ec);
  ResetProcessFileState();
  // Folders made read-only by a test must not stop the clean-up.
  for (auto& entry : fs::recursive_directory_iterator(path_, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
  // The member host is destroyed after this body, so a default SHost takes its place first.
  SetHost(SHost{});
}

void CTempGameFolder::Write(std::string_view relative, std::string_view bytes) const {
  fs::path p = fs::path(path_) / fs::path(std::string(relative));
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void CTempGameFolder::Write(std::string_view relative, const std::vector<uint8_t>& bytes) const {
  Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string CTempGameFolder::Read(std::string_view relative) const {
  // Read in one piece: a picture pack runs to tens of megabytes.
  std::ifstream in(fs::path(path_) / fs::path(std::string(relative)), std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
  if (size <= 0) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  in.seekg(0);
  in.read(bytes.data(), size);
  // Keeps only the bytes really read if the file gave fewer than its size.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

bool CTempGameFolder::Exists(std::string_view relative) const {
  return fs::exists(fs::path(path_) / fs::path(std::string(relative)));
}

void CTempGameFolder::MakeFolder(std::string_view relative) const {
  fs::create_directories(fs::path(path_) / fs::path(std::string(relative)));
}

}  // namespace tsumugi::testing
