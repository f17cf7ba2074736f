// The object selection (mode 41) on a whole headless game: which set shows,
// objects shown and choosable by their variables, add items on their objects,
// the hover variable and the auto pictures, the frames without input and the
// result rules (a choice writes object and add item; the backlog writes nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/gamesystem/CCommonSelectObject.h"
#include "modes/gamesystem/CSelectObjectType.h"
#include "modes/gamesystem/ScriptVars.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// The numbers only have to match the names that Open registers. kAppear and kOk each start a run
// of four, one for each object, and kAdd a run of two, so the runs must not overlap: 1500 to 1503,
// 1510 to 1513, 1530 and 1531.
constexpr int32_t kType = 1520, kResult = 1521, kAddResult = 1522, kHover = 1523;
constexpr int32_t kAppear = 1500, kOk = 1510, kAdd = 1530;

// Four objects of 100 x 80 at x = 100, 250, 400, 550, y = 200; two add items
// of 30 x 30; the appear, choose-ok and add variables of the objects.
std::string ObjectSet(const std::string& extra) {
  // Size, picture and click time are given for object 1 and add item 1 only. The tests click
  // objects 2 to 4 as if they had the same 100 x 80 size, so they depend on later items taking
  // these keys from the first.
  std::string text = extra + "objectNumber 4\r\naddObjectNumber 2\r\nobject1SizeX 100\r\nobject1SizeY 80\r\n"
                             "object1Filename obj\r\nobject1ClickTime 0\r\nadd1SizeX 30\r\nadd1SizeY 30\r\n"
                             "add1Filename addpic\r\nadd1ClickTime 0\r\naddPrintX 5\r\naddPrintY 6\r\n";
  for (int i = 1; i <= 4; ++i) {
    const std::string n = std::to_string(i);
    text += "object" + n + "PrintX " + std::to_string(100 + 150 * (i - 1)) + "\r\nobject" + n + "PrintY 200\r\n";
    text += "objectAppearVarName" + n + " ap" + n + "\r\nobjectSelectOkVarName" + n + " ok" + n + "\r\n";
  }
  return text + "addVarName1 ad1\r\naddVarName2 ad2\r\n";
}

// Open builds the folder and sets the variables, a test then changes what it needs, and entering
// mode 41 makes the screen act on it. Tests that change a variable afterwards enter again before
// they look.
class SelectObject : public ::testing::Test {
 protected:
  // The first argument adds keys to the screen's own file, the second to set 1 only. The add
  // offsets 10 and 20 written here are the screen's, and they are summed with the set's 5 and 6.
  void Open(const std::string& keys, const std::string& setKeys = "") {
    select.Open("selectobjectIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/SelectObject.xtx", keys + "objectTypeVarName ty\r\nresultVarName res\r\n"
                                              "resultAddVarName resadd\r\naddPrintX 10\r\naddPrintY 20\r\n");
      f.Write("init/selectobjecttype1.xtx", ObjectSet(setKeys));
      // Set 2 differs from set 1 in its object count, its background and its lack of add items, so
      // a test can tell from any of these which set was loaded.
      f.Write("init/selectobjecttype2.xtx", "objectNumber 1\r\nfilenameBG bg2\r\n");
      std::vector<std::pair<int32_t, std::string>> names = {
          {kType, "ty"}, {kResult, "res"}, {kAddResult, "resadd"}, {kHover, "hov"}, {kAdd, "ad1"}, {kAdd + 1, "ad2"}};
      for (int i = 0; i < 4; ++i) {
        names.push_back({kAppear + i, "ap" + std::to_string(i + 1)});
        names.push_back({kOk + i, "ok" + std::to_string(i + 1)});
      }
      testing::WriteVarNames(f, names);
      WriteSolidPicture(f, "sys/idou_bg", 800, 600, 0x203040);
      WriteSolidPicture(f, "sys/bg2", 800, 600, 0x302010);
      WriteSolidPicture(f, "sys/obj", 400, 80, 0x808080);
      WriteSolidPicture(f, "sys/addpic", 120, 30, 0xFFFF00);
      // The two colours differ only in the last digit, which is enough to tell the pictures apart:
      // bgx0 belongs to no object under the pointer, bgx1 to object 1.
      WriteSolidPicture(f, "bg/bgx0", 16, 16, 0x000010);
      WriteSolidPicture(f, "bg/bgx1", 16, 16, 0x000011);
    });
    screen = select.Mode<CCommonSelectObject>(41);
    ASSERT_NE(screen, nullptr);
    // Each object starts shown and choosable, so a test only has to switch off the ones it is
    // about.
    for (int i = 0; i < 4; ++i) {
      select.Game().SetVar(kAppear + i, 1);
      select.Game().SetVar(kOk + i, 1);
    }
    // 99 can't come from a choice here, since objects count from 1 to 4 and 0 stands for no add
    // item. A variable still at 99 was therefore not written.
    select.Game().SetVar(kResult, 99);
    select.Game().SetVar(kAddResult, 99);
  }
  // Two frames pass with the pointer outside the objects, so the next frame is the third, the
  // first in which objects take a click. Tests of the waiting itself call select.Enter instead.
  void Enter() {
    select.Enter(41);
    for (int i = 0; i < 2; ++i) select.Frame(0, 0);
  }
  // The middle of an object counted from 0: X(2) is 450, inside 400 to 499. Results count from 1,
  // so a click at X(2) is object 3.
  static int32_t X(int32_t object) { return 150 + 150 * object; }

  CGameSystemRig select;
  CCommonSelectObject* screen = nullptr;
};

TEST_F(SelectObject, ATypeOutsideTheSetsShowsSetOne) {
  Open("selectObjectMax 2\r\n");
  // With two sets, 0 and -5 lie below the range and 3 lies just above it.
  for (int32_t t : {0, 3, -5}) {
    select.Game().SetVar(kType, t);
    select.Enter(41);
    EXPECT_EQ(screen->Type(), 1) << t;
    EXPECT_EQ(screen->Objects()->Count(), 4);
  }
  const int32_t two = 2;
  // The command only has to write the type variable; the entry that follows turns it into the
  // shown set.
  screen->UserCommand(1, &two);
  EXPECT_EQ(select.Var(kType), 2) << "the user command's argument is the type";
  select.Enter(41);
  select.Frame(0, 0);
  EXPECT_EQ(screen->Type(), 2);
  EXPECT_EQ(select.Pixel(700, 500), 0x302010u) << "the set's own background";
  ASSERT_NE(screen->Set(), nullptr);
  EXPECT_EQ(screen->Set()->addObjectNumber, 0);
  EXPECT_EQ(screen->Adds(), nullptr);
}

TEST_F(SelectObject, HiddenAndDisabledObjectsCannotBeChosen) {
  Open("");
  select.Game().SetVar(kAppear + 1, 0);
  select.Game().SetVar(kOk + 2, 0);
  Enter();
  EXPECT_EQ(screen->Objects()->Button(1)->exists, 0);
  EXPECT_EQ(screen->Objects()->Button(2)->exists, 1);
  EXPECT_EQ(screen->Objects()->Button(2)->state, CCommonButton::kDisabledState);
  // The first choosable object is 0, and one before it among four wraps round to 3, so a first
  // step forward lands on object 0.
  EXPECT_EQ(screen->KeyCursor(), 3) << "one before the first choosable object, cyclically";
  select.Frame(X(1), 240, true);
  select.Frame(X(2), 240, true);
  // One more frame without a click, so that a choice acted on a frame late would also be caught.
  select.Frame();
  EXPECT_EQ(select.Var(kResult), 99);
  EXPECT_TRUE(select.Game().runs.empty());
  select.Frame(X(3), 240, true);
  EXPECT_EQ(select.Var(kResult), 4);
  EXPECT_EQ(select.Var(kAddResult), 0) << "no add item on it";
  EXPECT_EQ(select.Game().runs.size(), 1u);
}

TEST_F(SelectObject, AnAddItemSitsOnItsObjectAndChoosesIt) {
  Open("");
  // The variable holds the object's number from 1, so 3 puts add item 1 on the object with index
  // 2. Attached takes the index and answers with the add item's number from 1.
  select.Game().SetVar(kAdd, 3);
  Enter();
  EXPECT_EQ(screen->Attached(2), 1);
  const CCommonButton* add = screen->Adds()->Button(0);
  EXPECT_EQ(add->exists, 1);
  EXPECT_EQ(add->printX, 400 + 10 + 5) << "the object, the screen's and the set's add offsets";
  EXPECT_EQ(add->printY, 200 + 20 + 6);
  EXPECT_EQ(screen->Adds()->Button(1)->exists, 0) << "an add item on no object is hidden";
  // A second add item on the same object takes its place.
  select.Game().SetVar(kAdd + 1, 3);
  Enter();
  EXPECT_EQ(screen->Attached(2), 2);
  // A value of 0 takes the second add item off every object, and the next entry gives the place
  // back to the first.
  select.Game().SetVar(kAdd + 1, 0);
  Enter();
  // This point is inside both the add item (415 to 444, 226 to 255) and object 3 (400 to 499, 200
  // to 279). One click has to write both numbers.
  select.Frame(420, 230, true);
  EXPECT_EQ(select.Var(kResult), 3);
  EXPECT_EQ(select.Var(kAddResult), 1);
}

TEST_F(SelectObject, WithAddOnlyOnlyObjectsWithAnAddItemCanBeChosen) {
  Open("", "addOnlyFlag 1\r\n");
  select.Game().SetVar(kAdd, 2);
  Enter();
  EXPECT_FALSE(screen->Choosable(0));
  EXPECT_TRUE(screen->Choosable(1));
  // y 270 is below the add items, which end at 255, so these clicks hit the object itself. The add
  // result is still 1 for object 2, because it comes from what is attached and not from what was
  // hit.
  select.Frame(X(0), 270, true);
  select.Frame();
  EXPECT_EQ(select.Var(kResult), 99);
  select.Frame(X(1), 270, true);
  EXPECT_EQ(select.Var(kResult), 2);
  EXPECT_EQ(select.Var(kAddResult), 1);
}

TEST_F(SelectObject, ObjectsWaitTwoFramesAndAddItemsOne) {
  Open("");
  select.Game().SetVar(kAdd, 1);
  select.Enter(41);
  select.Frame(X(1), 240, true);
  EXPECT_EQ(select.Var(kResult), 99) << "frame 1: nothing";
  // The point lies on object 1 and on its add item at (115, 226). Objects don't answer until frame
  // 3, so a result in frame 2 can only come from the add item.
  select.Frame(120, 230, true);
  EXPECT_EQ(select.Var(kResult), 1) << "frame 2: the add item answers";
  select.Game().SetVar(kResult, 99);
  // Entering again starts the wait anew; otherwise the objects would already answer in the first
  // of these frames.
  select.Enter(41);
  select.Frame(X(1), 240, true);
  select.Frame(X(1), 240, true);
  EXPECT_EQ(select.Var(kResult), 99) << "frame 2: not the objects yet";
  select.Frame(X(1), 240, true);
  EXPECT_EQ(select.Var(kResult), 2);
}

TEST_F(SelectObject, TheHoverVariableAndTheAutoPicturesFollowThePointer) {
  Open("onButtonVarName hov\r\nautoPicLoad 1\r\nautoPicLayerTag2 bgx\r\n");
  Enter();
  CPicture* layer = StoryLayerPicture(&select.Game(), 2);
  EXPECT_EQ(layer->Pixels32()[0] & 0xFFFFFF, 0x000010u);
  // The layer isn't checked here, as the folder has no picture for object 4; only the hover
  // variable is.
  select.Frame(X(3), 240);
  EXPECT_EQ(select.Var(kHover), 4);
  select.Frame(X(0), 240);
  EXPECT_EQ(select.Var(kHover), 1);
  EXPECT_EQ(layer->Pixels32()[0] & 0xFFFFFF, 0x000011u);
  EXPECT_EQ(select.Game().AutoPictureFlag(2), 1);
  select.Frame(10, 10);
  EXPECT_EQ(select.Var(kHover), 0);
  EXPECT_EQ(layer->Pixels32()[0] & 0xFFFFFF, 0x000010u);
}

TEST_F(SelectObject, TheWheelOpensTheBacklogAndTheScreenComesBackWithoutAResult) {
  Open("backLogOk 1\r\nautoPicLoad 1\r\nautoPicLayerTag2 bgx\r\n");
  Enter();
  EXPECT_EQ(select.Game().IsBackLogModeFlag(41), 1);
  select.Frame(0, 0, false, 1);
  // The change of mode may take several frames. The checks below describe the state after leaving,
  // so they make sense only once mode 7 is reached.
  ASSERT_TRUE(select.RunUntilMode(7));
  EXPECT_EQ(select.Game().AutoPictureFlag(2), 0);
  EXPECT_EQ(select.Var(kResult), 99);
  EXPECT_TRUE(select.Game().runs.empty());
  // The backlog must carry 41 as its return mode, or closing it would not lead back to this
  // selection.
  EXPECT_EQ(select.Game().GetModeObject(7)->GetReturnMode(), 41);
}

}  // namespace
}  // namespace tsumugi
