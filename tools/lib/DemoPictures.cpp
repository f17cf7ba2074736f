#include "lib/DemoPictures.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "lib/DemoDrawing.h"
#include "lib/DwqWriter.h"
#include "lib/JpegFixtures.h"
#include "lib/PicturePackWriter.h"
#include "lib/PngFixtures.h"

namespace tsumugi::tools {
namespace {

using namespace demo;

constexpr int32_t kScreenW = 800;
constexpr int32_t kScreenH = 600;

// A standing figure: a head and a body as ellipses, the mask soft at the edge.
SDwqPicture Character() {
  SDwqPicture p;
  p.kind = '2';
  p.width = 320;
  p.height = 560;
  p.pixels.resize(static_cast<size_t>(p.width) * p.height);
  p.mask.resize(p.pixels.size());
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      double head = std::hypot((x - 160) / 70.0, (y - 110) / 80.0);
      double body = std::hypot((x - 160) / 120.0, (y - 400) / 200.0);
      double inside = std::min(head, body);
      int m = inside >= 1.0 ? 0 : (inside > 0.95 ? static_cast<int>((1.0 - inside) / 0.05 * 255) : 255);
      size_t i = static_cast<size_t>(y) * p.width + x;
      p.mask[i] = static_cast<uint8_t>(m);
      p.pixels[i] = head < body ? Rgb(250, 220, 200) : Rgb(60 + y / 8, 80, 160 - y / 10);
    }
  }
  return p;
}

// An event picture with a round vignette carried in the PNG's alpha.
SDwqPicture EventPicture(std::string* error) {
  const int32_t w = 400, h = 300;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  std::vector<uint8_t> alpha(px.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      size_t i = static_cast<size_t>(y) * w + x;
      px[i] = Rgb(255 - y / 2, 120 + x / 4, 90 + (x ^ y) % 64);
      double d = std::hypot((x - w / 2) / (w / 2.0), (y - h / 2) / (h / 2.0));
      alpha[i] = static_cast<uint8_t>(d >= 1.0 ? 0 : (d > 0.8 ? (1.0 - d) / 0.2 * 255 : 255));
    }
  }
  SDwqPicture p;
  p.kind = '8';
  p.width = w;
  p.height = h;
  p.stream = EncodePngPixels(w, h, px.data(), alpha.data());
  if (p.stream.empty() && error) *error = "the PNG encoder gave nothing";
  return p;
}

// A message-window frame in 16 colours, packed rows, with a mask and its rectangle.
SDwqPicture WindowFrame() {
  SDwqPicture p;
  p.kind = '3';
  p.width = 760;
  p.height = 160;
  for (int i = 0; i < 16; ++i) p.palette.push_back(Rgb(16 * i, 16 * i, 40 + 12 * i));
  p.indices.resize(static_cast<size_t>(p.width) * p.height);
  p.mask.resize(p.indices.size());
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      bool border = x < 4 || y < 4 || x >= p.width - 4 || y >= p.height - 4;
      size_t i = static_cast<size_t>(y) * p.width + x;
      p.indices[i] = static_cast<uint8_t>(border ? 15 : 2 + y * 6 / p.height);
      p.mask[i] = border ? 255 : 176;
    }
  }
  p.maskRect = SDwqMaskRect{0, 0, 0, 0};
  return p;
}

// The printer's special glyphs, in cells of 50 x 48 at the renderer's double
// size: 1 the ellipsis (three dots on the middle line), 2-4 the dash's start,
// middle and end pieces, which join into one line across their cells.
SDwqPicture SpecialGlyphs() {
  constexpr int kCell = 50;
  SDwqPicture p = Blank(4 * kCell, 48);
  const uint32_t ink = Rgb(255, 255, 255);
  for (int dot = 0; dot < 3; ++dot) {
    const int cx = 9 + dot * 16;
    for (int y = 20; y < 29; ++y)
      for (int x = cx - 4; x <= cx + 4; ++x)
        if (std::hypot(x - cx, y - 24) <= 3.6) Set(p, x, y, ink);
  }
  Box(p, kCell + 4, 23, kCell - 4, 3, ink);
  Box(p, 2 * kCell, 23, kCell, 3, ink);
  Box(p, 3 * kCell, 23, kCell - 4, 3, ink);
  return p;
}

}  // namespace

bool WriteDemoBackgrounds(const std::string& gameFolder, int32_t width, int32_t height, std::string* error) {
  const std::filesystem::path dwq = std::filesystem::path(gameFolder) / "dwq";
  auto sky = [&](uint32_t top, uint32_t bottom, int discX, int discY, int discR, uint32_t disc) {
    SJpegFixtureOptions jpeg;
    jpeg.quality = 90;
    SDwqPicture p;
    p.kind = '5';
    p.width = width;
    p.height = height;
    // The disc keeps its place on the screen.
    p.stream = EncodeJpeg(width, height,
                          Sky(width, height, top, bottom, discX * width / kScreenW, discY * height / kScreenH, discR,
                              disc).data(),
                          jpeg);
    return p;
  };
  // Pictures stand in the folder named by the first two letters of their
  // names, where the script's picture commands look for them.
  const SDwqPicture day = sky(Rgb(90, 150, 230), Rgb(200, 230, 255), 620, 140, 60, Rgb(255, 250, 220));
  if (!Write(dwq / "bg" / "bg01.dwq", day, error)) return false;
  // The evening background lives only in the picture pack "bg", level 0.
  const SDwqPicture evening = sky(Rgb(60, 40, 110), Rgb(250, 150, 90), 200, 420, 80, Rgb(255, 200, 120));
  std::vector<uint8_t> eveningBytes = BuildDwq(evening, error);
  if (eveningBytes.empty()) return false;
  return WritePicturePack(dwq.string(), "bg", 0, {{"bg02", eveningBytes}}, {}, error);
}

bool WriteDemoPictures(const std::string& gameFolder, std::string* error) {
  const std::filesystem::path dwq = std::filesystem::path(gameFolder) / "dwq";
  if (!Write(dwq / "ta" / "ta01.dwq", Character(), error)) return false;
  SDwqPicture event = EventPicture(error);
  if (event.stream.empty() || !Write(dwq / "ev" / "ev01a.dwq", event, error)) return false;
  if (!Write(dwq / "sys" / "window.dwq", WindowFrame(), error)) return false;
  if (!Write(dwq / "sys" / "spfont24.dwq", SpecialGlyphs(), error)) return false;
  return WriteDemoBackgrounds(gameFolder, kScreenW, kScreenH, error);
}

}  // namespace tsumugi::tools
