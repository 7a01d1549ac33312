// The premium manager and the Premium Features window as far as the own
// player's premium data needs them.
#pragma once

#include <cstdint>

#include "protocol/Singleton.h"

class TPremiumManager : public TSingleton<TPremiumManager> {
 public:
  TPremiumManager() = default;
  ~TPremiumManager() override = default;

  // The running highlight of the Premium Features window: its start
  // (GetElapsedMilliseconds; 0 when none runs) and its length.
  int64_t getReminderStart() const { return ReminderStart; }
  void setReminderStart(int64_t Start) { ReminderStart = Start; }
  int64_t getReminderDuration() const { return ReminderDuration; }
  void setReminderDuration(int64_t Duration) { ReminderDuration = Duration; }

 private:
  int64_t ReminderStart = 0;
  int64_t ReminderDuration = 0;
};

// Whole days until the premium end (0 when past); with gratis premium the
// end lies at the largest time.
int64_t GetPremiumDaysLeft();
// True for a free account or when fewer than 4 days of premium are left;
// false with gratis premium.
bool IsPremiumExpiring();

// Shows the Premium Features window when Show is true and closes it
// otherwise, while the main window shows the game screen.
void UpdatePremiumWindow(bool Show);
// The world model's premium window updater: once the game screen is shown and
// the connection has reached the pending state, the Premium Features window
// follows IsPremiumExpiring.
void UpdatePremiumWindowForPremiumData();
// The last request to UpdatePremiumWindow while the game screen was shown,
// and how many there were.
bool GetPremiumWindowRequest();
int GetPremiumWindowRequestCount();
