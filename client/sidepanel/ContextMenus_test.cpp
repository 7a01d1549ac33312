/*
 * Builds context menus and pop-ups straight from their constructors and maker functions, then
 * checks their entries, geometry, closing and effects. The first fixture covers the shared menu
 * base, the lens-help window and pop-up placement, and a derived one adds a fake clipboard for the
 * edit menu. The last fixture runs the object and attack menus against creature slots, container
 * views and the commands they send. Much of the input travels through globals such as the mouse
 * position, help anchor, action state and picked objects, so a test sets these before it builds a
 * menu, and the fixtures reset many of them afterwards.
 */
#include "sidepanel/ContextMenus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/ActionState.h"
#include "gui/DialogElements.h"
#include "gui/GUIFixture.h"
#include "gui/Help.h"
#include "protocol/MessageQueue.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"

namespace {

using ::testing::HasSubstr;

// A menu that notes the events of its entries.
class CNotingMenu : public CGUIContextMenu {
 public:
  // Records the id and does not call the base handler, which would end the menu itself. A menu of
  // this kind that closes was therefore closed by its release or key handler.
  void handleEvent(int EventID) override { Events.push_back(EventID); }
  std::vector<int> Events;
};

// Starts each test in the pop-up action state, so that a menu that ends shows up as a change to
// ACTIONSTATE_NONE. Expected sizes are computed from the skin's menu font and not written as
// pixels, so they follow a change of font.
class ContextMenuTest : public LookFixture {
 protected:
  void SetUp() override {
    LookFixture::SetUp();
    SetActionState(ACTIONSTATE_POPUP_MENU);
    // Keeps the pointer off every entry drawn at a non-negative position, so that no highlight
    // appears unless a test moves the mouse.
    MouseX = MouseY = -100;
  }
  void TearDown() override {
    SetActionState(ACTIONSTATE_NONE);
    HelpAnchor = TRect{};
    MouseX = MouseY = 0;
    LookFixture::TearDown();
  }
  static int Font() { return SkinProperties.ContextMenu.TextStyle.FontNumber; }
  static int TextWidth(const char* Text) { return GetTextWidth(Font(), Text); }
  // The children's kinds top-down: "E:<text>" for entries, "-" for lines.
  static std::vector<std::string> Kinds(CGUIComposite& Menu) {
    std::vector<std::string> Out;
    // Anything that is neither an entry nor a line becomes "?", so an unexpected child makes the
    // comparison fail instead of going unnoticed.
    for (CGUIComponent* Child = Menu.getFirstChild(); Child != nullptr; Child = Child->getNext())
      if (auto* Entry = dynamic_cast<CGUIContextMenuAction*>(Child))
        Out.push_back(std::string("E:") + Entry->Text);
      else if (dynamic_cast<CGUIDecorateLine*>(Child) != nullptr)
        Out.push_back("-");
      else
        Out.push_back("?");
    return Out;
  }
};

TEST_F(ContextMenuTest, EntriesAreAsWideAsTheirTextsPlusTheGapAndInsets) {
  CGUIContextMenuAction WithShortcut("Look", "(Shift)", nullptr, 1);
  EXPECT_EQ(WithShortcut.getWidth(), TextWidth("Look") + TextWidth("(Shift)") + 44);
  EXPECT_EQ(WithShortcut.getHeight(), GetFontLineHeight(Font()) + 4);
  CGUIContextMenuAction Plain("Look", nullptr, nullptr, 1);
  // The 44 pixels of gap and insets are counted even when there is no shortcut, so a null shortcut
  // saves only the width of its text.
  EXPECT_EQ(Plain.getWidth(), TextWidth("Look") + 44);
  EXPECT_STREQ(Plain.Shortcut, "");
  // Over-long texts are cut in the entry itself.
  const std::string Long(60, 'x');
  CGUIContextMenuAction Cut(Long.c_str(), Long.c_str(), nullptr, 1);
  EXPECT_EQ(std::string(Cut.Text), Long.substr(0, 49));
  EXPECT_EQ(std::string(Cut.Shortcut), Long.substr(0, 19));

  // The menu refuses them before making an entry.
  CGUIContextMenu Menu;
  // 50 characters is the first length refused, because the 50-byte buffer also holds the
  // terminator; the 20-byte shortcut buffer likewise refuses 20. The longest accepted pair, 49 and
  // 19, is tried last.
  EXPECT_THAT(ErrorOf([&] { Menu.addEntry(1, std::string(50, 'a').c_str(), nullptr); }), HasSubstr("strlen(Text)<50"));
  EXPECT_THAT(ErrorOf([&] { Menu.addEntry(1, "a", std::string(20, 'b').c_str()); }),
              HasSubstr("Shortcut==NULL || strlen(Shortcut)<20"));
  EXPECT_THAT(ErrorOf([&] { Menu.addEntry(1, nullptr, nullptr); }), HasSubstr("Text!=NULL"));
  // The checks run before an entry is created, so a refused call leaves the menu without children.
  EXPECT_EQ(Menu.getFirstChild(), nullptr);
  Menu.addEntry(1, std::string(49, 'a').c_str(), std::string(19, 'b').c_str());
  EXPECT_NE(Menu.getFirstChild(), nullptr);
}

TEST_F(ContextMenuTest, SeparatorsStandOnlyBetweenEntriesAndLayoutStacksThem) {
  CGUIContextMenu Menu;
  Menu.SeparatorPending = true;  // before the first entry: stays pending
  Menu.addEntry(1, "Look", "(Shift)");
  Menu.SeparatorPending = true;
  Menu.SeparatorPending = true;  // twice: one line
  Menu.addEntry(2, "Use", nullptr);
  Menu.addEntry(3, "Trade with ...", nullptr);
  Menu.SeparatorPending = true;  // after the last: never shown
  EXPECT_EQ(Kinds(Menu), (std::vector<std::string>{"E:Look", "-", "E:Use", "E:Trade with ..."}));

  Menu.layoutEntries(100, 100, 800, 600);
  const int Widest = TextWidth("Look") + TextWidth("(Shift)") + 44;
  // The width comes from the widest entry, text and shortcut together, so a short text with a hint
  // can outweigh a longer text without one.
  EXPECT_EQ(Menu.EntryWidth, std::max(Widest, TextWidth("Trade with ...") + 44));
  const int EntryHeight = GetFontLineHeight(Font()) + 4;
  // The first entry starts below a 4-pixel frame. The same 4 pixels return on the other sides,
  // hence the 8 added to the width and the final 4 added to the height.
  int Y = 4;
  std::vector<int> Tops;
  for (CGUIComponent* Child = Menu.getFirstChild(); Child != nullptr; Child = Child->getNext()) {
    EXPECT_EQ(Child->getWidth(), Menu.EntryWidth);  // the line too
    EXPECT_EQ(Child->OffsetX, 4);
    Tops.push_back(Child->OffsetY);
    EXPECT_EQ(Child->OffsetY, Y);
    Y += Child->getHeight();
  }
  EXPECT_EQ(Tops.size(), 4u);
  EXPECT_EQ(Menu.getFirstChild()->getNext()->getHeight(), 8);
  // The last entry drops the line spacing below its text.
  EXPECT_EQ(Menu.getLastChild()->getHeight(), EntryHeight + GetFontHeight(Font()) - GetFontLineHeight(Font()));
  EXPECT_EQ(Menu.getWidth(), Menu.EntryWidth + 8);
  EXPECT_EQ(Menu.getHeight(), Y + 4);
  EXPECT_EQ(Menu.OffsetX, 100);
  EXPECT_EQ(Menu.OffsetY, 100);

  // The nine-piece frame with the menu's skins.
  const int W = Menu.getWidth(), H = Menu.getHeight();
  // The pieces run corners and edges first and the filled centre last. An edge takes its length
  // from what the corners leave: the top one starts at the width of skin 254 and ends where skin
  // 255 begins.
  ASSERT_EQ(Menu.DrawingListLength, 9);
  EXPECT_EQ(Menu.DrawingList[0], TDrawingListEntry(254, 0, 0));
  EXPECT_EQ(Menu.DrawingList[1],
            TDrawingListEntry(260, SkinWidth(254), 0, W - SkinWidth(254) - SkinWidth(255), SkinHeight(260)));
  EXPECT_EQ(Menu.DrawingList[7], TDrawingListEntry(257, W - SkinWidth(257), H - SkinHeight(257)));
  EXPECT_EQ(Menu.DrawingList[8],
            TDrawingListEntry(253, SkinWidth(258), SkinHeight(260), W - SkinWidth(258) - SkinWidth(259),
                              H - SkinHeight(260) - SkinHeight(261)));
}

TEST_F(ContextMenuTest, MenuOpensInsideTheMainWindowBesideTheMouse) {
  struct TCase {
    int X, Y, MainW, MainH;
    bool Left, Up;
  };
  for (const TCase& C : {TCase{100, 100, 800, 600, false, false}, TCase{790, 100, 800, 600, true, false},
                         TCase{100, 595, 800, 600, false, true}, TCase{790, 595, 800, 600, true, true},
                         TCase{5, 5, 20, 20, true, true}}) {
    // Each axis flips on its own. At x 790 of 800 the menu would cross the right edge, so it opens
    // at 790 - W. In the 20 x 20 window both axes flip from 5, and since W is at least 44 + 8 =
    // 52, x would be -47 or less and is held at 0.
    CGUIContextMenu Menu;
    Menu.addEntry(1, "Copy", nullptr);
    Menu.addEntry(2, "Paste", nullptr);
    Menu.layoutEntries(C.X, C.Y, C.MainW, C.MainH);
    const int W = Menu.getWidth(), H = Menu.getHeight();
    EXPECT_EQ(Menu.OffsetX, std::max(C.Left ? C.X - W : C.X, 0)) << C.X << "," << C.Y;
    EXPECT_EQ(Menu.OffsetY, std::max(C.Up ? C.Y - H : C.Y, 0)) << C.X << "," << C.Y;
  }
}

TEST_F(ContextMenuTest, ReleasesAndEscapeChooseOrCloseWithoutAction) {
  auto Make = [] {
    auto Menu = std::make_unique<CNotingMenu>();
    Menu->addEntry(7, "Copy", nullptr);
    Menu->SeparatorPending = true;
    Menu->addEntry(9, "Paste", nullptr);
    Menu->layoutEntries(50, 50, 800, 600);
    return Menu;
  };
  {
    auto Menu = Make();
    CGUIComponent* Paste = Menu->getLastChild();
    // The handlers take points relative to the menu, as the children's offsets are, so 3 pixels
    // past an entry's offset lies inside that entry.
    Menu->handleLeftButtonUp(Paste->OffsetX + 3, Paste->OffsetY + 3, 0);
    EXPECT_EQ(Menu->Events, std::vector<int>{9});
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
  }
  // The separator, the frame, a right release: closed, nothing done.
  for (int Way = 0; Way < 3; ++Way) {
    // The previous round ended the menu, so the state is set again; otherwise the check for
    // ACTIONSTATE_NONE would pass without the handler doing anything.
    SetActionState(ACTIONSTATE_POPUP_MENU);
    auto Menu = Make();
    CGUIComponent* Line = Menu->getFirstChild()->getNext();
    if (Way == 0) Menu->handleLeftButtonUp(Line->OffsetX + 3, Line->OffsetY + 2, 0);
    // Point (1, 1) lies in the 4-pixel frame, where no child is hit.
    if (Way == 1) Menu->handleLeftButtonUp(1, 1, 0);
    // Height 6 falls within the first entry, which starts at 4. A right release thus closes the
    // menu even over an entry, without choosing it.
    if (Way == 2) Menu->handleRightButtonUp(Line->OffsetX + 3, 6, 0);
    EXPECT_TRUE(Menu->Events.empty()) << Way;
    EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE) << Way;
  }
  SetActionState(ACTIONSTATE_POPUP_MENU);
  auto Menu = Make();
  // An ordinary key must leave the menu open; only then does the Escape check (27) show that the
  // key code matters.
  Menu->handleKey('a');
  EXPECT_EQ(GetActionState(), ACTIONSTATE_POPUP_MENU);
  Menu->handleKey(27);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);

  // A bare menu shows one empty entry whose choice closes it.
  SetActionState(ACTIONSTATE_POPUP_MENU);
  CGUIContextMenu Bare;
  // With no entry added, the layout itself puts in the empty one, so a menu always has something
  // to measure and to click.
  Bare.layoutEntries(10, 10, 800, 600);
  EXPECT_EQ(Kinds(Bare), std::vector<std::string>{"E:"});
  auto* Empty = static_cast<CGUIContextMenuAction*>(Bare.getFirstChild());
  EXPECT_EQ(Empty->Target.EventID, 0);
  // The release goes to the entry directly and skips the menu's own release handler, so the state
  // change here comes from the base handleEvent reached through the entry's target.
  Empty->handleLeftButtonUp(0, 0, 0);
  EXPECT_EQ(GetActionState(), ACTIONSTATE_NONE);
}

TEST_F(ContextMenuTest, TheEntryUnderThePointerIsHighlighted) {
  CGUIContextMenuAction Entry("Copy", "Ctrl+C", nullptr, 1);
  // A fixed width puts the right edge at a known place: drawn at x 30, the entry's last inside
  // pixel is 30 + 119 and 30 + 120 is the first outside.
  Entry.setSize(120, Entry.getHeight());
  for (bool Inside : {false, true}) {
    MouseX = Inside ? 30 + 119 : 30 + 120;
    MouseY = 40 + 2;
    Surface->clearCalls();
    Entry.draw(0, 30, 40);
    const std::string Expected =
        "FillRectangle(0, {30,40,120," + std::to_string(GetFontHeight(Font()) + 4) + "}, 128, 128, 128, 255)";
    int Fills = 0;
    for (const std::string& Call : Surface->Calls)
      if (Call.rfind("FillRectangle(", 0) == 0) {
        ++Fills;
        EXPECT_EQ(Call, Expected);
      }
    EXPECT_EQ(Fills, Inside ? 1 : 0);
  }
}

TEST_F(ContextMenuTest, LensHelpWindowSteppedAndHeldWithinItsBounds) {
  CLenshelpWindow Short("Hi");
  EXPECT_EQ(Short.getWidth(), 43);
  EXPECT_EQ(Short.getHeight(), 43);
  ASSERT_EQ(Short.getFirstChild(), Short.Text);
  EXPECT_EQ(Short.Text->OffsetX, 4);
  EXPECT_EQ(Short.Text->getWidth(), 35);
  EXPECT_EQ(Short.DrawingList[0], TDrawingListEntry(57, 0, 0));
  EXPECT_EQ(Short.DrawingList[8].skin, 65);
  // Stepping comes before the limits: 100 rises to 103, 103 stays, and 10 rises to 11 and is then
  // held at 43. For 400 the step gives 403, which the width limit cuts to 322 while the height
  // keeps 403, being under 447.
  for (auto [In, Out] : std::vector<std::pair<int, int>>{{100, 103}, {103, 103}, {104, 107}, {10, 43}, {400, 322}}) {
    Short.setSize(In, In);
    EXPECT_EQ(Short.getWidth(), Out) << In;
    EXPECT_EQ(Short.getHeight(), std::min(Out == 322 ? 403 : Out, 447)) << In;
  }
  // A long text wraps within the widest window and the window hugs it.
  std::string Long;
  for (int i = 0; i < 40; ++i) Long += "word ";
  CLenshelpWindow Wide(Long.c_str());
  // The upper limit 322 has remainder 2 modulo 4, so remainder 3 also proves that the wrapped text
  // settled on a stepped width of at most 319 and not on the limit.
  EXPECT_EQ(Wide.getWidth() % 4, 3);
  EXPECT_LE(Wide.getWidth(), 322);
  EXPECT_GT(Wide.getHeight(), 43);
  EXPECT_THAT(ErrorOf([] { CLenshelpWindow None(nullptr); }), HasSubstr("HelpText!=NULL"));
}

TEST_F(ContextMenuTest, PopupIsPlacedBesideTheHelpAreaInOrder) {
  MainWindowWidth = 800;
  MainWindowHeight = 600;
  struct TCase {
    TRect Anchor;
    int MouseX;
    int X, Y;
  };
  // A pop-up of 103 x 51 with the margin 3.
  const std::vector<TCase> Cases = {
      {{300, 200, 50, 20}, 0, 300 - 103 - 3, 200},            // left, top-aligned
      {{50, 200, 50, 20}, 0, 50 + 50 + 3, 200},               // right, top-aligned
      {{300, 570, 50, 20}, 0, 300 - 103 - 3, 570 + 20 - 51},  // left, bottom-aligned
      {{0, 0, 800, 20}, 0, 0 + 3, 20 + 3},                    // below (x 0 counts as the margin)
      {{0, 560, 800, 40}, 0, 3, 560 - 51 - 3},                // above
      {{0, 0, 800, 600}, 100, 800 - 103 - 3, 3},              // nowhere: top right
      {{0, 0, 800, 600}, 500, 3, 3},                          // nowhere: top left
  };
  for (const TCase& C : Cases) {
    CProbeComposite Popup(0, 0, 103, 51);
    // The placement reads the anchor and the pointer from globals, so both must be set before the
    // call. With the anchor at x 50, the left side would need 50 - 103 - 3 = -56, so the right
    // side is taken at 103. With the anchor at y 570, top alignment would end at 621, past 600, so
    // the pop-up is bottom-aligned at 539.
    HelpAnchor = C.Anchor;
    MouseX = C.MouseX;
    PlacePopupInMainWindow(&Popup);
    EXPECT_EQ(Popup.OffsetX, C.X) << C.Anchor.x << "," << C.Anchor.y;
    EXPECT_EQ(Popup.OffsetY, C.Y) << C.Anchor.x << "," << C.Anchor.y;
  }
  // The anchor fills the window, so only the corners remain. With the pointer at the left the
  // right corner is chosen, and 800 - 900 - 3 = -103 is reported as an error instead of being
  // clamped to 0.
  CProbeComposite TooWide(0, 0, 900, 51);
  HelpAnchor = TRect{0, 0, 800, 600};
  MouseX = 10;
  EXPECT_THAT(ErrorOf([&] { PlacePopupInMainWindow(&TooWide); }), HasSubstr("newX>=0"));
}

class EditMenuTest : public ContextMenuTest {
 protected:
  CFakeClipboard Clipboard;
};

// Cut and Delete need a selection in a writable field, Copy needs only the selection, Paste needs
// a writable field and clipboard text, and Select All is offered in every case. Groups that stay
// empty leave no line behind: with only Paste before Select All there is one separator, and with
// Select All alone there is none.
TEST_F(EditMenuTest, EntriesFollowSelectionReadOnlyAndClipboard) {
  struct TCase {
    bool Selection, ReadOnly, ClipboardText;
    std::vector<std::string> Kinds;
  };
  const std::vector<TCase> Cases = {
      {true, false, true, {"E:Cut", "E:Copy", "E:Paste", "-", "E:Delete", "-", "E:Select All"}},
      {true, false, false, {"E:Cut", "E:Copy", "-", "E:Delete", "-", "E:Select All"}},
      {false, false, true, {"E:Paste", "-", "E:Select All"}},
      {false, false, false, {"E:Select All"}},
      {true, true, true, {"E:Copy", "-", "E:Select All"}},
      {false, true, true, {"E:Select All"}},
  };
  for (const TCase& C : Cases) {
    CGUIEdit Edit(40, C.ReadOnly);
    Edit.setText("hello world");
    if (C.Selection) {
      Edit.setSelectionAnchor(0);
      Edit.setSelectionEnd(5);
    }
    Clipboard.Text = C.ClipboardText ? "pasted" : "";
    CEditContextMenu Menu(&Edit, 10, 10, 800, 600);
    EXPECT_EQ(Kinds(Menu), C.Kinds) << C.Selection << C.ReadOnly << C.ClipboardText;
  }
}

// The steps build on one another, so their order matters. Copy stores "hello", Cut leaves "
// world", whose six characters Select All then counts, Delete empties the field, and Paste brings
// back the stored "hello". The menu's own ids are translated to the field's events, for example
// 10203 to 16 for copy.
TEST_F(EditMenuTest, EntriesPerformTheFieldsOwnEvents) {
  CGUIEdit Edit(40, false);
  Edit.setFocus(true);
  Edit.setText("hello world");
  Edit.setSelectionAnchor(0);
  Edit.setSelectionEnd(5);
  Clipboard.Text = "";
  CEditContextMenu(&Edit, 0, 0, 800, 600).handleEvent(10203);  // Copy
  EXPECT_EQ(Clipboard.Text, std::optional<std::string>("hello"));
  CEditContextMenu(&Edit, 0, 0, 800, 600).handleEvent(10201);  // Cut
  EXPECT_STREQ(Edit.getText(), " world");
  CEditContextMenu(&Edit, 0, 0, 800, 600).handleEvent(10206);  // Select All
  EXPECT_EQ(Edit.getSelectionCount(), 6);
  CEditContextMenu(&Edit, 0, 0, 800, 600).handleEvent(10202);  // Delete
  EXPECT_STREQ(Edit.getText(), "");
  CEditContextMenu(&Edit, 0, 0, 800, 600).handleEvent(10200);  // Paste
  EXPECT_STREQ(Edit.getText(), "hello");
  // An id that belongs to no entry raises an error, so a new entry without its case in handleEvent
  // is noticed as soon as it is chosen.
  EXPECT_THAT(ErrorOf([&] { CEditContextMenu(&Edit, 0, 0, 800, 600).handleEvent(5); }), HasSubstr("unknown event"));
  EXPECT_THAT(ErrorOf([] { CEditContextMenu(nullptr, 0, 0, 800, 600); }), HasSubstr("_Edit!=NULL"));
  // The pump's maker takes the field from the message word; another
  // component gets no menu.
  std::unique_ptr<CGUIComponent> Made(NewEditContextMenu(&Edit, 0, 0, 800, 600));
  EXPECT_NE(dynamic_cast<CEditContextMenu*>(Made.get()), nullptr);
  CGUIComposite NotAnEdit;
  EXPECT_EQ(NewEditContextMenu(&NotAnEdit, 0, 0, 800, 600), nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The object and attack menus.

#include "chat/Buddies.h"
#include "chat/Talk.h"
#include "sidepanel/SidePanelFixture.h"

namespace {

using TKinds = std::vector<std::string>;
namespace w = tools::dat::world;

// Opens object menus for the player's own creature, another player and a monster, and reads the
// results back as entry texts and sent commands. The menu is held by the fixture, so a test can
// open one, choose from it and replace it by opening the next.
class ObjectMenuTest : public sidepanel_test::SidePanelTest {
 protected:
  void SetUp() override {
    SidePanelTest::SetUp();
    InitTalk();  // the console's buffers
    Own = AssignCreatureSlot(0, protocol_test::PLAYER_ID);
    snprintf(Own->Name, sizeof Own->Name, "Me");
    Cid = AssignCreatureSlot(0, 0x10);
    snprintf(Cid->Name, sizeof Cid->Name, "Cid");
    Rat = AssignCreatureSlot(0, 0x40000001);
    snprintf(Rat->Name, sizeof Rat->Name, "Rat");
  }
  void TearDown() override {
    // The menu goes first, while the state it was built on still exists; left to the fixture's
    // destructor, it would outlive the whole teardown.
    Menu.reset();
    SetActionState(ACTIONSTATE_NONE);
    ClearPickedObjects();
    RightClickCreature = 0;
    AttackTarget = FollowTarget = 0;
    Settings.ClassicControl = false;
    ClearIgnoreList();
    ClearWhiteList();
    TContainerViewManager::getInstance()->CloseAllViews();
    ExitTalk();
    SidePanelTest::TearDown();
  }
  // The menu of a right click on Object at (x, y, z).
  TKinds Open(const TObjectInstance& Object, int x, int y, int z, int StackPos, uint32_t Creature = 0) {
    // The menu's constructor takes its objects from these stored picks, so they must be set before
    // the maker runs. The result is dereferenced at once, so Open suits only picks that yield a
    // menu; the case without one calls the maker directly.
    SetLookedObject(Object, x, y, z, StackPos);
    SetUsedObject(Object, x, y, z, StackPos);
    RightClickCreature = Creature;
    Menu.reset(static_cast<CGUIContextMenu*>(NewObjectContextMenu(10, 10, 600, 500)));
    return Kinds(*Menu);
  }
  // Joins the shortcut to the text with a space, so one comparison covers both: "Look (Shift)"
  // with the hint, "Look" without it.
  static TKinds Kinds(CGUIComposite& Menu) {
    TKinds Out;
    for (CGUIComponent* Child = Menu.getFirstChild(); Child != nullptr; Child = Child->getNext())
      if (auto* Entry = dynamic_cast<CGUIContextMenuAction*>(Child))
        Out.push_back(std::string(Entry->Text) + (Entry->Shortcut[0] != 0 ? std::string(" ") + Entry->Shortcut : ""));
      else
        Out.push_back("-");
    return Out;
  }
  // The event of the entry with that text.
  int EventOf(const std::string& Text) {
    // Compares the text alone, so "Open" finds the entry shown as "Open (Ctrl)". The first match
    // wins, and -1 means that the menu has no such entry.
    for (CGUIComponent* Child = Menu->getFirstChild(); Child != nullptr; Child = Child->getNext())
      if (auto* Entry = dynamic_cast<CGUIContextMenuAction*>(Child))
        if (Text == Entry->Text) return Entry->Target.EventID;
    return -1;
  }
  // Calls the event handler without a mouse release, so the fixture's menu stays usable and
  // several entries can be chosen from it in turn.
  void Choose(const std::string& Text) { Menu->handleEvent(EventOf(Text)); }

  std::unique_ptr<CGUIContextMenu> Menu;
  TCreature* Own = nullptr;
  TCreature* Cid = nullptr;
  TCreature* Rat = nullptr;
};

TEST_F(ObjectMenuTest, ABackpackOpensInItsWindowOrANewOne) {
  EXPECT_EQ(Open(TObjectInstance(w::Backpack, 0), 100, 100, 7, 1), (TKinds{"Look (Shift)", "Open (Ctrl)"}));
  Choose("Open");
  EXPECT_EQ(Commands(), (std::vector<std::string>{"use (100,100,7) 111/1 in window 0"}));
  // Classic control drops the key hints but keeps the same entries in the same order.
  Settings.ClassicControl = true;
  EXPECT_EQ(Open(TObjectInstance(w::Backpack, 0), 100, 100, 7, 1), (TKinds{"Look", "Open"}));
  Settings.ClassicControl = false;
  // Inside container 3, which has a parent.
  sidepanel_test::SidePanelTest::OpenBag(3, 8, 4, 0, 4, false, true, true);
  // An x of 0xFFFF marks a position that is not on the map; y 67 is 64 + 3 for container 3, and z
  // is the slot, here 2.
  EXPECT_EQ(Open(TObjectInstance(w::Backpack, 0), 0xFFFF, 67, 2, 2),
            (TKinds{"Look (Shift)", "Open (Ctrl)", "Open in new window", "-", "Move up"}));
  Choose("Open");
  Choose("Open in new window");
  Choose("Move up");
  Choose("Look");
  // The commands come in the order of the choices, without the one already read above. "Open"
  // reuses window 3, where the backpack lies, while "Open in new window" asks for window 0. "Move
  // up" keeps the container's position and replaces slot 2 by 254.
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{"use (65535,67,2) 111/2 in window 3", "use (65535,67,2) 111/2 in window 0",
                                      "move (65535,67,2) 111/2 to (65535,67,254) x1", "look (65535,67,2) 111/2"}));
  // The server closed the container before the menu was built: no "Move up".
  TContainerViewManager::getInstance()->CloseView(3);
  // The object's position still names container 3, so "Open in new window" remains; "Move up"
  // depends on the open view and its parent and goes with it.
  EXPECT_EQ(Open(TObjectInstance(w::Backpack, 0), 0xFFFF, 67, 2, 2),
            (TKinds{"Look (Shift)", "Open (Ctrl)", "Open in new window"}));
  // A rope is used with something; nothing to act on opens no menu.
  EXPECT_EQ(Open(TObjectInstance(w::Rope, 0), 0xFFFF, 3, 0, 0), (TKinds{"Look (Shift)", "Use with ... (Ctrl)"}));
  ClearPickedObjects();
  EXPECT_EQ(NewObjectContextMenu(10, 10, 600, 500), nullptr);
}

TEST_F(ObjectMenuTest, CreaturesGetTheirEntriesByKind) {
  // The second value of a creature object is the creature's id. The same id is also passed to Open
  // as the right-clicked creature.
  const TObjectInstance Player(CREATURE, 0x10), Monster(CREATURE, 0x40000001), Me(CREATURE, protocol_test::PLAYER_ID);
  EXPECT_EQ(Open(Player, 100, 100, 7, 1, 0x10),
            (TKinds{"Look (Shift)", "-", "Attack (Alt)", "Follow", "-", "Message to Cid", "Add to VIP list",
                    "Ignore Cid", "Invite to Party", "-", "Report Name", "Report Bot/Macro", "-", "Copy Name"}));
  EXPECT_EQ(Open(Monster, 100, 100, 7, 1, 0x40000001),
            (TKinds{"Look (Shift)", "-", "Attack (Alt)", "Follow", "-", "Copy Name"}));
  Own->PARTYFlag = 0;
  EXPECT_EQ(Open(Me, 100, 100, 7, 1, protocol_test::PLAYER_ID),
            (TKinds{"Look (Shift)", "-", "Set Outfit", "Mount", "Open Prey Dialog", "-", "Copy Name"}));
  // A party leader outside a fight.
  Own->PARTYFlag = 4;
  Open(Me, 100, 100, 7, 1, protocol_test::PLAYER_ID);
  EXPECT_NE(EventOf("Enable Shared Experience"), -1);
  EXPECT_NE(EventOf("Leave Party"), -1);
  // Entries are decided when the menu is built, so a changed condition shows only after opening it
  // again. With this bit set, "Leave Party" is withheld.
  PlayerData.ConditionFlags = 0x80;
  Open(Me, 100, 100, 7, 1, protocol_test::PLAYER_ID);
  EXPECT_EQ(EventOf("Leave Party"), -1);
  PlayerData.ConditionFlags = 0;

  // The party table, from the own shield and the other's.
  struct TCase {
    int Own, Other;
    TKinds Entries;
  };
  // The entries depend on the pair of shields, not on either one: the other's shield 2 offers a
  // revocation to an own 1 or 4 but nothing to an own 5. Several rules can apply at once, as for
  // 4/6, which gives both an invitation and "Join Aggression".
  const TCase Party[] = {
      {0, 1, {"Join Cid's Party"}},
      {2, 11, {}},
      {0, 0, {"Invite to Party"}},
      {1, 2, {"Revoke Cid's Invitation"}},
      {1, 3, {}},
      {3, 4, {"Join Aggression"}},
      {5, 2, {}},
      {4, 2, {"Revoke Cid's Invitation"}},
      {6, 3, {"Pass Leadership to Cid", "Join Aggression"}},
      {8, 11, {"Join Aggression"}},
      {10, 1, {"Invite to Party"}},
      {4, 6, {"Invite to Party", "Join Aggression"}},
      {11, 0, {}},  // an own shield beyond the known ones offers nothing
  };
  for (const TCase& C : Party) {
    SCOPED_TRACE(std::to_string(C.Own) + "/" + std::to_string(C.Other));
    Own->PARTYFlag = C.Own;
    Cid->PARTYFlag = C.Other;
    const TKinds All = Open(Player, 100, 100, 7, 1, 0x10);
    // The party entries stand between "Ignore Cid" and the next line, so cutting out that stretch
    // keeps the table free of the other entries. Where the line follows directly, the stretch is
    // empty, as for 2/11.
    const auto From = std::find(All.begin(), All.end(), "Ignore Cid") + 1;
    const auto To = std::find(From, All.end(), "-");
    EXPECT_EQ(TKinds(From, To), C.Entries);
  }
}

TEST_F(ObjectMenuTest, CreatureActionsAndTheIgnoreListsPermanence) {
  const TObjectInstance Player(CREATURE, 0x10);
  Open(Player, 100, 100, 7, 1, 0x10);
  Choose("Attack");
  EXPECT_EQ(AttackTarget, 0x10u);
  Open(Player, 100, 100, 7, 1, 0x10);
  // The menu is opened again because its label is fixed at construction; with the creature now the
  // attack target, "Stop Attack" appears.
  EXPECT_NE(EventOf("Stop Attack"), -1);
  Choose("Follow");
  EXPECT_EQ(FollowTarget, 0x10u);
  // Following replaces the attack: the target is cleared locally, and only the follow command is
  // sent, with no separate command to stop attacking. The ids appear in decimal, 0x10 as 16.
  EXPECT_EQ(AttackTarget, 0u);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"attack 16", "follow 16"}));
  // A name that the white list exempts from its permanent ignore entry.
  AddToIgnoreList("Cid", true);
  AddToWhiteList("Cid", false);
  // Without this state the menu would offer "Unignore Cid". The white list hides the permanent
  // entry, so "Ignore Cid" is offered for a name already listed, and choosing it must not turn
  // that entry into a temporary one.
  ASSERT_FALSE(IsIgnored(0, "Cid"));
  Open(Player, 100, 100, 7, 1, 0x10);
  Choose("Ignore Cid");
  EXPECT_TRUE(IsIgnoredPermanently("Cid"));
  // Once the exemption is gone the list entry takes effect again, so the next menu offers the
  // opposite action.
  ClearWhiteList();
  Open(Player, 100, 100, 7, 1, 0x10);
  Choose("Unignore Cid");
  EXPECT_FALSE(IsIgnored(0, "Cid"));
  // Reports go to the dialog with the name.
  Open(Player, 100, 100, 7, 1, 0x10);
  Choose("Report Bot/Macro");
  CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
  // Stops the test here if nothing was queued, since the lines below read through the pointer.
  ASSERT_NE(Message, nullptr);
  EXPECT_EQ(Message->Type, MSG_REPORT_DIALOG);
  const auto* Report = MessagePointer<TReportData>(Message->Data2);
  EXPECT_STREQ(Report->Name, "Cid");
  EXPECT_EQ(Report->getReportKind(), TReport::BOT_REPORT);
  // The popped message belongs to the test, which releases its data first and then the message.
  // Report points at that data, so it must be read before this.
  Message->FreeMessageData();
  delete Message;
  // The attack menu: the same entries without hints; a creature gone opens
  // none.
  Menu.reset(static_cast<CGUIContextMenu*>(NewAttackContextMenu(0x40000001, 10, 10, 600, 500)));
  EXPECT_EQ(Kinds(*Menu), (TKinds{"Attack", "Follow", "-", "Copy Name"}));
  // No slot was assigned to this id, so the maker returns null instead of a menu for an unknown
  // creature.
  EXPECT_EQ(NewAttackContextMenu(0x40000099, 10, 10, 600, 500), nullptr);
}

}  // namespace
