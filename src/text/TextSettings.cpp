/*
 * Keeps the program-wide text settings: the font face names and the pattern of cells that makes up
 * a glyph outline. The defaults are filled in during static initialisation, and the setters then
 * overwrite single parts in place. Face names pass through a byte-wise replacement that respects
 * double-byte characters.
 */
#include "text/TextSettings.h"

#include <algorithm>
#include <cstring>

#include "base/FixedTexts.h"

namespace tsumugi {

STextSettings TextSettings;

void ResetTextSettings() {
  TextSettings = STextSettings{};
  const std::string& face = FixedText(EFixedText::kDefaultFontFace);
  // The copy adds no terminator, so the last byte is held back for it.
  std::memcpy(TextSettings.chosenFace, face.data(), std::min<size_t>(face.size(), STextSettings::kFaceNameSize - 1));
}

namespace {
// The chosen face starts as the built-in gothic face.
const bool kInitialised = [] {
  ResetTextSettings();
  return true;
}();
}  // namespace

void SetFukuroMojiType(int32_t type) {
  // Cleared first, so an unknown type leaves no cell set.
  auto& p = TextSettings.OutlinePattern;
  std::memset(p, 0, sizeof(p));
  // p[c][r]: column c, row r.
  switch (type) {
    case 0: p[2][2] = 1; break;
    case 1: p[1][0] = p[1][2] = p[0][1] = p[2][1] = 1; break;
    case 2:
      for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) p[c][r] = (c == 1 && r == 1) ? 0 : 1;
      break;
    case 3: p[2][2] = p[1][2] = p[2][1] = 1; break;
    case 4: p[0][0] = 1; break;
    case 5: p[0][0] = p[0][1] = p[1][0] = 1; break;
    case 6: p[1][0] = p[1][2] = 1; break;
    case 7: p[0][1] = p[2][1] = 1; break;
    default: break;
  }
}

void BlankFaceNameChar(char* name, char ch, bool doubleByte) {
  if (!name) return;
  for (size_t i = 0; name[i] != '\0';) {
    const auto b = static_cast<uint8_t>(name[i]);
    // Pairs are skipped whole, because a trail byte can equal ch: in 0x83 0x5C the second byte is
    // no backslash, and blanking it would break the character.
    if (doubleByte && ((b >= 0x80 && b <= 0x9F) || b >= 0xE0)) {
      if (name[i + 1] == '\0') break;  // a lead byte at the end: nothing follows
      i += 2;
      continue;
    }
    if (name[i] == ch) name[i] = ' ';
    ++i;
  }
}

namespace {
void SetFace(char* face, const char* name, const char* replaceChara) {
  char work[STextSettings::kFaceNameSize] = {};
  // The zeroed buffer keeps a terminator even when a long name is cut. Working on a copy also lets
  // name point at face itself, which is cleared below.
  std::strncpy(work, name, sizeof(work) - 2);
  if (replaceChara && replaceChara[0] != '\0') BlankFaceNameChar(work, replaceChara[0], TextSettings.DoubleByte());
  std::memset(face, 0, STextSettings::kFaceNameSize);
  std::memcpy(face, work, std::strlen(work));
}
}  // namespace

void SetFontFaceNames(const char* gothic, const char* mincho, const char* replaceChara) {
  // A null name leaves that face unchanged.
  if (gothic) SetFace(TextSettings.gothicFace, gothic, replaceChara);
  if (mincho) SetFace(TextSettings.minchoFace, mincho, replaceChara);
}

}  // namespace tsumugi
