/*
 * Draws the message frame and the optional name frame, choosing each picture by three design
 * numbers. The constructor reads counts, rectangles and picture names from the setup list into two
 * tables laid out by DesignIndex. The design fields may then change at any time: Print compares
 * them, held inside their counts, with the design last loaded and reloads a picture only on a
 * difference. DrawFrame then layers the strips of that picture.
 */
#include "text/CCommonMessageWindow.h"

#include <algorithm>
#include <new>
#include <string>

#include "graphics/CPicture.h"

namespace tsumugi {
namespace {

// The most designs of each kind a window keeps names for.
constexpr int32_t kMaxDesigns = 32;

// Raising count to at least 1 keeps the upper bound from falling below 0, as std::clamp requires;
// Held(5, 3) gives 2.
int32_t Held(int32_t value, int32_t count) { return std::clamp(value, 0, std::max(count, 1) - 1); }

}  // namespace

// Design numbers count from 1 in the key, while t is written as it is and type 0 adds no suffix.
// With several designs of both kinds, s = 1, c = 0, t = 2 gives "filenameWindow2_1_Font2".
std::string CCommonMessageWindow::DesignKey(const char* stem, int32_t c, int32_t s, int32_t t, int32_t configCount,
                                            int32_t scriptCount) {
  std::string key = stem ? stem : "";
  if (scriptCount <= 1) {
    key += std::to_string(c + 1);
  } else if (configCount <= 1) {
    key += std::to_string(s + 1);
  } else {
    key += std::to_string(s + 1) + "_" + std::to_string(c + 1);
  }
  if (t > 0) key += "_Font" + std::to_string(t);
  return key;
}

CCommonMessageWindow::CCommonMessageWindow() {
  LoadSetup("messageWindow");
  auto number = [this](const char* key, int32_t def) {
    int32_t value = def;
    GetSetupInt(&value, key);
    return value;
  };
  auto text = [this](const std::string& key, const std::string& def) {
    const char* value = nullptr;
    return GetSetupString(&value, key.c_str()) && value ? std::string(value) : def;
  };
  configCount = std::clamp(number("windowNumberConfig", 1), 1, kMaxDesigns);
  scriptCount = std::clamp(number("windowNumberScript", 1), 1, kMaxDesigns);
  typeCount = std::clamp(number("windowNumberFontSizeType", 1), 1, kMaxDesigns);
  notTransWindowUse = number("notTransWindowUse", 0);
  notTransNameWindowUse = number("notTransNameWindowUse", 0);
  printX = number("printX", 0);
  printY = number("printY", 300);
  sizeX = number("sizeX", 640);
  sizeY = number("sizeY", 180);
  nameWindowFlag = number("nameWindowFlag", 0);
  if (nameWindowFlag) {
    namePrintX = number("namePrintX", 0);
    namePrintY = number("namePrintY", 200);
    nameSizeX = number("nameSizeX", 640);
    nameSizeY = number("nameSizeY", 100);
  }
  const std::string windowDefault = text("filenameWindow", "ta_meswin");
  const std::string nameDefault = text("filenameNameWindow", "ta_namewin");
  const size_t entries = size_t(configCount) * size_t(scriptCount) * size_t(typeCount);
  windowNames.assign(entries, windowDefault);
  nameWindowNames.assign(entries, nameDefault);
  for (int32_t t = 0; t < typeCount; ++t) {
    for (int32_t s = 0; s < scriptCount; ++s) {
      for (int32_t c = 0; c < configCount; ++c) {
        const size_t index = size_t(DesignIndex(c, s, t));
        windowNames[index] =
            text(DesignKey("filenameWindow", c, s, t, configCount, scriptCount), windowDefault);
        nameWindowNames[index] =
            text(DesignKey("filenameNameWindow", c, s, t, configCount, scriptCount), nameDefault);
      }
    }
  }
  LoadWindowPicture();
  if (nameWindowFlag) LoadNameWindowPicture();
}

// Defined here because unique_ptr needs the complete CPicture type to delete it.
CCommonMessageWindow::~CCommonMessageWindow() { Release(); }

void CCommonMessageWindow::Release() {
  windowNames.clear();
  nameWindowNames.clear();
  windowPicture.reset();
  namePicture.reset();
}

int32_t CCommonMessageWindow::DesignIndex(int32_t c, int32_t s, int32_t t) const {
  c = Held(c, configCount);
  s = Held(s, scriptCount);
  t = Held(t, typeCount);
  // Config varies fastest, then script, then type: with configCount 2 and scriptCount 3, design
  // (1, 2, 1) is (3 * 1 + 2) * 2 + 1 = 11.
  return (scriptCount * t + s) * configCount + c;
}

void CCommonMessageWindow::CurrentDesign(int32_t* c, int32_t* s, int32_t* t) const {
  // The design numbers come from the configuration, the script and saved
  // games; one beyond its count names no picture, so the last design stands.
  *c = Held(configDesign, configCount);
  *s = Held(scriptDesign, scriptCount);
  *t = Held(fontSizeType, typeCount);
}

void CCommonMessageWindow::LoadWindowPicture() {
  int32_t c = 0, s = 0, t = 0;
  CurrentDesign(&c, &s, &t);
  if (!windowPicture) windowPicture.reset(new (std::nothrow) CPicture());
  const size_t index = size_t(DesignIndex(c, s, t));
  // After Release the tables are empty, so this bound check prevents a read past their end.
  if (windowPicture && index < windowNames.size()) {
    const std::string path = "sys\\" + windowNames[index];
    windowPicture->LoadDWQ(path.c_str());
  }
  // Recorded even when no picture was loaded, so Print does not try again on each draw while the
  // design stays the same.
  loadedWindow[0] = c;
  loadedWindow[1] = s;
  loadedWindow[2] = t;
}

void CCommonMessageWindow::LoadNameWindowPicture() {
  int32_t c = 0, s = 0, t = 0;
  CurrentDesign(&c, &s, &t);
  if (!namePicture) namePicture.reset(new (std::nothrow) CPicture());
  const size_t index = size_t(DesignIndex(c, s, t));
  if (namePicture && index < nameWindowNames.size()) {
    const std::string path = "sys\\" + nameWindowNames[index];
    namePicture->LoadDWQ(path.c_str());
  }
  loadedName[0] = c;
  loadedName[1] = s;
  loadedName[2] = t;
}

void CCommonMessageWindow::DrawFrame(CPicture* picture, int32_t flags, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!picture || !picture->loaded) return;
  // Drawing order matters: underlay, body, overlay. With h = 180 the underlay starts at row 360
  // when both flags are set, but at 180 when only bit 1 is. Opacity affects the body alone; at 0
  // the body is skipped and the opaque layers still appear.
  if (flags & 2) picture->Put(x, y, 0, ((flags & 1) ? 2 : 1) * h, w, h, 1);
  if (opacity >= 100) {
    picture->Put(x, y, 0, 0, w, h, 1);
  } else if (opacity > 0) {
    picture->TransMaskPut(x, y, 0, 0, w, h, opacity);
  }
  if (flags & 1) picture->Put(x, y, 0, h, w, h, 1);
}

void CCommonMessageWindow::Print(int32_t show, int32_t showName, int32_t dx, int32_t dy) {
  if (!show) return;
  int32_t c = 0, s = 0, t = 0;
  CurrentDesign(&c, &s, &t);
  if (loadedWindow[0] != c || loadedWindow[1] != s || loadedWindow[2] != t) LoadWindowPicture();
  DrawFrame(windowPicture.get(), notTransWindowUse, printX + dx, printY + dy, sizeX, sizeY);
  if (!showName || !nameWindowFlag) return;
  // Checked apart from the window's design, since a hidden name window returns above and may miss
  // several design changes.
  if (loadedName[0] != c || loadedName[1] != s || loadedName[2] != t) LoadNameWindowPicture();
  DrawFrame(namePicture.get(), notTransNameWindowUse, namePrintX + dx, namePrintY + dy, nameSizeX, nameSizeY);
}

void CCommonMessageWindow::PrintAt(int32_t show, int32_t showName, int32_t x, int32_t y) {
  // Print adds printX and printY back, so the name window keeps its distance: from printY 300, y =
  // 100 moves both by -200.
  Print(show, showName, x - printX, y - printY);
}

}  // namespace tsumugi
