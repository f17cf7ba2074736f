// Pieces of the tests that play a story of their own twice, once as it runs
// and once with every frame drawn whole: the story's game with pictures of
// colours that change across them, the mark
// that tells a frame drawn whole from one drawn by its changes, and the
// comparison of the two plays.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e/DemoPlay.h"
#include "e2e/StoryPathsGame.h"
#include "graphics/ScreenPixels.h"

namespace tsumugi::testing {

// A picture of colours that change across it, so that a layer drawn twice
// over a pixel or not at all shows.
inline tools::SDwqPicture Ramp(int32_t w, int32_t h, int shift) {
  tools::SDwqPicture p = SolidPicture(w, h, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      p.pixels[size_t(y) * w + x] = Rgb((x * 255 / w + shift) & 0xFF, (y * 255 / h) & 0xFF, (x + y + shift) & 0xFF);
  return p;
}

// The story game with the script source as its story, every layer open to the
// script (the top one too), the ramps "bgramp" (800 x 600) and "chramp"
// (240 x 300) and the further pictures given (paths below dwq/). Use with
// ASSERT_NO_FATAL_FAILURE.
inline void WriteRampStory(const CTempGameFolder& folder, const std::string& source,
                           const std::vector<std::pair<std::string, tools::SDwqPicture>>& more = {}) {
  ASSERT_NO_FATAL_FAILURE(WriteStoryGame(folder));
  folder.Write("init/game.xtx", ListText("highVersion 0\nmiddleVersion 1\nlowVersion 0\nsaveFolderType 0\n"
                                         "layerExpand 32\n"));
  tools::SAssembled a = tools::AssembleScript(source, "story.sps");
  ASSERT_TRUE(a.Ok()) << a.errors[0];
  folder.Write("spt/story.spt", tools::ScriptFileBytes(a));
  std::vector<std::pair<std::string, tools::SDwqPicture>> pictures = {{"bg/bgramp.dwq", Ramp(800, 600, 0)},
                                                                      {"ch/chramp.dwq", Ramp(240, 300, 90)}};
  pictures.insert(pictures.end(), more.begin(), more.end());
  std::string error;
  for (const auto& [path, picture] : pictures) {
    const std::vector<uint8_t> bytes = tools::BuildDwq(picture, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    folder.Write("dwq/" + path, bytes);
  }
}

// Left in the screen's bottom right pixel (the sky, away from the cursors and
// the window): a value no drawing gives, never presented. A frame drawn whole
// draws over it; a frame drawn by its changes leaves it.
inline constexpr uint32_t kCornerMark = 0xA5000000u;
inline uint32_t& ScreenCorner() { return ScreenPixels.pixels[size_t(ScreenPixels.width) * ScreenPixels.height - 1]; }

// Both plays showed the same frames (pages: the page of every frame).
inline void ExpectSameFrames(const std::vector<uint64_t>& changes, const std::vector<uint64_t>& whole,
                             const std::vector<std::string>& pages) {
  ASSERT_EQ(changes.size(), whole.size());
  for (size_t i = 0; i < changes.size(); ++i) {
    ASSERT_EQ(changes[i], whole[i]) << "frame " << i + 1 << " on page " << (i < pages.size() ? pages[i] : "");
  }
}

}  // namespace tsumugi::testing
