// The program-wide text settings: written once by the game's creation from the
// setup list "game" (and the system file's font choice) before the text
// renderer is made; the renderer and the message printer only read them.
#pragma once

#include <cstdint>

namespace tsumugi {

struct STextSettings {
  static constexpr int kFaceNameSize = 256;

  int32_t codeByte = 2;          // 2 double-byte text (code page 932), 1 single-byte text
  int32_t rightShift1Byte = 2;   // single-byte glyphs: added to x on the double-size surface
  int32_t fontWeight = 700;      // 0..1000
  int32_t fontItalic = 0;
  int32_t rubiFlag = 0;          // ruby pictures exist and ruby is drawn
  int32_t rubiPercent = 40;      // ruby font size in percent of the text size
  int32_t rubiDeltaY = 0;        // added to the ruby's y when it is put
  int32_t rubiSukima = 1;        // gap added to the ruby character advance
  int32_t rubiColorR = 255;
  int32_t rubiColorG = 255;
  int32_t rubiColorB = 255;
  int32_t rubiColorFix = 0;      // ruby always in the ruby colour
  int32_t santenUseFlag = 1;     // read by the printer
  int32_t dashUseFlag = 1;       // read by the printer

  // Font type (0 gothic, 1 mincho), the chosen-face use flag and the chosen
  // face (code page 932, zero-terminated).
  int32_t fontType = 0;
  int32_t fontChosen = 0;
  char chosenFace[kFaceNameSize] = {};

  // The two standard face names set by SetFontFaceNames (empty: the built-in
  // face of the text mode).
  char gothicFace[kFaceNameSize] = {};
  char minchoFace[kFaceNameSize] = {};

  // Outline pattern: OutlinePattern[c][r] set draws a copy of each glyph in the
  // outline colour at (+2c, +2r) on the double-size surface, i.e. 0..2 screen
  // pixels right of and below the glyph.
  uint8_t OutlinePattern[3][3] = {};

  bool DoubleByte() const { return codeByte != 1; }
};

extern STextSettings TextSettings;

// Back to the built-in values (the chosen face "ＭＳ ゴシック").
void ResetTextSettings();

// Clears the outline pattern, then sets the flags of outline type 0..7; other
// types leave no outline.
void SetFukuroMojiType(int32_t type);

// Each given name (null leaves the face as it is) has every occurrence of the
// first byte of replaceChara turned into a blank, then at most 254 bytes go into
// the gothic or mincho face.
void SetFontFaceNames(const char* gothic, const char* mincho, const char* replaceChara);

// In place: every byte equal to ch becomes a blank; in double-byte text the
// scan steps over a whole character at a lead byte (0x80..0x9F, 0xE0..0xFF).
void BlankFaceNameChar(char* name, char ch, bool doubleByte);

}  // namespace tsumugi
