// A fresh game folder for one test: made under the system's temporary folder,
// made the working folder for the test's length, removed afterwards. Also installs
// a fresh headless host and forgets every process-wide file state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/HeadlessHost.h"

namespace tsumugi::testing {

class CTempGameFolder {
 public:
  CTempGameFolder();
  ~CTempGameFolder();
  CTempGameFolder(const CTempGameFolder&) = delete;
  CTempGameFolder& operator=(const CTempGameFolder&) = delete;

  // The folder's host path.
  const std::string& Path() const { return path_; }
  // Writes a file (parent folders made as needed); relative is a host path with '/'.
  void Write(std::string_view relative, std::string_view bytes) const;
  void Write(std::string_view relative, const std::vector<uint8_t>& bytes) const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  void MakeFolder(std::string_view relative) const;

  CHeadlessHost host;

 private:
  std::string path_;
  std::string previous_;
};

// Forgets every process-wide file state: folder listings, the pack index, the
// setup-list folder probe, the save folder. Called by CTempGameFolder.
void ResetProcessFileState();

}  // namespace tsumugi::testing
