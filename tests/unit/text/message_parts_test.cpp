#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/SystemRandom.h"
#include "data/CNameList.h"
#include "graphics/CLayerSaveBuffer.h"
#include "text/CCommonMessageWindow.h"
#include "text/CFaceControl.h"
#include "text/CMessageCursor.h"
#include "unit/ui/SpriteFixture.h"

namespace tsumugi {
namespace {

using testing::CellColour;
using testing::kBackground;

class MessageParts : public testing::CSpriteFixture {
 protected:
  MessageParts() : testing::CSpriteFixture(200, 160) {}

  // A w x h picture of frames stacked downwards: frame f all colours[f], its
  // mask opaque except, for the frames listed in halfMasked, in the left half.
  void WriteFrames(const std::string& name, int32_t w, int32_t h, const std::vector<uint32_t>& colours,
                   int32_t halfMasked = -1) {
    tools::SDwqPicture p;
    p.kind = '2';
    p.width = w;
    p.height = h * static_cast<int32_t>(colours.size());
    for (int32_t y = 0; y < p.height; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        p.pixels.push_back(colours[size_t(y / h)]);
        p.mask.push_back(y / h == halfMasked && x < w / 2 ? 0 : 255);
      }
    }
    std::string error;
    const std::vector<uint8_t> bytes = tools::BuildDwq(p, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    folder.Write("dwq/sys/" + name + ".dwq", bytes);
  }
};

// --- window ---------------------------------------------------------------------------------

TEST(MessageWindowKeys, DesignKeysFollowTheDesignCounts) {
  // 2 config designs, 1 script design: config 2 names the key.
  EXPECT_EQ(CCommonMessageWindow::DesignKey("filenameWindow", 1, 0, 0, 2, 1), "filenameWindow2");
  // 1 config design, 3 script designs: the script design names it.
  EXPECT_EQ(CCommonMessageWindow::DesignKey("filenameWindow", 0, 2, 0, 1, 3), "filenameWindow3");
  // 3 config and 2 script designs, config 1, script 2, type 1.
  EXPECT_EQ(CCommonMessageWindow::DesignKey("filenameWindow", 0, 1, 1, 3, 2), "filenameWindow2_1_Font1");
  EXPECT_EQ(CCommonMessageWindow::DesignKey("filenameNameWindow", 0, 0, 2, 1, 1), "filenameNameWindow1_Font2");
}

TEST_F(MessageParts, WindowDrawsItsDesignHeldInsideTheCounts) {
  WriteFrames("win_a", 20, 10, {0x00AA0000});
  WriteFrames("win_b", 20, 10, {0x0000BB00});
  folder.Write("init/messageWindow.xtx",
               "windowNumberConfig 2\nfilenameWindow1 win_a\nfilenameWindow2 win_b\n"
               "printX 5\nprintY 100\nsizeX 20\nsizeY 10\n");
  CCommonMessageWindow window;
  ASSERT_EQ(window.windowNames.size(), 2u);
  window.Print(1, 0);
  EXPECT_TRUE(BoxIs(5, 100, 20, 10, 0x00AA0000));
  window.configDesign = 7;  // beyond the designs: the last one
  window.Print(1, 0);
  EXPECT_TRUE(BoxIs(5, 100, 20, 10, 0x0000BB00));
  EXPECT_EQ(window.loadedWindow[0], 1);
  window.configDesign = -3;
  window.Print(0, 0);  // show 0 draws nothing and loads nothing
  EXPECT_EQ(window.loadedWindow[0], 1);
}

TEST_F(MessageParts, WindowBodyTakesTheOpacityAndTheOverlayStaysWhole) {
  // Body red, overlay (frame 1) green over the right half only.
  WriteFrames("ta_meswin", 20, 10, {0x00C80000, 0x0000C800}, 1);
  folder.Write("init/messageWindow.xtx", "notTransWindowUse 1\nprintX 0\nprintY 0\nsizeX 20\nsizeY 10\n");
  CCommonMessageWindow window;
  window.opacity = 70;
  window.Print(1, 0);
  const uint32_t left = screen.At(2, 2);
  EXPECT_NE(left, 0x00C80000u);
  EXPECT_NE(left, kBackground);
  EXPECT_EQ(screen.At(15, 2), 0x0000C800u);
  window.opacity = 0;
  screen.Fill(kBackground);
  window.Print(1, 0);
  EXPECT_EQ(screen.At(2, 2), kBackground);  // no body at all
  EXPECT_EQ(screen.At(15, 2), 0x0000C800u);
}

TEST_F(MessageParts, WindowUnderlayAndNameWindowAtAPoint) {
  // Frame 0 the body (its left half masked out), frame 1 the underlay.
  WriteFrames("ta_meswin", 20, 10, {0x00C80000, 0x0000C800}, 0);
  WriteFrames("ta_namewin", 10, 4, {0x00505050});
  folder.Write("init/messageWindow.xtx",
               "notTransWindowUse 2\nprintX 0\nprintY 100\nsizeX 20\nsizeY 10\n"
               "nameWindowFlag 1\nnamePrintX 0\nnamePrintY 60\nnameSizeX 10\nnameSizeY 4\n");
  CCommonMessageWindow window;
  window.PrintAt(1, 1, 10, 140);
  EXPECT_EQ(screen.At(12, 142), 0x0000C800u);  // the underlay where the body is masked
  EXPECT_EQ(screen.At(25, 142), 0x00C80000u);  // body over it
  EXPECT_TRUE(BoxIs(10, 100, 10, 4, 0x00505050));  // name window moved by (10, 40)
  screen.Fill(kBackground);
  window.Print(1, 0, 0, 0);
  EXPECT_EQ(screen.At(5, 62), kBackground);  // show name 0
}

// --- face -----------------------------------------------------------------------------------

class FaceWindow : public MessageParts {
 protected:
  FaceWindow() { SystemRandom().Seed(7); }
  ~FaceWindow() override { SystemRandom().Seed(CSystemRandom::kInitialState); }

  std::unique_ptr<CNameList> FaceList(int32_t faces) {
    std::string text = "none none\n";
    for (int32_t n = 1; n <= faces; ++n) text += "f" + std::to_string(n) + " Chara" + std::to_string(n) + "\n";
    folder.Write("spt/facelist.xtx", text);
    auto list = std::make_unique<CNameList>();
    list->LoadFile("spt\\facelist.xtx", 0, 1);
    return list;
  }
};

TEST_F(FaceWindow, SaveBlockCarriesBothFacesAndRefusesBadNumbers) {
  folder.Write("init/face.xtx", "facePrintNumber 2\nface2TypeNumber 3\nmaxSave 300\n");
  auto list = FaceList(3);
  CFaceControl face(list.get());
  ASSERT_EQ(face.faceCount, 4);
  EXPECT_EQ(face.dataSize, 1200);
  face.SetFacePosition(0x00010000);  // two-face mode 1, next face the first speaker
  face.Print("chara1");
  face.SetFace(2, 3);
  face.Print("Chara2");
  EXPECT_EQ(face.shown[0], 1);
  EXPECT_EQ(face.shown[1], 2);

  std::vector<uint8_t> block(size_t(face.dataSize), 0xCD);
  face.SaveTo(block.data(), 0);
  for (size_t i = 1024; i < block.size(); ++i) ASSERT_EQ(block[i], 0) << i;

  face.Reset();
  EXPECT_EQ(face.shown[0], -1);
  face.LoadFrom(block.data(), 0);
  EXPECT_EQ(face.shown[0], 1);
  EXPECT_EQ(face.shown[1], 2);
  EXPECT_EQ(face.FaceType(2), 3);
  EXPECT_EQ(face.firstSpeaker, 1);
  EXPECT_EQ(face.twoFaceMode, 1);
  EXPECT_EQ(face.animeRunning, 0);  // restarts at the next print

  // Numbers from a damaged or foreign save name no face.
  auto put = [&](int32_t word, int32_t value) { std::memcpy(block.data() + 4 * word, &value, 4); };
  put(CFaceControl::kForcedWord, 300);
  put(CFaceControl::kPosition1Word, 999);
  put(CFaceControl::kPosition2Word, -5);
  put(CFaceControl::kFirstSpeakerWord, 252);
  face.LoadFrom(block.data(), 0);
  EXPECT_EQ(face.forcedFace, 0);
  EXPECT_EQ(face.shown[0], -1);
  EXPECT_EQ(face.shown[1], -1);
  EXPECT_EQ(face.firstSpeaker, 0);
  face.Print("Chara3");  // draws without touching anything outside the list
  EXPECT_EQ(face.shown[0], 3);
}

TEST_F(FaceWindow, ALongListIsUsedUpToTheLastFaceTheBlockHolds) {
  auto list = FaceList(300);
  CFaceControl face(list.get());
  EXPECT_EQ(face.faceCount, CFaceControl::kMaxFaces);
  EXPECT_EQ(face.FaceNumber("Chara251"), 251);
  EXPECT_EQ(face.FaceNumber("Chara252"), -1);
  face.SetFace(255, 9);  // no face: the saved words stay as they are
  face.SetFacePosition(0x00020003);
  std::vector<uint8_t> block(size_t(face.dataSize));
  face.SaveTo(block.data(), 0);
  int32_t mode = 0;
  std::memcpy(&mode, block.data() + 4 * CFaceControl::kTwoFaceModeWord, 4);
  EXPECT_EQ(mode, 2);
}

TEST_F(FaceWindow, PausesAndStillFaces) {
  folder.Write("init/face.xtx",
               "face1Type1animePattern 2\nface1Type1WaitMin 60\nface1Type1WaitMax 30\n"
               "sizeX 10\nsizeY 10\nprintX 0\nprintY 0\n");
  WriteSheet("ta_sys_face1", 10, 10, 2, 1);
  WriteSheet("ta_sys_face2", 10, 10, 2, 1);
  auto list = FaceList(2);
  CFaceControl face(list.get());
  face.SetFace(1, 1);
  EXPECT_EQ(face.pauseLength, 60);  // a maximum below the minimum: exactly the minimum
  face.Print("Chara1");
  EXPECT_TRUE(BoxIs(0, 0, 10, 10, CellColour(0, 0)));
  // Face 2 has one pattern: always cell 0.
  for (int i = 0; i < 5; ++i) {
    face.Print("Chara2");
    EXPECT_TRUE(BoxIs(0, 0, 10, 10, CellColour(0, 0))) << i;
  }
  face.Print(nullptr);  // no speaker: nothing
  face.Print("nobody");
}

TEST_F(FaceWindow, TwoFaceModeKeepsTheFirstSpeakerStillAtPositionOne) {
  folder.Write("init/face.xtx",
               "facePrintNumber 2\nsizeX 10\nsizeY 10\nprintX 0\nprintY 0\nprintX2 50\nprintY2 0\n"
               "face1Type1animePattern 2\nface2Type1animePattern 2\nface2Type1animeSpeed 1\n");
  WriteSheet("ta_sys_face1", 10, 10, 2, 1);
  WriteSheet("ta_sys_face2", 10, 10, 2, 2);
  auto list = FaceList(2);
  CFaceControl face(list.get());
  face.SetFacePosition(0x00010000);
  face.Print("Chara1");
  std::vector<uint32_t> seen;
  for (int i = 0; i < 4; ++i) {
    face.Print("Chara2");
    EXPECT_TRUE(BoxIs(0, 0, 10, 10, CellColour(0, 0))) << i;  // the first speaker, still
    seen.push_back(screen.At(55, 5));
  }
  EXPECT_EQ(face.shown[0], 1);
  EXPECT_EQ(face.shown[1], 2);
  EXPECT_EQ(seen[0], CellColour(0, 0));
  EXPECT_EQ(seen[1], CellColour(1, 0));  // the speaker is animated
  EXPECT_EQ(seen[2], CellColour(0, 0));
}

// --- wait cursor --------------------------------------------------------------------------------

TEST_F(MessageParts, CursorCellsRunForwardAndBack) {
  folder.Write("init/messageCursor.xtx",
               "animePattern1 4\nanimeReverse1 1\nanimeSpeed1 1\n"
               "percentStart1 0\npercentEnd1 100\npercentLoop1 10\npercentReverse1 1\n");
  CMessageCursor cursor(nullptr);
  std::vector<int32_t> cells, blends;
  for (int i = 0; i < 21; ++i) {
    cells.push_back(cursor.CurrentCell(0));
    blends.push_back(cursor.CurrentBlend(0));
    cursor.Step(1);
  }
  EXPECT_EQ(std::vector<int32_t>(cells.begin(), cells.begin() + 8), (std::vector<int32_t>{0, 1, 2, 3, 2, 1, 0, 1}));
  const std::vector<int32_t> wave = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0};
  EXPECT_EQ(blends, wave);
  // Other kinds take kind 0's settings.
  EXPECT_EQ(cursor.animePattern[3], 4);
}

TEST_F(MessageParts, CursorSpeedsAndLoopsOfZeroCountAsOne) {
  folder.Write("init/messageCursor.xtx",
               "animePattern1 3\nanimeSpeed1 0\npercentStart1 0\npercentEnd1 50\npercentLoop1 0\n"
               "cursorNumberConfig 0\n");
  CMessageCursor cursor(nullptr);
  cursor.Step(1);
  EXPECT_EQ(cursor.CurrentCell(0), 1);
  EXPECT_EQ(cursor.configCount, 1);
  cursor.Print(-1, 1);  // no such kind: nothing
  cursor.Print(4, 1);
}

TEST_F(MessageParts, CursorDrawsOverASavedBackgroundAtItsPlace) {
  WriteSheet("mes_cur", 32, 32, 1, 1);
  WriteSheet("cur_full", 8, 8, 2, 1);
  folder.Write("init/messageCursor.xtx",
               "filenameCursor3 cur_full\nsizeX3 8\nsizeY3 8\nprintX3 4\nprintY3 6\nfullFixY 1\n");
  CLayerSaveBuffer buffer;
  CMessageCursor cursor(&buffer);
  EXPECT_EQ(buffer.sizes[2].w, 32);  // the largest cell of the four kinds
  cursor.Print(0, 1);  // defaults: kind 0 at (0, 0), 32 x 32, opaque
  EXPECT_TRUE(BoxIs(0, 0, 32, 32, CellColour(0, 0)));
  EXPECT_EQ(buffer.saved[2], 1);
  EXPECT_EQ(DirtyRectList.count, 1);
  buffer.Restore(2);
  EXPECT_TRUE(ScreenIsBackground());
  // A full-screen page: the point after the last character, shifted; y fixed.
  cursor.SetOffset(100, 90);
  cursor.Print(2, 1);
  EXPECT_TRUE(BoxIs(104, 6, 8, 8, CellColour(0, 0)));
  EXPECT_EQ(buffer.positions[2].x, 104);
}

TEST_F(MessageParts, CursorSetChangeReloadsOnTheNextDraw) {
  WriteSheet("set_a", 8, 8, 1, 1);
  WriteSheet("set_b", 8, 8, 1, 2);  // a taller sheet tells the two apart
  folder.Write("init/messageCursor.xtx",
               "cursorNumberConfig 2\nfilenameCursor1_1 set_a\nfilenameCursor1_2 set_b\nsizeX1 8\nsizeY1 8\n");
  CMessageCursor cursor(nullptr);
  EXPECT_EQ(cursor.PictureName(0, 0, 1), "set_b");
  EXPECT_EQ(cursor.pictures[0]->height, 8);
  cursor.currentConfigSet = 1;
  EXPECT_EQ(cursor.pictures[0]->height, 8);
  cursor.Print(0, 0);
  EXPECT_EQ(cursor.pictures[0]->height, 16);
  EXPECT_EQ(cursor.loadedConfigSet[0], 1);
  EXPECT_EQ(cursor.loadedConfigSet[1], 0);  // the other kinds load when drawn
}

}  // namespace
}  // namespace tsumugi
