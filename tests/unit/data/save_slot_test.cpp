/*
 * Checks the save slot format and how slot files are written and read. The tests build a slot in
 * memory, then serialize it or write it under the temporary game folder, and compare raw bytes at
 * literal offsets, so a wrong layout constant cannot hide behind itself. Reading is tested from
 * the other side: bytes are damaged or taken from a differently shaped game, and the parser must
 * refuse them with a message or adapt them. Further tests make a write fail or kill the writing
 * process and expect the old file to survive. The last ones cover the layout helpers and the slot
 * dump, which depend on the same offsets.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "data/CSaveSlotFile.h"
#include "data/GameStatusLayout.h"
#include "lib/SaveSlotDump.h"
#include "support/FileSizeLimit.h"
#include "support/TempGameFolder.h"
#include "support/ToolStreams.h"

namespace tsumugi {
namespace {

namespace gs = game_status;
using testing::CTempGameFolder;
using C = CSaveSlotFile;
using Bytes = std::vector<uint8_t>;

// The eight values all differ, so two time fields stored in the wrong order show up in the byte
// comparison.
const SLocalTime kTime{2026, 4, 1, 3, 12, 34, 56, 789};
// The 32-byte save header and the 64-byte INFO chunk come first: 32 + 64 = 96.
constexpr int kStatusAt = 96;  // file offset of "GAMESTATUS" in every slot

// Neither this nor Put32 checks bounds, so a test has to know that the buffer reaches at + 4, for
// instance by asserting its size first.
int32_t Get32(const Bytes& b, size_t at) { return ReadLE32(b.data() + at); }
void Put32(Bytes& b, size_t at, int32_t v) { WriteLE32(b.data() + at, v); }
// A chunk's name fills bytes 16 to 31 of its header. All 16 bytes are returned, padding included,
// so a comparison also notices a wrong fill byte behind the name.
std::string Name16(const Bytes& b, size_t at) {
  return std::string(reinterpret_cast<const char*>(b.data() + at + 16), 16);
}
// The name may have at most 16 characters; with a longer one the unsigned subtraction would wrap
// to a huge count.
std::string Padded(const char* name) { return std::string(name) + std::string(16 - std::strlen(name), '\0'); }

// A game state that passes every check: message mode, depth 1, both machines in
// use with one gosub level each.
void FillSoundStatus(C& slot) {
  // These values must stay in step with SoundFacts: mode 10 is among its modes, script 2 lies
  // below its script count of 3, machine 0's position 40 lies inside 100 control words and machine
  // 1's position 12 inside the 50 words of script 2.
  slot.SetGameStatusInt(gs::kSavedMode, 10);
  slot.SetGameStatusInt(gs::kScriptDepth, 1);
  slot.SetGameStatusInt(gs::kScriptNumberDepth1, 2);
  slot.SetGameStatusInt(gs::MachinePosition(0), 40);
  slot.SetGameStatusInt(gs::MachinePosition(1), 12);
  slot.SetGameStatusInt(gs::MachineBlock(0), 1);
  slot.SetGameStatusInt(gs::CallStackWord(0, 0), 30);
  slot.SetGameStatusInt(gs::MachineBlock(1), 1);
  slot.SetGameStatusInt(gs::CallStackWord(1, 0), 8);
  slot.SetGameStatusInt(gs::kMessageTextCount, 3);
  slot.SetGameStatusInt(gs::kChoiceTextCount, 4);
  // The second count has to fit the choice text count above: 2 goes with 4, while the damage test
  // expects 5 to be refused.
  slot.SetGameStatusInt(gs::kChoiceSecondCount, 2);
}

// Facts of a game the sound status above belongs to.
SSaveSlotGameFacts SoundFacts() {
  // A test that wants a mismatch changes one of these facts after the call, so the values here
  // have to accept the state from FillSoundStatus.
  SSaveSlotGameFacts facts;
  facts.headerName = "SAVEDATA";
  facts.scriptCount = 3;
  facts.modesWithObject.set(4).set(9).set(10);
  facts.controlCodeWords = 100;
  // Script 2 alone is long enough for machine 1's position 12. Asking for the length of another
  // script would give 10 and make the read fail.
  facts.scriptCodeWords = [](int32_t n) { return n == 2 ? 50 : 10; };
  return facts;
}

// GoogleTest builds a new fixture for each test, so slot files and the clock setting do not carry
// over from one test to the next.
class SaveSlot : public ::testing::Test {
 protected:
  // The slots are written to sav/data<number>.sav, so the folder has to exist before the first
  // write. The fixed clock makes the stamped save time predictable.
  void SetUp() override {
    folder.MakeFolder("sav");
    folder.host.clock.SetLocalTime(kTime);
  }
  // Returns a copy of the file's bytes as they are now, which lets a test keep the old contents
  // and compare them after a later write.
  Bytes Saved(int slot) const {
    std::string s = folder.Read("sav/data" + std::to_string(slot) + ".sav");
    return Bytes(s.begin(), s.end());
  }
  CTempGameFolder folder;
};

TEST_F(SaveSlot, DefaultSlotIs126400BytesWithEveryChunkInPlace) {
  C slot;
  // The game's fill may touch the headers; the file still gets canonical ones.
  std::memset(slot.Chunk(C::kGameStatus), 0x55, 32);
  // The 0x55 bytes cover the whole 32-byte header in memory. If they were written out unchanged,
  // the size, id and name checks for GAMESTATUS below would fail.
  ASSERT_TRUE(slot.WriteSlot(1));
  Bytes b = Saved(1);
  // The size is asserted first because the reads below use fixed offsets up to the last chunk and
  // do not check the length themselves.
  ASSERT_EQ(b.size(), 126400u);

  // Chunks lie back to back, so an offset is the sum of the sizes before it: 32 + 64 = 96 for
  // GAMESTATUS and 96 + 7088 = 7184 for MINICG. The last one ends at 109984 + 16416 = 126400, the
  // file size. A size counts the 32-byte header too.
  struct SRow {
    const char* name;
    int id, size, offset;
  } rows[] = {
      {"SAVEDATA", 0, 32, 0},
      {"INFO", 1, 64, 32},
      {"GAMESTATUS", 2, 7088, 96},
      {"MINICG", 3, 52848, 7184},
      {"GAMEVAR", 4, 8928, 60032},
      {"EFFECT", 5, 32800, 68960},
      {"EFFECTFILENAME", 6, 8224, 101760},
      {"MESSAGE", 7, 16416, 109984},
  };
  for (const SRow& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Get32(b, r.offset), r.size);
    EXPECT_EQ(Get32(b, r.offset + 4), r.id);
    EXPECT_EQ(Get32(b, r.offset + 8), 0);
    EXPECT_EQ(Get32(b, r.offset + 12), 0);
    EXPECT_EQ(Name16(b, r.offset), Padded(r.name));
  }
  // INFO: 8 chunks, no extensions, no optional chunks.
  EXPECT_EQ(Get32(b, 32 + 32), 8);
  EXPECT_EQ(Get32(b, 32 + 40), 0);
  EXPECT_EQ(Get32(b, 32 + 44), 0);
  EXPECT_EQ(Get32(b, 32 + 48), 0);
  // Thumbnail size.
  EXPECT_EQ(Get32(b, 7184 + 32), 132);
  EXPECT_EQ(Get32(b, 7184 + 36), 100);
  // The save time and the counter come from the slot file.
  const int time[] = {2026, 4, 1, 3, 12, 34, 56, 789};
  // The time fills the first 32 bytes of the GAMESTATUS body as eight 32-bit numbers.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Get32(b, kStatusAt + 32 + 4 * i), time[i]) << i;
  EXPECT_EQ(Get32(b, kStatusAt + 84), 1);
}

// The table pairs the constants the program uses with literal offsets from the start of the
// GAMESTATUS chunk, header included. Changing a constant without meaning to change the file format
// fails here.
TEST_F(SaveSlot, GameStatusFieldsSitAtTheirOffsets) {
  struct SField {
    int constant, documented;
  } fields[] = {
      {gs::kGameMonth, 64},
      {gs::kGameDay, 68},
      {gs::kGameWeekday, 76},
      {gs::kSavedMode, 80},
      {gs::kCallStackForm, 88},
      {gs::kScriptDepth, 96},
      {gs::kScriptNumberDepth1, 104},
      {gs::kScriptNumberDepth2, 108},
      {gs::kMessageNumber, 112},
      {gs::kMessageTextCount, 116},
      {gs::kMessageState, 120},
      {gs::kScriptNumberDepth3, 124},
      {gs::kChoiceNumber, 128},
      {gs::kChoiceTextCount, 132},
      {gs::kChoiceSecondCount, 136},
      {gs::kMusicNumber, 144},
      {gs::kMusicParameter, 148},
      {gs::kMusicVolume, 152},
      {gs::kMessageWindowActive, 176},
      {gs::kFrameTime, 180},
      {gs::kSpecialNumber, 184},
      {gs::kSelectedHeroine, 188},
      {gs::kLayerOffMask, 192},
      {gs::kMessageFontSizeType, 196},
      {gs::kLayerRenameMask, 200},
      {gs::kSoundEffectRecords, 208},
      {gs::kMessageWindowValue, 720},
      {gs::kMessageCursorValue, 724},
      {gs::kMouseCursorValue, 728},
      {gs::kVoiceRecords, 736},
      {gs::kVoiceFileNames, 1248},
      {gs::kCaption, 1760},
      {gs::kFamilyName, 1792},
      {gs::kGivenName, 1808},
      {gs::kPictureVariantNumbers, 1856},
      {gs::MachinePosition(0), 1888},
      {gs::MachinePosition(3), 1900},
      {gs::kConfigValue, 1904},
      {gs::kSceneSkipFlag, 1908},
      {gs::kChoiceValues, 1920},
      {gs::kMessageFlags, 1936},
      {gs::MachineBlock(0), 1952},
      {gs::MachineBlock(1), 2976},
      {gs::MachineBlock(2), 4000},
      {gs::MachineBlock(3), 5024},
      {gs::CallStackWord(1, 254), 2976 + 4 + 1016},
      {gs::kCommentLines, 6064},
      {gs::kCommentLines + 3 * 256, 6832},
  };
  // Each value is told apart by its offset and has no zero byte, so the texts
  // among the fields stay as they are.
  auto value = [](int offset) { return 0x41410000 | (1 + offset / 255 % 255) << 8 | (1 + offset % 255); };
  C slot;
  // For example, offset 64 gives 0x41410141 and offset 1888 gives 0x41410868, since 1888 = 7 * 255
  // + 103 and both low bytes are raised by one.
  for (const SField& f : fields) slot.SetGameStatusInt(f.constant, value(f.documented));
  // The reader checks the range of the fields from here on, so they get valid values in place of
  // the patterns; otherwise ReadSlot below would refuse the slot. This must come after the loop,
  // which would overwrite them.
  slot.SetGameStatusInt(gs::kSavedMode, 10);
  slot.SetGameStatusInt(gs::kScriptDepth, 0);
  slot.SetGameStatusInt(gs::kCallStackForm, 1);
  for (int m = 0; m < 4; ++m) slot.SetGameStatusInt(gs::MachineBlock(m), 0);
  slot.SetGameStatusInt(gs::kMessageTextCount, 64);
  slot.SetGameStatusInt(gs::kChoiceTextCount, 64);
  slot.SetGameStatusInt(gs::kChoiceSecondCount, 63);
  ASSERT_TRUE(slot.WriteSlot(3));
  Bytes b = Saved(3);
  for (const SField& f : fields) {
    SCOPED_TRACE(f.documented);
    // The file is read at the literal offset and the slot through the constant. The two agree only
    // when the constant points at that offset, because the patterns differ from field to field.
    EXPECT_EQ(Get32(b, kStatusAt + f.documented), slot.GameStatusInt(f.constant));
  }
  C back;
  std::string problem;
  // Without game facts, the stored values are not compared with a particular game's scripts and
  // modes, which the patterns in the script number fields would not match.
  ASSERT_TRUE(back.ReadSlot(3, nullptr, &problem)) << problem;
  // This also shows that WriteSlot leaves the save time and counter it stamped in the slot object,
  // as the file would otherwise differ from it.
  EXPECT_EQ(back.Serialize(), slot.Serialize());
}

TEST_F(SaveSlot, InfoCountsExtensionsAndOptionalChunks) {
  SSaveSlotShape shape;
  shape.withCutin = true;
  shape.extensionSizes = {10, 100};
  shape.version = 0x010203;
  shape.headerName = "A_VERY_LONG_HEADER_NAME";  // 23 characters: the first 15 are kept
  C slot(shape);
  Bytes b = slot.Serialize();
  // CUTIN takes 32 + 1024 = 1056 bytes, and the extensions take their body plus a 32-byte header:
  // 10 + 32 = 42 and 100 + 32 = 132.
  ASSERT_EQ(b.size(), 126400u + 1056 + 42 + 132);
  // The sixteenth byte stays zero, so the shortened name still has an end.
  EXPECT_EQ(Name16(b, 0), Padded("A_VERY_LONG_HEA"));
  // The count covers the 8 fixed chunks, the cut-in chunk and the two extensions.
  EXPECT_EQ(Get32(b, 32 + 32), 11);
  EXPECT_EQ(Get32(b, 32 + 36), 0x010203);
  EXPECT_EQ(Get32(b, 32 + 40), 2);
  EXPECT_EQ(Get32(b, 32 + 48), 1);
  // After the header: INFO .. MESSAGE, CUTIN, EXT1, EXT2.
  struct SRow {
    const char* name;
    // No alignment is applied between chunks: EXT1 ends after 42 bytes, so EXT2 starts at 127456 +
    // 42 = 127498, which is not a multiple of four. Extension ids count up from 100.
    int id, size, offset;
  } tail[] = {{"CUTIN", 9, 1056, 126400}, {"EXT1", 100, 42, 127456}, {"EXT2", 101, 132, 127498}};
  for (const SRow& r : tail) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Get32(b, r.offset), r.size);
    EXPECT_EQ(Get32(b, r.offset + 4), r.id);
    EXPECT_EQ(Name16(b, r.offset), Padded(r.name));
  }
}

TEST_F(SaveSlot, WriteAndReadRoundTripEveryChunk) {
  SSaveSlotShape shape;
  shape.headerName = "MYGAME";
  shape.version = 0x020105;
  shape.thumbnailWidth = 20;
  shape.thumbnailHeight = 10;
  shape.withCompanionTable = true;
  shape.withCutin = true;
  shape.extensionSizes = {7, 300};
  C slot(shape);
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(9);
  auto fill = [&](uint8_t* at, int n) {
    for (int i = 0; i < n; ++i) at[i] = static_cast<uint8_t>(random());
  };
  for (int32_t id :
       {C::kGameStatus, C::kGameVar, C::kEffect, C::kEffectFileName, C::kMessage, C::kOmakeClass, C::kCutin})
    fill(slot.Body(id), slot.ChunkSize(id) - 32);
  fill(reinterpret_cast<uint8_t*>(slot.ThumbnailPixels()), 20 * 10 * 4);
  fill(slot.ExtensionBody(0), 7);
  fill(slot.ExtensionBody(1), 300);
  // What a sound game writes: its texts ended, the counts in range, the
  // variables' padding zero.
  gs::TerminateTexts(slot.Chunk(C::kGameStatus));
  // The last two bytes of each 256-byte field are cleared, because the reader cuts such texts to
  // 254 bytes and the comparison below would then differ. The loop covers 32 fields in the
  // 8224-byte chunk and 64 in the 16416-byte one.
  for (int32_t id : {C::kEffectFileName, C::kMessage})
    for (int k = 0; 32 + 256 * k < slot.ChunkSize(id); ++k) std::memset(slot.Body(id) + 256 * k + 254, 0, 2);
  // The GAMEVAR body has 8928 - 32 = 8896 bytes; the last 96, from 8800 on, are the padding.
  std::memset(slot.Body(C::kGameVar) + 8800, 0, 96);
  // The valid state goes in after the random fill, which has put arbitrary numbers in the mode,
  // depth and count fields that the reader checks.
  FillSoundStatus(slot);
  // In form 0 the call-stack words are return positions and are checked against the script
  // lengths: 30 lies inside 100 words and 8 inside 50.
  slot.SetGameStatusInt(gs::kCallStackForm, 0);
  // Script depth 1 uses machines 0 and 1. The stacks of the other two may keep their random words,
  // but their gosub depth must still be in range.
  for (int m = 2; m < 4; ++m) slot.SetGameStatusInt(gs::MachineBlock(m), 5);

  ASSERT_TRUE(slot.WriteSlot(4));
  C back;
  std::string problem;
  SSaveSlotGameFacts facts = SoundFacts();
  // The facts name SAVEDATA by default, and the reader refuses a slot whose header name is not the
  // game's.
  facts.headerName = "MYGAME";
  ASSERT_TRUE(back.ReadSlot(4, &facts, &problem)) << problem;
  EXPECT_EQ(back.Shape().headerName, "MYGAME");
  EXPECT_EQ(back.SavedVersion(), 0x020105);
  EXPECT_EQ(back.Shape().thumbnailWidth, 20);
  EXPECT_EQ(back.Shape().thumbnailHeight, 10);
  ASSERT_EQ(back.ExtensionCount(), 2);
  // The loop starts at INFO and runs through both optional chunks. The size assertion inside it
  // keeps memcmp from reading past the shorter chunk.
  for (int32_t id = C::kInfo; id <= C::kCutin; ++id) {
    SCOPED_TRACE(id);
    ASSERT_EQ(back.ChunkSize(id), slot.ChunkSize(id));
    EXPECT_EQ(std::memcmp(back.Chunk(id), slot.Chunk(id), static_cast<size_t>(slot.ChunkSize(id))), 0);
  }
  EXPECT_EQ(std::memcmp(back.ExtensionBody(0), slot.ExtensionBody(0), 7), 0);
  EXPECT_EQ(std::memcmp(back.ExtensionBody(1), slot.ExtensionBody(1), 300), 0);
  // Stored again, the slot gives the file's exact bytes, which also covers the headers and
  // anything not compared one by one above.
  EXPECT_EQ(back.Serialize(), Saved(4));
}

// Each case damages a sound slot (or, with facts, one from another game or
// script build); the read refuses it with a message and keeps what it held.
TEST_F(SaveSlot, DamagedTruncatedAndForeignSlotsAreRefused) {
  SSaveSlotShape shape;
  shape.withCutin = true;
  shape.extensionSizes = {16};
  shape.thumbnailWidth = 8;
  shape.thumbnailHeight = 4;
  C sound(shape);
  FillSoundStatus(sound);
  const Bytes good = sound.Serialize();
  // MINICG starts after the 96 leading bytes and the GAMESTATUS chunk, at 7184. An 8 x 4 picture
  // makes it 48 + 128 = 176 bytes, so a claimed width of 9 needs 48 + 144 = 192 and no longer
  // fits.
  const size_t mini = 96 + 7088;
  // The single extension is the last chunk: 32 bytes of header and 16 of body.
  const size_t ext = good.size() - 48;

  struct SCase {
    const char* what;
    std::function<void(Bytes&)> damage;
    std::function<void(SSaveSlotGameFacts&)> game;  // null: no facts
    const char* message;
  } cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, nullptr, "ends at byte 0, before the save header"},
      {"cut in the header", [](Bytes& b) { b.resize(20); }, nullptr, "before the save header"},
      {"cut in GAMESTATUS", [](Bytes& b) { b.resize(96 + 100); }, nullptr, "ends inside \"GAMESTATUS\""},
      {"last byte missing", [](Bytes& b) { b.pop_back(); }, nullptr, "ends inside \"EXT1\""},
      {"a byte too many", [](Bytes& b) { b.push_back(0); }, nullptr, "1 bytes follow the last chunk"},
      {"header id", [](Bytes& b) { Put32(b, 4, 1); }, nullptr, "where the save header (id 0) belongs"},
      {"space-padded name", [](Bytes& b) { std::memset(b.data() + 32 + 20, ' ', 11); }, nullptr,
       "where \"INFO\" (id 1) belongs"},
      {"a system file", [](Bytes& b) { Put32(b, 0, 64); }, nullptr, "where \"INFO\" (id 1) belongs"},
      {"chunk count", [](Bytes& b) { Put32(b, 64, 9); }, nullptr, "INFO counts 9 chunks"},
      {"cut-in flag", [](Bytes& b) { Put32(b, 80, 2); }, nullptr, "cut-in flag as 2"},
      {"extension count",
       [](Bytes& b) {
         // Both counts go up together, the chunk count from 10 to 11. If only one changed, the
         // read would stop at the count mismatch and never come to look for EXT2.
         Put32(b, 72, 2);
         Put32(b, 64, 11);
       },
       nullptr, "before \"EXT2\""},
      {"negative extension count", [](Bytes& b) { Put32(b, 72, -1); }, nullptr, "-1 extension chunks"},
      {"short GAMESTATUS", [](Bytes& b) { Put32(b, 96, 7000); }, nullptr, "less than its 7088 bytes"},
      {"huge GAMESTATUS", [](Bytes& b) { Put32(b, 96, 0x7FFFFFFF); }, nullptr, "ends inside \"GAMESTATUS\""},
      {"thumbnail side", [=](Bytes& b) { Put32(b, mini + 32, 5000); }, nullptr, "thumbnail size 5000 x 4"},
      {"thumbnail beyond its chunk", [=](Bytes& b) { Put32(b, mini + 32, 9); }, nullptr,
       "less than the 192 bytes of a 9 x 4 thumbnail"},
      {"extension shorter than its header", [=](Bytes& b) { Put32(b, ext, 31); }, nullptr, "less than its 32 bytes"},
      {"mode 0", [](Bytes& b) { Put32(b, 96 + 80, 0); }, nullptr, "saved mode 0 is not a mode"},
      {"mode 100", [](Bytes& b) { Put32(b, 96 + 80, 100); }, nullptr, "saved mode 100 is not a mode"},
      {"depth 4", [](Bytes& b) { Put32(b, 96 + 96, 4); }, nullptr, "script depth 4"},
      {"depth -1", [](Bytes& b) { Put32(b, 96 + 96, -1); }, nullptr, "script depth -1"},
      {"call-stack form", [](Bytes& b) { Put32(b, 96 + 88, 2); }, nullptr, "call-stack form 2"},
      {"gosub depth", [](Bytes& b) { Put32(b, 96 + 5024, 251); }, nullptr, "machine 3 has a gosub depth of 251"},
      {"negative gosub depth", [](Bytes& b) { Put32(b, 96 + 4000, -1); }, nullptr, "gosub depth of -1"},
      {"message count", [](Bytes& b) { Put32(b, 96 + 116, 65); }, nullptr, "message text count 65"},
      {"choice count", [](Bytes& b) { Put32(b, 96 + 132, -1); }, nullptr, "choice text count -1"},
      {"second choice count", [](Bytes& b) { Put32(b, 96 + 136, 5); }, nullptr, "second choice count 5"},
      {"script number", [](Bytes& b) { Put32(b, 96 + 104, -2); }, nullptr, "script number -2 of depth 1"},
      {"position", [](Bytes& b) { Put32(b, 96 + 1888, -1); }, nullptr, "machine 0's position -1"},
      {"call-site id", [](Bytes& b) { Put32(b, 96 + 2980, -7); }, nullptr, "holds -7 at level 0"},
      {"another game", [](Bytes&) {}, [](SSaveSlotGameFacts& f) { f.headerName = "OTHERGAME"; },
       "save header \"SAVEDATA\" is not this game's \"OTHERGAME\""},
      {"script not in the project list", [](Bytes&) {}, [](SSaveSlotGameFacts& f) { f.scriptCount = 2; },
       "not in this game's project list of 2 scripts"},
      {"mode without a screen", [](Bytes&) {}, [](SSaveSlotGameFacts& f) { f.modesWithObject.reset(10); },
       "saved mode 10 is not a screen of this game"},
      {"control script shorter", [](Bytes&) {}, [](SSaveSlotGameFacts& f) { f.controlCodeWords = 40; },
       "machine 0's position 40 lies outside its script of 40 words"},
      {"script shorter", [](Bytes&) {}, [](SSaveSlotGameFacts& f) { f.scriptCodeWords = [](int32_t) { return 12; }; },
       "machine 1's position 12 lies outside its script of 12 words"},
      {"script missing", [](Bytes&) {}, [](SSaveSlotGameFacts& f) { f.scriptCodeWords = [](int32_t) { return -1; }; },
       "script number 2 of depth 1 cannot be loaded"},
      {"return position beyond the script",
       [](Bytes& b) {
         // Form 0 makes the word at 1956, machine 0's first stack level, a return position. 100 is
         // just outside a script of 100 words, whose last position is 99.
         Put32(b, 96 + 88, 0);
         Put32(b, 96 + 1956, 100);
       },
       [](SSaveSlotGameFacts&) {}, "return position 100 at level 0 lies outside its script of 100 words"},
  };

  C previous;
  // The marker 77 makes the held state differ from an empty slot, so a refused read that resets
  // the slot is noticed as well.
  previous.SetGameStatusInt(gs::kSpecialNumber, 77);
  const Bytes before = previous.Serialize();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = good;
    c.damage(b);
    SSaveSlotGameFacts facts = SoundFacts();
    // A function that does nothing still counts as set, so its case is parsed with the unchanged
    // facts; a null one parses without facts.
    if (c.game) c.game(facts);
    std::string problem;
    EXPECT_FALSE(previous.Parse(b.data(), b.size(), c.game ? &facts : nullptr, &problem));
    EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
    // The same slot object goes through all the cases, so a partial change left by one of them
    // would be caught here.
    EXPECT_EQ(previous.Serialize(), before);
  }

  // The sound slot itself passes with and without the facts, and a chunk whose
  // stored size is larger than its format's is read as far as the format goes.
  SSaveSlotGameFacts facts = SoundFacts();
  std::string problem;
  EXPECT_TRUE(previous.Parse(good.data(), good.size(), &facts, &problem)) << problem;
  Bytes larger = good;
  // Eight extra bytes go in at the end of GAMESTATUS, and the stored size is raised to match.
  // Later chunks move by 8, so the reader has to step by the stored size, while writing the slot
  // again uses the format's own size and gives the original bytes.
  larger.insert(larger.begin() + 96 + 7088, 8, 0xEE);
  Put32(larger, 96, 7088 + 8);
  C read;
  ASSERT_TRUE(read.Parse(larger.data(), larger.size(), nullptr, &problem)) << problem;
  EXPECT_EQ(read.Serialize(), good);
}

TEST_F(SaveSlot, ReadingAFileNamesWhatIsWrong) {
  C slot;
  std::string problem;
  bool absent = false;
  // The start value -1 is neither success nor an error number used here, so an untouched output is
  // noticed.
  int error = -1;
  EXPECT_FALSE(slot.ReadSlot(7, nullptr, &problem, &absent, &error));
  EXPECT_TRUE(absent);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(problem, "there is no save file sav\\data7.sav");

  // A damaged file was read: no error, unlike one that cannot be read at all.
  folder.Write("sav/data7.sav", std::string(100, 'x'));
  // The outputs still hold the values of the missing file, so the read has to set them back:
  // absent to false and the error from ENOENT to 0.
  EXPECT_FALSE(slot.ReadSlot(7, nullptr, &problem, &absent, &error));
  EXPECT_FALSE(absent);
  EXPECT_EQ(error, 0);
  // Searching backwards from position 0 can match at the start alone, so this tests the beginning
  // of the message and leaves the details after it open.
  EXPECT_EQ(problem.rfind("sav\\data7.sav is not a sound save slot: byte 0 holds chunk", 0), 0u) << problem;

  // A folder under the slot's name exists but has no bytes to read, which separates "cannot be
  // read" from "absent".
  folder.MakeFolder("sav/data8.sav");
  EXPECT_FALSE(slot.ReadSlot(8, nullptr, &problem, &absent, &error));
  EXPECT_FALSE(absent);
  EXPECT_EQ(error, EISDIR);
  EXPECT_EQ(problem, "sav\\data8.sav could not be read: Is a directory");
}

TEST_F(SaveSlot, AFailedWriteKeepsTheOldFile) {
  C first;
  FillSoundStatus(first);
  first.SetGameStatusInt(gs::kSpecialNumber, 1);
  ASSERT_TRUE(first.WriteSlot(2));
  const Bytes old = Saved(2);

  // The problem names the file and the cause; the cause also comes alone, as
  // a box tells it.
  auto expect = [&](const std::string& cause, const std::string& toldCause,
                    const std::function<bool(C&, std::string*, std::string*)>& write) {
    SCOPED_TRACE(cause);
    C second;
    second.SetGameStatusInt(gs::kSpecialNumber, 2);
    std::string problem, told;
    EXPECT_FALSE(write(second, &problem, &told));
    EXPECT_EQ(problem, "the save file sav\\data2.sav could not be written (" + cause + "); the previous file is kept");
    EXPECT_EQ(Cp932ToUtf8Lossy(told), toldCause);
    EXPECT_EQ(Saved(2), old);
  };
  // The disk fills up in the middle of the file: the half-written temporary
  // file goes.
  expect("writing failed: File too large", "書き込めませんでした(ファイルが大きすぎます)",
         [](C& slot, std::string* problem, std::string* cause) {
           // The limit object lives for this one call. 4096 bytes are far below the 126400 of a
           // slot, so the write stops partway.
           testing::CFileSizeLimit full(4096);
           return slot.WriteSlot(2, problem, {}, cause);
         });
  EXPECT_FALSE(folder.Exists("sav/data2.sav.tmp"));
  // The temporary file cannot be made: a folder stands in its place.
  folder.MakeFolder("sav/data2.sav.tmp/inside");
  const auto write = [](C& slot, std::string* problem, std::string* cause) {
    return slot.WriteSlot(2, problem, {}, cause);
  };
  expect("creating the temporary file failed: Is a directory", "一時ファイルを作れませんでした(フォルダです)", write);
  std::filesystem::remove_all("sav/data2.sav.tmp");
  // The player made the slot read-only.
  ASSERT_EQ(chmod("sav/data2.sav", 0444), 0);
  expect("replacing the old file failed: the file is read-only",
         "前のファイルを置き換えられませんでした(ファイルが読み取り専用です)", write);
  // The slot becomes writable again so that the next case fails at the link and not here.
  ASSERT_EQ(chmod("sav/data2.sav", 0644), 0);
  // The save folder is a link that leads out of the game folder.
  const std::string outside = folder.Path() + "-outside";
  // The real folder moves out and a link takes its place. The old slot can still be read through
  // the link, which the byte comparison in expect needs.
  std::filesystem::rename("sav", outside);
  ASSERT_EQ(symlink(outside.c_str(), "sav"), 0);
  expect("resolving the name failed: sav is a link that leads out of the game folder",
         "保存先のフォルダを開けませんでした(savはゲームフォルダの外へ通じるリンクです)", write);
  // This removes the link itself, not the folder it leads to, and frees the name for moving the
  // real folder back.
  std::filesystem::remove("sav");
  std::filesystem::rename(outside, "sav");
}

// A process killed in the middle of writing a slot leaves the previous slot
// whole; the next save writes over the half-written temporary file.
TEST_F(SaveSlot, AProcessKilledWhileWritingKeepsTheOldSlot) {
  C first;
  FillSoundStatus(first);
  first.SetGameStatusInt(gs::kSpecialNumber, 1);
  ASSERT_TRUE(first.WriteSlot(3));
  const Bytes old = Saved(3);

  // Output still in the buffers would be copied into the child by fork and could then be printed
  // twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The system kills a process that writes past its file-size limit: the
    // write stops a few kilobytes into the slot, before the rename.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // An ignored signal stays ignored across fork, and the write would then just return an error.
    // The default action makes the system end the process.
    std::signal(SIGXFSZ, SIG_DFL);
    C second;
    FillSoundStatus(second);
    second.SetGameStatusInt(gs::kSpecialNumber, 2);
    second.WriteSlot(3);
    // Leaving through _exit skips destructors and exit handlers, so the child would not clean up
    // the game folder that the parent still uses.
    _exit(0);  // not reached when the write was cut short
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The signal number below has a meaning only when the child was ended by a signal.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished its write";
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_EQ(Saved(3), old);
  // A killed process has no chance to tidy up, so the temporary file stays, unlike after a write
  // that fails and returns.
  EXPECT_TRUE(folder.Exists("sav/data3.sav.tmp"));

  C third;
  FillSoundStatus(third);
  third.SetGameStatusInt(gs::kSpecialNumber, 3);
  ASSERT_TRUE(third.WriteSlot(3));
  EXPECT_FALSE(folder.Exists("sav/data3.sav.tmp"));
  C back;
  ASSERT_TRUE(back.ReadSlot(3, nullptr, nullptr));
  EXPECT_EQ(back.GameStatusInt(gs::kSpecialNumber), 3);
}

TEST_F(SaveSlot, ExtensionsFollowTheRunningGame) {
  SSaveSlotShape shape;
  shape.withCutin = true;
  shape.extensionSizes = {4, 8, 8};
  C slot(shape);
  FillSoundStatus(slot);
  // The bytes tell the extensions apart: 16 to 19 in the first, 32 to 39 in the second and 48 to
  // 55 in the third.
  for (int n = 0; n < 3; ++n)
    for (int i = 0; i < shape.extensionSizes[static_cast<size_t>(n)]; ++i)
      slot.ExtensionBody(n)[i] = static_cast<uint8_t>(16 * (n + 1) + i);
  // 1020 is the last 32-bit number of the 1024-byte body, so finding it again shows that the chunk
  // was read to its end.
  WriteLE32(slot.Body(C::kCutin) + 1020, 42);
  const Bytes b = slot.Serialize();

  // This game has no cut-in flag and two extensions of other sizes: the cut-in
  // chunk is still read, each extension comes at the game's size and the third
  // is left out.
  SSaveSlotGameFacts facts = SoundFacts();
  facts.extensionsKnown = true;
  facts.extensionSizes = {6, 4};
  C back;
  std::string problem;
  ASSERT_TRUE(back.Parse(b.data(), b.size(), &facts, &problem)) << problem;
  EXPECT_EQ(ReadLE32(back.Body(C::kCutin) + 1020), 42);
  ASSERT_EQ(back.ExtensionCount(), 2);
  EXPECT_EQ(back.Shape().extensionSizes, (std::vector<int32_t>{6, 4}));
  // The first extension grows from 4 to 6 bytes and the new ones are zero; the second, below,
  // shrinks from 8 to 4 and keeps its beginning.
  EXPECT_EQ(Bytes(back.ExtensionBody(0), back.ExtensionBody(0) + 6), (Bytes{16, 17, 18, 19, 0, 0}));
  EXPECT_EQ(Bytes(back.ExtensionBody(1), back.ExtensionBody(1) + 4), (Bytes{32, 33, 34, 35}));
  // A chunk that the slot does not have reports size 0.
  EXPECT_EQ(back.ChunkSize(C::kFirstExtensionId + 2), 0);
}

TEST_F(SaveSlot, StoredTextsEndInsideTheirFields) {
  C slot;
  // The state has to pass the range checks, as the slot would otherwise be refused before its
  // texts matter.
  FillSoundStatus(slot);
  Bytes b = slot.Serialize();
  const size_t g = kStatusAt;
  std::memset(b.data() + g + 1792, 'A', 16);                       // family name without an end
  std::memcpy(b.data() + g + 1808, "ABCDEFGHIJKLMN\x88\x9f", 16);  // a double-byte character at 14-15
  std::memset(b.data() + g + 1248 + 64, 'v', 64);                  // voice name 1
  std::memset(b.data() + g + 1760, 'c', 32);                       // caption
  std::memset(b.data() + g + 6064 + 256, 'k', 256);                // comment line 1
  // Layer 31 and, below, message text 63 are the last fields of their chunks, where a search for
  // the end of the text would run out of the chunk.
  std::memset(b.data() + 101760 + 32 + 256 * 31, 'p', 256);        // picture name of layer 31
  std::memset(b.data() + 109984 + 32 + 256 * 63, 'm', 256);        // message text 63
  C back;
  std::string problem;
  ASSERT_TRUE(back.Parse(b.data(), b.size(), nullptr, &problem)) << problem;
  auto length = [](const uint8_t* at, size_t size) { return strnlen(reinterpret_cast<const char*>(at), size); };
  const uint8_t* s = back.Chunk(C::kGameStatus);
  EXPECT_EQ(length(s + 1792, 16), 15u);
  // Cutting at 15 would leave the lead byte 0x88 without its trail byte, so the text ends before
  // the character, at 14.
  EXPECT_EQ(length(s + 1808, 16), 14u);  // the character did not fit in 15 bytes
  EXPECT_EQ(length(s + 1248 + 64, 64), 63u);
  // The caption and the 256-byte texts give up their last two bytes (30 of 32, 254 of 256), while
  // the names above lose one (15 of 16, 63 of 64).
  EXPECT_EQ(length(s + 1760, 32), 30u);
  EXPECT_EQ(length(s + 6064 + 256, 256), 254u);
  EXPECT_EQ(length(back.Body(C::kEffectFileName) + 256 * 31, 256), 254u);
  EXPECT_EQ(length(back.Body(C::kMessage) + 256 * 63, 256), 254u);
}

// Up to 16 layers, a number takes two bytes, low byte first. With more layers the same 32 bytes
// hold one byte per layer, two layers sharing each pair.
TEST(SaveSlotLayout, PictureVariantNumbersFitTheirThirtyTwoBytes) {
  struct SCase {
    int layers;
    std::vector<int> bytes;  // the 32 bytes at 1856, from a table of numbers n + 1 (layer 17: 200)
    std::vector<int> back;   // the numbers read back for the first layers
  } cases[] = {
      {8, {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {16,
       {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 15, 0, 16, 0},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      // Above 16 layers, one signed byte each: layer n < 16 low, layer 16 + n high.
      {20,
       {1, 17, 2, 200, 3, 19, 4, 20, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 15, 0, 16, 0},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -56, 19, 20}},
      {32,
       {1, 17, 2,  200, 3,  19, 4,  20, 5,  21, 6,  22, 7,  23, 8,  24,
        9, 25, 10, 26,  11, 27, 12, 28, 13, 29, 14, 30, 15, 31, 16, 32},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -56, 19, 20}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.layers);
    int16_t numbers[32];
    for (int n = 0; n < 32; ++n) numbers[n] = static_cast<int16_t>(n + 1);
    // 200 does not fit a signed byte. With more than 16 layers it is stored as byte 200 at index 2
    // * (17 - 16) + 1 = 3 and comes back as 200 - 256 = -56.
    numbers[17] = 200;
    Bytes chunk(7088, 0);
    // The guard value shows whether the writer runs past its 32 bytes.
    Put32(chunk, 1888, 0x11223344);  // machine 0's position follows the 32 bytes
    gs::PutPictureVariantNumbers(chunk.data(), numbers, c.layers);
    // Bytes that a row does not list are expected to be zero, such as the second half for 8
    // layers.
    Bytes expected(32, 0);
    for (size_t i = 0; i < c.bytes.size(); ++i) expected[i] = static_cast<uint8_t>(c.bytes[i]);
    EXPECT_EQ(Bytes(chunk.begin() + 1856, chunk.begin() + 1888), expected);
    EXPECT_EQ(Get32(chunk, 1888), 0x11223344);
    int16_t read[32] = {};
    gs::GetPictureVariantNumbers(chunk.data(), read, c.layers);
    for (size_t n = 0; n < c.back.size(); ++n) EXPECT_EQ(read[n], c.back[n]) << n;
  }
}

// The results follow the saved version 0x010200 against the running one. An older program
// (0x010100) gives -1, and a difference in the lowest byte alone gives 0. A newer middle byte
// gives 1, or 2 in mode 10 or with a script depth above 0. A newer top byte gives 2 even in mode 4
// at depth 0.
TEST(SaveSlotLayout, VersionCheck) {
  constexpr int32_t v120 = 0x010200;
  struct SCase {
    int32_t running;
    int32_t mode, depth;
    int expected;
  } cases[] = {
      {0x010300, 10, 0, 2}, {0x010300, 4, 0, 1},  {0x010300, 9, 1, 2},  {0x010300, 9, 0, 1},
      {0x020000, 4, 0, 2},  {0x010100, 4, 0, -1}, {0x010205, 10, 0, 0}, {0x010200, 10, 3, 0},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(CheckSaveVersion(v120, c.running, c.mode, c.depth), c.expected) << std::hex << c.running;
}

// Only the area common to both pictures is copied, row by row with each picture's own width. A 2 x
// 3 target takes 1, 2 and 4, 5 from the 3 x 2 source, skipping 3 and 6.
TEST(SaveSlotLayout, ThumbnailCopyStaysInsideBothPictures) {
  const uint32_t src[] = {1, 2, 3, 4, 5, 6};  // 3 x 2
  struct SCase {
    int32_t w, h;
    std::vector<uint32_t> expected;
  } cases[] = {
      {2, 3, {1, 2, 4, 5, 9, 9}},  // narrower and taller: the third row keeps its pixels
      {4, 1, {1, 2, 3, 9}},
      {0, 5, {}},
  };
  for (const SCase& c : cases) {
    // The filler 9 does not occur in the source, so a pixel that was not written can be
    // recognised. The size 0 x 5 gives an empty buffer, into which nothing may be written.
    std::vector<uint32_t> dst(c.expected.size(), 9);
    CopyThumbnailPixels(dst.data(), c.w, c.h, src, 3, 2);
    EXPECT_EQ(dst, c.expected) << c.w << "x" << c.h;
  }
}

TEST_F(SaveSlot, DumpPrintsASlotAndFailsCleanlyOnADamagedOne) {
  SSaveSlotShape shape;
  shape.withCompanionTable = true;
  shape.extensionSizes = {5};
  C slot(shape);
  FillSoundStatus(slot);
  const std::string yamada = *Utf8ToCp932("山田");
  std::memcpy(slot.Chunk(C::kGameStatus) + gs::kFamilyName, yamada.data(), yamada.size());
  // Variables are 32-bit numbers, so number 150 sits at byte 600 of the body. The negative value
  // shows that the dump prints them signed.
  WriteLE32(slot.Body(C::kGameVar) + 4 * 150, -3);
  // The 9 bytes are the 8 characters of the name and its ending zero.
  std::memcpy(slot.Body(C::kEffectFileName) + 256 * 2, "ev\\ev01a", 9);
  // The table has 32 entries for a mode, so this is entry 1 of mode 10. In 0x0C06 the high byte
  // 0x0C is mode 12 and the low byte 0x06 holds the flags, as the dump line below splits it.
  WriteLE32(slot.Body(C::kOmakeClass) + 4 * (32 * 10 + 1), 0x0C06);
  ASSERT_TRUE(slot.WriteSlot(5));
  const std::string path = folder.Path() + "/sav/data5.sav";

  auto dump = [](const std::string& file, std::string* err) {
    return testing::RunWithStreams([&](FILE* out, FILE* errors) { return tools::DumpSaveSlot(file, out, errors); }, err);
  };
  std::string err;
  auto [result, out] = dump(path, &err);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(err, "");
  // The lines are searched for one by one, so their order and the rest of the listing are free.
  // EXT1 starts at 139232 because the companion table adds 32 + 100 * 32 * 4 = 12832 bytes to the
  // 126400.
  for (const char* line : {
           "3   GAMESTATUS          2    7088      96\n",
           "10  EXT1              100      37  139232\n",
           "save header \"SAVEDATA\"\n",
           "  savedMode              10\n",
           "  saveYear               2026\n",
           "  saveCounter            1\n",
           "  familyName             \"山田\"\n",
           "  machine1               gosub depth 1; stack 8; [253] 0 [254] 0\n",
           "  (every unnamed byte is zero)\n",
           "\n    var[150]=-3\n",
           "  layer 2: \"ev\\ev01a\"\n",
           "  mode 10 entry 1: 0x0c06 (mode 12, flags 0x06)\n",
           "EXT1\n  5 bytes, 0 not zero\n",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

  // The named fields lie inside the body without overlapping, and the bytes they
  // leave out are exactly the ones a slot always holds as zero.
  std::vector<bool> named(7088, false);
  for (const tools::SStatusFieldName& field : tools::StatusFieldNames()) {
    for (int i = field.offset; i < field.offset + field.size; ++i) {
      // The range is asserted first because a field outside the chunk would index past the end of
      // the vector below.
      ASSERT_TRUE(i >= 32 && i < 7088) << field.name;
      EXPECT_FALSE(named[static_cast<size_t>(i)]) << field.name;
      named[static_cast<size_t>(i)] = true;
    }
  }
  std::vector<bool> zero(7088, false);
  // The ranges include their first byte and exclude their last; the first one is the chunk's
  // header.
  for (auto [from, to] : {std::pair{0, 32},
                          {72, 76},
                          {92, 96},
                          {100, 104},
                          {140, 144},
                          {156, 176},
                          {204, 208},
                          {732, 736},
                          {1824, 1856},
                          {1912, 1920},
                          {1948, 1952},
                          {6048, 6064}})
    for (int i = from; i < to; ++i) zero[static_cast<size_t>(i)] = true;
  // The two marks must differ at every byte: one marked in both would be a named field inside a
  // zero range, and one marked in neither would be missing from the dump. A new status field
  // therefore needs a name and a smaller zero range.
  for (int i = 0; i < 7088; ++i) EXPECT_NE(named[static_cast<size_t>(i)], zero[static_cast<size_t>(i)]) << i;

  // Byte 5000 lies inside GAMESTATUS, which runs from 96 to 7184. INFO is whole by then, so its
  // row is still listed before the error.
  folder.Write("sav/data6.sav", folder.Read("sav/data5.sav").substr(0, 5000));
  auto [damaged, listing] = dump(folder.Path() + "/sav/data6.sav", &err);
  EXPECT_EQ(damaged, 1);
  EXPECT_NE(err.find("data6.sav is damaged: the file ends inside \"GAMESTATUS\" (id 2)"), std::string::npos) << err;
  EXPECT_NE(listing.find("2   INFO                1      64      32\n"), std::string::npos) << listing;
  auto [missing, nothing] = dump(folder.Path() + "/sav/none.sav", &err);
  // The result tells a file that cannot be read (2) from a damaged one (1) and a good one (0).
  EXPECT_EQ(missing, 2);
  EXPECT_NE(err.find("savdump: cannot read"), std::string::npos);
}

}  // namespace
}  // namespace tsumugi
