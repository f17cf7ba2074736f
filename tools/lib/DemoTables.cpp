/*
 * Builds a one-character table on each call and passes it, with the path joined from gameFolder,
 * to WriteSceneTable, whose result it returns unchanged.
 */
#include "lib/DemoTables.h"

#include "lib/SceneTableWriter.h"

namespace tsumugi::tools {

bool WriteDemoTables(const std::filesystem::path& gameFolder, std::string* error) {
  const std::vector<SSceneCharacter> characters = {
      {{kDemoSceneScript, {1}}, {kDemoSceneScript, {2}}, {kDemoSceneScript, {3}}},
  };
  return WriteSceneTable((gameFolder / "spt" / "scene.dat").string(), characters, error);
}

}  // namespace tsumugi::tools
