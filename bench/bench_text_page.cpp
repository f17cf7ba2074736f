// One full message page drawn the first time at 800 x 600: four lines of 26
// characters at size 22 with the shadow (the demo's setting) and with the
// eight-way outline, in the installed fonts, through the message printer as
// the message mode prints a page. Every page's lines are new to the line
// cache, so each is rendered and put.
//
// "glyphs seen before": the page comes after other pages of the same story,
// so most of its characters were rasterised for earlier pages (the glyph
// cache is warm, the line cache misses). "first page": a renderer just made,
// every glyph rasterised for this page. The goal (under 2 ms) is that of a
// page in the story, the first case; no library does this work, so there is
// no peer, only the frame budget.
//
// --check prints a checksum of the drawn screen and the line picture of a
// fixed run of pages, so that a change of the renderer can be shown to draw
// the same pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchScreens.h"
#include "base/Cp932.h"
#include "graphics/ScreenPixels.h"
#include "host/Host.h"
#include "host/freetype/FreeTypeFonts.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"

namespace {

using namespace tsumugi;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kSize = 22, kLineStep = 32, kLines = 4, kCharsPerLine = 26;
constexpr int32_t kShadowColour = 0x202020;

// The story's text: kana, kanji and punctuation as a page of the demo has them.
const char* const kStory =
    "春の終わりに、私たちは古い図書館の屋上で初めて言葉を交わした。"
    "風は少し冷たくて、遠くの山にはまだ雪が残っていた。彼女は本を胸に抱えたまま、"
    "空を見上げて「ここからだと、町全体が見えるんだよ」と笑った。私は何と答えればいいのか分からず、"
    "ただ頷くことしかできなかった。それでも彼女は気にする様子もなく、指で川の流れをなぞりながら、"
    "子供の頃に家族と歩いた道のことを話し続けた。夕方の光が校舎の窓に反射して、"
    "金色の帯のように廊下を照らしていた。明日もまた来てもいいかと尋ねると、彼女は少し驚いた顔をして、"
    "それから静かに「もちろん」と言った。その日から、放課後の屋上は二人だけの場所になった。";

struct SStory {
  std::vector<std::string> chars;  // one character each, in code page 932
};

const SStory& Story() {
  static const SStory story = [] {
    SStory s;
    const std::string cp932 = Utf8ToCp932(kStory).value_or("");
    for (size_t i = 0; i < cp932.size();) {
      const size_t n = IsCp932LeadByte(static_cast<uint8_t>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
      s.chars.push_back(cp932.substr(i, n));
      i += n;
    }
    return s;
  }();
  return story;
}

// Page k: lines that start at a character of the story no earlier page's
// line started at, so every line is new to the line cache.
std::string Page(uint64_t k) {
  const SStory& s = Story();
  std::string page;
  for (int line = 0; line < kLines; ++line) {
    const uint64_t start = (k * kLines + uint64_t(line)) * 7;
    for (int c = 0; c < kCharsPerLine; ++c) page += s.chars[(start + uint64_t(c)) % s.chars.size()];
    if (line + 1 < kLines) page += '\n';
    // Past the story's length the starts come round again: a character of
    // another kind makes the line new.
    if (k * kLines * 7 >= s.chars.size()) page += std::to_string(k);
  }
  return page;
}

class CPageFixture {
 public:
  explicit CPageFixture(int32_t outlineType) {
    bench::InstallNoiseScreen(screen_, kWidth, kHeight);
    SHost seam;
    seam.fonts = &fonts_;
    SetHost(seam);
    ResetTextSettings();
    SetFukuroMojiType(outlineType);
    Remake();
  }
  ~CPageFixture() { Drop(); }

  void Remake() {
    Drop();
    renderer_ = CTextRenderer::Create(nullptr);
    printer_ = std::make_unique<CMessagePrinter>(renderer_);
  }
  void Draw(uint64_t k) {
    const std::string page = Page(k);
    renderer_->SetFontSize(kSize);
    printer_->PrintMessage(0, kPrintAll, 60, 440, page.c_str(), kSize, 255, 255, 255, 0, kLineStep, kShadowColour,
                           -1, kSize);
    DirtyRectList.count = 0;
  }
  uint64_t Checksum() const {
    uint64_t h = 1469598103934665603ull;
    auto add = [&h](const void* p, size_t n) {
      const auto* b = static_cast<const uint8_t*>(p);
      for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    add(screen_.data(), size_t(kWidth) * kHeight * 4);
    const CPicture& line = renderer_->LinePicture;
    // Pixels the renderer never wrote hold what the allocation held.
    for (size_t i = 0; i < size_t(line.width) * size_t(line.height); ++i) {
      add(&line.mask[i], 1);
      if (line.mask[i] != 0) add(line.Pixels32() + i, 4);
    }
    return h;
  }

 private:
  void Drop() {
    printer_.reset();
    if (renderer_) {
      renderer_->Release();
      delete renderer_;
      renderer_ = nullptr;
    }
  }

  std::vector<uint32_t> screen_;
  CFreeTypeFonts fonts_;
  CTextRenderer* renderer_ = nullptr;
  std::unique_ptr<CMessagePrinter> printer_;
};

// Outline types: 0 the shadow, 2 the outline all round.
void BM_PageGlyphsSeenBefore(benchmark::State& state) {
  CPageFixture f(int32_t(state.range(0)));
  uint64_t k = 0;
  // The story so far: its pages drawn once.
  for (; k < 64; ++k) f.Draw(k);
  for (auto _ : state) f.Draw(k++);
}

void BM_PageFirst(benchmark::State& state) {
  CPageFixture f(int32_t(state.range(0)));
  uint64_t k = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.Remake();
    state.ResumeTiming();
    f.Draw(k++);
  }
}

BENCHMARK(BM_PageGlyphsSeenBefore)->ArgName("outline")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageFirst)->ArgName("outline")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The goal's line: the mean of a page drawn after the story so far.
void PrintGoal() {
  for (int32_t type : {0, 2}) {
    CPageFixture f(type);
    uint64_t k = 0;
    for (; k < 64; ++k) f.Draw(k);
    constexpr int kPages = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPages; ++i) f.Draw(k++);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kPages;
    std::printf("One full message page drawn the first time, 800x600, %s: %.3f ms (goal under 2 ms: %s)\n",
                type == 0 ? "shadow" : "outline", ms, ms < 2.0 ? "met" : "NOT met");
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check") != 0) continue;
    for (int32_t type : {0, 2, 5}) {
      CPageFixture f(type);
      uint64_t sum = 0;
      for (uint64_t k = 0; k < 40; ++k) {
        f.Draw(k);
        sum = sum * 31 + f.Checksum();
        if (k == 20) f.Remake();
      }
      std::printf("outline type %d: %016llx\n", type, static_cast<unsigned long long>(sum));
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintGoal();
  return 0;
}
