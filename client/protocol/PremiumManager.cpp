/*
 * Keeps the server's premium hints and the store reminder, and works out how much premium time is
 * left. Trigger numbers become pointers into a fixed table, which go to the game screen through
 * its hooks together with the reminder's highlight. The expiry rules compare the player's premium
 * end with the wall clock, while the reminder runs on elapsed milliseconds.
 */
#include "protocol/PremiumManager.h"

#include <cstdint>

#include "platform/sys/Clock.h"
#include "protocol/Connection.h"
#include "protocol/GamePackets.h"
#include "protocol/MessageQueue.h"
#include "support/InstallSettings.h"
#include "support/MyException.h"
#include "support/SysInc.h"
#include "world/Player.h"

namespace {

// The index is the trigger number, so the order is fixed. Entry 0 doubles as the fallback for
// numbers out of range.
constexpr TPremiumTrigger Triggers[PREMIUM_TRIGGER_ARENA + 1] = {
    {"Access new areas with\nnasty monsters", 429},
    {"Train your skills while\noffline", 430},
    {"Learn new powerful\nspells", 431},
    {"Travel faster by boat", 432},
    {"Ride speedy mounts", 433},
    {"Wear all outfits", 434},
    {"Get daily 2h XP boost", 435},
    {"Lose less XP/skills at\ndeath", 436},
    {"Place buy/sell offers", 437},
    {"Rent and decorate\nhouses", 438},
    {"Enlarge your VIP list", 439},
    {"Enlarge your depot\nspace", 440},
    {"Invite your friends\ninto a private chat", 441},
    {"Get your character\npromoted", 442},
    {"Your Premium time will\nexpire in {0} day(s).\nRenew your Premium\ntime now.", 443},
    {"Prove your combat\nskills in an arena", 444},
};

constexpr int REMINDER_DURATION = 600000;

}  // namespace

const TPremiumTrigger& GetPremiumTrigger(int Number) {
  return Triggers[In(Number, 1, PREMIUM_TRIGGER_ARENA) ? Number : 0];
}

void TPremiumManager::SetTriggers(const std::vector<int>& Numbers) {
  ORVEK_TRY {
    Triggers.clear();
    for (int Number : Numbers) {
      // Only the upper bound is checked: 0 and negative numbers pass and give hint 0.
      ORVEK_CHECK_TEXT(Number <= PREMIUM_TRIGGER_ARENA, "*Iter <= PREMIUM_TRIGGER_ARENA", "*Iter", Number, "", 0);
      // Triggers is the member here and hides the table. The stored pointers stay valid because
      // the table is static.
      Triggers.push_back(&GetPremiumTrigger(Number));
    }
    GameScreenHooks.SetPremiumWindowFeatures(Triggers);
  }
  ORVEK_CATCH0()
}

void TPremiumManager::StartReminder(int StoreLink) {
  ORVEK_TRY {
    if (!GameScreenHooks.GameScreenShown() || StoreLink == 0) return;
    StoreLinkValue = StoreLink;
    ReminderDuration = REMINDER_DURATION;
    ReminderStart = GetElapsedMilliseconds();
    GameScreenHooks.StartPremiumWindowHighlight(REMINDER_DURATION);
  }
  ORVEK_CATCH1(StoreLink)
}

int64_t GetPremiumDaysLeft() {
  const int64_t End = IsGratisPremium() ? INT64_MAX : GetPlayerPremiumEnd();
  const int64_t Now = platform::sys::WallClockSeconds();
  if (End <= Now) return 0;
  // Division drops the started day: 342,000 seconds (3 days 23 hours) give 3.
  return (End - Now) / 86400;
}

bool IsPremiumExpiring() {
  if (!GetPlayerPremium()) return true;
  if (IsGratisPremium()) return false;
  // One second under four days already counts as 3 and is expiring; exactly four days is not.
  return GetPremiumDaysLeft() < 4;
}

void OpenShopPage(int Source) {
  ORVEK_TRY {
    const std::string Address = MakeOperatorAddress("/shop/buy_points?") + std::to_string(Source);
    GUIMessageQueue.PushMessage({MSG_OPEN_URL, MessageText(Address), 0});
  }
  ORVEK_CATCH1(Source)
}
