// The animations: layer cycles, sprite-sheet cells, blinking cells at random
// intervals, streamed full-screen palette pictures and the buffered background
// animation with its cross-fade, on a 32 x 24 screen.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/SystemRandom.h"
#include "effects/library/CEffectAnimation.h"
#include "effects/library/CEffectFullAnime.h"
#include "graphics/FullRedraw.h"
#include "graphics/PicturePacks.h"
#include "lib/DwqWriter.h"
#include "support/TempGameFolder.h"
#include "unit/effects/EffectFixture.h"

namespace tsumugi {
namespace {

using testing::CEffectFixture;
using testing::Rgb;

constexpr int32_t kW = 32;
constexpr int32_t kH = 24;

class AnimationEffects : public CEffectFixture {
 protected:
  AnimationEffects() { OpenPicturePacks(); }
  ~AnimationEffects() override { ReleasePicturePacks(); }

  uint32_t DrawAt(int32_t layer, int32_t frame, int32_t x = 1, int32_t y = 1) {
    Record(layer).frame = frame;
    manager_->Print(0, 1);
    return screen_.At(x, y) & 0xFFFFFF;
  }
  // A solid screen-sized DWQ picture with a full mask.
  void StoreSolid(const std::string& path, uint32_t colour) {
    tools::SDwqPicture p;
    p.kind = '2';
    p.width = kW;
    p.height = kH;
    p.pixels.assign(kW * kH, colour);
    p.mask.assign(kW * kH, 255);
    std::string error;
    const std::vector<uint8_t> bytes = tools::BuildDwq(p, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    folder_.Write(path, bytes);
  }

  testing::CTempGameFolder folder_;
};

TEST_F(AnimationEffects, AnimeCyclesThroughTheLayersAfterIt) {
  const uint32_t colours[] = {Rgb(10, 0, 0), Rgb(20, 0, 0), Rgb(30, 0, 0), Rgb(40, 0, 0)};
  for (int32_t i = 0; i < 4; ++i) {
    ShowPicture(12 + i, colours[i], 0, 0, kW, kH, 255);
    Record(12 + i).active = 0;  // shown only through the effect
  }
  ASSERT_EQ(Start(20, 19, {20, 4}), 1);
  EXPECT_EQ(Record(20).area[9], 10);
  for (int32_t f = 0; f < 6; ++f) EXPECT_EQ(DrawAt(20, f), colours[std::min(f, 3)]) << f;
  // Looping with two frames a cell; the frame loop keeps the frame inside one round.
  ASSERT_EQ(Start(20, 19, {40, 4, 2, 1, 12, 0, 100, 100, 0, 0, 1}), 1);
  EXPECT_EQ(DrawAt(20, 9), colours[0]);
  Record(20).frame = 13;
  manager_->Calcu();
  EXPECT_EQ(Record(20).frame, 5);
  // Translucent at 50 %: half of the cell over black.
  ASSERT_EQ(Start(20, 19, {20, 4, 1, 0, 12, 0, 50}), 1);
  EXPECT_EQ(DrawAt(20, 0) >> 16 & 0xFF, 5u);
}

TEST_F(AnimationEffects, KomaAnimeStepsThroughTheCellsOfASheet) {
  // A 32 x 16 sheet of 8 x 8 cells: 4 columns, 2 rows; cell i has red 10 i.
  ShowPicture(5, 0, 0, 0, 32, 16);
  CPicture* sheet = manager_->GetLayerPicture(5);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 32; ++x) sheet->WritePixels32()[y * 32 + x] = Rgb((y / 8 * 4 + x / 8) * 10, 1, 1);
  ASSERT_EQ(Start(5, 63, {20, 8, 8}), 1);
  EXPECT_EQ(DrawAt(5, 5), Rgb(50, 1, 1));  // cell 5 from (8, 8)
  EXPECT_EQ(DrawAt(5, 7), Rgb(70, 1, 1));
  EXPECT_EQ(screen_.At(9, 1), 0u);  // one cell only
  // Nothing from the total on (a loop of 8 keeps the last cell on the sheet).
  ASSERT_EQ(Start(5, 63, {20, 8, 8, 1, 0, 0, 0, 0, 0, 8}), 1);
  EXPECT_EQ(DrawAt(5, 19), Rgb(20, 1, 1));
  EXPECT_EQ(DrawAt(5, 20), 0u);
  // A loop of three cells, moving from (0, 0) to (19, 0) over frames 0..19.
  ASSERT_EQ(Start(5, 63, {20, 8, 8, 1, 19, 0, 0, 0, 0, 3}), 1);
  EXPECT_EQ(DrawAt(5, 5, 6, 1), Rgb(20, 1, 1));
  EXPECT_EQ(DrawAt(5, 10, 10, 1), Rgb(10, 1, 1));  // cell 1 at x = 10
  EXPECT_EQ(manager_->GetEffect(63)->IsMoving(Record(5), 5), 1);
  // The frame loop.
  ASSERT_EQ(Start(5, 63, {20, 8, 8, 1, 0, 0, 0, 0, 0, 0, 100, 100, 100, 0, 4}), 1);
  EXPECT_EQ(manager_->GetEffect(63)->IsMoving(Record(5), 5), 0);
  Record(5).frame = 6;
  manager_->Calcu();
  EXPECT_EQ(Record(5).frame, 2);
}

TEST_F(AnimationEffects, MePachiKuchiPakuFlapsAfterItsInterval) {
  // Two 8 x 8 cells side by side.
  ShowPicture(5, 0, 0, 0, 16, 8);
  CPicture* strip = manager_->GetLayerPicture(5);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) strip->WritePixels32()[y * 16 + x] = x < 8 ? Rgb(1, 0, 0) : Rgb(2, 0, 0);
  // Interval 4 with no spread: still one random draw.
  SystemRandom().Seed(7);
  CSystemRandom copy;
  copy.Seed(7);
  ASSERT_EQ(Start(5, 98, {20, 8, 8, 2, -1, 0, 0, 1, 4, 0}), 1);
  copy.Next();
  EXPECT_EQ(SystemRandom().State(), copy.State());
  EXPECT_EQ(Record(5).total, 9999);
  EXPECT_EQ(Record(5).area[14], 4);
  std::vector<uint32_t> seen, redraws;
  for (int i = 0; i < 8; ++i) {
    FullRedraw.request = 0;
    manager_->Calcu();
    redraws.push_back(static_cast<uint32_t>(FullRedraw.request));
    seen.push_back(DrawAt(5, Record(5).frame));
    EXPECT_EQ(Record(5).frame, 0);
  }
  EXPECT_EQ(seen, (std::vector<uint32_t>{0, 0, 0, Rgb(1, 0, 0), Rgb(2, 0, 0), 0, 0, 0}));
  // The end of a flap asks for a whole redraw, so its last cell goes from the screen.
  EXPECT_EQ(redraws, (std::vector<uint32_t>{0, 0, 0, 0, 0, 1, 0, 0}));
  // Spread 80 %: interval 40 + (rand mod 64) - 32.
  SystemRandom().Seed(99);
  copy.Seed(99);
  ASSERT_EQ(Start(5, 98, {20, 8, 8}), 1);
  EXPECT_EQ(Record(5).area[14], 40 + copy.Next() % 64 - 32);
  // Only while a voice plays.
  ASSERT_EQ(Start(5, 98, {20, 8, 8, 2, -1, 0, 1, 1, 40, 80, 2, 0}), 1);
  EXPECT_EQ(Record(5).area[14], 2);
  manager_->Calcu();
  manager_->Calcu();
  manager_->voiceFlag = 0;
  EXPECT_EQ(DrawAt(5, 0), 0u);
  manager_->voiceFlag = 1;
  EXPECT_EQ(DrawAt(5, 0), Rgb(1, 0, 0));
}

// The bytes of a full-animation picture: DWQ header, file and info headers,
// palette, then rows of indices top first.
std::vector<uint8_t> FullAnimeFile(uint32_t colour, int32_t width = kW, int32_t height = kH, uint16_t bits = 8,
                                   uint32_t used = 2) {
  std::vector<uint8_t> f(64 + 14 + 40, 0);
  uint8_t* info = f.data() + 78;
  WriteLE32(info, 40);
  WriteLE32(info + 4, width);
  WriteLE32(info + 8, height);
  info[12] = 1;
  info[14] = static_cast<uint8_t>(bits);
  WriteLE32(info + 32, static_cast<int32_t>(used));
  const uint32_t colours = used == 0 ? 256 : std::min<uint32_t>(used, 300);
  for (uint32_t i = 0; i < colours; ++i) {
    const uint32_t c = i == 1 ? colour : 0x010203u * i;
    f.push_back(c & 0xFF);
    f.push_back(c >> 8 & 0xFF);
    f.push_back(c >> 16 & 0xFF);
    f.push_back(0);
  }
  for (int32_t i = 0; i < kW * kH; ++i) f.push_back(i == 0 ? 0 : 1);
  return f;
}

TEST_F(AnimationEffects, FullAnimeStreamsNumberedPalettePictures) {
  char name[48];
  ASSERT_TRUE(CEffectFullAnime::FileName(12, 5, name));
  EXPECT_STREQ(name, "dwq\\an\\an012005.dwq");
  for (int32_t n = 0; n < 3; ++n) folder_.Write("dwq/an/an012" + std::string("00") + char('0' + n) + ".dwq",
                                                FullAnimeFile(Rgb(50 + n, 60, 70)));
  ASSERT_EQ(Start(0, 79, {20, 12, 4, 1}), 1);
  EXPECT_EQ(DrawAt(0, 0), Rgb(50, 60, 70));
  EXPECT_EQ(screen_.At(0, 0) & 0xFFFFFF, 0u);  // palette entry 0
  // With skip repeats, frames 1-3 show the same picture and draw nothing.
  screen_.Fill(0x777777);
  EXPECT_EQ(DrawAt(0, 3), 0x777777u);
  EXPECT_EQ(DrawAt(0, 4), Rgb(51, 60, 70));
  EXPECT_EQ(DrawAt(0, 11), Rgb(52, 60, 70));
  // A missing picture draws nothing; a base layer running it keeps the screen.
  screen_.Fill(0x777777);
  EXPECT_EQ(DrawAt(0, 12), 0x777777u);
  // Without skip repeats every frame reads again.
  ASSERT_EQ(Start(0, 79, {20, 12, 4, 0}), 1);
  EXPECT_EQ(DrawAt(0, 0), Rgb(50, 60, 70));
  screen_.Fill(0x777777);
  EXPECT_EQ(DrawAt(0, 1), Rgb(50, 60, 70));
}

TEST_F(AnimationEffects, FullAnimeRefusesDamagedPictures) {
  std::vector<uint8_t> good = FullAnimeFile(Rgb(9, 9, 9));
  struct SCase {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const std::vector<SCase> cases = {
      {"24-bit", FullAnimeFile(Rgb(9, 9, 9), kW, kH, 24)},
      {"257 colours", FullAnimeFile(Rgb(9, 9, 9), kW, kH, 8, 257)},
      {"narrower", FullAnimeFile(Rgb(9, 9, 9), kW - 1)},
      {"lower", FullAnimeFile(Rgb(9, 9, 9), kW, kH - 1)},
      {"short rows", {good.begin(), good.end() - 1}},
      {"short palette", {good.begin(), good.begin() + 120}},
      {"headers only", {good.begin(), good.begin() + 100}},
      {"empty", {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    folder_.Write("dwq/an/an000000.dwq", c.bytes);
    ASSERT_EQ(Start(0, 79, {20}), 1);
    screen_.Fill(0x777777);
    DrawAt(0, 0);
    EXPECT_EQ(screen_.Visible(), std::vector<uint32_t>(kW * kH, 0x777777));
  }
  // 0 colours used means 256; a picture stored with a negated height reads the same.
  folder_.Write("dwq/an/an000000.dwq", FullAnimeFile(Rgb(9, 8, 7), kW, -kH, 8, 0));
  ASSERT_EQ(Start(0, 79, {20}), 1);
  EXPECT_EQ(DrawAt(0, 0), Rgb(9, 8, 7));
  // The reader keeps to its byte budget.
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fwrite(good.data(), 1, good.size(), f);
  std::rewind(f);
  uint32_t palette[256];
  std::vector<uint8_t> indices(kW * kH);
  EXPECT_FALSE(ReadFullAnimePicture(f, static_cast<int64_t>(good.size()) - 1, kW, kH, palette, indices.data()));
  std::rewind(f);
  EXPECT_TRUE(ReadFullAnimePicture(f, static_cast<int64_t>(good.size()), kW, kH, palette, indices.data()));
  std::fclose(f);
}

class BackgroundAnimation : public AnimationEffects {
 protected:
  BackgroundAnimation() {
    saved_ = AnimeSettings();
    AnimeSettings().enable = 1;
    AnimeSettings().bufferMax = 4;
    manager_.reset();
    manager_ = std::make_unique<CAllEffect>();
    for (int32_t n = 100; n < 108; ++n) StoreSolid("dwq/bg/bganime" + std::to_string(n) + ".dwq", Rgb(n, 0, 0));
  }
  ~BackgroundAnimation() override { AnimeSettings() = saved_; }

  SAnimeSettings saved_;
};

TEST_F(BackgroundAnimation, PlaysNumberedPicturesLoopingWithoutEnd) {
  auto* animation = static_cast<CEffectAnimation*>(manager_->GetEffect(137));
  EXPECT_EQ(animation->BufferCount(), 4);
  ASSERT_EQ(Start(5, 137, {99999, 8, 100, 1, 3}), 1);
  for (int32_t f = 0; f < 30; f += 2) EXPECT_EQ(DrawAt(5, f), Rgb(100 + f / 3 % 8, 0, 0)) << f;
  EXPECT_EQ(animation->lastShown, 100 + 28 / 3 % 8);
  // At the total the frame counter starts over.
  Record(5).frame = 99998;
  manager_->Advance(1);
  EXPECT_EQ(Record(5).frame, 0);
  EXPECT_EQ(Record(5).effect, 137);
  // Not looping: the last picture stays; a missing picture draws nothing.
  ASSERT_EQ(Start(5, 137, {20, 3, 105, 0}), 1);
  EXPECT_EQ(DrawAt(5, 19), Rgb(107, 0, 0));
  ASSERT_EQ(Start(5, 137, {20, 3, 200}), 1);
  EXPECT_EQ(DrawAt(5, 0), 0u);
  // The stop switch shows the first picture only.
  AnimeSettings().stop = 1;
  ASSERT_EQ(Start(5, 137, {20, 4, 100, 1, 1, 0}), 1);
  EXPECT_EQ(DrawAt(5, 3), Rgb(100, 0, 0));
  AnimeSettings().stop = 0;
}

TEST_F(BackgroundAnimation, RestartCrossFadesFromTheOldPicture) {
  ASSERT_EQ(Start(5, 137, {20, 1, 102}), 1);
  EXPECT_EQ(Record(5).area[13], 0);
  EXPECT_EQ(DrawAt(5, 0), Rgb(102, 0, 0));
  ASSERT_EQ(Start(5, 137, {20, 1, 106, 1, 1, 10}), 1);
  EXPECT_EQ(Record(5).area[13], 1);
  EXPECT_EQ(Record(5).area[15], 102);
  EXPECT_EQ(DrawAt(5, 0), Rgb(102, 0, 0));
  const uint32_t mid = DrawAt(5, 5) >> 16;
  EXPECT_GT(mid, 102u);
  EXPECT_LT(mid, 106u);
  EXPECT_EQ(DrawAt(5, 10), Rgb(106, 0, 0));
}

TEST_F(BackgroundAnimation, PreloadLoadsAndDrawsNothing) {
  auto* animation = static_cast<CEffectAnimation*>(manager_->GetEffect(137));
  ASSERT_EQ(Start(5, 137, {20, 3, 104, 1, 1, 5, 1, 1}), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(DrawAt(5, 0), 0u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(animation->Buffer(1 + i)->name, ("bg\\bganime" + std::to_string(104 + i)).c_str());
  manager_->Calcu();
  EXPECT_EQ(Record(5).scriptEffect, 0);
  // A later start is not a restart.
  ASSERT_EQ(Start(5, 137, {20, 3, 104}), 1);
  EXPECT_EQ(Record(5).area[13], 0);
}

TEST_F(AnimationEffects, AnimationDrawsNothingWhenSwitchedOff) {
  auto* animation = static_cast<CEffectAnimation*>(manager_->GetEffect(137));
  EXPECT_EQ(animation->BufferCount(), 0);
  StoreSolid("dwq/bg/bganime100.dwq", Rgb(100, 0, 0));
  ASSERT_EQ(Start(5, 137, {20, 1, 100}), 1);
  EXPECT_EQ(DrawAt(5, 0), 0u);
}

TEST_F(BackgroundAnimation, EveryAnimationRedrawsFromItsRecord) {
  ShowPicture(3, Rgb(5, 5, 5), 0, 0, 16, 8, 255);
  ShowPicture(12, Rgb(80, 0, 0), 0, 0, kW, kH, 255);
  ShowPicture(13, Rgb(90, 0, 0), 0, 0, kW, kH, 255);
  Record(12).active = Record(13).active = 0;
  folder_.Write("dwq/an/an001001.dwq", FullAnimeFile(Rgb(1, 2, 3)));
  const std::vector<std::vector<int32_t>> starts = {
      {19, 20, 2, 3}, {63, 20, 4, 4, 2}, {79, 20, 1, 2, 0}, {98, 20, 8, 8, 2, -1, 1, 2, 1, 2, 0}, {137, 20, 4, 100}};
  for (const std::vector<int32_t>& s : starts) {
    SCOPED_TRACE(s[0]);
    ASSERT_EQ(Start(3, s[0], {s.begin() + 1, s.end()}), 1);
    for (int i = 0; i < 3; ++i) {
      manager_->Calcu();
      manager_->Advance(1);
    }
    screen_.Fill(0);
    manager_->Print(0, 1);
    const std::vector<uint32_t> before = screen_.Visible();
    uint8_t bytes[CLayerRecord::kByteSize];
    WriteLayerRecord(Record(3), bytes);
    manager_->ResetAll();
    ReadLayerRecord(bytes, &Record(3));
    manager_->RestoreAll();
    screen_.Fill(0);
    manager_->Print(0, 1);
    EXPECT_EQ(screen_.Visible(), before);
  }
}

TEST_F(BackgroundAnimation, ExtremeParametersRunClean) {
  const int32_t numbers[] = {19, 63, 79, 98, 137};
  const int32_t values[] = {INT_MIN, INT_MAX, 0, -1, 1, 100000};
  std::vector<int32_t> many(1000);
  ShowPicture(9, Rgb(1, 1, 1), 0, 0, 16, 8, 128);
  for (int32_t number : numbers) {
    for (int32_t v : values) {
      for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(::testing::Message() << number << " " << v << " " << variant);
        for (size_t k = 0; k < many.size(); ++k) many[k] = variant == 1 && k % 2 ? ~v : v;
        many[0] = variant == 0 ? 3 : v;
        ASSERT_EQ(manager_->StartEffect(9, number, static_cast<int32_t>(many.size()), many.data()), 1);
        for (int32_t frame : {0, 1, Record(9).total, INT_MAX, INT_MIN}) {
          Record(9).frame = frame;
          manager_->Calcu();
          manager_->Print(0, 1);
        }
        for (int i = 0; i < 3; ++i) manager_->Advance(INT_MAX);
        ASSERT_EQ(manager_->StartEffect(9, number, -5, nullptr), 1);
        manager_->Calcu();
        manager_->Print(0, 1);
        EXPECT_TRUE(screen_.SpareRowsUntouched());
      }
    }
  }
}

}  // namespace
}  // namespace tsumugi
