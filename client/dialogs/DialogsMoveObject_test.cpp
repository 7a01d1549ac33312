// "Move Objects": the opener's refusal without a stack to move, the keys
// that set the amount (digits, arrows, Home, End, the page keys, clamping),
// what "Ok" sends (with the destination of a drop into a container), and
// that Cancel and Escape send nothing.
#include "dialogs/DialogsMoveObject.h"

#include <gtest/gtest.h>

#include "dialogs/DialogFixture.h"
#include "tools/datfile/TestWorld.h"

namespace {

namespace w = tools::dat::world;

class MoveObjectsTest : public GameDialogFixture {
 protected:
  // A stack of Count coins on the map at (32100, 32200, 7), position 1,
  // dropped on To.
  CGUIModalDialog* Drop(int Count, int ToX, int ToY, int ToZ) {
    Frames.clear();
    SetDraggedObject(TObjectInstance(w::GoldCoin, Count), 32100, 32200, 7, 1);
    DropDraggedObject(ToX, ToY, ToZ, 0);
    ProcessGUIMessage();
    return Frame();
  }
  static int Amount() { return Content<CMoveObjectsDialog>()->Amount->Slider->Value; }
};

TEST_F(MoveObjectsTest, TheKeysSetTheAmountWithinOneAndTheCount) {
  ExpectFrame(Drop(50, 32101, 32200, 7), {"Move Objects",
                                          {{"Ok", CONTENT, 1}, {"Cancel", CONTENT, 2}, {}, {}},
                                          {nullptr, CONTENT, 1},
                                          {nullptr, CONTENT, 2}});
  EXPECT_EQ(Amount(), 50);  // all of them at first
  const struct {
    const char* Keys;
    int Special;  // 0: none
    int Amount;
  } Cases[] = {
      {"2", 0, 2},
      {"5", 0, 25},
      {"", GUIKEY_UP, 26},
      {"", GUIKEY_DOWN, 25},
      {"1", 0, 50},
      {"2", 0, 12},
      {"3", 0, 23},
      {"", GUIKEY_PAGEUP, 33},
      {"", GUIKEY_PAGEDOWN, 23},
      {"", GUIKEY_HOME, 50},
      {"", GUIKEY_END, 1},
      {"", GUIKEY_DOWN, 1},
      {"", GUIKEY_PAGEDOWN, 1},
      {"9", 0, 39},
      {"9", 0, 50},
      {"", GUIKEY_PAGEUP, 50},
  };
  for (const auto& Case : Cases) {
    Keys(Case.Keys);
    if (Case.Special != 0) Key(Case.Special);
    EXPECT_EQ(Amount(), Case.Amount) << Case.Keys << " " << Case.Special;
  }
  Key(GUIKEY_END);
  Keys("37");
  Key(13);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"move (32100,32200,7) 106/1 to (32101,32200,7) x37"}));
}

TEST_F(MoveObjectsTest, ADropIntoAContainerSendsItsPlaceAndCancelSendsNothing) {
  ASSERT_NE(Drop(20, 0xFFFF, 64, 3), nullptr);
  Keys("5");
  Frame()->OkButton->EventTarget.fire();
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"move (32100,32200,7) 106/1 to (65535,64,3) x5"}));
  Pass();

  ASSERT_NE(Drop(20, 0xFFFF, 3, 0), nullptr);
  Frame()->CancelButton->EventTarget.fire();
  Pass();
  ASSERT_NE(Drop(20, 0xFFFF, 3, 0), nullptr);
  Key(27);
  Pass();
  EXPECT_EQ(ModalWindow, nullptr);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MoveObjectsTest, ACountOfOneIsFixedAndNoStackOpensNothing) {
  Frames.clear();
  SetDraggedObject(TObjectInstance(w::GoldCoin, 1), 0xFFFF, 64, 0, 0);
  DropDestination = TDropDestination{32101, 32200, 7};
  ASSERT_NE(Open({MSG_MOVE_OBJECTS_DIALOG, 0, 0}), nullptr);
  Key(GUIKEY_UP);
  Keys("9");
  EXPECT_EQ(Amount(), 1);
  Key(13);
  EXPECT_EQ(SentCommands(), (std::vector<std::string>{"move (65535,64,0) 106/0 to (32101,32200,7) x1"}));
  Pass();
  Frames.clear();

  // No dragged object, or more than 100: nothing opens, the state is reset.
  for (int Count : {0, 101}) {
    SetDraggedObject(TObjectInstance(Count == 0 ? 0 : w::GoldCoin, Count), 32100, 32200, 7, 1);
    SetActionState(ACTIONSTATE_DRAG);
    EXPECT_EQ(Open({MSG_MOVE_OBJECTS_DIALOG, 0, 0}), nullptr) << Count;
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  }
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
}

}  // namespace
