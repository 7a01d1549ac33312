// The console's buffers as a game server fills them: frames taken by the
// controller's dispatch, then a pass of the GUI message pump with its drawn
// frame. A frame's messages that show a tab, however many, cost the text
// view only the lines that changed; what all buffers hold has its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chat/ConsoleFixture.h"
#include "chat/ConsoleWindow.h"
#include "chat/Talk.h"
#include "chat/TalkFixture.h"
#include "chat/TextWindow.h"
#include "graphics/RecordingSurface.h"
#include "graphics/Surface.h"
#include "shell/GameScreenFixture.h"
#include "shell/MessagePump.h"
#include "tools/game/GameWire.h"
#include "world/Player.h"

namespace {

namespace game = tools::game;
using protocol_test::TBytes;

// Payloads of one frame stay below what the receive buffer holds.
constexpr size_t FRAME_PAYLOAD = 60000;

class ConsoleBuffersTest : public shell_test::TGameScreenTest {
 protected:
  void SetUp() override {
    TGameScreenTest::SetUp();
    Talk = std::make_unique<talk_test::TTalkState>();
    // The pump draws its frames on a recording surface.
    SetSurfaceMaker([this](int) { return Surface = new CRecordingSurface; });
    ShowGameScreen();
    GetCurrentSurface()->InitSurfaces();
    Console()->QuietUntilTick = 0;
  }
  void TearDown() override {
    // The tabs close their buffers before talk goes.
    GUIMessageQueue.ClearMessages();
    delete MainWindow;
    MainWindow = nullptr;
    TMessageStorage::destroyInstance();
    Talk.reset();
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
    TGameScreenTest::TearDown();
  }
  int Presents() const {
    return int(std::count(Surface->Calls.begin(), Surface->Calls.end(), std::string("Present()")));
  }
  static CConsoleWindow* Console() { return MainWindow->ConsoleWindow; }
  static CGUITextWindow* View() { return Console()->CurrentConsole->TextWindow; }

  // The packets in as few frames as hold them, each frame taken by the
  // controller and followed by a pass of the pump; the connection stays.
  void ArriveAndPump(const std::vector<TBytes>& Packets) {
    std::vector<TBytes> Frame;
    size_t Size = 0;
    auto Flush = [&] {
      if (Frame.empty()) return;
      Arrive(Frame);
      const int Drawn = Presents();
      ProcessGUIMessage();
      ASSERT_EQ(ConnectionState, GAME_RUNNING);
      ASSERT_TRUE(GUIMessageQueue.IsEmpty());
      ASSERT_EQ(Presents(), Drawn + 1);
      Surface->clearCalls();
      Frame.clear();
      Size = 0;
    };
    for (const TBytes& Packet : Packets) {
      if (Size + Packet.size() > FRAME_PAYLOAD) Flush();
      Frame.push_back(Packet);
      Size += Packet.size();
    }
    Flush();
  }

  // Talk of chat-message Code: a say (1) and an NPC's first statement of
  // an answer (10, a new block) near the player, channel talk (7).
  static TBytes Spoken(uint8_t Code, const char* Speaker, const std::string& Text, uint16_t Channel = 0) {
    game::TTalk T;
    T.Speaker = Speaker;
    T.Level = Code == 10 ? 0 : 12;
    T.Code = Code;
    T.Position = {32000, 32261, 7};
    T.Channel = Channel;
    T.Text = Text;
    return game::Talk(T);
  }
  static TBytes Say(const std::string& Text) { return Spoken(1, "Ann", Text); }
  static TBytes Answer(const std::string& Text) { return Spoken(10, "Mira", Text); }
  static TBytes ChannelTalk(uint16_t Channel, const std::string& Text) { return Spoken(7, "Bob", Text, Channel); }
  static TBytes Event(const std::string& Text) {
    game::TMessage M;
    M.Code = 19;
    M.Text = Text;
    return game::Message(M);
  }
  // Words up to Length characters.
  static std::string Words(size_t Length, int Seed) {
    std::string Text;
    while (Text.size() < Length) Text += "word" + std::to_string(Seed++ % 97) + " ";
    return Text.substr(0, Length);
  }
  static int64_t NewCharacters(const CTextBuffer* Buffer, int Count) { return DisplayCharacters(*Buffer, Count); }
  static void EnterStartArea() {
    PlayerPositionX = 32000;
    PlayerPositionY = 32260;
    PlayerPositionZ = 7;
  }

  std::unique_ptr<talk_test::TTalkState> Talk;
  CRecordingSurface* Surface = nullptr;
};

TEST_F(ConsoleBuffersTest, EventMessagesInTheStartAreaShowLocalChatAtTheCostOfWhatChanged) {
  // "Local Chat" full of long lines, in frames that each wrap their own.
  std::vector<TBytes> Says;
  for (int i = 0; i < CTextBuffer::LINE_LIMIT; ++i) Says.push_back(Say(Words(600, i)));
  ArriveAndPump(Says);
  ASSERT_EQ(View()->getTextBuffer(), DefaultTextBuffer);
  ASSERT_EQ(DefaultTextBuffer->LineCount, CTextBuffer::LINE_LIMIT);
  EnterStartArea();

  // One frame of 1,000 event messages, each showing "Local Chat" (which is
  // shown already): the pass wraps nothing and lays the view out once.
  int64_t Wrapped = View()->WrappedCharacters, Layouts = View()->LayoutPasses;
  ArriveAndPump(std::vector<TBytes>(1000, Event("The event starts.")));
  EXPECT_EQ(View()->WrappedCharacters - Wrapped, 0);
  EXPECT_LE(View()->LayoutPasses - Layouts, 2);
  EXPECT_EQ(ServerMessagesTextBuffer->LineCount, 1000);

  // Events among new lines of the full "Local Chat": the pass wraps the new
  // lines alone, the oldest lines take their display lines along, and the
  // view shows what a fresh wrap shows, at its end.
  std::vector<TBytes> Mixed;
  for (int i = 0; i < 200; ++i) {
    Mixed.push_back(Event("The event goes on."));
    Mixed.push_back(Say(Words(300, 1000 + i)));
  }
  Wrapped = View()->WrappedCharacters, Layouts = View()->LayoutPasses;
  ArriveAndPump(Mixed);
  EXPECT_EQ(View()->WrappedCharacters - Wrapped, NewCharacters(DefaultTextBuffer, 200));
  EXPECT_LE(View()->LayoutPasses - Layouts, 2);
  EXPECT_EQ(DefaultTextBuffer->LineCount, CTextBuffer::LINE_LIMIT);
  EXPECT_EQ(View()->getCurrentLineNumber(), View()->getLastLineNumber());
  EXPECT_EQ(View()->getTalkLine(View()->getLastLineNumber()), DefaultTextBuffer->last);
  EXPECT_EQ(DisplayLines(*View()), WrappedAfresh(DefaultTextBuffer, View()->getWidth()));
}

TEST_F(ConsoleBuffersTest, NPCStatementsShowTheNPCChannelAtTheCostOfTheirOwnLines) {
  ArriveAndPump({Answer("Welcome, traveller.")});
  CTextBuffer* NPCs = SelectConsoleBuffer(TALK_FROM_NPC, nullptr, NPC_CHANNEL_ID);
  ASSERT_NE(NPCs, nullptr);
  ASSERT_EQ(View()->getTextBuffer(), NPCs);

  // Frames of 15 long statements fill the channel past its line bound; each
  // pass wraps its own 15 lines, however full the channel is.
  for (int Frame = 0; Frame < 80; ++Frame) {
    std::vector<TBytes> Statements;
    for (int i = 0; i < 15; ++i) Statements.push_back(Answer(Words(3900, Frame * 15 + i)));
    const int64_t Wrapped = View()->WrappedCharacters, Layouts = View()->LayoutPasses;
    ArriveAndPump(Statements);
    ASSERT_EQ(View()->WrappedCharacters - Wrapped, NewCharacters(NPCs, 15)) << "frame " << Frame;
    ASSERT_LE(View()->LayoutPasses - Layouts, 2) << "frame " << Frame;
  }
  EXPECT_EQ(NPCs->LineCount, CTextBuffer::LINE_LIMIT);

  // One frame of 1,000 statements, with start-area events between them:
  // the pass shows the NPC channel and "Local Chat" in turn, 2,000 times,
  // and wraps the 1,000 new statements once each.
  EnterStartArea();
  std::vector<TBytes> Turns;
  for (int i = 0; i < 1000; ++i) {
    Turns.push_back(Answer("Hm."));
    Turns.push_back(Event("The event starts."));
  }
  const int64_t Wrapped = View()->WrappedCharacters;
  ArriveAndPump(Turns);
  EXPECT_EQ(View()->getTextBuffer(), DefaultTextBuffer);
  EXPECT_EQ(View()->WrappedCharacters - Wrapped, NewCharacters(NPCs, 1000));
  Console()->showNPCTab();
  EXPECT_EQ(View()->WrappedCharacters - Wrapped, NewCharacters(NPCs, 1000));
  EXPECT_EQ(DisplayLines(*View()), WrappedAfresh(NPCs, View()->getWidth()));
}

TEST_F(ConsoleBuffersTest, ChannelLinesAreCutAndAllBuffersTogetherHoldTheirBound) {
  // A channel whose participants fill a frame: the line that names them
  // holds what a talk line holds.
  ArriveAndPump({game::OpenChannel(game::OPEN_CHANNEL, 100, "Crowd", std::vector<std::string>(19000, "a"), {})});
  CTextBuffer* Crowd = SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 100);
  ASSERT_NE(Crowd, nullptr);
  ASSERT_EQ(Crowd->LineCount, 1);
  EXPECT_EQ(std::strlen(Crowd->first->Text), TALK_TEXT_LENGTH);
  EXPECT_EQ(std::string(Crowd->first->Text).substr(0, 28), "Channel participants: a, a, ");
  EXPECT_EQ(View()->getTextBuffer(), Crowd);

  // Eight channels full of the longest lines a server sends hold more than
  // all buffers may: the oldest lines of all go first, the newest stay.
  std::vector<TBytes> Packets;
  for (uint16_t Channel = 101; Channel <= 108; ++Channel)
    Packets.push_back(game::OpenChannel(game::OPEN_CHANNEL, Channel, "Trade " + std::to_string(Channel), {}, {}));
  const int Lines = 8 * 600;
  for (int i = 0; i < Lines; ++i) {
    const std::string Number = std::to_string(i) + " ";
    Packets.push_back(ChannelTalk(uint16_t(101 + i % 8), Number + Words(TALK_TEXT_LENGTH - Number.size(), i)));
  }
  ArriveAndPump(Packets);
  EXPECT_LE(GetTextBufferBytes(), TEXT_BUFFER_BYTE_LIMIT);
  EXPECT_EQ(Crowd->LineCount, 0);
  int Oldest = Lines, Kept = 0;
  for (uint16_t Channel = 101; Channel <= 108; ++Channel) {
    CTextBuffer* Buffer = SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, Channel);
    ASSERT_NE(Buffer, nullptr);
    ASSERT_GT(Buffer->LineCount, 0);
    EXPECT_EQ(std::stoi(Buffer->last->Text), Lines - 8 + (Channel - 101));
    for (const TTalkLine* Line = Buffer->first; Line != nullptr; Line = Line->next)
      EXPECT_LE(std::strlen(Line->Text), TALK_TEXT_LENGTH);
    Oldest = std::min(Oldest, std::stoi(Buffer->first->Text));
    Kept += Buffer->LineCount;
  }
  EXPECT_EQ(Oldest, Lines - Kept);
  // The shown channel lost its oldest lines too; its view shows the rest.
  EXPECT_EQ(View()->getTextBuffer(), SelectConsoleBuffer(TALK_CHANNEL_CALL, nullptr, 108));
  EXPECT_EQ(DisplayLines(*View()), WrappedAfresh(View()->getTextBuffer(), View()->getWidth()));
}

}  // namespace
