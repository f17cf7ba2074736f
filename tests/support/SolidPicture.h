// One-colour pictures for test games.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

// A w x h picture of one colour at "dwq/<path>.dwq" (path with '/'), opaque
// but for the columns clearX0 .. clearX1 - 1 of the rows clearY0 .. clearY1 - 1.
inline void WriteSolidPicture(CTempGameFolder& folder, const std::string& path, int32_t w, int32_t h,
                              uint32_t colour, int32_t clearX0 = 0, int32_t clearY0 = 0, int32_t clearX1 = 0,
                              int32_t clearY1 = 0) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
  p.mask.assign(p.pixels.size(), 255);
  for (int32_t y = clearY0; y < clearY1; ++y)
    for (int32_t x = clearX0; x < clearX1; ++x) p.mask[static_cast<size_t>(y) * w + x] = 0;
  folder.Write("dwq/" + path + ".dwq", tools::BuildDwq(p));
}

// A fully opaque system picture: "dwq/sys/<name>.dwq" of w x h pixels, all colour.
inline void WriteSolidSystemPicture(CTempGameFolder& folder, const std::string& name, int32_t w, int32_t h,
                                    uint32_t colour) {
  WriteSolidPicture(folder, "sys/" + name, w, h, colour);
}

}  // namespace tsumugi::testing
