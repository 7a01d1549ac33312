// The premium manager and the Premium Features window as far as the own
// player's premium data needs them.
#pragma once

#include <cstdint>

#include "protocol/Singleton.h"

class TPremiumManager : public TSingleton<TPremiumManager> {
 public:
  TPremiumManager() = default;
  ~TPremiumManager() override = default;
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
