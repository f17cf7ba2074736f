// A small screen, an empty dirty list, the blitters, the picture loaders' read
// buffer and a game folder for the tests of the display parts and sprites, with
// sheets whose cells are each one solid colour so that a pixel tells which cell
// was drawn where.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"

namespace tsumugi::testing {

// The colour of cell (column, row) of a test sheet.
constexpr uint32_t CellColour(int32_t column, int32_t row) {
  return 0x00100000u + (static_cast<uint32_t>(row) << 12) + (static_cast<uint32_t>(column) << 4) + 0x0Fu;
}
constexpr uint32_t kBackground = 0x00203040u;

class CSpriteFixture : public ::testing::Test {
 protected:
  CSpriteFixture(int32_t w = 64, int32_t h = 32) : screen(w, h, kBackground) {
    savedDirty_ = DirtyRectList;
    DirtyRectList.Clear();
    DirtyRectList.fullRedraw = 0;
    OpenPicturePacks();
  }
  ~CSpriteFixture() override {
    ReleasePicturePacks();
    DirtyRectList = savedDirty_;
  }

  // Cells of cw x ch, columns x rows, fully opaque, written as "dwq/sys/<name>.dwq".
  void WriteSheet(const std::string& name, int32_t cw, int32_t ch, int32_t columns, int32_t rows) {
    tools::SDwqPicture p;
    p.kind = '2';
    p.width = cw * columns;
    p.height = ch * rows;
    for (int32_t y = 0; y < p.height; ++y)
      for (int32_t x = 0; x < p.width; ++x) p.pixels.push_back(CellColour(x / cw, y / ch));
    p.mask.assign(p.pixels.size(), 255);
    std::string error;
    const std::vector<uint8_t> bytes = tools::BuildDwq(p, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    folder.Write("dwq/sys/" + name + ".dwq", bytes);
  }
  // The same sheet as a picture in memory.
  static std::unique_ptr<CPicture> MakeSheet(int32_t cw, int32_t ch, int32_t columns, int32_t rows) {
    auto p = std::make_unique<CPicture>(cw * columns, ch * rows, 1, 0);
    for (int32_t y = 0; y < p->height; ++y) {
      for (int32_t x = 0; x < p->width; ++x) {
        p->WritePixels32()[y * p->width + x] = CellColour(x / cw, y / ch);
        p->mask[y * p->width + x] = 255;
      }
    }
    return p;
  }
  // Whether the w x h box at (x, y) is all colour.
  bool BoxIs(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) const {
    for (int32_t j = y; j < y + h; ++j)
      for (int32_t i = x; i < x + w; ++i)
        if (screen.At(i, j) != colour) return false;
    return true;
  }
  bool ScreenIsBackground() const {
    for (uint32_t v : screen.Visible())
      if (v != kBackground) return false;
    return true;
  }

  CTempGameFolder folder;
  CTestScreen screen;
  std::unique_ptr<CAllPicture> blitters = std::make_unique<CAllPicture>();

 private:
  SDirtyRectList savedDirty_;
};

}  // namespace tsumugi::testing
