#include "chat/Talkboxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/Talk.h"
#include "platform/sys/Clock.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "world/Map.h"

namespace {

using platform::sys::FakeClock;

class TalkboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDefaultSettings();
    ClearTalkboxes();
    SetStatusMessage(nullptr);
    MapViewChanged = false;
    UpdateTalkboxes();  // notes the time
  }
  void TearDown() override {
    ClearTalkboxes();
    SetStatusMessage(nullptr);
  }
  // Lets Milliseconds pass in timer ticks of 100 ms.
  void Pass(int Milliseconds) {
    for (int t = 0; t < Milliseconds; t += 100) {
      Clock.advanceMilliseconds(100);
      UpdateTalkboxes();
    }
  }
  // The lines of every shown box, in numbering order.
  static std::vector<std::vector<std::string>> Shown() {
    std::vector<std::vector<std::string>> Result;
    for (int n = 1; n <= GetNumberOfTalkboxes(); ++n) {
      Result.emplace_back();
      for (int k = 0; k < GetNumberOfTalkboxLines(n); ++k) Result.back().push_back(GetTalkboxLine(n, k));
    }
    return Result;
  }
  static std::string Failure(void (*Call)()) {
    try {
      Call();
    } catch (const TMyException& Error) {
      return Error.getErrorMessage();
    }
    return "";
  }

  FakeClock Clock{1000000000ULL * 3600 * 24 * 1000};
};

using Lines = std::vector<std::vector<std::string>>;

TEST_F(TalkboxTest, TheEleventhBoxPushesOutTheOldest) {
  // Box 0 is shown, box 1 waits behind it (same speaker), the rest are
  // shown boxes of others.
  SetTalkbox(TALK_SAY, "Ann", 100, 100, 7, "first");
  SetTalkbox(TALK_SAY, "Ann", 100, 100, 7, "second");
  for (int i = 2; i < TALKBOXES; ++i) SetTalkbox(TALK_SAY, ("Npc" + std::to_string(i)).c_str(), 100 + i, 100, 7, "x");
  EXPECT_EQ(GetNumberOfTalkboxes(), 9);
  EXPECT_EQ(Talkboxes[1].State, TALKBOX_APPENDED);
  // The oldest (Ann's first, shown) goes; its waiting box takes over.
  EXPECT_EQ(SetTalkbox(TALK_YELL, "Bob", 1, 1, 7, "new"), 0);
  EXPECT_EQ(Talkboxes[1].State, TALKBOX_SHOWN);
  EXPECT_EQ(Shown()[0], (std::vector<std::string>{"Bob yells:", "new"}));
  EXPECT_EQ(Shown()[1], (std::vector<std::string>{"Ann says:", "second"}));
  // Next in age is that waiting box, now shown.
  SetTalkbox(TALK_YELL, "Bob", 2, 2, 7, "newer");
  EXPECT_EQ(Talkboxes[1].Mode, TALK_YELL);
  EXPECT_EQ(GetNumberOfTalkboxes(), 10);
}

TEST_F(TalkboxTest, TheSameSpeakerJoinsTheShownBoxAndTakesOverWhenItGoes) {
  const int First = SetTalkbox(TALK_SAY, "Ann", 100, 100, 7, "hello there");  // 3000 + 5 x 100 ms
  Pass(1000);
  const int Second = SetTalkbox(TALK_SAY, "Ann", 100, 100, 7, "bye");  // 3100 ms
  EXPECT_EQ(Shown(), (Lines{{"Ann says:", "hello there", "bye"}}));
  EXPECT_EQ(Talkboxes[Second].State, TALKBOX_APPENDED);
  // A yell of the same speaker and a say elsewhere stand apart.
  SetTalkbox(TALK_YELL, "Ann", 100, 100, 7, "HEY");
  SetTalkbox(TALK_SAY, "Ann", 101, 100, 7, "moved");
  EXPECT_EQ(GetNumberOfTalkboxes(), 3);

  MapViewChanged = false;
  Pass(2500);  // the first box runs out after 3500 ms
  EXPECT_EQ(Talkboxes[First].State, TALKBOX_FREE);
  EXPECT_TRUE(MapViewChanged);
  EXPECT_EQ(Talkboxes[Second].State, TALKBOX_SHOWN);
  EXPECT_EQ(Shown()[0], (std::vector<std::string>{"Ann says:", "bye"}));
  EXPECT_EQ(Talkboxes[Second].TimeToLive, 3100 - 2500);
  Pass(600);
  EXPECT_EQ(Talkboxes[Second].State, TALKBOX_FREE);
}

TEST_F(TalkboxTest, ScreenMessagesQueueAndInfoMessagesReplace) {
  const int First = SetTalkbox(TALK_PRIVATE_MESSAGE, "Ann", 0, 0, 0, "one");  // 3100 ms
  Pass(1000);
  const int Second = SetTalkbox(TALK_PRIVATE_MESSAGE, "Bob", 5, 5, 7, "two");  // 3100 / 2 + 2100
  EXPECT_EQ(Talkboxes[Second].State, TALKBOX_APPENDED);
  EXPECT_EQ(Talkboxes[Second].TimeToLive, 1550 + 2100);
  int x = -1, y = -1, z = -1;
  GetTalkboxPosition(1, x, y, z);
  EXPECT_EQ(x + y + z, 0);  // no speaker position
  Pass(2100);
  EXPECT_EQ(Talkboxes[First].State, TALKBOX_FREE);
  EXPECT_EQ(Shown(), (Lines{{"Bob:", "two"}}));

  // An event message lives twice as long and queues behind the gamemaster.
  const int Broadcast = SetTalkbox(TALK_GAMEMASTER_BROADCAST, "GM", 0, 0, 0, "reboot");  // 3300
  const int Event = SetMessageTalkbox(TALK_EVENT_MESSAGE, "party");                      // 2 x 3200
  EXPECT_EQ(Talkboxes[Event].State, TALKBOX_APPENDED);
  EXPECT_EQ(Talkboxes[Event].TimeToLive, 3200 + 3300);
  DeleteTalkbox(Broadcast);
  EXPECT_EQ(Talkboxes[Event].State, TALKBOX_SHOWN);

  const int Info = SetMessageTalkbox(TALK_INFO_MESSAGE, "You can't see anything.");
  EXPECT_EQ(SetMessageTalkbox(TALK_INFO_MESSAGE, "Sorry."), Info);  // the old one went first
  int Infos = 0;
  for (const TTalkbox& Box : Talkboxes) Infos += Box.State != TALKBOX_FREE && Box.Mode == TALK_INFO_MESSAGE;
  EXPECT_EQ(Infos, 1);
  EXPECT_EQ(GetTalkboxColor(1), (TRGBColor{0, 240, 0}));  // box 0
}

TEST_F(TalkboxTest, TextsAreWrappedIntoBoxLines) {
  const std::string Forty(40, 'a');
  SetMessageTalkbox(TALK_INFO_MESSAGE, Forty.c_str());
  EXPECT_EQ(Shown(), (Lines{{std::string(38, 'a') + "-", "aa"}}));
  SetMessageTalkbox(TALK_INFO_MESSAGE, "one\ntwo\n");
  EXPECT_EQ(Shown(), (Lines{{"one", "two"}}));
  SetMessageTalkbox(TALK_INFO_MESSAGE, "the quick brown fox jumps over the lazy dog and runs");
  EXPECT_EQ(Shown(), (Lines{{"the quick brown fox jumps over the lazy", "dog and runs"}}));
  // 15 lines at most; the rest is dropped. A long name cuts the header.
  std::string Many;
  for (int i = 0; i < 20; ++i) Many += "line\n";
  SetTalkbox(TALK_SAY, std::string(50, 'N').c_str(), 1, 1, 7, Many.c_str());
  ASSERT_EQ(GetNumberOfTalkboxes(), 2);
  EXPECT_EQ(GetNumberOfTalkboxLines(2), TALKBOX_LINES);
  EXPECT_EQ(std::string(GetTalkboxLine(2, 0)), std::string(39, 'N'));
}

TEST_F(TalkboxTest, PrivateTalkStaysOffTheMapWhenTheSettingSaysSo) {
  Settings.PrivateMessages = false;
  EXPECT_EQ(SetTalkbox(TALK_FROM_NPC, "Sam", 1, 1, 7, "hi"), -1);
  EXPECT_EQ(SetTalkbox(TALK_PRIVATE_MESSAGE, "Ann", 0, 0, 0, "hi"), -1);
  EXPECT_EQ(GetNumberOfTalkboxes(), 0);
  EXPECT_FALSE(MapViewChanged);
  EXPECT_NE(Failure([] { SetTalkbox(TALK_INFO_MESSAGE, "x", 0, 0, 0, "x"); }).find("Mode==TALK_SAY ||"),
            std::string::npos);
  EXPECT_NE(Failure([] { SetMessageTalkbox(TALK_SAY, "x"); }).find("Mode==TALK_INFO_MESSAGE ||"), std::string::npos);
  EXPECT_NE(Failure([] { GetTalkboxMode(1); }).find("In(Number,1,GetNumberOfTalkboxes())"), std::string::npos);
}

TEST_F(TalkboxTest, TimeToLiveCountsDownInSixtyFourBits) {
  SetMessageTalkbox(TALK_INFO_MESSAGE, "x");
  // A tick after a pause of more than 2^31 ms ends the box, and nothing wraps.
  Clock.advanceMilliseconds(3'000'000'000ULL);
  UpdateTalkboxes();
  EXPECT_EQ(GetNumberOfTalkboxes(), 0);
  SetMessageTalkbox(TALK_INFO_MESSAGE, "y");
  Pass(2900);
  EXPECT_EQ(GetNumberOfTalkboxes(), 1);
  Pass(100);
  EXPECT_EQ(GetNumberOfTalkboxes(), 0);
}

TEST_F(TalkboxTest, TheStatusLineGoesAfterFiftyTicksAndTellsTheMap) {
  SetStatusMessage(std::string(511, 's').c_str());
  EXPECT_TRUE(MapViewChanged);
  const std::string TooLong = Failure([] { SetStatusMessage(std::string(512, 's').c_str()); });
  EXPECT_NE(TooLong.find("(strlen(Message) = 512)"), std::string::npos) << TooLong;
  EXPECT_NE(TooLong.find("strlen(Message)<STATUSMESSAGE_LENGTH"), std::string::npos) << TooLong;
  SetStatusMessage("Sorry, not possible.");
  MapViewChanged = false;
  for (int Tick = 0; Tick < 49; ++Tick) TickStatusMessage();
  EXPECT_STREQ(GetStatusMessage(), "Sorry, not possible.");
  EXPECT_FALSE(MapViewChanged);
  TickStatusMessage();
  EXPECT_EQ(StatusMessageTicks, 0);
  EXPECT_STREQ(GetStatusMessage(), "");
  EXPECT_TRUE(MapViewChanged);
}

TEST(TalkModeColorTest, EveryModeHasItsColour) {
  const std::vector<std::pair<int, TRGBColor>> Table = {
      {1, {240, 240, 0}},  {3, {240, 240, 0}},    {4, {160, 160, 255}},  {5, {96, 248, 248}},
      {7, {96, 248, 248}}, {9, {240, 240, 240}},  {10, {248, 96, 96}},   {11, {248, 96, 96}},
      {13, {240, 180, 0}}, {14, {255, 102, 0}},   {16, {248, 96, 96}},   {18, {240, 240, 240}},
      {20, {0, 240, 0}},   {21, {240, 240, 240}}, {22, {160, 160, 255}}, {24, {248, 96, 96}}};
  for (const auto& [Mode, Colour] : Table) EXPECT_EQ(GetTalkModeColor(Mode), Colour) << Mode;
  const auto Text = [](int Mode) {
    try {
      GetTalkModeColor(Mode);
    } catch (const TMyException& Error) {
      return Error.getErrorMessage();
    }
    return std::string();
  };
  EXPECT_NE(Text(0).find("none is talking (TalkMode = 0)"), std::string::npos);
  EXPECT_NE(Text(25).find("something wrong is talking"), std::string::npos);
  EXPECT_NE(Text(26).find("something unknown is talking"), std::string::npos);
  EXPECT_NE(Text(-1).find("something unknown is talking"), std::string::npos);
}

}  // namespace
