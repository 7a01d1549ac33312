/*
 * Builds the context menus of the side panel's VIP list, automap, skills window and trade list,
 * and carries out the entry picked. Each constructor reads the current state, adds only the
 * entries that fit it and calls layoutEntries last, once the set of entries is complete. The
 * number given to addEntry comes back as EventID in handleEvent, which changes Settings or the
 * buddy list, sends a command, or queues a message on GUIMessageQueue where a dialog or a refresh
 * is wanted. State may change while a menu is open, so the VIP handler looks its character up
 * again, whereas the automap menu works on a copy taken at construction.
 */
#include "sidepanel/SideMenus.h"

#include <memory>
#include <string>

#include "chat/Buddies.h"
#include "chat/Talk.h"
#include "gui/Clipboard.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "sidepanel/ContentWindowsSkills.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "world/Markers.h"
#include "world/Player.h"

namespace {

// Three entries are bases of a range, with an index added: SKILLS_FIRST_SKILL runs to
// SKILLS_LAST_SKILL (seven skills), and WARES_BUY_SORT and WARES_SELL_SORT each cover three
// orders. 10601, 10602, 10606 and 10607 are therefore in use although no name stands for them, and
// a new entry must not take them.
enum : int {
  VIP_INVITE = 10031,
  VIP_REPORT_NAME = 10039,
  VIP_COPY_NAME = 10204,
  VIP_ADD = 10300,
  VIP_REMOVE = 10301,
  VIP_EDIT = 10302,
  VIP_MESSAGE = 10303,
  VIP_SORT_NAME = 10304,
  VIP_SORT_TYPE = 10305,
  VIP_SORT_STATUS = 10306,
  VIP_HIDE_OFFLINE = 10307,
  MARK_SET = 10400,
  MARK_EDIT = 10401,
  MARK_DELETE = 10403,
  SKILLS_RESET_EXPERIENCE = 10500,
  SKILLS_LEVEL = 10502,
  SKILLS_STAMINA = 10503,
  SKILLS_MAGIC_LEVEL = 10504,
  SKILLS_FIRST_SKILL = 10505,
  SKILLS_LAST_SKILL = 10511,
  SKILLS_SHOW_ALL = 10512,
  SKILLS_HIDE_ALL = 10513,
  SKILLS_OFFLINE_TRAINING = 10514,
  WARES_BUY_SORT = 10600,
  WARES_BACKPACKS = 10603,
  WARES_CAPACITY = 10604,
  WARES_SELL_SORT = 10605,
  WARES_EQUIPPED = 10608,
};

// Counts the terminating null, so 49 characters remain for the text: "Message to " takes 11 of
// them and leaves 38 for the name.
constexpr int NAME_TEXT = 50;

// "<What> <name>", formatted into 50 characters.
std::string Named(const char* What, const std::string& Name) {
  char Text[NAME_TEXT];
  FormatText(Text, sizeof Text, "%s %s", What, Name.c_str());
  return Text;
}

// Being noreturn, it also ends the path of a caller that goes on after the call, as the range
// check in the skills menu does.
[[noreturn]] void UnknownEvent(int EventID) {
  throw TMyException(__FILE__, __LINE__, "unknown event", "Event", EventID, "", 0, "");
}

// Changes the settings only; the skills handler redraws its window afterwards.
void SetAllBars(bool Shown) {
  Settings.LevelBar = Settings.StaminaBar = Settings.OfflineTrainingBar = Settings.MagLevelBar = Shown;
  for (int Skill = 0; Skill < SKILLS; ++Skill) SetSkillBar(Skill, Shown);
}

}  // namespace

// ---------------------------------------------------------------------------
// VIP list.

CBuddylistContextMenu::CBuddylistContextMenu(uint32_t _CharacterID, int X, int Y, int MainWidth, int MainHeight)
    : CharacterID(_CharacterID) {
  ORVEK_TRY {
    TBuddyManager& Buddies = TBuddyManager::getInstance();
    const bool Listed = Buddies.hasBuddy(CharacterID);
    if (Listed) {
      // Fetched only after hasBuddy has confirmed the character; without an entry the menu keeps
      // just the general items.
      const TBuddyData& Entry = Buddies.getBuddy(CharacterID);
      addEntry(VIP_EDIT, Named("Edit", Entry.Name).c_str(), nullptr);
      addEntry(VIP_REMOVE, Named("Remove", Entry.Name).c_str(), nullptr);
      // The player's own character gets no message entry, even when it is listed and online.
      if (Entry.State == BUDDYSTATE_ONLINE && CharacterID != GetPlayerID())
        addEntry(VIP_MESSAGE, Named("Message to", Entry.Name).c_str(), nullptr);
      // Only whether a channel exists matters here; its number is looked up again when the entry
      // is picked.
      int Channel = -1;
      if (FindOwnPrivateChannel(&Channel)) addEntry(VIP_INVITE, "Invite to private chat", nullptr);
      SeparatorPending = true;
    }
    addEntry(VIP_ADD, "Add new VIP", nullptr);
    addEntry(VIP_SORT_NAME, "Sort by name", nullptr);
    addEntry(VIP_SORT_TYPE, "Sort by type", nullptr);
    if (!Buddies.HideOffline) addEntry(VIP_SORT_STATUS, "Sort by status", nullptr);
    addEntry(VIP_HIDE_OFFLINE, Buddies.HideOffline ? "Show offline VIPs" : "Hide offline VIPs", nullptr);
    if (Listed) {
      SeparatorPending = true;
      addEntry(VIP_REPORT_NAME, "Report Name", nullptr);
      SeparatorPending = true;
      addEntry(VIP_COPY_NAME, "Copy Name", nullptr);
    }
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH1(_CharacterID)
}

// Name is a copy and stays empty when the character has left the list since the menu opened; the
// cases that use it test Listed first.
void CBuddylistContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    TBuddyManager& Buddies = TBuddyManager::getInstance();
    const bool Listed = Buddies.hasBuddy(CharacterID);
    const std::string Name = Listed ? Buddies.getBuddy(CharacterID).Name : std::string();
    switch (EventID) {
      case VIP_EDIT: GUIMessageQueue.PushMessage({MSG_EDIT_VIP_DIALOG, static_cast<intptr_t>(CharacterID), 0}); break;
      case VIP_REMOVE:
        // The entry leaves the window at once, before the server answers.
        Buddies.removeBuddy(CharacterID);
        SendRemoveBuddy(CharacterID);
        break;
      case VIP_MESSAGE:
        if (Listed) SendOpenPrivateChannel(Name.c_str());
        break;
      // The private channel may have gone since the menu opened. -1 then stands for none and
      // nothing is sent, while 0 is a valid channel number.
      case VIP_INVITE: {
        int Channel = -1;
        if (!FindOwnPrivateChannel(&Channel)) Channel = -1;
        if (Listed && Channel >= 0) SendInviteToChannel(Name.c_str(), Channel);
        break;
      }
      case VIP_ADD: GUIMessageQueue.PushMessage({MSG_ADD_VIP_DIALOG, 0, 0}); break;
      case VIP_SORT_NAME: Buddies.setSortMethod(BUDDYSORT_NAME); break;
      case VIP_SORT_TYPE: Buddies.setSortMethod(BUDDYSORT_TYPE); break;
      case VIP_SORT_STATUS: Buddies.setSortMethod(BUDDYSORT_STATUS); break;
      // The flag flips before the sort, so that sortBuddies already sees the new value; the chosen
      // sort method stays as it is.
      case VIP_HIDE_OFFLINE:
        Buddies.HideOffline = !Buddies.HideOffline;
        Buddies.sortBuddies();
        break;
      case VIP_REPORT_NAME:
        if (Listed) {
          // The pointer owns the report until PushMessage has returned, so an exception there
          // frees it. After release the object belongs to the queued message, and nothing here may
          // delete it.
          std::unique_ptr<TReportData> Report(new TReportData(Name.c_str(), false));
          GUIMessageQueue.PushMessage({MSG_REPORT_DIALOG, 0, MessageWord(Report.get())});
          Report.release();
        }
        break;
      case VIP_COPY_NAME:
        if (Listed) CopyStringToClipboard(Name.c_str());
        break;
      default: UnknownEvent(EventID);
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Automap.

CAutomapContextMenu::CAutomapContextMenu(TAutomapContextData* _Data, int X, int Y, int MainWidth, int MainHeight) {
  // Takes ownership of _Data: it is copied into the member and freed at the end of this block,
  // also when a later step throws. The caller must pass an object made with new and not use it
  // afterwards.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_Data != nullptr, "_Data!=NULL", "x", X, "y", Y);
    std::unique_ptr<TAutomapContextData> Passed(_Data);
    Data = *Passed;
    if (Data.Marker.x == 0 && Data.Marker.y == 0) {
      // A marker with both x and y 0 means that there is none at this place; one coordinate of 0
      // alone still counts as a marker.
      addEntry(MARK_SET, "Set Mark", nullptr);
    } else {
      addEntry(MARK_EDIT, "Edit Mark", nullptr);
      addEntry(MARK_DELETE, "Delete Mark", nullptr);
    }
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH2(X, Y)
}

void CAutomapContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case MARK_SET: {
        auto Position = std::make_unique<TCoordinate>(TCoordinate{Data.x, Data.y, Data.z});
        GUIMessageQueue.PushMessage({MSG_SET_AUTOMAP_MARK_DIALOG, MessageWord(Position.get()), 0});
        Position.release();
        break;
      }
      case MARK_EDIT: {
        auto Position = std::make_unique<TCoordinate>(TCoordinate{Data.x, Data.y, Data.z});
        auto Marker = std::make_unique<TAutomapMarker>(Data.Marker);
        // Both objects stay owned here until the message is queued, and only then are released to
        // it; releasing either earlier would leak it if the push threw.
        GUIMessageQueue.PushMessage(
            {MSG_EDIT_AUTOMAP_MARK_DIALOG, MessageWord(Position.get()), MessageWord(Marker.get())});
        Position.release();
        Marker.release();
        break;
      }
      // Acts at once, without a dialog; the floor comes from the stored position, not from the
      // marker.
      case MARK_DELETE: DeleteAutomapFlag(Data.Marker, Data.z); break;
      default: UnknownEvent(EventID);
    }
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// Skills.

CSkillsContextMenu::CSkillsContextMenu(CSkillsWindow* _SkillsWindow, int X, int Y, int MainWidth, int MainHeight)
    : SkillsWindow(_SkillsWindow) {
  // Menu and window point at each other from here on. The destructor and handleEvent both allow
  // for SkillsWindow having become null in the meantime.
  ORVEK_TRY {
    ORVEK_CHECK_TEXT(_SkillsWindow != nullptr, "_SkillsWindow", "x", X, "y", Y);
    SkillsWindow->ContextMenu = this;
    auto Switch = [&](int EventID, bool Shown, const char* What) {
      // The joined text is a temporary that lives only until addEntry returns. Its first word
      // names what a click will do, so a bar now shown reads "Hide".
      addEntry(EventID, (std::string(Shown ? "Hide " : "Show ") + What).c_str(), nullptr);
    };
    addEntry(SKILLS_RESET_EXPERIENCE, "Reset Experience Counter", nullptr);
    Switch(SKILLS_LEVEL, Settings.LevelBar, "Level");
    Switch(SKILLS_STAMINA, Settings.StaminaBar, "Stamina");
    Switch(SKILLS_OFFLINE_TRAINING, Settings.OfflineTrainingBar, "Offline Training");
    Switch(SKILLS_MAGIC_LEVEL, Settings.MagLevelBar, "Magic Level");
    for (int Skill = 0; Skill <= SKILLS_LAST_SKILL - SKILLS_FIRST_SKILL; ++Skill)
      Switch(SKILLS_FIRST_SKILL + Skill, GetSkillBar(Skill), GetSkillName(Skill));
    addSeparator();
    addEntry(SKILLS_SHOW_ALL, "Show all Skill Bars", nullptr);
    addEntry(SKILLS_HIDE_ALL, "Hide all Skill Bars", nullptr);
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH2(X, Y)
}

// Takes back the window's pointer to this menu, which would otherwise dangle.
CSkillsContextMenu::~CSkillsContextMenu() {
  if (SkillsWindow != nullptr) SkillsWindow->ContextMenu = nullptr;
}

// Every known event, the experience reset included, ends in a redraw of the window if it is still
// there; an unknown one throws before that.
void CSkillsContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case SKILLS_RESET_EXPERIENCE: ClearExperienceHistory(); break;
      case SKILLS_LEVEL: Settings.LevelBar = !Settings.LevelBar; break;
      case SKILLS_STAMINA: Settings.StaminaBar = !Settings.StaminaBar; break;
      case SKILLS_OFFLINE_TRAINING: Settings.OfflineTrainingBar = !Settings.OfflineTrainingBar; break;
      case SKILLS_MAGIC_LEVEL: Settings.MagLevelBar = !Settings.MagLevelBar; break;
      case SKILLS_SHOW_ALL: SetAllBars(true); break;
      case SKILLS_HIDE_ALL: SetAllBars(false); break;
      default:
        // The skill's index is its distance from the first number: 10508 switches skill 3, while
        // 10501 matches no case, lies below the range and throws.
        if (!In(EventID, int(SKILLS_FIRST_SKILL), int(SKILLS_LAST_SKILL))) UnknownEvent(EventID);
        SetSkillBar(EventID - SKILLS_FIRST_SKILL, !GetSkillBar(EventID - SKILLS_FIRST_SKILL));
        break;
    }
    if (SkillsWindow != nullptr) SkillsWindow->updateDrawingList();
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}

// ---------------------------------------------------------------------------
// NPC wares.

CWaresListContextMenu::CWaresListContextMenu(bool Buy, int X, int Y, int MainWidth, int MainHeight) {
  ORVEK_TRY {
    if (Buy) {
      static const char* const Orders[3] = {"Sort by name", "Sort by price", "Sort by weight"};
      // The order in force is left out, so with SortOrderBuy 1 the menu offers 10600 (name) and
      // 10602 (weight).
      for (int Order = 0; Order < 3; ++Order)
        if (Settings.SortOrderBuy != Order) addEntry(WARES_BUY_SORT + Order, Orders[Order], nullptr);
      SeparatorPending = true;
      addEntry(WARES_BACKPACKS, Settings.BuyWithBackpacks ? "Buy no backpacks" : "Buy with backpacks", nullptr);
      addEntry(WARES_CAPACITY, Settings.IgnoreCapacity ? "Consider capacity" : "Ignore capacity", nullptr);
    } else {
      static const char* const Orders[3] = {"Sort by name", "Sort by price", "Sort by amount"};
      // Same scheme as for buying, but from its own base and with amount in place of weight as
      // order 2.
      for (int Order = 0; Order < 3; ++Order)
        if (Settings.SortOrderSell != Order) addEntry(WARES_SELL_SORT + Order, Orders[Order], nullptr);
      SeparatorPending = true;
      addEntry(WARES_EQUIPPED, Settings.SellEquipped ? "Ignore equipped" : "Sell equipped", nullptr);
    }
    layoutEntries(X, Y, MainWidth, MainHeight);
  }
  ORVEK_CATCH2(X, Y)
}

// The offset from the base is the stored order: 10602 sets SortOrderBuy to 2, 10606 sets
// SortOrderSell to 1. Each accepted event then queues one refresh, after the setting has changed;
// an unknown event throws first and queues none.
void CWaresListContextMenu::handleEvent(int EventID) {
  ORVEK_TRY {
    if (In(EventID, int(WARES_BUY_SORT), int(WARES_BUY_SORT) + 2))
      Settings.SortOrderBuy = EventID - WARES_BUY_SORT;
    else if (EventID == WARES_BACKPACKS)
      Settings.BuyWithBackpacks = !Settings.BuyWithBackpacks;
    else if (EventID == WARES_CAPACITY)
      Settings.IgnoreCapacity = !Settings.IgnoreCapacity;
    else if (In(EventID, int(WARES_SELL_SORT), int(WARES_SELL_SORT) + 2))
      Settings.SortOrderSell = EventID - WARES_SELL_SORT;
    else if (EventID == WARES_EQUIPPED)
      Settings.SellEquipped = !Settings.SellEquipped;
    else
      UnknownEvent(EventID);
    GUIMessageQueue.PushMessage({MSG_NPC_TRADE_REFRESH, 0, 0});
  }
  ORVEK_CATCH("Event", EventID, "", 0)
}
