// Story text from outside through the message printer: the first byte picks the
// text code, ruby and the icon switches, the rest is the text. Every text is
// laid out, rendered and put, measured, and printed again in a range.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/CAllGeo.h"
#include "graphics/CAllPicture.h"
#include "graphics/ScreenPixels.h"
#include "host/headless/HeadlessHost.h"
#include "text/CMessagePrinter.h"
#include "text/COkikaeData.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"

namespace {

constexpr int32_t kWidth = 320;
constexpr int32_t kHeight = 160;

// ScreenPixels and the fills are handed raw pointers into screen and spans, so neither vector may
// be resized once World() has set them up.
struct SWorld {
  std::vector<uint32_t> screen = std::vector<uint32_t>(size_t(kWidth) * kHeight);
  std::vector<uint8_t> spans = std::vector<uint8_t>(32 * size_t(kHeight));
  std::unique_ptr<tsumugi::CHeadlessHost> host;
  std::unique_ptr<tsumugi::CAllPicture> blitters;
  std::unique_ptr<tsumugi::CAllGeo> fills;
  // By text code (0 single-byte, 1 double-byte) and ruby.
  tsumugi::CTextRenderer* renderers[2][2] = {};
  std::unique_ptr<tsumugi::COkikaeData> strings[2];
};

// Builds everything on the first call, inside a fresh temporary folder that becomes the working
// directory, and returns the same object afterwards. It is never deleted, so the pointers kept in
// globals stay valid for the whole run.
SWorld& World() {
  static SWorld* world = [] {
    char pattern[] = "/tmp/tsumugi-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    auto* w = new SWorld();
    w->host = std::make_unique<tsumugi::CHeadlessHost>();
    w->host->Install();
    tsumugi::ScreenPixels.width = kWidth;
    tsumugi::ScreenPixels.height = kHeight;
    tsumugi::ScreenPixels.pixels = w->screen.data();
    tsumugi::ClipWindow = {0, 0, kWidth, kHeight};
    w->blitters = std::make_unique<tsumugi::CAllPicture>();
    w->fills = std::make_unique<tsumugi::CAllGeo>(w->spans.data());
    for (int db = 0; db < 2; ++db) {
      for (int ruby = 0; ruby < 2; ++ruby) {
        // Create is not passed the text code or ruby, so both are put into the global settings
        // before each call.
        tsumugi::ResetTextSettings();
        tsumugi::TextSettings.codeByte = db ? 2 : 1;
        tsumugi::TextSettings.rubiFlag = ruby;
        w->renderers[db][ruby] = tsumugi::CTextRenderer::Create(nullptr);
      }
      w->strings[db] = std::make_unique<tsumugi::COkikaeData>(0);
    }
    return w;
  }();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SWorld& w = World();
  if (size == 0) return 0;
  // Bit 0 picks double-byte text, 1 ruby, 2 and 3 the icon switches, 4 the strings, and the top
  // three bits the grow flags. For example, 0x35 gives double-byte without ruby, santenUseFlag on,
  // dashUseFlag off, strings on and growFlags 1.
  const uint8_t flags = data[0];
  const int db = flags & 1;
  const int ruby = flags >> 1 & 1;
  tsumugi::ResetTextSettings();
  tsumugi::TextSettings.codeByte = db ? 2 : 1;
  tsumugi::TextSettings.rubiFlag = ruby;
  tsumugi::TextSettings.santenUseFlag = flags >> 2 & 1;
  tsumugi::TextSettings.dashUseFlag = flags >> 3 & 1;
  tsumugi::OkikaeData = (flags & 0x10) ? w.strings[db].get() : nullptr;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);  // cut at its first zero

  tsumugi::CTextRenderer* renderer = w.renderers[db][ruby];
  // The renderers outlive the input; without this, glyphs cached by an earlier text would make a
  // result depend on the inputs before it.
  renderer->glyphCache->Clear();
  tsumugi::CMessagePrinter printer(renderer);
  printer.growFlags = flags >> 5;
  printer.growProgress = 500;
  renderer->SetFontSize(24);
  printer.PrintMessage(0, tsumugi::kPrintAll, 0, 0, text.c_str(), 24, -1, -1, -1, 0, -1, 0x000000, -1, 0);
  renderer->SetFontSize(12);
  // The same printer goes again with whatever state the full print left, now over a range and from
  // a position left of the screen's edge.
  printer.PrintMessage(2, 5, -30, 100, text.c_str(), 12, 10, 20, 30, -3, 7, -1, 3, 4);
  // Set only now, so the two prints above run without the soft edge and the sized one below runs
  // with it.
  printer.softEdgeMode = 1;
  printer.softLeft = 10;
  printer.softRight = 200;
  printer.PrintMessageSized(5, 40, text.c_str(), 16, -1, -1, -1, 1, -1, -1);
  if (printer.MeasureMessage(text.c_str()) < 0) std::abort();
  if (printer.rubyCount < 0 || printer.rubyCount > tsumugi::kRubyEntryCount) std::abort();
  // Drops only the global pointer; the strings still belong to the world and serve later inputs.
  tsumugi::OkikaeData = nullptr;
  return 0;
}
