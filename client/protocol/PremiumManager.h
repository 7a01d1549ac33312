// The premium manager: the hints the server asked the Premium Features
// window to show (the premium triggers), the reminder that highlights the
// store button and that window for ten minutes, and the store link value of
// the store button; the rules that decide whether the window is shown, the
// premium days left, and the operator's shop page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/Singleton.h"

// A fixed hint of the Premium Features window: its text (lines split at line
// breaks; "{0}" stands for the days left) and the skin of its picture.
struct TPremiumTrigger {
  const char* Text;
  int Skin;
};

// The highest trigger number.
constexpr int PREMIUM_TRIGGER_ARENA = 15;

class TPremiumManager : public TSingleton<TPremiumManager> {
 public:
  TPremiumManager() = default;
  ~TPremiumManager() override = default;

  // Replaces the hints by those of the numbers, in their order; a number
  // above PREMIUM_TRIGGER_ARENA fails its check and ends the list there. The
  // open Premium Features window shows the new list (the game screen's
  // hook).
  void SetTriggers(const std::vector<int>& Numbers);
  // While the game screen exists and StoreLink is not 0: remembers the link
  // and highlights the store button (and the minimised Premium Features
  // window) for 600,000 ms at once, through the game screen's hook.
  void StartReminder(int StoreLink);

  const std::vector<const TPremiumTrigger*>& getTriggers() const { return Triggers; }
  int getStoreLink() const { return StoreLinkValue; }
  // The store strip forgets the link when its highlight ends.
  void setStoreLink(int StoreLink) { StoreLinkValue = StoreLink; }
  // The running highlight of the Premium Features window: its start
  // (GetElapsedMilliseconds; 0 when none runs) and its length.
  int64_t getReminderStart() const { return ReminderStart; }
  void setReminderStart(int64_t Start) { ReminderStart = Start; }
  int64_t getReminderDuration() const { return ReminderDuration; }
  void setReminderDuration(int64_t Duration) { ReminderDuration = Duration; }

 private:
  int64_t ReminderStart = 0;
  int64_t ReminderDuration = 0;
  std::vector<const TPremiumTrigger*> Triggers;
  int StoreLinkValue = 0;
};

// The hint of a trigger number; numbers outside 1 to 15 give hint 0.
const TPremiumTrigger& GetPremiumTrigger(int Number);

// Whole days until the premium end (0 when past); with gratis premium the
// end lies at the largest time.
int64_t GetPremiumDaysLeft();
// True for a free account or when fewer than 4 days of premium are left;
// false with gratis premium.
bool IsPremiumExpiring();

// UpdatePremiumWindow and the world model's premium window updater
// (UpdatePremiumWindowForPremiumData) belong to the main window
// (the shell).

// The shop page on the operator's web server, "https://<web host>
// /shop/buy_points?" and Source, goes to the browser through the GUI message
// queue (MSG_OPEN_URL). Source 0: the title screen, 1: the options menu.
void OpenShopPage(int Source);
