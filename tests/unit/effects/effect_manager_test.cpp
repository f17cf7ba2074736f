// The effect manager: its table and construction order, the logic, move,
// advance and drawing passes, the base layers and the clearing rule, the
// script layer count, and layer records saved and restored byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/CLayerRecord.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "unit/effects/EffectFixture.h"

namespace tsumugi {
namespace {

using testing::CEffectFixture;
using testing::Rgb;

// The numbers the table leaves empty.
std::set<int32_t> EmptyNumbers() {
  // The 22 numbers listed and the 118 from 138 to 255 make 140 empty numbers, which leaves 116 of
  // the 256 with an effect. Giving one of them an effect means taking it out here and raising the
  // size checked below.
  std::set<int32_t> empty = {3, 4, 5, 6, 7, 16, 21, 25, 30, 34, 35, 38, 41, 44, 45, 46, 47, 49, 53, 58, 134, 135};
  for (int32_t n = 138; n < 256; ++n) empty.insert(n);
  return empty;
}

TEST(EffectTable, ConstructionOrderIsEveryNumberedEffectAscending) {
  const auto& order = CAllEffect::ConstructionOrder();
  const std::set<int32_t> empty = EmptyNumbers();
  std::vector<int32_t> expected;
  for (int32_t n = 0; n < 256; ++n)
    if (!empty.count(n)) expected.push_back(n);
  // The fixed count checks the helper's list itself, before that list is used to judge the table.
  ASSERT_EQ(expected.size(), 116u);
  EXPECT_EQ(std::vector<int32_t>(order.begin(), order.end()), expected);
}

class EffectManager : public CEffectFixture {};

TEST_F(EffectManager, RefusesNumbersWithoutAnEffect) {
  const std::set<int32_t> empty = EmptyNumbers();
  std::vector<int32_t> refused(empty.begin(), empty.end());
  // -1 and 256 lie just outside the table on either side, and INT32_MIN catches a check that only
  // looks at the upper end.
  refused.insert(refused.end(), {-1, 256, 1000, INT32_MIN});
  // Copied by value, because Record hands out the live record; the memcmp after the loop then
  // catches any byte a refused start changed, scriptEffect included.
  CLayerRecord before = Record(4);
  for (int32_t n : refused) {
    EXPECT_EQ(manager_->GetEffect(n), nullptr) << n;
    EXPECT_EQ(Start(4, n, {10}), 0) << n;
  }
  EXPECT_EQ(std::memcmp(&before, &Record(4), sizeof before), 0);
  // Every other number has its effect, the scenery effects of the collection included.
  for (int32_t n = 0; n < 256; ++n) {
    if (empty.count(n)) continue;
    EXPECT_NE(manager_->GetEffect(n), nullptr) << n;
  }
}

TEST_F(EffectManager, StartsWithClearedLayers) {
  for (int32_t i = 0; i < CAllEffect::kLayerCount; ++i) {
    const CLayerRecord& r = Record(i);
    EXPECT_EQ(r.active, 0);
    EXPECT_EQ(r.picture, -1);
    EXPECT_EQ(r.effect, 0);
    EXPECT_EQ(r.scriptEffect, -1);
    EXPECT_EQ(r.base, (i <= 3 || i == 30) ? 1 : 0) << i;
    EXPECT_EQ(r.endDest.w, 32);
    EXPECT_EQ(r.endDest.h, 24);
    EXPECT_EQ(manager_->shown[i], 1);
  }
  EXPECT_EQ(manager_->voiceFlag, 1);
  EXPECT_EQ(manager_->scratchSize, 32 * 8);
  // Layer pictures are clamped; the script's start is recorded whatever Start says.
  EXPECT_EQ(manager_->GetLayerPicture(-4), manager_->GetLayerPicture(0));
  // 99 is held to 31, the last of the 32 layers, just as -4 is held to 0.
  EXPECT_EQ(manager_->GetLayerPicture(99), manager_->GetLayerPicture(31));
  EXPECT_EQ(Start(7, 20, {}), 1);
  EXPECT_EQ(Record(7).scriptEffect, 20);
  manager_->ResetAll();
  EXPECT_EQ(Record(7).scriptEffect, -1);
}

// The position is start + (end - start) * frame / total, with halves going away from zero: 3 * 1 /
// 2 = 1.5 gives 2, -1.5 gives -2 and 7 * 2 / 4 = 3.5 gives 4. A total of 0, or a frame that has
// reached the total, gives the end position, so nothing is divided by zero.
TEST_F(EffectManager, CalcuMovesTheDestinationRoundingAwayFromZero) {
  struct SCase {
    int32_t from, to, frame, total, expected;
  } cases[] = {{0, 3, 1, 2, 2},    {0, -3, 1, 2, -2}, {10, 20, 0, 4, 10},
               {0, 7, 2, 4, 4},    {0, 5, 9, 0, 5},   {0, 5, 4, 4, 5}};
  for (const SCase& c : cases) {
    ShowPicture(5, Rgb(1, 2, 3), 0, 0, 8, 8);
    CLayerRecord& r = Record(5);
    r.startDest = {c.from, c.from, 8, 8};
    r.endDest = {c.to, c.to, 6, 6};
    r.frame = c.frame;
    r.total = c.total;
    manager_->Calcu();
    EXPECT_EQ(r.currentDest.x, c.expected) << c.from << "->" << c.to << " at " << c.frame << "/" << c.total;
    EXPECT_EQ(r.currentDest.y, c.expected);
    // The size is not interpolated: it stays at the start's 8 until the frame reaches the total,
    // then becomes the end's 6.
    EXPECT_EQ(r.currentDest.w, c.frame < c.total ? 8 : 6);
  }
  // CalcuMove steps the frame and moves x and y only.
  ShowPicture(6, Rgb(1, 2, 3), 0, 0, 8, 8);
  CLayerRecord& r = Record(6);
  r.startDest = {0, 0, 8, 8};
  r.endDest = {100, 50, 4, 4};
  r.total = 30;
  manager_->CalcuMove();
  EXPECT_EQ(r.frame, 1);
  // Only halves go away from zero; other fractions go to the nearest whole number. At frame 1 of
  // 30, 100 / 30 = 3.33 gives 3 and 50 / 30 = 1.67 gives 2.
  EXPECT_EQ(r.currentDest.x, 3);
  EXPECT_EQ(r.currentDest.y, 2);
  EXPECT_EQ(r.currentDest.w, 8);
}

// Advance adds the step to the frame, holds it at the total and runs the effect's End on the step
// that gets there. Light makes that visible through the redraw request, which is cleared by hand
// before each stretch so that a second End would show up.
TEST_F(EffectManager, AdvanceEndsAnEffectExactlyOnce) {
  ShowPicture(8, Rgb(9, 9, 9));
  ASSERT_EQ(Start(8, 20, {10, 0}), 1);  // Light: its End asks for a full redraw
  FullRedraw.request = 0;
  manager_->Advance(4);
  EXPECT_EQ(Record(8).frame, 4);
  EXPECT_EQ(FullRedraw.request, 0);
  // 4 + 50 would be 54, but the frame stops at the total of 10, and End runs on this step.
  manager_->Advance(50);
  EXPECT_EQ(Record(8).frame, 10);
  EXPECT_EQ(FullRedraw.request, 1);
  FullRedraw.request = 0;
  manager_->Advance(1);
  // Added to a frame of 10, this step would not fit in 32 bits; the finished effect must stay at
  // 10 and not wrap to a negative frame and run again.
  manager_->Advance(INT32_MAX);
  EXPECT_EQ(FullRedraw.request, 0);
  EXPECT_EQ(Record(8).frame, 10);
  EXPECT_EQ(Record(8).effect, 20);
  // Fade-out ends into the fill.
  ASSERT_EQ(Start(9, 11, {3, 0, 0, 0}), 1);
  manager_->Advance(INT32_MAX);
  // End has switched the layer from effect 11 to 54 without restarting it, so the frame still
  // stands at the old total of 3.
  EXPECT_EQ(Record(9).effect, 54);
  EXPECT_EQ(Record(9).frame, 3);
}

// Print clears the screen to 0 unless an active base layer is taken to cover it. Effect 0 covers
// only with a picture, effect 54 covers even without one, and effect 66 on layer 0 does not cover
// at all. A layer hidden through shown still counts, which lets the cases hide their layer and
// read the clearing alone.
TEST_F(EffectManager, ClearsTheScreenUnlessABaseLayerCoversIt) {
  constexpr uint32_t kBefore = 0x123456;
  struct SCase {
    const char* what;
    int32_t layer, effect;
    bool picture;
    bool cleared;
  } cases[] = {
      {"no base layer", -1, 0, false, true},
      {"layer 0 under effect 66", 0, 66, true, true},
      {"layer 2 filling without a picture", 2, 54, false, false},
      {"layer 30 showing a picture", 30, 0, true, false},
      {"layer 3 without a picture", 3, 0, false, true},
      {"layer 4 is no base layer", 4, 0, true, true},
  };
  for (const SCase& c : cases) {
    manager_->ResetAll();
    screen_.Fill(kBefore);
    if (c.layer >= 0) {
      if (c.picture) ShowPicture(c.layer, Rgb(7, 7, 7));
      Start(c.layer, c.effect, {});
      Record(c.layer).active = 1;
      manager_->shown[c.layer] = 0;  // hidden, so only the clearing shows
    }
    manager_->Print(0, 1);
    EXPECT_EQ(screen_.At(5, 5), c.cleared ? 0u : kBefore) << c.what;
    // The flag is put back by hand, so the next case finds the layer shown again.
    if (c.layer >= 0) manager_->shown[c.layer] = 1;
  }
}

// The first argument of Print picks the pass, 0 for the lower layers and 1 for the top one; with 1
// as the second argument, layers whose shown flag is 0 are skipped. Layer 5 covers (6, 6) and
// layer 6 covers (14, 6), so each probe sees one of them over layer 0.
TEST_F(EffectManager, HiddenLayersAreSkippedInModeOneAndBaseLayersPutOpaque) {
  ShowPicture(0, Rgb(10, 20, 30));
  ShowPicture(5, Rgb(200, 0, 0), 4, 4, 8, 8, 0);  // fully transparent mask
  ShowPicture(6, Rgb(0, 200, 0), 12, 4, 8, 8, 255);
  manager_->shown[6] = 0;
  manager_->Print(0, 1);
  // Layer 5 is shown, but its mask of 0 lets layer 0 through unchanged.
  EXPECT_EQ(screen_.At(6, 6), Rgb(10, 20, 30));
  EXPECT_EQ(screen_.At(14, 6), Rgb(10, 20, 30));
  manager_->Print(0, 0);
  EXPECT_EQ(screen_.At(14, 6), Rgb(0, 200, 0));
  // Layer 0 puts the same masked picture opaque.
  ShowPicture(0, Rgb(50, 50, 50), 0, 0, 32, 24, 0);
  manager_->Print(0, 0);
  EXPECT_EQ(screen_.At(1, 1), Rgb(50, 50, 50));
  // Layer 31 only in the top pass.
  ShowPicture(31, Rgb(1, 1, 1), 0, 0, 4, 4, 255);
  manager_->Print(0, 0);
  EXPECT_EQ(screen_.At(1, 1), Rgb(50, 50, 50));
  manager_->Print(1, 0);
  EXPECT_EQ(screen_.At(1, 1), Rgb(1, 1, 1));
}

TEST_F(EffectManager, StoredValuesAreNeverUsedAsIndices) {
  ShowPicture(4, Rgb(70, 80, 90), 0, 0, 8, 8, 255);
  Record(4).picture = 77;  // any value but -1 means "the layer's own picture"
  // The whole record is copied, so layers 5 and 6 are active and carry the odd picture value too;
  // 300 and -7 then lie on either side of the effect table. Each pass below has to get past them
  // and still draw layer 4.
  Record(5) = Record(4);
  Record(5).effect = 300;
  Record(6) = Record(4);
  Record(6).effect = -7;
  Record(6).total = 5;
  manager_->Calcu();
  manager_->Advance(3);
  manager_->NewFrame();
  manager_->RestoreAll();
  DrawFrame();
  EXPECT_EQ(screen_.At(2, 2), Rgb(70, 80, 90));
  manager_->ClearLayer(-1);
  manager_->ClearLayer(32);
  EXPECT_EQ(manager_->StartEffect(32, 0, 0, nullptr), 0);
  EXPECT_EQ(manager_->StartEffect(-1, 0, 0, nullptr), 0);
}

TEST_F(EffectManager, ScriptLayersOutsideTheCountChangeNothing) {
  // The requested count is held to the 32 layers the manager has; a smaller one is kept as given.
  EXPECT_EQ(CAllEffectHolder(40).scriptLayerCount, 32);
  EXPECT_EQ(CAllEffectHolder(16).scriptLayerCount, 16);
  CAllEffectHolder holder(16);
  // This reference points into the holder's manager, so it must not be used once Release has run.
  CAllEffect& m = *holder.manager;
  const int32_t params[] = {10, 255};
  EXPECT_EQ(holder.StartEffect(16, 10, 2, params), 0);
  EXPECT_EQ(holder.StartEffect(-1, 10, 2, params), 0);
  EXPECT_EQ(m.records[16].active, 0);
  EXPECT_EQ(m.records[16].scriptEffect, -1);
  EXPECT_EQ(holder.StartEffect(15, 10, 2, params), 1);
  EXPECT_EQ(m.records[15].active, 1);
  // Layer 20 exists in the manager but lies beyond the holder's 16 script layers, so clearing it
  // through the holder must leave it active.
  m.records[20].active = 1;
  holder.ClearLayer(20);
  EXPECT_EQ(m.records[20].active, 1);
  holder.ClearLayer(15);
  EXPECT_EQ(m.records[15].active, 0);
  holder.Release();
  // A second Release finds the manager already null and must do nothing; a start after that
  // returns 0.
  holder.Release();
  EXPECT_EQ(holder.manager, nullptr);
  EXPECT_EQ(holder.StartEffect(3, 0, 0, nullptr), 0);
}

TEST_F(EffectManager, RecordsRestoredByteForByteRedrawTheSameFrames) {
  ShowPicture(0, Rgb(200, 100, 50));
  ShowPicture(5, Rgb(10, 250, 90), 3, 2, 10, 10);
  Record(5).startDest = {3, 2, 10, 10};
  Record(5).endDest = {15, 9, 10, 10};
  ASSERT_EQ(Start(5, 129, {12, 0, 0, 100, 0}), 1);  // grey
  ASSERT_EQ(Start(6, 20, {20, -40, 10, -1, 0, 0}), 1);
  ASSERT_EQ(Start(9, 31, {16}), 1);
  for (int i = 0; i < 4; ++i) {
    DrawFrame();
    manager_->Advance(1);
  }
  uint8_t bytes[CAllEffect::kLayerCount][CLayerRecord::kByteSize];
  // Saved at frame 4, before the reference frames are drawn, so those frames and the replay begin
  // from the same state.
  for (int32_t i = 0; i < CAllEffect::kLayerCount; ++i) WriteLayerRecord(Record(i), bytes[i]);
  std::vector<std::vector<uint32_t>> expected;
  // These are frames 4 to 9. The shortest effect runs 12 frames, so none ends during the
  // comparison.
  for (int i = 0; i < 6; ++i) {
    DrawFrame();
    expected.push_back(screen_.Visible());
    manager_->Advance(1);
  }
  // The live records are lost, then put back from the stored bytes.
  manager_->ResetAll();
  for (int32_t i = 0; i < CAllEffect::kLayerCount; ++i) ReadLayerRecord(bytes[i], &Record(i));
  manager_->RestoreAll();
  uint8_t again[CLayerRecord::kByteSize];
  WriteLayerRecord(Record(5), again);
  // Restoring must not alter the record: written out again, it gives the same bytes.
  EXPECT_EQ(std::memcmp(again, bytes[5], sizeof again), 0);
  for (int i = 0; i < 6; ++i) {
    DrawFrame();
    EXPECT_EQ(screen_.Visible(), expected[i]) << "frame " << i;
    manager_->Advance(1);
  }
}

TEST_F(EffectManager, WipeStepDrawsOnlyForAKindAndTwoScreenSizedPictures) {
  CAllEffectHolder holder(16);
  CPicture from(32, 24, 0, 0), to(32, 24, 0, 0), small(31, 24, 0, 0);
  std::fill_n(from.WritePixels32(), 32 * 24, Rgb(0, 0, 200));
  std::fill_n(to.WritePixels32(), 32 * 24, Rgb(200, 0, 0));
  std::fill_n(small.WritePixels32(), 31 * 24, Rgb(0, 200, 0));
  const auto all = [&](uint32_t colour) {
    const std::vector<uint32_t> v = screen_.Visible();
    // Only the low 24 bits are compared, so what a wipe leaves in the fourth byte does not matter.
    return std::all_of(v.begin(), v.end(), [&](uint32_t p) { return (p & 0xFFFFFF) == colour; });
  };
  // Total 0 counts as 1: the start at frame 0 or below, the end from frame 1 on.
  for (int32_t kind : {0, 1, 4, 95}) {
    screen_.Fill(7);
    holder.WipeStep(kind, &from, &to, -3, 0);
    EXPECT_TRUE(all(Rgb(0, 0, 200))) << kind;
    holder.WipeStep(kind, &from, &to, 0, 0);
    EXPECT_TRUE(all(Rgb(0, 0, 200))) << kind;
    holder.WipeStep(kind, &from, &to, 1, 0);
    EXPECT_TRUE(all(Rgb(200, 0, 0))) << kind;
    holder.WipeStep(kind, &from, &to, 50, 0);
    EXPECT_TRUE(all(Rgb(200, 0, 0))) << kind;
  }
  struct SCase {
    int32_t kind;
    CPicture* a;
    // Kinds 96 and 200 lie within 0 to 255 and are refused all the same. The other rows are a null
    // picture or one a column too narrow, on each side in turn.
    CPicture* b;
  } refused[] = {{-1, &from, &to},  {256, &from, &to},   {200, &from, &to},   {96, &from, &to},
                 {0, nullptr, &to}, {0, &from, nullptr}, {0, &small, &to},    {0, &from, &small}};
  for (const SCase& c : refused) {
    screen_.Fill(7);
    // Frame 1 of 2 is midway, where a wipe that ran would overwrite the fill of 7.
    holder.WipeStep(c.kind, c.a, c.b, 1, 2);
    EXPECT_TRUE(all(7)) << c.kind;
  }
  EXPECT_TRUE(screen_.SpareRowsUntouched());
}

TEST(LayerRecordBytes, FieldsLandAtTheirOffsetsLittleEndian) {
  CLayerRecord r{};
  r.active = 1;
  r.picture = -1;
  r.effect = 0x0102;
  r.currentDest = {5, 6, 7, 8};
  r.area[0] = 0x11223344;
  // The last area word lies at 0x74 + 223 * 4 = 0x3F0, right before base at 0x3F4. As -2 its
  // lowest byte is 0xFE.
  r.area[223] = -2;
  r.base = 1;
  r.scriptEffect = -1;
  uint8_t b[CLayerRecord::kByteSize];
  WriteLayerRecord(r, b);
  EXPECT_EQ(b[0x000], 1);
  EXPECT_EQ(b[0x004], 0xFF);
  EXPECT_EQ(b[0x007], 0xFF);
  EXPECT_EQ(b[0x008], 0x02);
  EXPECT_EQ(b[0x009], 0x01);
  EXPECT_EQ(b[0x01C], 5);
  // The rectangle starts at 0x1C, and its fourth field, the height, follows 12 bytes later.
  EXPECT_EQ(b[0x028], 8);
  EXPECT_EQ(b[0x074], 0x44);
  EXPECT_EQ(b[0x077], 0x11);
  EXPECT_EQ(b[0x3F0], 0xFE);
  EXPECT_EQ(b[0x3F4], 1);
  EXPECT_EQ(b[0x3F8], 0xFF);
  CLayerRecord back{};
  ReadLayerRecord(b, &back);
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
}

}  // namespace
}  // namespace tsumugi
