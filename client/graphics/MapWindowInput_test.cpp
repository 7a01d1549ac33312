// The map window's input: clicks under both button schemes against the
// commands that went out (decoded by the tools' codec) and the GUI messages
// posted, the point-to-field mapping, the help lens, the key shortcuts, and
// the server states that make a click do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphics/MapFixture.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/CommandCapture.h"
#include "protocol/MessageQueue.h"
#include "protocol/TalkModes.h"
#include "shell/Control.h"
#include "support/ErrorReports.h"

namespace {

using namespace maptest;

// Types beyond the map fixture's.
constexpr int ROPE = TOP2 + 1;        // USEWITH
constexpr int BAG = TOP2 + 2;         // CONTAINER
constexpr int LADDER = TOP2 + 3;      // LENSHELP 1105
constexpr int BLANK_LENS = TOP2 + 4;  // LENSHELP 0
constexpr int CURTAIN = TOP2 + 5;     // STACKCLASS2, LOOKTHROUGH

constexpr uint32_t MONSTER_ID = 0x40000001;
constexpr uint32_t FRIEND_ID = 0x10000002;

// The scene, on the player's floor (window floor 0, world floor 7): a
// monster east of the player, a rope, a plain item, a stack of 20 coins and
// a bag further east, another player west.
constexpr int MONSTER_X = 9, ROPE_X = 10, ITEM_X = 11, COINS_X = 12, BAG_X = 13, LADDER_X = 14;
constexpr int FRIEND_X = 7;
constexpr int ROW = 6;

class MapInputTest : public TCommandCapture<TMapScenes<RecordingFixture>> {
 protected:
  void SetUp() override {
    TCommandCapture::SetUp();
    SetUpWorld();
    tools::dat::File Types = BuildMapTypes();
    const auto Add = [&](std::vector<tools::dat::Flag> Flags) {
      tools::dat::Entry E;
      E.Flags = std::move(Flags);
      E.Groups = {tools::dat::SimpleGroup()};
      E.Groups[0].Sprites = {6};
      Types.Objects.push_back(std::move(E));
    };
    Add({tools::dat::MakeFlag(tools::dat::FLAG_USEWITH)});
    Add({tools::dat::MakeFlag(tools::dat::FLAG_CONTAINER)});
    Add({tools::dat::MakeFlag(tools::dat::FLAG_LENSHELP, {1105})});
    Add({tools::dat::MakeFlag(tools::dat::FLAG_LENSHELP, {0})});
    Add({tools::dat::MakeFlag(tools::dat::FLAG_STACKCLASS2), tools::dat::MakeFlag(tools::dat::FLAG_LOOKTHROUGH)});
    tools::dat::Save(GetFilePath(OBJECTDATA_FILE, false), Types);
    LoadObjectTypes(GetFilePath(OBJECTDATA_FILE, false));
    Load();
    InitGUILook();
    Map = std::make_unique<CMapWindow>();
    Map->setSize(MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);

    AddCreature(MONSTER_ID, "Rat", MONSTER_X, ROW, 0, HUMAN);
    AddCreature(FRIEND_ID, "Friend", FRIEND_X, ROW, 0, HUMAN);
    Put(ROPE_X, ROW, 0, ROPE);
    Put(ITEM_X, ROW, 0, ITEM);
    Put(COINS_X, ROW, 0, COINS, 20);
    Put(BAG_X, ROW, 0, BAG);
    Put(LADDER_X, ROW, 0, LADDER);
    Frame();  // the creature information list and the top floor

    GUIMessageQueue.ClearMessages();
    SetActionState(ACTIONSTATE_NONE);
    ClearPickedObjects();
    RightClickCreature = 0;
    TargetSequenceNumber = 0;
  }
  void TearDown() override {
    Map.reset();
    GUIMessageQueue.ClearMessages();
    SetActionState(ACTIONSTATE_NONE);
    ClearPickedObjects();
    CancelPlayerWalk();
    TearDownWorld();
    TCommandCapture::TearDown();
  }

  void Frame() {
    Surface->clear();
    Map->draw(SCREEN_SURFACE, 0, 0);
  }
  // The centre of window field (x, y) at 480 x 352 without stretching while
  // the player stands.
  static int MouseX(int x) { return 32 * x - 32 + 16; }
  static int MouseY(int y) { return 32 * y - 32 + 16; }
  // The world position of a window field on the player's floor.
  static std::vector<uint8_t> Place(int x, int y) {
    int wx = x, wy = y, wz = 0;
    WindowToWorld(wx, wy, wz);
    return Cat({U16(wx), U16(wy), {static_cast<uint8_t>(wz)}});
  }
  // The types of the messages posted so far; the queue is emptied.
  static std::vector<int> Posted() {
    std::vector<int> Types;
    while (!GUIMessageQueue.IsEmpty()) {
      CMessageQueue::TMessageData* Message = GUIMessageQueue.PopMessage();
      Types.push_back(Message->Type);
      Message->FreeMessageData();
      delete Message;
    }
    return Types;
  }

  std::unique_ptr<CMapWindow> Map;
};

// ---------------------------------------------------------------------------
// The click table.

enum EButton { LEFT, RIGHT };

struct TClick {
  const char* Name;
  bool Classic;
  EButton Button;
  int Flags;
  int x, y;
  std::vector<std::vector<uint8_t>> Sent;
  std::vector<int> Posted;
};

TEST_F(MapInputTest, EveryClickUnderBothSchemes) {
  constexpr int SHIFT = GUIKEY_SHIFT, CTRL = GUIKEY_CTRL, ALT = GUIKEY_ALT;
  const auto Look = [](int x, int Type, int StackPos) {
    return Cat({{0x8C}, Place(x, ROW), U16(Type), {static_cast<uint8_t>(StackPos)}});
  };
  const auto Use = [](int x, int Type, int StackPos) {
    return Cat({{0x82}, Place(x, ROW), U16(Type), {static_cast<uint8_t>(StackPos)}, {0}});
  };
  const std::vector<uint8_t> AttackMonster = Cat({{0xA1}, U32(MONSTER_ID), U32(1)});
  const std::vector<uint8_t> StepSouth = {0x67};
  const std::vector<TClick> Clicks = {
      // ClassicControl off.
      {"left: walk", false, LEFT, 0, 8, 7, {StepSouth}, {}},
      {"right: context menu", false, RIGHT, 0, ITEM_X, ROW, {}, {MSG_OBJECT_CONTEXT_MENU}},
      {"right on a creature: context menu", false, RIGHT, 0, MONSTER_X, ROW, {}, {MSG_OBJECT_CONTEXT_MENU}},
      {"shift: look", false, RIGHT, SHIFT, ITEM_X, ROW, {Look(ITEM_X, ITEM, 1)}, {}},
      {"shift on a creature: look at it", false, RIGHT, SHIFT, MONSTER_X, ROW, {Look(MONSTER_X, CREATURE, 1)}, {}},
      {"ctrl: use", false, RIGHT, CTRL, ITEM_X, ROW, {Use(ITEM_X, ITEM, 1)}, {}},
      {"ctrl on a use-with object: the mode", false, RIGHT, CTRL, ROPE_X, ROW, {}, {MSG_START_USE_WITH}},
      {"ctrl on a creature: its ground is used", false, RIGHT, CTRL, MONSTER_X, ROW, {Use(MONSTER_X, GROUND, 0)}, {}},
      {"alt: attack", false, RIGHT, ALT, MONSTER_X, ROW, {AttackMonster}, {}},
      {"alt without a creature: nothing", false, RIGHT, ALT, ITEM_X, ROW, {}, {}},
      {"alt on the own character: nothing", false, RIGHT, ALT, 8, 6, {}, {}},
      {"left with shift: look", false, LEFT, SHIFT, ITEM_X, ROW, {Look(ITEM_X, ITEM, 1)}, {}},
      {"left with ctrl: use", false, LEFT, CTRL, ITEM_X, ROW, {Use(ITEM_X, ITEM, 1)}, {}},
      {"left with alt: attack", false, LEFT, ALT, MONSTER_X, ROW, {AttackMonster}, {}},
      {"alt and shift: attack", false, RIGHT, ALT | SHIFT, MONSTER_X, ROW, {AttackMonster}, {}},
      // ClassicControl on.
      {"classic left: walk", true, LEFT, 0, 8, 7, {StepSouth}, {}},
      {"classic right on a creature: attack", true, RIGHT, 0, MONSTER_X, ROW, {AttackMonster}, {}},
      {"classic right on an object: use", true, RIGHT, 0, ITEM_X, ROW, {Use(ITEM_X, ITEM, 1)}, {}},
      {"classic right on a use-with object", true, RIGHT, 0, ROPE_X, ROW, {}, {MSG_START_USE_WITH}},
      {"classic right on a bag: opens in a free view", true, RIGHT, 0, BAG_X, ROW, {Use(BAG_X, BAG, 1)}, {}},
      {"classic right on the own character: use", true, RIGHT, 0, 8, 6, {Use(8, GROUND, 0)}, {}},
      {"classic shift: look", true, RIGHT, SHIFT, ITEM_X, ROW, {Look(ITEM_X, ITEM, 1)}, {}},
      {"classic ctrl: context menu", true, RIGHT, CTRL, ITEM_X, ROW, {}, {MSG_OBJECT_CONTEXT_MENU}},
      {"classic alt on a creature: attack", true, RIGHT, ALT, MONSTER_X, ROW, {AttackMonster}, {}},
      {"classic alt on an object: use", true, RIGHT, ALT, ITEM_X, ROW, {Use(ITEM_X, ITEM, 1)}, {}},
      {"classic left with ctrl: context menu", true, LEFT, CTRL, MONSTER_X, ROW, {}, {MSG_OBJECT_CONTEXT_MENU}},
      {"classic left with alt: attack", true, LEFT, ALT, MONSTER_X, ROW, {AttackMonster}, {}},
  };
  for (const TClick& C : Clicks) {
    SCOPED_TRACE(C.Name);
    Settings.ClassicControl = C.Classic;
    CancelPlayerWalk();
    AttackTarget = FollowTarget = 0;
    TargetSequenceNumber = 0;
    Frames.clear();
    const int X = MouseX(C.x), Y = MouseY(C.y);
    const bool Handled =
        C.Button == LEFT ? Map->handleLeftButtonUp(X, Y, C.Flags) : Map->handleRightButtonUp(X, Y, C.Flags);
    EXPECT_TRUE(Handled);
    EXPECT_EQ(Sent(), C.Sent);
    EXPECT_EQ(Posted(), C.Posted);
  }
}

TEST_F(MapInputTest, ARightClickRemembersWhatLiesThere) {
  Map->handleRightButtonUp(MouseX(MONSTER_X), MouseY(ROW), 0);
  int x, y, z, StackPos;
  EXPECT_EQ(GetLookedObject(x, y, z, StackPos).Type, CREATURE);
  EXPECT_EQ(StackPos, 1);
  EXPECT_EQ(GetUsedObject(x, y, z, StackPos).Type, GROUND);
  EXPECT_EQ((std::vector<int>{x, y, z, StackPos}), (std::vector<int>{PLAYER_X + 1, PLAYER_Y, PLAYER_Z, 0}));
  EXPECT_EQ(RightClickCreature, MONSTER_ID);
  // A click beside it forgets the creature.
  Map->handleRightButtonUp(MouseX(ITEM_X), MouseY(ROW), 0);
  EXPECT_EQ(RightClickCreature, 0u);
  EXPECT_EQ(GetLookedObject(x, y, z, StackPos).Type, ITEM);
  Posted();
}

TEST_F(MapInputTest, TheAttackToggles) {
  Settings.ClassicControl = true;
  Map->handleRightButtonUp(MouseX(MONSTER_X), MouseY(ROW), 0);
  EXPECT_EQ(AttackTarget, MONSTER_ID);
  FollowTarget = MONSTER_ID;
  Map->handleRightButtonUp(MouseX(MONSTER_X), MouseY(ROW), 0);
  EXPECT_EQ(AttackTarget, 0u);
  EXPECT_EQ(FollowTarget, 0u);
  EXPECT_EQ(Sent(), (std::vector<TBytes>{Cat({{0xA1}, U32(MONSTER_ID), U32(1)}), Cat({{0xA1}, U32(0), U32(2)})}));
}

TEST_F(MapInputTest, ADarkFieldAwayFromThePlayerCannotBeSeen) {
  AmbienteActualBrightness = 0;
  Settings.BasicBrightness = 0;
  Frame();
  ASSERT_EQ(Map->getFieldBrightness(3, 3), 0);
  ASSERT_EQ(Map->getFieldBrightness(9, 7) > 0, true);
  Map->handleRightButtonUp(MouseX(3), MouseY(3), 0);
  ASSERT_EQ(GetNumberOfTalkboxes(), 1);
  EXPECT_EQ(GetTalkboxMode(1), TALK_INFO_MESSAGE);
  EXPECT_STREQ(GetTalkboxLine(1, 0), "You can't see anything.");
  EXPECT_TRUE(Posted().empty());
  // The player's neighbours are never dark: the menu opens.
  ClearTalkboxes();
  Map->handleRightButtonUp(MouseX(9), MouseY(7), 0);
  EXPECT_EQ(GetNumberOfTalkboxes(), 0);
  EXPECT_EQ(Posted(), (std::vector<int>{MSG_OBJECT_CONTEXT_MENU}));
  // Nor does the lens help there.
  EXPECT_FALSE(Map->handleHelpRequest(MouseX(3), MouseY(3)));
}

// ---------------------------------------------------------------------------
// Drag and drop, use-with, trade.

TEST_F(MapInputTest, DroppingAStackAndAnObject) {
  const auto Drag = [&](int x, int y) {
    ResetDragSource(MouseX(x), MouseY(y));
    EXPECT_TRUE(Map->handleLeftButtonDown(MouseX(x), MouseY(y), 0));
    SetActionState(ACTIONSTATE_DRAG);
  };
  const std::vector<uint8_t> Coins = Cat({Place(COINS_X, ROW), U16(COINS), {1}});
  struct TDrop {
    const char* Name;
    int Flags;
    int ToX;
    std::vector<TBytes> Sent;
    std::vector<int> Posted;
  };
  const TDrop Drops[] = {
      {"the amount dialog", 0, BAG_X, {}, {MSG_MOVE_OBJECTS_DIALOG}},
      {"ctrl moves all", GUIKEY_CTRL, BAG_X, {Cat({{0x78}, Coins, Place(BAG_X, ROW), {20}})}, {}},
      {"shift moves one", GUIKEY_SHIFT, BAG_X, {Cat({{0x78}, Coins, Place(BAG_X, ROW), {1}})}, {}},
      {"onto its own field nothing", 0, COINS_X, {}, {}},
  };
  for (const TDrop& D : Drops) {
    SCOPED_TRACE(D.Name);
    Frames.clear();
    DropDestination = TDropDestination{};
    Drag(COINS_X, ROW);
    Map->handleLeftButtonUp(MouseX(D.ToX), MouseY(ROW), D.Flags);
    EXPECT_EQ(Sent(), D.Sent);
    EXPECT_EQ(Posted(), D.Posted);
  }
  // The dialog finds where the stack goes.
  Drag(COINS_X, ROW);
  Map->handleLeftButtonUp(MouseX(BAG_X), MouseY(ROW), 0);
  EXPECT_EQ((std::vector<int>{DropDestination.X, DropDestination.Y, DropDestination.Z}),
            (std::vector<int>{PLAYER_X + 5, PLAYER_Y, PLAYER_Z}));
  Posted();
  // A single object moves one.
  Frames.clear();
  Drag(ITEM_X, ROW);
  Map->handleLeftButtonUp(MouseX(BAG_X), MouseY(ROW), 0);
  EXPECT_EQ(Sent(), (std::vector<TBytes>{Cat({{0x78}, Place(ITEM_X, ROW), U16(ITEM), {1}, Place(BAG_X, ROW), {1}})}));
  // A press on a field gives the top movable object with its world place.
  int x, y, z, StackPos;
  EXPECT_EQ(GetDraggedObject(x, y, z, StackPos).Type, ITEM);
  EXPECT_EQ((std::vector<int>{x, y, z, StackPos}), (std::vector<int>{PLAYER_X + 3, PLAYER_Y, PLAYER_Z, 1}));
}

TEST_F(MapInputTest, UseWithAimsAtObjectsAndCreatures) {
  int rx = ROPE_X, ry = ROW, rz = 0;
  WindowToWorld(rx, ry, rz);
  const std::vector<uint8_t> Rope = Cat({Place(ROPE_X, ROW), U16(ROPE), {1}});
  SetActionState(ACTIONSTATE_USE_WITH);
  SetUsedObject(TObjectInstance(ROPE, 0), rx, ry, rz, 1);
  // A monster gets the use-on-creature command; another player is an
  // object of its field; anything else is an object too.
  Map->handleLeftButtonUp(MouseX(MONSTER_X), MouseY(ROW), 0);
  Map->handleLeftButtonUp(MouseX(FRIEND_X), MouseY(ROW), 0);
  Map->handleLeftButtonUp(MouseX(ITEM_X), MouseY(ROW), 0);
  // An object of a hotkey names its count in place of a stack position.
  SetUsedObject(TObjectInstance(COINS, 7), PLACE_OFF_MAP, 0, 0, 0);
  Map->handleLeftButtonUp(MouseX(ITEM_X), MouseY(ROW), 0);
  EXPECT_EQ(Sent(),
            (std::vector<TBytes>{
                Cat({{0x84}, Rope, U32(MONSTER_ID)}),
                Cat({{0x83}, Rope, Place(FRIEND_X, ROW), U16(CREATURE), {1}}),
                Cat({{0x83}, Rope, Place(ITEM_X, ROW), U16(ITEM), {1}}),
                Cat({{0x83}, U16(PLACE_OFF_MAP), U16(0), {0}, U16(COINS), {7}, Place(ITEM_X, ROW), U16(ITEM), {1}}),
            }));
  // Without a used object nothing happens.
  Frames.clear();
  ClearPickedObjects();
  Map->handleLeftButtonUp(MouseX(ITEM_X), MouseY(ROW), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(MapInputTest, TradeOnlyWithAnotherPlayer) {
  SetLookedObject(TObjectInstance(ITEM, 0), PLAYER_X + 3, PLAYER_Y, PLAYER_Z, 1);
  SetActionState(ACTIONSTATE_TRADE_WITH);
  for (int x : {MONSTER_X, 8, ITEM_X}) {
    SetStatusMessage(nullptr);
    Map->handleLeftButtonUp(MouseX(x), MouseY(ROW), 0);
    EXPECT_STREQ(StatusMessageText, "Select a player to trade with.") << x;
  }
  EXPECT_TRUE(Sent().empty());
  Map->handleLeftButtonUp(MouseX(FRIEND_X), MouseY(ROW), 0);
  EXPECT_EQ(Sent(), (std::vector<TBytes>{Cat({{0x7D}, Place(ITEM_X, ROW), U16(ITEM), {1}, U32(FRIEND_ID)})}));

  SetActionState(ACTIONSTATE_SELECT_HOTKEY_OBJECT);
  Map->handleLeftButtonUp(MouseX(ITEM_X), MouseY(ROW), 0);
  EXPECT_STREQ(StatusMessageText, "Please select an object in your inventory.");
}

// ---------------------------------------------------------------------------
// Point to field and creature.

TEST_F(MapInputTest, PointToField) {
  Put(3, 3, 2, ROOF);     // a ground two floors up
  Put(4, 4, 1, STAIRS);   // a flag-2 object one floor up
  Put(5, 5, 1, CURTAIN);  // flag 2, but looked through
  struct TSample {
    const char* Name;
    int NoStretching, Width, Height, WalkX, WalkY, MouseX, MouseY;
    int x, y, z;
  };
  const TSample Samples[] = {
      {"the player's field", 1, 480, 352, 0, 0, 240, 176, 8, 6, 0},
      {"the top-left pixel", 1, 480, 352, 0, 0, 0, 0, 1, 1, 0},
      {"a smaller view is centred", 1, 400, 300, 0, 0, 200, 150, 8, 6, 0},
      {"its corner", 1, 400, 300, 0, 0, 0, 0, 2, 1, 0},
      {"at rest", 1, 480, 352, 0, 0, 230, 176, 8, 6, 0},
      {"the same point during a step east", 1, 480, 352, -16, 0, 230, 176, 7, 6, 0},
      {"at rest, further right", 1, 480, 352, 0, 0, 250, 176, 8, 6, 0},
      {"the same point during a step west", 1, 480, 352, 16, 0, 250, 176, 9, 6, 0},
      {"above the view's origin: truncated toward zero", 1, 480, 352, 0, -31, 0, 20, 1, 1, 0},
      {"stretched to double", 0, 960, 704, 0, 0, 480, 352, 8, 6, 0},
      {"stretched, last pixel", 0, 960, 704, 0, 0, 959, 703, 15, 11, 0},
      {"a roof two floors up", 1, 480, 352, 0, 0, 80, 80, 3, 3, 2},
      {"stairs one floor up", 1, 480, 352, 0, 0, 112, 112, 4, 4, 1},
      {"a curtain is looked through", 1, 480, 352, 0, 0, 144, 144, 5, 5, 0},
  };
  for (const TSample& S : Samples) {
    SCOPED_TRACE(S.Name);
    Settings.NoStretching = S.NoStretching;
    Map->setSize(S.Width, S.Height);
    Player->DeltaX = S.WalkX;
    Player->DeltaY = S.WalkY;
    int x = -1, y = -1, z = -1;
    EXPECT_TRUE(Map->screenToField(S.MouseX, S.MouseY, x, y, z));
    EXPECT_EQ((std::vector<int>{x, y, z}), (std::vector<int>{S.x, S.y, S.z}));
  }
  // A map laid out without area (a frame given less than its border) has
  // no field under any point, stretched or not.
  for (int NoStretching : {0, 1}) {
    Settings.NoStretching = NoStretching;
    Map->setSize(0, 0);
    int x, y, z;
    EXPECT_FALSE(Map->screenToField(0, 0, x, y, z));
    EXPECT_TRUE(Map->handleRightButtonUp(0, 0, 0));
  }
}

TEST_F(MapInputTest, TheCreatureUnderThePoint) {
  // The monster's drawn square at 480 x 352, bounds included.
  const int Left = 32 * MONSTER_X - 32, Top = 32 * ROW - 32;
  EXPECT_EQ(Map->getCreatureAt(Left, Top), MONSTER_ID);
  EXPECT_EQ(Map->getCreatureAt(Left + 32, Top + 32), MONSTER_ID);
  EXPECT_EQ(Map->getCreatureAt(Left + 33, Top + 16), 0u);
  EXPECT_EQ(Map->getCreatureAt(Left + 16, Top - 1), 0u);
  // Stretched to 960 x 704 the square doubles; the hit box is a field.
  Settings.NoStretching = 0;
  Map->setSize(960, 704);
  EXPECT_EQ(Map->getCreatureAt(2 * Left + 32 + 32, 2 * Top + 64), MONSTER_ID);
  EXPECT_EQ(Map->getCreatureAt(2 * Left + 32 + 33, 2 * Top + 32), 0u);
  // A roof above hides it.
  Settings.NoStretching = 1;
  Map->setSize(MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);
  Put(MONSTER_X, ROW, 3, ROOF);
  Map->TopFloor = 7;
  EXPECT_EQ(Map->getCreatureAt(Left + 16, Top + 16), 0u);
}

// ---------------------------------------------------------------------------
// The help lens.

TEST_F(MapInputTest, TheHelpLens) {
  struct TLens {
    const char* Name;
    int x;
    bool Help;
    int Context;
  };
  const TLens Cases[] = {
      {"the own character", 8, true, HELP_OWN_CHARACTER},  {"another creature", MONSTER_X, true, HELP_CREATURE},
      {"a container", BAG_X, true, HELP_CONTAINER_OBJECT}, {"an object with a lens-help value", LADDER_X, true, 1105},
      {"a plain object", ITEM_X, false, HELP_NONE},
  };
  for (const TLens& C : Cases) {
    SCOPED_TRACE(C.Name);
    HelpAnchor = TRect{100, 50, 0, 0};  // the component's screen origin
    SetHelpContext(77);
    EXPECT_EQ(Map->handleHelpRequest(MouseX(C.x), MouseY(ROW)), C.Help);
    EXPECT_EQ(HelpContext, C.Context);
    if (C.Help) {
      EXPECT_EQ(HelpAnchor, (TRect{100 + 32 * C.x - 32, 50 + 32 * ROW - 32, 32, 32}));
    }
  }
  // A lens-help value of 0 is no help.
  Put(ITEM_X + 1, ROW + 1, 0, BLANK_LENS);
  EXPECT_FALSE(Map->handleHelpRequest(MouseX(ITEM_X + 1), MouseY(ROW + 1)));

  // The rectangle on a smaller centred view, during a step, and stretched.
  Map->setSize(400, 300);
  Player->DeltaX = -16;
  HelpAnchor = TRect{};
  EXPECT_TRUE(Map->handleHelpRequest(32 * MONSTER_X - 32 - 40 + 16 + 8, MouseY(ROW) - 26));
  EXPECT_EQ(HelpAnchor, (TRect{32 * MONSTER_X - 40 + 16 - 32, 32 * ROW - 26 - 32, 32, 32}));
  Player->DeltaX = 0;
  Settings.NoStretching = 0;
  Map->setSize(960, 704);
  HelpAnchor = TRect{};
  EXPECT_TRUE(Map->handleHelpRequest(2 * MouseX(MONSTER_X), 2 * MouseY(ROW)));
  EXPECT_EQ(HelpAnchor, (TRect{2 * (32 * MONSTER_X - 32), 2 * (32 * ROW - 32), 64, 64}));
  EXPECT_EQ(HelpContext, HELP_CREATURE);
}

// ---------------------------------------------------------------------------
// Key shortcuts.

TEST_F(MapInputTest, CtrlNCyclesTheCreatureInformationAndCtrlWDeletesTheOldestBox) {
  Settings.CreatureInfo = 2;
  std::vector<int> Seen;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(DispatchShortcut(GUIKEY_CTRL + 'N'));
    Seen.push_back(Settings.CreatureInfo);
  }
  EXPECT_EQ(Seen, (std::vector<int>{0, 1, 2}));
  // Shift does not matter, as for every shortcut.
  EXPECT_TRUE(DispatchShortcut(GUIKEY_CTRL | GUIKEY_SHIFT | 'n'));
  EXPECT_EQ(Settings.CreatureInfo, 0);

  int wx = 9, wy = 6, wz = 0;
  WindowToWorld(wx, wy, wz);
  SetTalkbox(TALK_SAY, "Rat", wx, wy, wz, "first");
  SetTalkbox(TALK_SAY, "Friend", wx - 2, wy, wz, "second");
  EXPECT_TRUE(DispatchShortcut(GUIKEY_CTRL + 'W'));
  ASSERT_EQ(GetNumberOfTalkboxes(), 1);
  EXPECT_STREQ(GetTalkboxLine(1, 0), "Friend says:");  // the header of the second box
  // Other events change nothing.
  Map->handleEvent(602);
  EXPECT_EQ(GetNumberOfTalkboxes(), 1);
  EXPECT_EQ(Settings.CreatureInfo, 0);
}

// ---------------------------------------------------------------------------
// The frame around the map.

TEST_F(MapInputTest, TheFrameDrawsItsBackgroundAndBorderThenTheMap) {
  Settings.NoStretching = 0;
  CMapFrame Frame;
  Frame.setSize(600, 352);
  Surface->clear();
  Frame.draw(SCREEN_SURFACE, 10, 20);
  const std::vector<std::string>& Calls = Surface->Calls;
  const auto MapCopy = std::find(Calls.begin(), Calls.end(), "StretchCopy(1, {76,25,468,343}, 2, {0,0,480,352})");
  ASSERT_NE(MapCopy, Calls.end());
  // The pieces of the drawing list, tiled.
  int Skins = 0;
  for (const CCopyRecorder::TCopy& C : Surface->Copies)
    Skins += C.To == SCREEN_SURFACE && C.From >= SPRITE_SURFACE && CellOf(C).Item.PictureNumber == SKIN_PICTURE;
  EXPECT_GT(Skins, 8);
  // A click in the frame reaches the map at its own coordinates.
  Settings.ClassicControl = true;
  EXPECT_TRUE(Frame.handleRightButtonUp(66, 5, 0));
  EXPECT_EQ(Sent(), (std::vector<TBytes>{Cat({{0x82}, Place(1, 1), U16(GROUND), {0}, {0}})}));
  // So does the lens; the field's rectangle comes back in the frame's
  // coordinates: the player's field of the stretched map, 31 x 31 at
  // (468 x 224 / 480, 160 x 343 / 352) in the map at (66, 5).
  HelpAnchor = TRect{};
  EXPECT_TRUE(Frame.handleHelpRequest(66 + 230, 5 + 170));
  EXPECT_EQ(HelpContext, HELP_OWN_CHARACTER);
  EXPECT_EQ(HelpAnchor, (TRect{66 + 218, 5 + 155, 31, 31}));
}

// ---------------------------------------------------------------------------
// Server states that make a click do nothing.

// Before the first map description, or after the server gave the player's
// record to another creature, no click, press or lens request fails.
TEST_F(MapInputTest, WithoutThePlayersCreatureTheMapTakesNoInput) {
  ClearErrorReports();
  ResetGUIBoundary();
  for (bool Gone : {false, true}) {
    SCOPED_TRACE(Gone ? "record reassigned" : "no player id");
    if (Gone) {
      SetPlayerID(PLAYER_ID);
      AssignCreatureSlot(PLAYER_ID, 0x40000077);
      ASSERT_EQ(GetCreature(PLAYER_ID), nullptr);
    } else {
      SetPlayerID(0);
    }
    for (int Flags : {0, int{GUIKEY_SHIFT}, int{GUIKEY_CTRL}, int{GUIKEY_ALT}}) {
      EXPECT_TRUE(RunAtGUIBoundary(BOUNDARY_EVENT, [&] {
        EXPECT_TRUE(Map->handleLeftButtonDown(MouseX(ITEM_X), MouseY(ROW), Flags));
        EXPECT_TRUE(Map->handleLeftButtonUp(MouseX(ITEM_X), MouseY(ROW), Flags));
        EXPECT_TRUE(Map->handleRightButtonUp(MouseX(ITEM_X), MouseY(ROW), Flags));
        EXPECT_FALSE(Map->handleHelpRequest(MouseX(ITEM_X), MouseY(ROW)));
      }));
    }
  }
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Posted().empty());
}

// A creature at stack position 0 of a field without ground is what a use
// takes there; using it, or using it with something, does nothing.
TEST_F(MapInputTest, ACreatureAsTheUsedObjectDoesNothing) {
  ClearField(MONSTER_X, ROW, 0, false);
  Put(MONSTER_X, ROW, 0, CREATURE, static_cast<int>(MONSTER_ID));
  ClearErrorReports();
  ResetGUIBoundary();
  EXPECT_TRUE(RunAtGUIBoundary(BOUNDARY_EVENT, [&] {
    Map->handleRightButtonUp(MouseX(MONSTER_X), MouseY(ROW), GUIKEY_CTRL);
    int x, y, z, StackPos;
    EXPECT_EQ(GetUsedObject(x, y, z, StackPos).Type, CREATURE);
    SetActionState(ACTIONSTATE_USE_WITH);
    Map->handleLeftButtonUp(MouseX(ITEM_X), MouseY(ROW), 0);
  }));
  EXPECT_EQ(GetNumberOfErrorReports(), 0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Posted().empty());
}

}  // namespace
