// The engine's message box: its picture holds the glyphs of its text (with the
// headless fonts' known shapes, and with the installed Japanese fonts), long
// lines wrap without losing a character, keys and the mouse answer as a system
// box does, and a program that is asked to end shows no box at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "host/CMessageBoxDialog.h"
#include "host/CloseRequest.h"
#include "host/Host.h"
#include "host/freetype/FreeTypeFonts.h"
#include "host/headless/HeadlessHost.h"
#include "support/FailingFonts.h"

namespace tsumugi {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

std::string Sjis(const char* utf8) { return *Utf8ToCp932(utf8); }

struct SInk {
  int32_t left, top, width, height;
};

// The bounding boxes of the black shapes that stand on the white text area
// (a white pixel left of them), in reading order.
std::vector<SInk> TextShapes(int32_t width, int32_t height, const std::vector<uint32_t>& picture) {
  std::vector<int> seen(picture.size(), 0);
  std::vector<SInk> shapes;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 1; x < width; ++x) {
      const size_t at = size_t(y) * size_t(width) + size_t(x);
      if (picture[at] != kBlack || seen[at]) continue;
      int32_t x0 = x, y0 = y, x1 = x, y1 = y;
      std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
      seen[at] = 1;
      while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        x0 = std::min(x0, cx), y0 = std::min(y0, cy), x1 = std::max(x1, cx), y1 = std::max(y1, cy);
        const std::pair<int32_t, int32_t> next[] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (auto [nx, ny] : next) {
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const size_t n = size_t(ny) * size_t(width) + size_t(nx);
          if (picture[n] == kBlack && !seen[n]) {
            seen[n] = 1;
            stack.push_back({nx, ny});
          }
        }
      }
      if (x0 > 0 && picture[size_t(y0) * size_t(width) + size_t(x0 - 1)] == kWhite) {
        shapes.push_back({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
      }
    }
  }
  std::sort(shapes.begin(), shapes.end(),
            [](const SInk& a, const SInk& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
  return shapes;
}

TEST(MessageBoxes, TheHeadlessBoxDrawsEveryCharacterOfItsText) {
  // The headless fonts draw a double-byte character at em 16 as a 14 x 14 box
  // in a cell 16 wide; a single-byte one as a 6 x 14 box in a cell 8 wide.
  CHeadlessHost host;
  host.Install();
  ShowMessageBox(Sjis("二重起動はできません"), "Error", EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
  ShowMessageBox(Sjis("一行目\r\nab二"), "Error");
  ASSERT_EQ(host.messageBoxes.Shown().size(), 2u);

  const SRecordedMessageBox& mutex = host.messageBoxes.Shown()[0];
  ASSERT_EQ(mutex.picture.size(), size_t(mutex.width) * size_t(mutex.height));
  std::vector<SInk> shapes = TextShapes(mutex.width, mutex.height, mutex.picture);
  ASSERT_EQ(shapes.size(), 10u);
  for (size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_EQ(shapes[i].width, 14) << i;
    EXPECT_EQ(shapes[i].height, 14) << i;
    EXPECT_EQ(shapes[i].top, shapes[0].top) << i;
    EXPECT_EQ(shapes[i].left, shapes[0].left + 16 * int32_t(i)) << i;
  }

  const SRecordedMessageBox& lines = host.messageBoxes.Shown()[1];
  shapes = TextShapes(lines.width, lines.height, lines.picture);
  ASSERT_EQ(shapes.size(), 6u);
  EXPECT_EQ(shapes[2].top, shapes[0].top);
  EXPECT_GE(shapes[3].top, shapes[0].top + 16);  // the second line below the first
  EXPECT_EQ(shapes[3].left, shapes[0].left);
  EXPECT_EQ(shapes[3].width, 6);
  EXPECT_EQ(shapes[4].left, shapes[3].left + 8);
  EXPECT_EQ(shapes[5].width, 14);
}

TEST(MessageBoxes, LongLinesWrapInsideTheBoxAndKeepEveryCharacter) {
  CHeadlessFonts fonts;
  struct {
    const char* what;
    std::string text;
    size_t characters;
  } const cases[] = {
      {"kana without a break", [] {
         std::string s;
         for (int i = 0; i < 100; ++i) s += Sjis("あ");
         return s;
       }(), 100},
      {"words", [] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += "word ";
         return s;
       }(), 120},
  };
  for (const auto& c : cases) {
    CMessageBoxDialog dialog(&fonts, c.text, EMessageBoxButtons::kOk, EMessageBoxIcon::kNone);
    EXPECT_GT(dialog.Lines().size(), 1u) << c.what;
    std::vector<SInk> shapes = TextShapes(dialog.Width(), dialog.Height(), dialog.Picture());
    EXPECT_EQ(shapes.size(), c.characters) << c.what;
    for (const SInk& s : shapes) {
      EXPECT_LE(s.left + s.width, dialog.Width() - 8) << c.what;
      EXPECT_LE(s.left + s.width - shapes[0].left, CMessageBoxDialog::kMaxTextWidth) << c.what;
    }
    // A word is not cut: every line of words starts with a word's first letter.
    if (c.text[0] == 'w') {
      for (const SMessageBoxLine& line : dialog.Lines()) EXPECT_EQ(line.text.substr(0, 4), "word") << line.text;
    }
  }
}

TEST(MessageBoxes, TheBoxHoldsTheGlyphsOfTheJapaneseFonts) {
  if (!std::filesystem::exists("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf") &&
      !std::filesystem::exists("/usr/share/fonts/truetype/fonts-japanese-gothic.ttf")) {
    GTEST_SKIP() << "IPAGothic is not installed";
  }
  CFreeTypeFonts fonts;
  const std::string text = Sjis("二重起動はできません");
  CMessageBoxDialog dialog(&fonts, text, EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
  ASSERT_TRUE(dialog.CanDraw());
  const std::vector<uint32_t>& picture = dialog.Picture();
  const int32_t w = dialog.Width();
  const int32_t h = dialog.Height();
  std::unique_ptr<IFontFace> face = fonts.Open(Sjis("ＭＳ ゴシック"), CMessageBoxDialog::kTextSize, 400, false);
  ASSERT_NE(face, nullptr);
  // Each character's glyph, ink and blank alike, stands somewhere in the picture.
  for (size_t i = 0; i < text.size(); i += 2) {
    SGlyph g;
    const uint32_t code = uint32_t(uint8_t(text[i])) << 8 | uint8_t(text[i + 1]);
    ASSERT_TRUE(face->Render(code, &g));
    ASSERT_GT(std::count(g.coverage.begin(), g.coverage.end(), uint8_t{255}), 10);
    bool found = false;
    for (int32_t y = 0; y + g.height <= h && !found; ++y) {
      for (int32_t x = 0; x + g.width <= w && !found; ++x) {
        bool same = true;
        for (int32_t gy = 0; gy < g.height && same; ++gy) {
          for (int32_t gx = 0; gx < g.width && same; ++gx) {
            const bool ink = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)] == 255;
            same = picture[size_t(y + gy) * size_t(w) + size_t(x + gx)] == (ink ? kBlack : kWhite);
          }
        }
        found = same;
      }
    }
    EXPECT_TRUE(found) << "character " << i / 2;
  }
}

TEST(MessageBoxes, ABoxDrawsAgainWithoutItsFontsOnceMade) {
  // The fonts are let go when the box is made; from then on every allocation
  // of the font library fails, and the box still draws its text, a focus that
  // moves and its first state again.
  testing::CFailingFonts fonts;
  CMessageBoxDialog dialog(&fonts, Sjis("メモリー不足にゃ"), EMessageBoxButtons::kYesNo, EMessageBoxIcon::kError);
  ASSERT_TRUE(dialog.CanDraw());
  EXPECT_EQ(fonts.openFaces, 0);
  fonts.failing = true;
  const std::vector<uint32_t> first = dialog.Picture();
  EXPECT_EQ(TextShapes(dialog.Width(), dialog.Height(), first).size(), 8u);
  EXPECT_FALSE(dialog.OnKey(EMessageBoxKey::kTab));
  EXPECT_NE(dialog.Picture(), first);
  dialog.Reset();
  EXPECT_EQ(dialog.Focused(), 0);
  EXPECT_EQ(dialog.Picture(), first);
}

TEST(MessageBoxes, KeysAndTheMouseAnswerAsASystemBoxDoes) {
  CHeadlessFonts fonts;
  using K = EMessageBoxKey;
  using A = EMessageBoxAnswer;
  struct {
    const char* what;
    EMessageBoxButtons buttons;
    std::vector<K> keys;  // the last one answers
    A answer;
  } const cases[] = {
      {"OK: Return", EMessageBoxButtons::kOk, {K::kReturn}, A::kOk},
      {"OK: Escape", EMessageBoxButtons::kOk, {K::kEscape}, A::kOk},
      {"OK: Tab, Space", EMessageBoxButtons::kOk, {K::kTab, K::kSpace}, A::kOk},
      {"Yes/No: Return presses Yes", EMessageBoxButtons::kYesNo, {K::kReturn}, A::kYes},
      {"Yes/No: Escape is No", EMessageBoxButtons::kYesNo, {K::kEscape}, A::kNo},
      {"Yes/No: Tab, Return", EMessageBoxButtons::kYesNo, {K::kTab, K::kReturn}, A::kNo},
      {"Yes/No: Right, Right wraps", EMessageBoxButtons::kYesNo, {K::kRight, K::kRight, K::kReturn}, A::kYes},
      {"Yes/No: Left, Space", EMessageBoxButtons::kYesNo, {K::kLeft, K::kSpace}, A::kNo},
      {"Yes/No: Shift+Tab, Escape", EMessageBoxButtons::kYesNo, {K::kBackTab, K::kEscape}, A::kNo},
  };
  for (const auto& c : cases) {
    CMessageBoxDialog dialog(&fonts, "?", c.buttons, EMessageBoxIcon::kNone);
    for (size_t i = 0; i + 1 < c.keys.size(); ++i) EXPECT_FALSE(dialog.OnKey(c.keys[i])) << c.what;
    EXPECT_EQ(dialog.OnKey(c.keys.back()), c.answer) << c.what;
  }

  CMessageBoxDialog dialog(&fonts, "?", EMessageBoxButtons::kYesNo, EMessageBoxIcon::kNone);
  ASSERT_EQ(dialog.ButtonCount(), 2);
  EXPECT_EQ(dialog.ButtonAnswer(0), A::kYes);
  EXPECT_EQ(dialog.CancelAnswer(), A::kNo);
  const SMessageBoxRect yes = dialog.ButtonRect(0);
  const SMessageBoxRect no = dialog.ButtonRect(1);
  EXPECT_LT(yes.x + yes.width, no.x);
  EXPECT_LE(no.x + no.width, dialog.Width());
  EXPECT_LE(no.y + no.height, dialog.Height());
  // A click answers when released over the button it was pressed on.
  dialog.OnMouseDown(no.x + 2, no.y + 2);
  EXPECT_EQ(dialog.Focused(), 1);
  EXPECT_EQ(dialog.OnMouseUp(no.x + no.width - 2, no.y + no.height - 2), A::kNo);
  dialog.OnMouseDown(yes.x + 2, yes.y + 2);
  EXPECT_FALSE(dialog.OnMouseUp(no.x + 2, no.y + 2));
  dialog.OnMouseDown(1, 1);  // beside the buttons
  EXPECT_FALSE(dialog.OnMouseUp(yes.x + 2, yes.y + 2));
  dialog.OnMouseDown(yes.x + 2, yes.y + 2);
  EXPECT_EQ(dialog.OnMouseUp(yes.x + 3, yes.y + 3), A::kYes);
}

TEST(MessageBoxes, AProgramAskedToEndShowsNoBoxAndWritesItsTextToStderr) {
  CHeadlessHost host;
  host.Install();
  RequestClose();
  ::testing::internal::CaptureStderr();
  const EMessageBoxAnswer yesNo =
      ShowMessageBox(Sjis("保存できません"), "Error", EMessageBoxButtons::kYesNo, EMessageBoxIcon::kWarning);
  const EMessageBoxAnswer ok = ShowMessageBox("disk full", "Error");
  const std::string err = ::testing::internal::GetCapturedStderr();
  ClearCloseRequest();
  EXPECT_EQ(yesNo, EMessageBoxAnswer::kNo);
  EXPECT_EQ(ok, EMessageBoxAnswer::kOk);
  EXPECT_TRUE(host.messageBoxes.Shown().empty());
  EXPECT_NE(err.find("[Error] 保存できません"), std::string::npos) << err;
  EXPECT_NE(err.find("[Error] disk full"), std::string::npos) << err;
  // Without the request boxes show again.
  ShowMessageBox("again", "Error");
  EXPECT_EQ(host.messageBoxes.Shown().size(), 1u);
}

}  // namespace
}  // namespace tsumugi
