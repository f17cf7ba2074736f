#include "lib/DemoExtras.h"

#include <cstdint>

#include "lib/DemoDrawing.h"
#include "lib/DemoLabels.h"

namespace tsumugi::tools {

using namespace demo;

bool WriteDemoExtrasPictures(const std::filesystem::path& gameFolder, std::string* error) {
  if (!LabelFontReady(error)) return false;
  const std::filesystem::path sys = gameFolder / "dwq" / "sys";
  SDwqPicture backdrop = RingBackdrop(Rgb(40, 30, 80), Rgb(120, 80, 150), 400, 120);
  SLabelStyle heading;
  heading.pixelSize = 40;
  heading.bold = true;
  DrawLabel(backdrop, 0, 70, 800, 60, "おまけ", heading);
  if (!Write(sys / "omake_bg.dwq", backdrop, error)) return false;
  // The menu's items in the order of the list: the CG gallery, the scene
  // gallery, the music room, back to the title, then the screens of the
  // further items (init/omake.xtx names their modes).
  const struct {
    const char* name;
    uint32_t colour;
    const char* label;
  } buttons[] = {{"omake_cg", Rgb(60, 120, 150), "CGギャラリー"},
                 {"omake_scene", Rgb(60, 140, 100), "シーン回想"},
                 {"omake_music", Rgb(150, 110, 50), "音楽鑑賞"},
                 {"omake_back", Rgb(150, 60, 60), "タイトルへ"},
                 {"omake_movie", Rgb(70, 70, 120), "ムービー"},
                 {"omake_voice", Rgb(150, 80, 120), "ボイス"},
                 {"omake_hint", Rgb(70, 130, 90), "ヒント"},
                 {"omake_zukan", Rgb(140, 110, 60), "図鑑"},
                 {"omake_achievement", Rgb(160, 130, 40), "実績"},
                 {"omake_result", Rgb(60, 100, 160), "結果"},
                 {"omake_term", Rgb(80, 100, 150), "用語集"}};
  for (const auto& b : buttons) {
    if (!Write(sys / (std::string(b.name) + ".dwq"), ButtonSheet(200, 40, b.colour, b.label), error)) return false;
  }
  return true;
}

}  // namespace tsumugi::tools
