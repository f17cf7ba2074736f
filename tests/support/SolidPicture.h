// A one-colour, fully opaque system picture for test games: "dwq/sys/<name>.dwq"
// of w x h pixels, all colour.
#pragma once

#include <cstdint>
#include <string>

#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

inline void WriteSolidSystemPicture(CTempGameFolder& folder, const std::string& name, int32_t w, int32_t h,
                                    uint32_t colour) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.assign(static_cast<size_t>(w * h), colour);
  p.mask.assign(p.pixels.size(), 255);
  folder.Write("dwq/sys/" + name + ".dwq", tools::BuildDwq(p));
}

}  // namespace tsumugi::testing
