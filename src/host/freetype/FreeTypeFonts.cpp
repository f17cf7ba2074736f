/*
 * Turns a requested face name into an installed font file and renders its characters into coverage
 * bytes of 0 or 255. OpenCharset converts the name, looks it up in the service's cache, calls
 * Resolve on a miss and opens a new FT_Face, which the returned face object owns. Render then goes
 * from character code to Unicode point, to glyph index, to a one-bit bitmap that it unpacks. Faces
 * must be destroyed before the service that opened them, because FT_Done_FreeType also frees the
 * library's remaining faces.
 */
#include "host/freetype/FreeTypeFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Cp932.h"

namespace tsumugi {
namespace {

// The faces the game data names, as installed Linux faces.
struct SAlias {
  const char* name;  // UTF-8
  const char* family;
};
constexpr SAlias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},   {"ＭＳ Ｐゴシック", "IPAGothic"},
    {"MS PGothic", "IPAGothic"},   {"MS UI Gothic", "IPAGothic"}, {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},    {"ＭＳ Ｐ明朝", "IPAMincho"},  {"MS PMincho", "IPAMincho"},
    {"Consolas", "DejaVu Sans Mono"}, {"Courier New", "DejaVu Sans Mono"},
};

// Decodes the first character only; empty or cut-off input gives 0. The lead byte tells how many
// bytes follow (n), and 0x3F >> n keeps its payload bits. Example: E3 81 82 has n = 2, so 0xE3 &
// 0x0F = 3, then 0xC1, then 0x3042.
uint32_t DecodeUtf8(const std::string& s) {
  if (s.empty()) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  if (p[0] < 0x80) return p[0];
  int n = p[0] >= 0xF0 ? 3 : p[0] >= 0xE0 ? 2 : 1;
  if (s.size() < size_t(n) + 1) return 0;
  uint32_t c = p[0] & (0x3F >> n);
  for (int i = 1; i <= n; ++i) c = c << 6 | (p[i] & 0x3F);
  return c;
}

struct SResolved {
  std::string file;
  int index = 0;
};

// Family name → font file, or nothing when the match lacks the characters.
std::optional<SResolved> Resolve(const std::string& nameUtf8, EFontCharset charset) {
  std::string family = nameUtf8;
  for (const SAlias& a : kAliases) {
    // Compares the name as asked, not the replaced family, so an alias is never followed twice. A
    // name outside the table goes to fontconfig unchanged.
    if (nameUtf8 == a.name) family = a.family;
  }
  if (family.empty()) return std::nullopt;
  // fontconfig answers a failed allocation with a null pattern or FcFalse:
  // such a name resolves to nothing.
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  if (!FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str())) ||
      (charset == EFontCharset::kShiftJis &&
       !FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"))) ||
      !FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
    FcPatternDestroy(pattern);
    return std::nullopt;
  }
  // Must follow FcConfigSubstitute and precede FcFontMatch, which expects a pattern with both
  // kinds of substitution done.
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<SResolved> out;
  FcChar8* file = nullptr;
  FcCharSet* chars = nullptr;
  int index = 0;
  // file and chars point into match, so the path is copied into out before match is destroyed.
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch) {
    // The index picks one face inside a collection file; it stays 0 when the pattern has none.
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // FcFontMatch offers the closest installed font even when the family is absent. Two probe
    // characters stand for the whole set: U+3042 and U+6F22 for Japanese, 'A' and U+00E9 for
    // Latin.
    const bool covers = charset == EFontCharset::kShiftJis
                            ? FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x6F22)
                            : FcCharSetHasChar(chars, 'A') && FcCharSetHasChar(chars, 0xE9);
    if (covers) out = SResolved{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return out;
}

}  // namespace

// The table is shared by the whole process and filled on demand under the lock. 0xFFFFFFFF marks a
// code not yet converted, while 0 is a stored failure, so a bad code is converted only once.
// Example: 0x82A0 becomes the bytes 82 A0, then UTF-8 E3 81 82, then 0x3042.
uint32_t Cp932CodePoint(uint32_t code) {
  static std::vector<uint32_t> table(0x10000, 0xFFFFFFFFu);
  static std::mutex lock;
  code &= 0xFFFF;
  std::lock_guard<std::mutex> guard(lock);
  uint32_t& slot = table[code];
  if (slot == 0xFFFFFFFFu) {
    std::string bytes;
    // A single-byte code gets no lead byte: a leading zero would be decoded as the first
    // character.
    if (code > 0xFF) bytes.push_back(char(code >> 8));
    bytes.push_back(char(code & 0xFF));
    std::optional<std::string> utf8 = Cp932ToUtf8(bytes);
    slot = utf8 ? DecodeUtf8(*utf8) : 0;
  }
  return slot;
}

uint32_t Cp1252CodePoint(uint8_t b) {
  static constexpr uint16_t kHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  // Only 0x80 to 0x9F differ from Unicode's first 256 points: 0x80 gives 0x20AC, while 0xE9 stays
  // 0xE9.
  if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
  return b;
}

struct CFreeTypeFonts::SState {
  FT_Library library = nullptr;
  // Keyed by name and character set, as one font may cover one set and not the other. An empty
  // value records a failed search, so it isn't repeated.
  std::map<std::pair<std::string, int>, std::optional<SResolved>> resolved;
};

namespace {

class CFreeTypeFace final : public IFontFace {
 public:
  CFreeTypeFace(FT_Face face, int32_t pixelSize, bool bold, bool italic, EFontCharset charset)
      : face_(face), bold_(bold), charset_(charset) {
    // Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixelSize));
    if (italic) {
      // 16.16 fixed point: 0x3333 is 0.2, so each pixel of height moves a point 0.2 pixels right.
      // FreeType applies it when a glyph is loaded.
      FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // about 11 degrees
      FT_Set_Transform(face_, &shear, nullptr);
    }
    // A face without scalable outlines may report 0 units, which must not become the divisor. The
    // ascender is scaled and rounded to the nearest pixel: size 20, ascender 1802, 2048 units
    // gives 37064 / 2048 = 18.
    const int units = face_->units_per_EM > 0 ? face_->units_per_EM : 2048;
    baseline_ = (pixelSize * face_->ascender + units / 2) / units;
  }
  ~CFreeTypeFace() override { FT_Done_Face(face_); }

  // The glyph is cleared first, so a false return leaves it empty. False means that the code has
  // no Unicode point, the face has no glyph for it, or FreeType failed.
  bool Render(uint32_t code, SGlyph* glyph) override {
    glyph->width = glyph->height = glyph->left = glyph->top = glyph->advance = 0;
    glyph->coverage.clear();
    const uint32_t point = charset_ == EFontCharset::kShiftJis ? Cp932CodePoint(code) : Cp1252CodePoint(uint8_t(code));
    if (point == 0) return false;
    const FT_UInt index = FT_Get_Char_Index(face_, point);
    // Index 0 is the font's missing-glyph shape, reported as a failure instead of being drawn.
    if (index == 0) return false;
    if (FT_Load_Glyph(face_, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    // 64 is one pixel in 26.6 units, added horizontally only. It has to happen before rendering,
    // since it changes the outline; the advance stays that of the regular glyph.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && bold_) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->advance = int32_t((slot->advance.x + 32) >> 6);
    glyph->left = slot->bitmap_left;
    // bitmap_top counts upwards from the baseline, top downwards from the cell's upper edge:
    // baseline 18 and bitmap_top 15 give 3.
    glyph->top = baseline_ - slot->bitmap_top;
    glyph->width = int32_t(bitmap.width);
    glyph->height = int32_t(bitmap.rows);
    glyph->coverage.assign(size_t(glyph->width) * size_t(glyph->height), 0);
    for (int32_t y = 0; y < glyph->height; ++y) {
      const uint8_t* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
      for (int32_t x = 0; x < glyph->width; ++x) {
        // One-bit rows hold eight pixels a byte, leftmost in the highest bit: x = 10 reads bit 5
        // of byte 1.
        const bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
        if (ink) glyph->coverage[size_t(y) * size_t(glyph->width) + size_t(x)] = 255;
      }
    }
    return true;
  }

 private:
  FT_Face face_;
  bool bold_;
  EFontCharset charset_;
  int32_t baseline_ = 0;
};

}  // namespace

namespace {
// fontconfig's configuration is process-wide: made with the first font service
// and freed with the last.
std::mutex configLock;
int configUsers = 0;
}  // namespace

CFreeTypeFonts::CFreeTypeFonts() : state_(std::make_unique<SState>()) {
  // A null library makes each later open return null.
  if (FT_Init_FreeType(&state_->library) != 0) state_->library = nullptr;
  std::lock_guard<std::mutex> guard(configLock);
  if (configUsers++ == 0) FcInit();
}

CFreeTypeFonts::~CFreeTypeFonts() {
  if (state_->library) FT_Done_FreeType(state_->library);
  std::lock_guard<std::mutex> guard(configLock);
  if (--configUsers == 0) FcFini();
}

std::unique_ptr<IFontFace> CFreeTypeFonts::Open(std::string_view faceNameCp932, int32_t pixelSize, int32_t weight,
                                                bool italic) {
  return OpenCharset(faceNameCp932, pixelSize, weight, italic, EFontCharset::kShiftJis);
}

std::unique_ptr<IFontFace> CFreeTypeFonts::OpenCharset(std::string_view faceNameCp932, int32_t pixelSize,
                                                       int32_t weight, bool italic, EFontCharset charset) {
  if (!state_->library || pixelSize < 1 || pixelSize > 1024) return nullptr;
  const std::string name = charset == EFontCharset::kShiftJis ? Cp932ToUtf8Lossy(faceNameCp932)
                                                              : std::string(faceNameCp932);
  auto key = std::make_pair(name, int(charset));
  auto it = state_->resolved.find(key);
  if (it == state_->resolved.end()) it = state_->resolved.emplace(key, Resolve(name, charset)).first;
  if (!it->second) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(state_->library, it->second->file.c_str(), it->second->index, &face) != 0) return nullptr;
  return std::make_unique<CFreeTypeFace>(face, pixelSize, weight >= 550, italic, charset);
}

}  // namespace tsumugi
