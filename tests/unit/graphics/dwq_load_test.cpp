/*
 * Checks what CPicture::LoadDWQ makes of DWQ pictures: the pixel plane or indices, mask, palette
 * and opaque rectangle it sets up, and the files it refuses. A test typically describes a picture
 * as an SDwqPicture, lets tools::BuildDwq turn it into file bytes, sometimes patches those bytes,
 * and stores them in a temporary game folder where LoadDWQ finds them by name. Expected values
 * come from the same description. The fixture opens the picture packs before each test, and
 * loading fails without that. A CPicture does not reread the name it already holds, so tests
 * switch files with a new object, a new name or Release.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/PictureSettings.h"
#include "lib/DwqWriter.h"
#include "lib/JpegFixtures.h"
#include "lib/PngFixtures.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using tools::SDwqMaskRect;
using tools::SDwqPicture;

// googletest builds a new fixture object for each test, so each one starts with its own folder.
// Members are constructed before SetUp runs, so the folder exists by the time the packs are
// opened.
class DwqLoad : public ::testing::Test {
 protected:
  // Loading needs this call even for loose files: WithoutTheReadBufferNothingLoads undoes it and
  // then sees a valid file refused.
  void SetUp() override { OpenPicturePacks(); }

  // Writes raw bytes, which is how damaged files get in. Subfolders in the name use a forward
  // slash here, while LoadDWQ is given a backslash: "bg/none" is loaded as "bg\\none". Storing a
  // name again replaces its file, which several tests rely on.
  void Store(const std::string& name, const std::vector<uint8_t>& bytes) {
    folder.Write("dwq/" + name + ".dwq", bytes);
  }
  // A failed ASSERT returns only from this helper, not from the calling test, so a picture that
  // BuildDwq rejects is reported here first and then again by the load that follows.
  void Store(const std::string& name, const SDwqPicture& picture) {
    std::string error;
    auto bytes = tools::BuildDwq(picture, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    Store(name, bytes);
  }

  // Its host also collects the message boxes that the missing-file test counts.
  testing::CTempGameFolder folder;
};

// w x h pixels numbered row by row, so a misplaced row or column shows.
std::vector<uint32_t> NumberedPixels(int32_t w, int32_t h) {
  // Widening before the multiplication makes the product a size_t, so it is not computed in 32
  // bits.
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  // Each step adds 1 to red, 3 to green and 5 to blue, so swapped channels show too: pixel 2 is
  // 0x12263A. The values stay within 24 bits for the first 238 pixels; a larger picture, such as
  // the 100 x 50 one below, must not have its pixels compared with a loaded plane.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0x00102030u + static_cast<uint32_t>(i) * 0x010305u;
  return pixels;
}

// Describes a 24-bit picture. Kind '2' gets a fully opaque mask that a test may overwrite; the
// other kinds leave the mask empty.
SDwqPicture Rgb(char kind, int32_t w, int32_t h) {
  SDwqPicture p;
  p.kind = kind;
  p.width = w;
  p.height = h;
  p.pixels = NumberedPixels(w, h);
  if (kind == '2') p.mask.assign(static_cast<size_t>(w) * h, 255);
  return p;
}

// Describes an 8-bit picture with five palette entries. Kinds '2' and '3' carry a mask, here fully
// opaque; '3' is the kind whose rows are packed.
SDwqPicture Indexed(char kind, int32_t w, int32_t h) {
  SDwqPicture p;
  p.kind = kind;
  p.width = w;
  p.height = h;
  // Gives the repeating order 0, 2, 4, 1, 3, so neighbouring pixels differ and each palette entry
  // is used once a picture has five pixels.
  for (int32_t i = 0; i < w * h; ++i) p.indices.push_back(static_cast<uint8_t>((i * 7) % 5));
  p.palette = {0x000000, 0x112233, 0x445566, 0x778899, 0xAABBCC};
  if (kind == '2' || kind == '3') p.mask.assign(static_cast<size_t>(w) * h, 255);
  return p;
}

// Copies the 32-bit plane as one unbroken block of width * height pixels. Use it only when
// picture.indexed is 0: a picture kept as indices holds one byte per pixel, and this would read
// four times as much.
std::vector<uint32_t> PlaneOf(const CPicture& p) {
  return std::vector<uint32_t>(p.Pixels32(), p.Pixels32() + int64_t{p.width} * p.height);
}

TEST_F(DwqLoad, Plain24BitBodyKeepsTheStoredByteOrderAndRowOrder) {
  // A 24-bit pixel stored as the bytes 10, 20, 30 is red 10, green 20, blue 30;
  // rows run top first whatever the height's sign. Width 3 leaves row padding.
  for (bool negative : {false, true}) {
    SDwqPicture p = Rgb('0', 3, 2);
    // Three different channel values make a swap of red and blue visible in the first pixel.
    p.pixels[0] = 0x0A141E;
    // A BMP with a negative height normally means top-down rows. Here both signs must give the
    // same plane, so the sign must not flip the picture.
    p.negativeBmpHeight = negative;
    Store("plain", p);
    CPicture picture;
    ASSERT_EQ(picture.LoadDWQ("plain"), 1);
    EXPECT_EQ(picture.loaded, 1);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.bmpStride, 12);
    EXPECT_EQ(picture.Pixels32()[0], 0x0A141Eu);
    EXPECT_EQ(PlaneOf(picture), p.pixels);
    EXPECT_EQ(picture.hasMask, 0);
    EXPECT_EQ(picture.maskInFile, 0);
    EXPECT_EQ(picture.indexed, 0);
    EXPECT_EQ(picture.opaqueLeft, 0);
    EXPECT_EQ(picture.opaqueRight, 3);
    EXPECT_EQ(picture.opaqueTop, 0);
    EXPECT_EQ(picture.opaqueBottom, 2);
    EXPECT_STREQ(picture.name, "plain");
    EXPECT_STREQ(picture.path, "dwq\\plain.dwq");
  }
}

TEST_F(DwqLoad, TheLoadedNameReadsNothingUntilReleased) {
  Store("once", Rgb('0', 2, 2));
  CPicture picture;
  ASSERT_EQ(picture.LoadDWQ("once"), 1);
  // These three bytes could not load, so the success on the next line proves that the file was not
  // opened again.
  Store("once", std::vector<uint8_t>{1, 2, 3});  // a damaged file under the same name
  EXPECT_EQ(picture.LoadDWQ("once"), 1);
  EXPECT_EQ(picture.loaded, 1);
  picture.Release();
  EXPECT_EQ(picture.LoadDWQ("once"), 0);  // read again after Release, and now refused
  EXPECT_EQ(picture.loaded, 0);
}

// The kind digit alone does not tell the bit depth: '2' appears with both a 24-bit and an 8-bit
// body. The unknown kind 'x' loads like '0', as a plain body without a mask.
TEST_F(DwqLoad, KindDigitDecidesBodyAndMask) {
  struct SCase {
    char kind;
    bool indexed;  // 8-bit body
    int mask;
  };
  for (SCase c : {SCase{'0', false, 0}, SCase{'9', true, 0}, SCase{'x', false, 0}, SCase{'2', false, 1},
                  SCase{'2', true, 1}, SCase{'3', true, 1}}) {
    SCOPED_TRACE(std::string("kind ") + c.kind);
    SDwqPicture p = c.indexed ? Indexed(c.kind, 6, 3) : Rgb(c.kind, 6, 3);
    // One byte that differs from the 255 around it shows that mask values arrive unchanged and in
    // place, not reduced to on and off.
    if (c.mask) p.mask[4] = 9;
    Store("k", p);
    CPicture picture;
    ASSERT_EQ(picture.LoadDWQ("k"), 1);
    EXPECT_EQ(picture.hasMask, c.mask);
    EXPECT_EQ(picture.maskInFile, c.mask);
    EXPECT_EQ(picture.packedBody, c.kind == '3' ? 1 : 0);
    // Only one of pixels and indices is filled, so this yields either the stored pixels or the
    // indices looked up in the palette. Without the keep argument an 8-bit body is expanded to 32
    // bits.
    std::vector<uint32_t> expected = p.pixels;
    for (uint8_t index : p.indices) expected.push_back(p.palette[index]);
    EXPECT_EQ(PlaneOf(picture), expected);
    if (c.mask) {
      EXPECT_EQ(std::vector<uint8_t>(picture.mask, picture.mask + 18), p.mask);
    }
  }
}

TEST_F(DwqLoad, PackedRowsXorWithTheRowAboveAndRunsStopAtTheRowEnd) {
  // Width 5: the codes 5, 0, 3, 7 give 5 0 0 0 7; the same codes as the next row
  // give zeros. The writer codes these rows exactly so.
  SDwqPicture p = Indexed('3', 5, 2);
  p.indices = {5, 0, 0, 0, 7, 0, 0, 0, 0, 0};
  // The indices reach 7, so the palette needs eight entries; the three new ones are filler.
  p.palette.resize(8, 0x010101);
  EXPECT_EQ(tools::PackDwqRows(p.indices.data(), 5, 2), (std::vector<uint8_t>{5, 0, 3, 7, 5, 0, 3, 7}));
  Store("packed", p);
  CPicture picture;
  ASSERT_EQ(picture.LoadDWQ("packed", 1), 1);
  EXPECT_EQ(picture.indexed, 1);
  EXPECT_EQ(std::vector<uint8_t>(picture.Indices(), picture.Indices() + 10), p.indices);

  // A run passing the row's end is cut there: 9, then a run of 200 ends row 0,
  // row 1 starts with the next code.
  std::vector<uint8_t> bytes = tools::BuildDwq(p);
  const std::vector<uint8_t> codes = {9, 0, 200, 0, 1, 4, 0, 3};
  // The 32-bit value at offset 32 is the size of the body, which starts after the 64-byte header.
  // The mask block begins where the body ends.
  const int32_t bodySize = ReadLE32(bytes.data() + 32);
  // The body opens with 54 bytes of BMP headers and 4 bytes per palette entry, so with eight
  // entries the codes start at 64 + 54 + 32 = 150.
  const size_t codesAt = 64 + 54 + 4 * p.palette.size();
  std::vector<uint8_t> patched(bytes.begin(), bytes.begin() + static_cast<long>(codesAt));
  patched.insert(patched.end(), codes.begin(), codes.end());
  // The old mask block is appended behind the new codes, because kind '3' still expects one there.
  patched.insert(patched.end(), bytes.begin() + 64 + bodySize, bytes.end());
  // The size must match the new codes, or the mask would be looked for in the wrong place: 150 -
  // 64 + 8 = 94.
  WriteLE32(patched.data() + 32, static_cast<int32_t>(codesAt - 64 + codes.size()));
  Store("runs", patched);
  ASSERT_EQ(picture.LoadDWQ("runs", 1), 1);
  // Row 0 is 9 and four zeros, the run of 200 being cut to the four columns left. Row 1 decodes to
  // 0 4 0 0 0, and XOR with row 0 turns it into 9 4 0 0 0. Index 9 lies past the eight palette
  // entries and is still kept as stored.
  EXPECT_EQ(std::vector<uint8_t>(picture.Indices(), picture.Indices() + 10),
            (std::vector<uint8_t>{9, 0, 0, 0, 0, 9, 4, 0, 0, 0}));
}

// A rectangle in the header holds distances from the edges in the order top, left, right, bottom:
// {5, 7, 3, 2} on 100 x 50 gives left 7, top 5, right 100 - 3 = 97 and bottom 50 - 2 = 48. Right
// and bottom are exclusive. Values outside the picture are clamped, so 200 from the left becomes
// 100 and a bottom of 50 - 80 becomes 0.
TEST_F(DwqLoad, OpaqueRectangleFromTheHeaderOrTheMask) {
  struct SCase {
    const char* what;
    std::optional<SDwqMaskRect> rect;
    std::vector<std::pair<int, int>> marked;  // (column, row)
    int32_t left, top, right, bottom;
  };
  // Without a header rectangle the mask decides. A mark at column 10, row 20 gives left 9, top 19
  // and right 13, and the bottom stays at the picture's height. Near the right edge the end is not
  // simply column + 3: column 98 gives 100 but column 97 gives 99. A fully transparent mask leaves
  // left 99 beyond right 2, an empty range that callers must expect.
  const SCase cases[] = {
      {"'A' rectangle", SDwqMaskRect{5, 7, 3, 2}, {}, 7, 5, 97, 48},
      {"one marked byte", std::nullopt, {{10, 20}}, 9, 19, 13, 50},
      {"fully transparent", std::nullopt, {}, 99, 49, 2, 50},
      {"corners", std::nullopt, {{0, 0}, {99, 49}}, 0, 0, 100, 50},
      {"last column but one", std::nullopt, {{98, 3}}, 97, 2, 100, 50},
      {"last column but two", std::nullopt, {{97, 3}}, 96, 2, 99, 50},
      {"'A' beyond the picture", SDwqMaskRect{-5, 200, -3, 80}, {}, 100, 0, 100, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    SDwqPicture p = Rgb('2', 100, 50);
    p.mask.assign(100 * 50, 0);
    // The mask is stored row by row, so column x of row y sits at y * 100 + x; 128 stands for any
    // nonzero mark here.
    for (auto [x, y] : c.marked) p.mask[static_cast<size_t>(y) * 100 + x] = 128;
    p.maskRect = c.rect;
    Store("rect", p);
    CPicture picture;
    ASSERT_EQ(picture.LoadDWQ("rect"), 1);
    EXPECT_EQ(picture.maskRectGiven, c.rect ? 1 : 0);
    EXPECT_EQ(picture.opaqueLeft, c.left);
    EXPECT_EQ(picture.opaqueTop, c.top);
    EXPECT_EQ(picture.opaqueRight, c.right);
    EXPECT_EQ(picture.opaqueBottom, c.bottom);
  }
  // 'A' counts only for kinds with a mask; an indexed picture without it is whole.
  SDwqPicture plain = Rgb('0', 10, 10);
  plain.maskRect = SDwqMaskRect{1, 1, 1, 1};
  Store("plainA", plain);
  SDwqPicture indexed = Indexed('3', 10, 10);
  // An all-zero mask would give an empty range if it were scanned, so the full 10 x 10 result
  // shows that it plays no part when indices are kept.
  indexed.mask.assign(100, 0);
  Store("indexedMask", indexed);
  CPicture a, b;
  ASSERT_EQ(a.LoadDWQ("plainA"), 1);
  ASSERT_EQ(b.LoadDWQ("indexedMask", 1), 1);
  for (CPicture* picture : {&a, &b}) {
    EXPECT_EQ(picture->maskRectGiven, 0);
    EXPECT_EQ(picture->opaqueLeft, 0);
    EXPECT_EQ(picture->opaqueRight, 10);
    EXPECT_EQ(picture->opaqueTop, 0);
    EXPECT_EQ(picture->opaqueBottom, 10);
  }
}

// The second argument of LoadDWQ asks for indices instead of a 32-bit plane. It is a request only:
// a 24-bit body has no indices, so it loads as pixels and indexed stays 0.
TEST_F(DwqLoad, KeepIndicesOnlyForEightBitBodies) {
  struct SCase {
    char kind;
    bool eightBit;
    int keep;
    int indexed;
  };
  for (SCase c : {SCase{'3', true, 1, 1}, SCase{'3', true, 0, 0}, SCase{'2', true, 1, 1},
                  SCase{'0', true, 1, 1}, SCase{'2', false, 1, 0}, SCase{'0', false, 1, 0}}) {
    SCOPED_TRACE(std::string("kind ") + c.kind + (c.eightBit ? " 8-bit" : " 24-bit") + " keep " +
                 std::to_string(c.keep));
    SDwqPicture p = c.eightBit ? Indexed(c.kind, 7, 3) : Rgb(c.kind, 7, 3);
    Store("i", p);
    CPicture picture;
    ASSERT_EQ(picture.LoadDWQ("i", c.keep), 1);
    EXPECT_EQ(picture.indexed, c.indexed);
    if (c.indexed) {
      ASSERT_NE(picture.palette, nullptr);
      // The palette must start on a 64-byte boundary, so an allocation that replaces it has to
      // keep that alignment.
      EXPECT_EQ(reinterpret_cast<uintptr_t>(picture.palette) % 64, 0u);
      EXPECT_EQ(std::vector<uint8_t>(picture.Indices(), picture.Indices() + 21), p.indices);
      // Index 4 is the last of the five entries that Indexed stores, so the next one checks the
      // fill.
      EXPECT_EQ(picture.palette[4], 0xAABBCCu);
      EXPECT_EQ(picture.palette[5], 0u);  // entries past the stored ones are black
    } else {
      std::vector<uint32_t> expected = p.pixels;
      for (uint8_t index : p.indices) expected.push_back(p.palette[index]);
      EXPECT_EQ(PlaneOf(picture), expected);
    }
  }
}

TEST_F(DwqLoad, MissingFileIsSilentUnlessTheSwitchIsOnAndIsTriedAgain) {
  CPicture picture;
  EXPECT_EQ(picture.LoadDWQ("bg\\none"), 0);
  EXPECT_EQ(picture.loaded, 0);
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());

  // With the switch on, each failed search shows a message box, and the hook supplies the number
  // printed in its mode line.
  SetLoadErrorPrintFlag(1);
  SetCurrentModeNumberHook([] { return 7; });
  EXPECT_EQ(picture.LoadDWQ("bg\\none"), 0);
  EXPECT_EQ(picture.LoadDWQ("bg\\none"), 0);  // a failed name is not remembered
  // Two boxes for two calls prove that the second call searched again instead of returning early
  // on the same name.
  ASSERT_EQ(folder.host.messageBoxes.Shown().size(), 2u);
  const auto& box = folder.host.messageBoxes.Shown()[0];
  EXPECT_EQ(box.text, "LOAD DWQ ERROR(File Not Found)\nbg\\none\nmode=7");
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.icon, EMessageBoxIcon::kWarning);
  EXPECT_EQ(box.buttons, EMessageBoxButtons::kOk);

  // The file now appears under the name that has just failed twice, and the same CPicture must
  // pick it up without a Release. The box count stays at two because success reports nothing.
  Store("bg/none", Rgb('0', 2, 2));
  EXPECT_EQ(picture.LoadDWQ("bg\\none"), 1);
  EXPECT_EQ(folder.host.messageBoxes.Shown().size(), 2u);

  // A name whose path cannot be formed is not found either.
  ::testing::internal::CaptureStderr();
  // 300 characters are too long to form a path. The load fails as for a missing file, which adds
  // the third box; stderr is captured only to keep the test output quiet.
  EXPECT_EQ(picture.LoadDWQ(std::string(300, 'a').c_str()), 0);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(picture.loaded, 0);
  EXPECT_EQ(folder.host.messageBoxes.Shown().size(), 3u);
}

// Every way a file can be damaged leaves the picture unloaded, its name
// forgotten, and a line on stderr; nothing is written outside a plane.
TEST_F(DwqLoad, DamagedFilesAreRefused) {
  using FMutate = std::function<void(std::vector<uint8_t>&)>;
  // Builds a mutation that overwrites one little-endian 32-bit field. The inner lambda copies
  // offset and v, since it runs long after this call has returned.
  auto at = [](size_t offset, int32_t v) {
    return FMutate([=](auto& b) { WriteLE32(b.data() + offset, v); });
  };
  // The bit count is a 16-bit field 14 bytes into the BMP info header, so its two bytes are
  // written one by one to leave the neighbouring fields alone.
  auto bits = [](uint16_t v) {
    return FMutate([=](auto& b) { b[64 + 14 + 14] = v & 0xFF, b[64 + 14 + 15] = v >> 8; });
  };
  // The info header follows the 64-byte DWQ header and the 14-byte BMP file header, at offset 78.
  // From there width is at +4, height at +8 and the palette count at +32. Offsets 32, 36 and 40
  // used alone lie in the DWQ header: body size, width and height.
  const size_t info = 64 + 14;
  struct SCase {
    const char* what;
    const char* reason;  // part of the stderr line
    SDwqPicture picture;
    FMutate mutate;
  };
  SDwqPicture wide = Indexed('3', 5, 2);
  // Each case changes one field of a valid file, so a single check must catch it. Height 5 asks
  // for a 12-byte row beyond the four stored. Body size 0 leaves a negative packed size once 54
  // header bytes and 20 palette bytes are taken off. The mask palette case patches the second BMP
  // header, found at 64 plus the body size.
  const SCase cases[] = {
      {"width 0", "BMP size", Rgb('0', 4, 4), at(info + 4, 0)},
      {"negative width", "BMP size", Rgb('0', 4, 4), at(info + 4, -4)},
      {"height of -2^31", "BMP size", Rgb('0', 4, 4), at(info + 8, INT32_MIN)},
      {"huge size", "BMP size", Rgb('0', 4, 4), at(info + 4, 0x40000000)},
      {"rows past the file", "rows are truncated", Rgb('0', 4, 4), at(info + 8, 5)},
      {"16 bits per pixel", "bit count", Rgb('0', 4, 4), bits(16)},
      {"1 bit per pixel", "bit count", Indexed('0', 4, 4), bits(1)},
      {"257 palette entries", "more than 256", Indexed('0', 4, 4), at(info + 32, 257)},
      {"palette of -1 entries", "more than 256", Indexed('0', 4, 4), at(info + 32, -1)},
      {"packed 24-bit", "not 8 bits", Indexed('3', 4, 4), bits(24)},
      {"packed rows wider than 8192", "wider than 8192", wide, at(info + 4, 8193)},
      {"packed rows too many for the data", "too short for its rows", wide, at(info + 8, 1000)},
      {"packed data beyond the buffer", "packed data size", wide, at(32, 4 << 20)},
      {"packed data beyond the file", "packed data is truncated", wide, at(32, 100000)},
      {"negative packed size", "packed data size", wide, at(32, 0)},
      {"plain 8-bit rows longer than 8192 bytes", "longer than 8192 bytes", Indexed('0', 4, 4),
       at(info + 4, 8200)},
      {"mask palette of 300 entries", "mask palette has more", Rgb('2', 4, 4),
       [](auto& b) { WriteLE32(b.data() + 64 + ReadLE32(b.data() + 32) + 14 + 32, 300); }},
      {"JPEG body beyond the buffer", "JPEG body size",
       SDwqPicture{'5', 4, 4, {}, {}, {}, {}, {}, std::vector<uint8_t>(100, 0xFF)}, at(32, 5 << 20)},
      {"JPEG body beyond the file", "JPEG body is truncated",
       SDwqPicture{'5', 4, 4, {}, {}, {}, {}, {}, std::vector<uint8_t>(100, 0xFF)}, at(32, 101)},
      {"JPEG body without a frame under a header of height 0", "no frame and its header no size",
       SDwqPicture{'5', 4, 4, {}, {}, {}, {}, {}, {0xFF, 0xD8, 0xFF, 0xD9}}, at(40, 0)},
      {"JPEG size beyond the limits", "size is out of range",
       SDwqPicture{'5', 4, 4, {}, {}, {}, {}, {}, std::vector<uint8_t>(100, 0xFF)}, at(36, 1 << 20)},
      {"PNG garbage",
       "PNG body is damaged",
       SDwqPicture{'8', 4, 4, {}, {}, {}, {}, {}, std::vector<uint8_t>(100, 0x55)},
       {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    // The picture is built whole and damaged afterwards, because BuildDwq returns no bytes for a
    // description it rejects.
    std::vector<uint8_t> bytes = tools::BuildDwq(c.picture, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    // The PNG case has no mutation; its stream is already garbage.
    if (c.mutate) c.mutate(bytes);
    Store("bad", bytes);
    CPicture picture;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(picture.LoadDWQ("bad"), 0);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("LOAD DWQ ERROR("), std::string::npos);
    // Matching the reason as well makes sure the intended check refused the file and not an
    // earlier one.
    EXPECT_NE(log.find(c.reason), std::string::npos) << log;
    EXPECT_EQ(picture.loaded, 0);
    EXPECT_EQ(picture.hasMask, 0);
    EXPECT_STREQ(picture.name, "");
  }
}

// Cut short anywhere, a picture of each kind is refused.
TEST_F(DwqLoad, TruncatedFilesOfEveryKindAreRefused) {
  std::vector<uint32_t> rgb = NumberedPixels(5, 3);
  std::vector<uint8_t> alpha(15, 200);
  // The positional fields are kind, width and height, then pixels, indices and palette left empty,
  // then the mask, the header rectangle and finally the encoded stream.
  SDwqPicture png{'8', 5, 3, {}, {}, {}, {}, {}, tools::EncodePngPixels(5, 3, rgb.data(), alpha.data())};
  SDwqPicture jpeg{'7', 5, 3, {}, {}, {}, std::vector<uint8_t>(15, 255), {}, std::vector<uint8_t>(40, 0xFF)};
  for (const SDwqPicture& p :
       {Rgb('0', 5, 3), Rgb('2', 5, 3), Indexed('2', 5, 3), Indexed('3', 5, 3), png, jpeg}) {
    SCOPED_TRACE(std::string("kind ") + p.kind);
    std::vector<uint8_t> whole = tools::BuildDwq(p);
    ASSERT_FALSE(whole.empty());
    // One object and one name serve for all lengths. That works only because a refused name is
    // forgotten; otherwise later cuts would never be read.
    CPicture picture;
    ::testing::internal::CaptureStderr();
    // Every length through the headers and the last bytes; between them a sample.
    for (size_t length = 0; length < whole.size();
         length += (length < 160 || length + 64 > whole.size()) ? 1 : 11) {
      // The loop stops one byte short of the whole file, so even the loss of the last byte must be
      // noticed.
      Store("cut", std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length)));
      ASSERT_EQ(picture.LoadDWQ("cut"), 0) << "cut at " << length;
      ASSERT_EQ(picture.loaded, 0);
    }
    ::testing::internal::GetCapturedStderr();
  }
}

TEST_F(DwqLoad, PngBodiesTakeTheirOwnSizeAndAlphaAsMask) {
  std::vector<uint32_t> rgb = NumberedPixels(6, 4);
  std::vector<uint8_t> alpha(24, 0);
  // Column 3 of row 2 is the only opaque pixel, so the alpha channel alone produces the rectangle
  // checked below: left 2, top 1, right 5, bottom 4.
  alpha[2 * 6 + 3] = 255;
  SDwqPicture p{'8', 2, 2, {}, {}, {}, {}, {}, tools::EncodePngPixels(6, 4, rgb.data(), alpha.data())};
  Store("rgba", p);  // the header's 2 x 2 does not decide the plane
  CPicture picture;
  ASSERT_EQ(picture.LoadDWQ("rgba"), 1);
  EXPECT_EQ(picture.width, 6);
  EXPECT_EQ(picture.height, 4);
  EXPECT_EQ(PlaneOf(picture), rgb);
  EXPECT_EQ(picture.pngBody, 1);
  EXPECT_EQ(picture.maskInFile, 1);
  ASSERT_EQ(picture.hasMask, 1);
  EXPECT_EQ(std::vector<uint8_t>(picture.mask, picture.mask + 24), alpha);
  EXPECT_EQ(picture.opaqueLeft, 2);
  EXPECT_EQ(picture.opaqueTop, 1);
  EXPECT_EQ(picture.opaqueRight, 5);
  EXPECT_EQ(picture.opaqueBottom, 4);

  // Without an alpha channel there is no mask.
  p.stream = tools::EncodePngPixels(6, 4, rgb.data());
  Store("rgb", p);
  // The same object now loads another name without a Release, so the mask of the previous picture
  // must be dropped.
  ASSERT_EQ(picture.LoadDWQ("rgb"), 1);
  EXPECT_EQ(picture.hasMask, 0);
  EXPECT_EQ(picture.maskInFile, 0);
  EXPECT_EQ(picture.opaqueRight, 6);

  // An 8-bit palette image kept as indices brings its palette and no mask.
  tools::SPngImage image;
  image.width = 3;
  image.height = 2;
  image.colourType = tools::kPngPalette;
  image.samples = {0, 1, 2, 2, 1, 0};
  image.palette = {0x102030, 0x405060, 0x708090};
  p.stream = tools::EncodePng(image);
  // The second value is the distance from the left, so the opaque area starts at column 1.
  p.maskRect = SDwqMaskRect{0, 1, 0, 0};
  Store("pal", p);
  ASSERT_EQ(picture.LoadDWQ("pal", 1), 1);
  EXPECT_EQ(picture.indexed, 1);
  EXPECT_EQ(picture.hasMask, 0);
  EXPECT_EQ(std::vector<uint8_t>(picture.Indices(), picture.Indices() + 6),
            (std::vector<uint8_t>{0, 1, 2, 2, 1, 0}));
  EXPECT_EQ(picture.palette[2], 0x708090u);
  EXPECT_EQ(picture.opaqueLeft, 1);  // 'A' counts for PNG bodies
  // Only the latest name is remembered: "pal" has replaced "rgb", so this reads the file again and
  // must also leave the indexed state behind.
  ASSERT_EQ(picture.LoadDWQ("rgb"), 1);
  EXPECT_EQ(picture.indexed, 0);
}

TEST_F(DwqLoad, JpegBodiesTakeTheFrameSizeAndTheMaskFollowsTheStream) {
  // Neither side is a multiple of 8, so the last JPEG blocks of each row and column are only
  // partly used and a cropping mistake would show.
  const int32_t w = 21, h = 13;
  std::vector<uint32_t> source = tools::MakeJpegTestImage(w, h, 5);
  tools::SJpegFixtureOptions options;
  std::vector<uint8_t> stream = tools::EncodeJpeg(w, h, source.data(), options);
  ASSERT_FALSE(stream.empty());
  // The expected pixels come from a reference decoder, not from the source image, because JPEG
  // compression is lossy.
  auto reference = tools::ReferenceDecodeJpeg(stream.data(), stream.size(), tools::EJpegReferenceDct::kFast);
  ASSERT_TRUE(reference);
  std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
  // Column 8 of row 5 leads to left 7, top 4 and right 11 in the checks for kind '7'.
  mask[5 * w + 8] = 77;
  for (char kind : {'5', '7'}) {
    SCOPED_TRACE(std::string("kind ") + kind);
    // The frame's size decides the plane, not the header's (a mask block needs the right one).
    SDwqPicture p{kind,
                  kind == '7' ? w : 3,
                  kind == '7' ? h : 3,
                  {},
                  {},
                  {},
                  kind == '7' ? mask : std::vector<uint8_t>{},
                  {},
                  stream};
    Store("jpeg", p);
    CPicture picture;
    ASSERT_EQ(picture.LoadDWQ("jpeg"), 1);
    EXPECT_EQ(picture.jpegBody, 1);
    ASSERT_EQ(picture.width, w);
    ASSERT_EQ(picture.height, h);
    int worst = 0;
    for (size_t i = 0; i < source.size(); ++i) {
      for (int shift : {0, 8, 16}) {
        int a = static_cast<int>(picture.Pixels32()[i] >> shift & 0xFF);
        int b = static_cast<int>(reference->pixels[i] >> shift & 0xFF);
        // Keeps the largest difference found in any colour channel. The shifts 0, 8 and 16 pick
        // blue, green and red; the top byte is not compared.
        worst = std::max(worst, std::abs(a - b));
      }
    }
    EXPECT_LE(worst, 8);  // the decoder's own rounding, not the reference's
    EXPECT_EQ(picture.hasMask, kind == '7' ? 1 : 0);
    if (kind == '7') {
      EXPECT_EQ(std::vector<uint8_t>(picture.mask, picture.mask + w * h), mask);
      EXPECT_EQ(picture.opaqueLeft, 7);
      EXPECT_EQ(picture.opaqueTop, 4);
      EXPECT_EQ(picture.opaqueRight, 11);
    }
  }
}

TEST_F(DwqLoad, ReadsAreTakenFromTheByteBudget) {
  SDwqPicture p = Rgb('0', 4, 4);
  Store("budget", p);
  CPicture picture;
  ASSERT_EQ(picture.LoadDWQ("budget"), 1);
  EXPECT_EQ(picture.fromPack, 0);
  // The whole file is charged, headers included: 64 + 54 + 4 rows of 12 bytes, 166 in all for this
  // picture.
  EXPECT_EQ(picture.byteBudget, kPictureByteBudget - static_cast<int64_t>(tools::BuildDwq(p).size()));
}

TEST_F(DwqLoad, WithoutTheReadBufferNothingLoads) {
  // Undoes the fixture's SetUp. The file stored next is valid, so the refusal can only come from
  // the closed packs.
  ReleasePicturePacks();
  Store("x", Rgb('0', 2, 2));
  CPicture picture;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(picture.LoadDWQ("x"), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("not open"), std::string::npos);
}

}  // namespace
}  // namespace tsumugi
