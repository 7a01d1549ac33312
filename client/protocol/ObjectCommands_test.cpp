// Object and container commands: bytes, the refusal of unmovable objects and
// which commands forget the planned path.
#include <unistd.h>

#include "chat/Talk.h"
#include "protocol/CommandCapture.h"
#include "tools/datfile/DatWriter.h"
#include "world/Objects.h"

namespace {

constexpr int Plain = 100;      // an ordinary object
constexpr int Unmovable = 101;  // a wall
constexpr int Stack = 0x0BD7;   // beyond the loaded types: only GetTypeFlag asks for types

// Gives each test a small object type file of its own, so that GetTypeFlag has real types to
// answer from. Frames, SetPath and the byte helpers come from CommandCapture.
class ObjectCommands : public CommandCapture {
 protected:
  void SetUp() override {
    CommandCapture::SetUp();
    tools::dat::File File;
    // The first entry is type 100 and the second type 101, matching Plain and Unmovable. A further
    // entry would become type 102.
    File.Objects.resize(2);
    for (auto& Entry : File.Objects) Entry.Groups.push_back(tools::dat::SimpleGroup());
    // Only the second entry gets the flag, so Plain passes the check in SendMoveObject and
    // Unmovable is refused.
    File.Objects[1].Flags.push_back(tools::dat::MakeFlag(tools::dat::FLAG_UNMOVABLE));
    // Every table holds at least one entry.
    File.Outfits = File.Effects = File.Missiles = {File.Objects[0]};
    // The process number keeps test processes that run at the same time from overwriting or
    // deleting each other's file.
    Path = std::string(ORVEK_BINARY_DIR) + "/commands-objects-" + std::to_string(getpid()) + ".dat";
    tools::dat::Save(Path, File);
    // Turns a load error into a test failure that shows the program's own error text.
    try {
      LoadObjectTypes(Path.c_str());
    } catch (const TMyException& Error) {
      FAIL() << Error.getErrorMessage();
    }
    RegisterTalkTextSink();
    // Starts without a status text, so one left by an earlier test cannot satisfy a check.
    SetStatusMessage(nullptr);
  }
  // Undoes SetUp in reverse: the types are freed and the file removed before the base class cleans
  // up.
  void TearDown() override {
    FreeObjectTypes();
    unlink(Path.c_str());
    CommandCapture::TearDown();
  }
  std::string Path;
};

// Compares each command with its bytes written out by hand, so a changed field order or width
// shows up here. Type 99 in the creature move lies below the loaded objects and still has to pass
// the flag query.
TEST_F(ObjectCommands, EachCommandSendsItsBytes) {
  const std::vector<TCase> Cases = {
      {"equip", [] { SendEquipObject(0x0C1D, 3); }, Cat({{0x77}, U16(0x0C1D), {3}})},
      {"move from the map to a container", [] { SendMoveObject(32000, 31990, 7, Plain, 2, 0xFFFF, 64 + 3, 5, 1); },
       Cat({{0x78}, U16(32000), U16(31990), {7}, U16(Plain), {2}, U16(0xFFFF), U16(67), {5}, {1}})},
      {"move a stack to the body", [] { SendMoveObject(0xFFFF, 64, 4, Plain, 4, 0xFFFF, 6, 0, 100); },
       Cat({{0x78}, U16(0xFFFF), U16(64), {4}, U16(Plain), {4}, U16(0xFFFF), U16(6), {0}, {100}})},
      {"move a creature", [] { SendMoveObject(100, 200, 7, 99, 1, 101, 200, 7, 1); },
       Cat({{0x78}, U16(100), U16(200), {7}, U16(99), {1}, U16(101), U16(200), {7}, {1}})},
      {"use", [] { SendUseObject(32000, 31990, 7, Plain, 1, 2); },
       Cat({{0x82}, U16(32000), U16(31990), {7}, U16(Plain), {1}, {2}})},
      {"use by hotkey", [] { SendUseObject(0xFFFF, 0, 0, Stack, 3, 0); },
       Cat({{0x82}, U16(0xFFFF), U16(0), {0}, U16(Stack), {3}, {0}})},
      {"use with", [] { SendUseObjectWithObject(0xFFFF, 3, 0, Stack, 0, 32001, 31991, 6, Plain, 2); },
       Cat({{0x83}, U16(0xFFFF), U16(3), {0}, U16(Stack), {0}, U16(32001), U16(31991), {6}, U16(Plain), {2}})},
      {"use on creature", [] { SendUseObjectOnCreature(0xFFFF, 65, 2, Stack, 2, 0x10000002); },
       Cat({{0x84}, U16(0xFFFF), U16(65), {2}, U16(Stack), {2}, U32(0x10000002)})},
      {"rotate", [] { SendRotateObject(32000, 31990, 8, Plain, 1); },
       Cat({{0x85}, U16(32000), U16(31990), {8}, U16(Plain), {1}})},
      {"close container", [] { SendCloseContainer(15); }, {0x87, 15}},
      {"container up", [] { SendContainerUp(4); }, {0x88, 4}},
      {"edit text", [] { SendEditText(0x01020304, "Hello"); }, Cat({{0x89}, U32(0x01020304), Str("Hello")})},
      {"edit empty text", [] { SendEditText(9, ""); }, Cat({{0x89}, U32(9), Str("")})},
      {"edit list", [] { SendEditList(1, 0x0A0B0C0D, "a\nb"); }, Cat({{0x8A, 1}, U32(0x0A0B0C0D), Str("a\nb")})},
      {"wrap", [] { SendWrapObject(32000, 31990, 7, Plain, 3); },
       Cat({{0x8B}, U16(32000), U16(31990), {7}, U16(Plain), {3}})},
      {"look at object", [] { SendLookAtObject(0xFFFF, 1, 0, Stack, 0); },
       Cat({{0x8C}, U16(0xFFFF), U16(1), {0}, U16(Stack), {0}})},
      {"look at creature", [] { SendLookAtCreature(0x40000100); }, Cat({{0x8D}, U32(0x40000100)})},
      {"browse field", [] { SendBrowseField(32000, 31990, 7); }, Cat({{0xCB}, U16(32000), U16(31990), {7}})},
      {"container page", [] { SendContainerPage(2, 320); }, Cat({{0xCC, 2}, U16(320)})},
  };
  RunTable(Cases);
}

// The refusal depends on the type alone: one source lies on the map and two lie off it, and all
// three must give the same result.
TEST_F(ObjectCommands, AnUnmovableObjectIsRefusedWhereverItLies) {
  struct TPlace {
    int x, y, z;
  };
  for (const TPlace& From : {TPlace{32000, 31990, 7}, TPlace{0xFFFF, 64, 0}, TPlace{0xFFFF, 3, 0}}) {
    // The sum is just a label that differs per place: 63990, 65599 and 65538.
    SCOPED_TRACE(From.x + From.y);
    // Cleared in every round; otherwise the text from the first place would satisfy the check for
    // the next two.
    SetStatusMessage(nullptr);
    SetPath({1, 1});
    // A refusal is an ordinary return with a status text, not an exception, hence "no error".
    EXPECT_EQ(FailureOf([&] { SendMoveObject(From.x, From.y, From.z, Unmovable, 1, 32001, 31990, 7, 1); }), "no error");
    EXPECT_STREQ(GetStatusMessage(), "You cannot move this object.");
    // Both planned steps must remain. This fails if ClearPlayerPath is moved ahead of the flag
    // check in SendMoveObject.
    EXPECT_EQ(WalkStepCount, 2);
  }
}

// Pins down which commands drop the planned path. The pairs with the same command on and off the
// map show that the place decides; turning, looking and browsing keep the path even on the map.
TEST_F(ObjectCommands, CommandsOnTheMapForgetThePath) {
  struct TPathCase {
    const char* Name;
    std::function<void()> Call;
    bool PathKept;
  };
  // Off is the x that OnMap treats as off the map; Map stands for an ordinary coordinate.
  const int Map = 32000, Off = 0xFFFF;
  const std::vector<TPathCase> Cases = {
      {"move from the map", [=] { SendMoveObject(Map, 100, 7, Plain, 1, Off, 64, 0, 1); }, false},
      {"move out of a container", [=] { SendMoveObject(Off, 64, 0, Plain, 0, Map, 100, 7, 1); }, true},
      {"use on the map", [=] { SendUseObject(Map, 100, 7, Plain, 1, 0); }, false},
      {"use in a container", [=] { SendUseObject(Off, 65, 1, Plain, 1, 1); }, true},
      {"use map object with inventory object",
       [=] { SendUseObjectWithObject(Map, 100, 7, Plain, 1, Off, 3, 0, Plain, 0); }, false},
      {"use inventory object on the map", [=] { SendUseObjectWithObject(Off, 3, 0, Plain, 0, Map, 100, 7, Plain, 1); },
       false},
      {"use container object with inventory object",
       [=] { SendUseObjectWithObject(Off, 64, 2, Plain, 2, Off, 3, 0, Plain, 0); }, true},
      {"use on a creature from a container", [=] { SendUseObjectOnCreature(Off, 64, 0, Plain, 0, 0x40000001); }, false},
      {"wrap on the map", [=] { SendWrapObject(Map, 100, 7, Plain, 1); }, false},
      {"wrap in a container", [=] { SendWrapObject(Off, 64, 0, Plain, 0); }, true},
      {"rotate on the map", [=] { SendRotateObject(Map, 100, 7, Plain, 1); }, true},
      {"look on the map", [=] { SendLookAtObject(Map, 100, 7, Plain, 1); }, true},
      {"browse a field", [=] { SendBrowseField(Map, 100, 7); }, true},
      {"equip", [=] { SendEquipObject(Plain, 1); }, true},
  };
  for (const TPathCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Every case starts with three steps, since the case before may have cleared them.
    SetPath({5, 5, 5});
    // Emptied so that the count below covers this case's command alone.
    Frames.clear();
    Case.Call();
    EXPECT_EQ(Frames.size(), 1u);
    // Either all three steps remain or none do; a partly shortened path fails too.
    EXPECT_EQ(WalkStepCount, Case.PathKept ? 3 : 0);
  }
}

// Checks both halves of an error text: the values added by the catch macro of the failing command,
// and the innermost reason.
TEST_F(ObjectCommands, ErrorsNameTheObject) {
  // A type the object types do not know fails the flag query.
  const std::string Message = FailureOf([] { SendMoveObject(32000, 100, 7, 5000, 2, 32001, 100, 7, 1); });
  // The text must begin directly after the first ": " of the message, so nothing may stand between
  // that prefix and the exception's own part.
  EXPECT_EQ(Message.find("exception occurred (ObjectType = 5000) (Position = 2), reason:"), Message.find(": ") + 2)
      << Message;
  // The null text is caught by a check while the command is being built, and the reason stays
  // readable as the innermost error.
  EXPECT_EQ(Innermost(FailureOf([] { SendEditText(7, nullptr); })), "Text!=NULL");
  EXPECT_EQ(Innermost(FailureOf([] { SendEditList(1, 7, nullptr); })), "Text!=NULL");
}

}  // namespace
