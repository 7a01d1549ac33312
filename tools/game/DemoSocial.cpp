/*
 * Answers the demo's quest, text, channel and VIP commands from fixed tables and a little state of
 * its own. A command goes through the decoders in turn (quest log, quest line, text, chat), and
 * the first that accepts it decides the answer. Stored texts and VIP edits get no reply, so an
 * empty result means either a silent change or a command not handled here. The set of joined
 * channels is also what the world's chat echo asks about.
 */
#include "tools/game/DemoSocial.h"

#include <ctime>
#include <utility>

#include "tools/datfile/TestWorld.h"
#include "tools/game/ClientCommands.h"

namespace tools::game {

namespace w = tools::dat::world;

namespace {

// The ids are the cases of Missions: a quest added here needs a case there, or its quest line
// arrives without missions.
const std::vector<TQuest> QUESTS = {{1, "The Rat Plague", 0}, {2, "Ferry Tickets", 1}, {3, "A Letter for Mira", 0}};

std::vector<std::pair<std::string, std::string>> Missions(uint16_t Quest) {
  switch (Quest) {
    case 1:
      return {{"Find the Nest", "The rats come from somewhere below the old well. Find their nest."},
              {"Clear the Cellar", "Ten rats have been driven out of the cellar."}};
    case 2: return {{"Buy a Ticket", "The ferryman sold you a ticket to the island."}};
    case 3: return {{"Deliver the Letter", "Mira waits at the pond for a letter from the city."}};
    default: return {};
  }
}

const std::vector<std::pair<uint16_t, std::string>> DEMO_CHANNELS = {
    {TDemoSocial::TRADE_CHANNEL_ID, "Trade"}, {TDemoSocial::HELP_CHANNEL_ID, "Help"}, {0xFFFF, "Private Chat Channel"}};

TBytes Notice(const std::string& Text) {
  TMessage Line;
  Line.Code = 17;  // an event notice: the status line and the server log
  Line.Text = Text;
  return Message(Line);
}

}  // namespace

// The date is taken in UTC, so it does not depend on the machine's time zone: a Now of 86400 gives
// "02.01.1970", ten characters and the terminator in a buffer of 16.
TDemoSocial::TDemoSocial(std::string _Character, uint32_t Now) : Character(std::move(_Character)) {
  const std::time_t When = Now;
  std::tm Day{};
  gmtime_r(&When, &Day);
  char Text[16];
  std::strftime(Text, sizeof Text, "%d.%m.%Y", &Day);
  Today = Text;
}

TBytes TDemoSocial::ReadBook(const TTypeTable& Types) const {
  return EditText(BOOK_TEXT_ID, Object(w::Book), BOOK_LENGTH, BookText, BookAuthor, BookDate, Types);
}

TBytes TDemoSocial::ReadGuestList() const { return EditList(GUEST_LIST_TYPE, GUEST_LIST_ID, GuestList); }

std::vector<TBytes> TDemoSocial::Answer(const TCommand& Command) {
  if (Command.Type == CMD_REQUEST_QUEST_LOG && Command.Payload.size() == 1) return {QuestLog(QUESTS)};
  if (const auto Quest = DecodeQuestLineRequest(Command.Payload)) return {QuestLine(*Quest, Missions(*Quest))};
  if (const auto Text = DecodeTextCommand(Command.Payload)) {
    // The book takes a text only while it is empty; author and date are set with it. A stored
    // empty text leaves the book open for another writing.
    if (Text->Type == CMD_EDIT_TEXT && Text->Id == BOOK_TEXT_ID && BookText.empty()) {
      BookText = Text->Text.substr(0, BOOK_LENGTH);
      BookAuthor = Character;
      BookDate = Today;
    }
    if (Text->Type == CMD_EDIT_LIST && Text->Id == GUEST_LIST_ID) GuestList = Text->Text;
    return {};
  }
  const auto Chat = DecodeChatCommand(Command.Payload);
  if (!Chat) return {};
  switch (Chat->Type) {
    case CMD_REQUEST_CHANNELS: return {Channels(DEMO_CHANNELS)};
    case CMD_JOIN_CHANNEL:
      // The private chat entry is listed but cannot be joined by its id. A channel joined twice
      // stays in the set once and is opened again.
      for (const auto& [Id, Name] : DEMO_CHANNELS)
        if (Id == Chat->Channel && Id != 0xFFFF) {
          JoinedChannels.insert(Id);
          return {OpenChannel(OPEN_CHANNEL, Id, Name, {Character}, {})};
        }
      return {};
    case CMD_LEAVE_CHANNEL: JoinedChannels.erase(Chat->Channel); return {};
    case CMD_OPEN_OWN_CHANNEL:
      JoinedChannels.insert(OWN_CHANNEL_ID);
      return {OpenChannel(OPEN_OWN_CHANNEL, OWN_CHANNEL_ID, Character + "'s Channel", {Character}, {})};
    case CMD_OPEN_PRIVATE_CHANNEL: return {PrivateChannel(Chat->Name)};
    case CMD_INVITE_TO_CHANNEL: return {Notice(Chat->Name + " has been invited.")};
    case CMD_EXCLUDE_FROM_CHANNEL: return {Notice(Chat->Name + " has been excluded.")};
    case CMD_ADD_BUDDY: {
      // An empty or already added name uses up no id: the first new name gets 0x10000100, the next
      // 0x10000101.
      if (Chat->Name.empty() || AddedVips.count(Chat->Name) != 0) return {};
      const uint32_t Id = NextVip++;
      AddedVips[Chat->Name] = Id;
      return {BuddyData(TBuddy{Id, Chat->Name, "", 0, 0, 1})};
    }
    // An edit replaces the whole earlier entry. The id is not checked against AddedVips, as the
    // VIPs sent on entering the world have ids of their own.
    case CMD_EDIT_BUDDY: VipEdits[Chat->Character] = TVipEdit{Chat->Text, Chat->Icon, Chat->Notify}; return {};
    default: return {};
  }
}

}  // namespace tools::game
