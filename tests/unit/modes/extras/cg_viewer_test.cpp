// The CG viewer (mode 23) on a whole headless game: stepping through the seen
// pictures with the wipe between variants, the automatic scroll and the Ctrl
// drag, tiles with their limit, animations from the animation effect's frame
// buffers, a transparent CG over its background colour, and the CG voices of
// the pack's list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowMessages.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "data/PackArchive.h"
#include "lib/PackWriter.h"
#include "modes/extras/CCGVoiceList.h"
#include "modes/extras/CCommonPrintCG.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// The double-byte arrows of a cell's print parameters: right and down.
#define RIGHT "\x81\xA8"
#define DOWN "\x81\xAB"

constexpr uint32_t kP1 = 0x100000, kP2 = 0x200000, kQ = 0x300000;
// The colour of tile i of the CG asking for 5 x 5 tiles.
constexpr uint32_t HugeTile(int i) { return 0x600000u + 0x000A00u * uint32_t(i); }

class CGViewer : public ::testing::Test {
 protected:
  // Cells: 0 p1, 1 @p2 (a variant of p1), 2 qq, 3 wide (1000 pixels, no
  // direction), 4 right (1000 pixels, moving from the origin), 5 a 2 x 2 tile
  // CG, 6 a CG asking for 5 x 5 tiles of 160 x 200, 7 an animation of frames 3-6, 8 a
  // transparent CG. Tiles stand in the folder of their name's first two letters.
  void Open(const std::string& keys, const std::string& game = "") {
    gallery.Open(game, [&](CTempGameFolder& f) {
      f.Write("init/PrintCG.xtx", keys);
      f.Write("spt/cglist01.xtx", "p1 @p2 qq wide [" RIGHT "1]right [" RIGHT "2" DOWN "2]tile [" RIGHT "5" DOWN
                                  "5]huge #3/4anim ta_cut");
      WriteSolidPicture(f, "p1/p1", 800, 600, kP1);
      WriteSolidPicture(f, "p2/p2", 800, 600, kP2);
      WriteSolidPicture(f, "qq/qq", 800, 600, kQ);
      WriteSolidPicture(f, "wi/wide", 1000, 600, 0x404040);
      WriteSolidPicture(f, "ri/right", 1000, 600, 0x505050);
      for (int i = 0; i < 4; ++i) {
        WriteSolidPicture(f, i == 0 ? "ti/tile" : "ti/tile_" + std::to_string(i + 1), 400, 300, 0x010101u * (i + 1));
      }
      for (int i = 0; i < 25; ++i) {
        WriteSolidPicture(f, i == 0 ? "hu/huge" : "hu/huge_" + std::to_string(i + 1), 160, 200, HugeTile(i));
      }
      for (int i = 3; i <= 6; ++i) WriteSolidPicture(f, "bg/bganime" + std::to_string(i), 800, 600, 0x000100u * i);
      WriteSolidPicture(f, "ta/ta_cut", 800, 600, 0xFFFFFF, 0, 0, 400, 600);
    });
    viewer = gallery.Mode<CCommonPrintCG>(23);
    ASSERT_NE(viewer, nullptr);
  }
  void See(std::initializer_list<int32_t> cells) {
    for (int32_t cell : cells) gallery.rig.startUp->SystemFile()->SetCGFlag(0, cell);
  }
  void Show(int32_t cell) {
    gallery.Game().GetCGList()->SetCurrentChara(0);
    gallery.Game().GetCGList()->SetCurrentCG(cell);
    gallery.Enter(23);
  }
  int32_t Current() { return gallery.Game().GetCGList()->CurrentCG(); }

  CGalleryRig gallery;
  CCommonPrintCG* viewer = nullptr;
};

TEST_F(CGViewer, StepsThroughSeenPicturesAndWipesBetweenVariants) {
  Open("diffFadeType 2\r\ndiffFadeTime 20\r\n");
  See({0, 1, 2});
  Show(0);
  gallery.Frame();
  EXPECT_EQ(gallery.Pixel(10, 10), kP1);
  gallery.Frame(400, 300, false, false, -1);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(viewer->SameItem(), 1);
  EXPECT_EQ(gallery.Game().sounds, std::vector<int32_t>{2});
  // The wipe runs over 20 frames from the previous variant to the next.
  std::vector<int32_t> counters;
  for (int i = 0; i < 21; ++i) {
    gallery.Frame();
    counters.push_back(viewer->FadeCounter());
  }
  EXPECT_EQ(counters.front(), 2) << "the step's own frame drew the wipe's first step";
  EXPECT_EQ(counters.back(), 20);
  EXPECT_EQ(gallery.Pixel(10, 10), kP2);
  // Another item cuts; forward from the last seen picture wraps to the first.
  gallery.Frame(400, 300, true);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(viewer->SameItem(), 0);
  gallery.Frame();
  EXPECT_EQ(gallery.Pixel(10, 10), kQ);
  gallery.Frame(400, 300, false, false, 0, true);
  EXPECT_EQ(Current(), 0) << "unseen pictures are skipped and the step wraps";
  gallery.Frame(400, 300, false, false, 1);
  EXPECT_EQ(Current(), 2) << "the wheel turned up steps back";
  gallery.Frame(400, 300, false, true);
  EXPECT_EQ(gallery.Mode(), 17);
  EXPECT_EQ(gallery.Game().sounds.back(), 1) << "backSound 2 plays system sound 1";
}

TEST_F(CGViewer, LeavingTheItemReturnsToTheGridWhenSetUpSo) {
  Open("returnOneLookCGSet 1\r\n");
  See({0, 1, 2});
  Show(0);
  gallery.Frame(400, 300, true);
  EXPECT_EQ(gallery.Mode(), 23) << "the variant belongs to the same item";
  gallery.Frame(400, 300, true);
  EXPECT_EQ(gallery.Mode(), 17);
  EXPECT_EQ(Current(), 2) << "the grid opens on the new current CG";
}

TEST_F(CGViewer, WideCGsScrollOnceInTheirDirection) {
  Open("scrollWaitX 2\r\nscrollTimeX 4\r\n");
  See({3, 4});
  struct Case {
    int32_t cell;
    std::vector<int32_t> scrolls;
  };
  // No direction in the cell: from the far edge to the origin; the cell's
  // direction 1: from the origin to the far edge.
  for (const Case& c : {Case{3, {200, 200, 150, 100, 50, 0, 0}}, Case{4, {0, 0, 50, 100, 150, 200, 200}}}) {
    Show(c.cell);
    EXPECT_EQ(viewer->CGWidth(), 1000);
    std::vector<int32_t> scrolls;
    for (int i = 0; i < 7; ++i) {
      gallery.Frame();
      scrolls.push_back(viewer->ScrollX());
    }
    EXPECT_EQ(scrolls, c.scrolls) << c.cell;
    EXPECT_EQ(viewer->ScrollActiveX(), 0);
    EXPECT_EQ(viewer->ScrollY(), 0) << "the height fits";
  }
}

TEST_F(CGViewer, AScrollTimeOfZeroCountsAsOneFrame) {
  Open("scrollWaitX 1\r\nscrollTimeX 0\r\n");
  See({3});
  Show(3);
  std::vector<int32_t> scrolls;
  for (int i = 0; i < 3; ++i) {
    gallery.Frame();
    scrolls.push_back(viewer->ScrollX());
  }
  EXPECT_EQ(scrolls, (std::vector<int32_t>{200, 0, 0}));
}

TEST_F(CGViewer, CtrlClickEndsTheScrollAndDragsTheView) {
  Open("scrollWaitX 50\r\nscrollTimeX 50\r\n");
  See({3});
  Show(3);
  gallery.Frame();
  EXPECT_EQ(viewer->ScrollX(), 200);
  gallery.window->keysHeld.insert(VK_CONTROL);
  gallery.held = true;
  gallery.Frame(400, 300, true);
  EXPECT_EQ(viewer->ScrollActiveX(), 0);
  EXPECT_EQ(viewer->Dragging(), 1);
  EXPECT_EQ(viewer->ScrollX(), 0) << "the same frame shows the scroll's end";
  EXPECT_EQ(Current(), 3) << "a Ctrl click does not step";
  gallery.window->keysHeld.clear();
  gallery.Frame(300, 300);
  EXPECT_EQ(viewer->ScrollX(), 100);
  gallery.Frame(0, 300);
  EXPECT_EQ(viewer->ScrollX(), 200) << "held inside the CG";
  gallery.held = false;
  gallery.Frame(100, 300);
  EXPECT_EQ(viewer->Dragging(), 0);
  gallery.Frame();
  EXPECT_EQ(viewer->ScrollX(), 200) << "the view stays where it was dragged";
  EXPECT_EQ(gallery.Pixel(10, 10), 0x404040u);
}

TEST_F(CGViewer, TilesMakeOneCGAndAreHeldToSixteen) {
  Open("");
  See({5, 6});
  Show(5);
  EXPECT_EQ(viewer->TilesAcross(), 2);
  EXPECT_EQ(viewer->TilesDown(), 2);
  EXPECT_EQ(viewer->CGWidth(), 800);
  EXPECT_EQ(viewer->CGHeight(), 600);
  gallery.Frame();
  EXPECT_EQ(gallery.Pixel(10, 10), 0x010101u);
  EXPECT_EQ(gallery.Pixel(410, 10), 0x020202u);
  EXPECT_EQ(gallery.Pixel(10, 310), 0x030303u);
  EXPECT_EQ(gallery.Pixel(410, 310), 0x040404u);
  // A click steps on to the CG asking for 5 x 5: five across leave room for
  // three rows of the sixteen, so tiles 1-15 in reading order make an
  // 800 x 600 CG, and the ten past them are not shown.
  gallery.Frame(400, 300, true);
  EXPECT_EQ(Current(), 6);
  EXPECT_EQ(viewer->TilesAcross(), 5);
  EXPECT_EQ(viewer->TilesDown(), 3);
  EXPECT_EQ(viewer->CGWidth(), 800);
  EXPECT_EQ(viewer->CGHeight(), 600);
  gallery.Frame();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 5; ++c) EXPECT_EQ(gallery.Pixel(160 * c + 80, 200 * r + 100), HugeTile(5 * r + c)) << r << "," << c;
  }
}

TEST_F(CGViewer, AnimationsShowTheirFramesInTurn) {
  Open("animeFrame 2\r\n", "animeEffectEnable 1\r\nanimeBufferMax 4\r\n");
  See({7});
  Show(7);
  EXPECT_EQ(viewer->IsAnimation(), 1);
  std::vector<uint32_t> shown;
  for (int i = 0; i < 10; ++i) {
    gallery.Frame();
    shown.push_back(gallery.Pixel(10, 10));
  }
  EXPECT_EQ(shown, (std::vector<uint32_t>{0x300, 0x300, 0x400, 0x400, 0x500, 0x500, 0x600, 0x600, 0x300, 0x300}));
}

TEST_F(CGViewer, ATransparentCGStandsOverTheBackgroundColour) {
  Open("taBGColorR 0\r\ntaBGColorG 0\r\ntaBGColorB 255\r\n");
  See({8});
  Show(8);
  EXPECT_EQ(viewer->TileTransparent(0), 1);
  gallery.Frame();
  EXPECT_EQ(gallery.Pixel(10, 10), 0x0000FFu);
  EXPECT_EQ(gallery.Pixel(500, 10), 0xFFFFFFu);
}

// --- CG voices ------------------------------------------------------------------------

std::unique_ptr<CNameList> Tokens(const std::string& text, CTempGameFolder& folder) {
  folder.Write("spt/voices.xtx", text);
  auto list = std::make_unique<CNameList>(CCGVoiceList::kListSlots);
  list->LoadFile("spt\\voices.xtx", 0, 1);
  return list;
}

TEST(CGVoiceList, EntriesApplyFromTheirLowestCGAndBadCharactersAreSkipped) {
  CTempGameFolder folder;
  CCGVoiceList list;
  list.Index(Tokens("1 1 va 1 5 vb 0 1 vzero -2 1 vneg 3 2 vc 2 3 - 99999 1 vfar 3", folder));
  EXPECT_EQ(list.IsLoaded(), 1);
  EXPECT_EQ(list.EntryCount(), 4);
  EXPECT_EQ(list.Count(), 3);
  struct Case {
    int32_t chara, cg;
    const char* voice;
  };
  for (const Case& c : {Case{0, 0, "va"}, Case{0, 3, "va"}, Case{0, 4, "vb"}, Case{0, 40, "vb"}, Case{2, 0, nullptr},
                        Case{2, 1, "vc"}, Case{1, 2, "-"}, Case{1, 1, nullptr}, Case{-1, 0, nullptr},
                        Case{7, 0, nullptr}}) {
    const char* voice = list.Pick(c.chara, c.cg);
    EXPECT_EQ(voice ? std::string(voice) : std::string("none"), c.voice ? c.voice : "none") << c.chara << " " << c.cg;
  }
}

TEST(CGVoiceList, LooseFilesGiveNoVoices) {
  CTempGameFolder folder;
  folder.Write("spt/cgVoice.xtx", "1 1 va");
  CCGVoiceList list;
  list.Load();
  EXPECT_EQ(list.IsLoaded(), 0);
  EXPECT_EQ(list.Pick(0, 0), nullptr);
}

TEST_F(CGViewer, TheVoiceOfThePackPlaysAfterItsWaitAndNotAgainForTheSameName) {
  Open("");
  See({0, 1, 2});
  // The pack holds the voice list and the viewer's setup.
  const std::vector<tools::SPackEntry> pack = {{"spt", "cgvoice.xtx", {'1', ' ', '1', ' ', 'v', 'a', ' ', '1', ' ',
                                                                       '3', ' ', 'v', 'b'}},
                                               {"init", "printcg.xtx", {'c', 'g', 'V', 'o', 'i', 'c', 'e', 'W', 'a',
                                                                        'i', 't', 'T', 'i', 'm', 'e', ' ', '3'}}};
  gallery.Folder().Write("iospack.zuq", tools::BuildPackArchive(pack));
  ASSERT_TRUE(LoadPackIndex());
  auto* packed = new CCommonPrintCG(&gallery.Game());
  gallery.Game().SetModeObject(23, packed);
  viewer = packed;
  ReleasePackIndex();
  ASSERT_EQ(viewer->VoiceList()->IsLoaded(), 1);
  Show(0);
  EXPECT_EQ(viewer->VoiceName(), "va");
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(gallery.Game().voices.empty()) << i;
    gallery.Frame();
  }
  EXPECT_EQ(gallery.Game().voices, std::vector<std::string>{"va"});
  gallery.Frame(400, 300, true);
  EXPECT_EQ(Current(), 1);
  for (int i = 0; i < 5; ++i) gallery.Frame();
  EXPECT_EQ(gallery.Game().voices.size(), 1u) << "a picture sharing the voice plays nothing new";
  gallery.Frame(400, 300, true);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(viewer->VoiceName(), "vb");
  for (int i = 0; i < 3; ++i) gallery.Frame();
  EXPECT_EQ(gallery.Game().voices, (std::vector<std::string>{"va", "vb"}));
}

}  // namespace
}  // namespace tsumugi
