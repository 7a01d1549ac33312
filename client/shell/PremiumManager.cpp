/*
 * Turns the player's premium end into days left and an expiring test, and keeps the last window
 * request made on the game screen with a running count.
 */
#include "shell/PremiumManager.h"

#include <cstdint>

#include "platform/sys/Clock.h"
#include "protocol/Connection.h"
#include "shell/MainWindow.h"
#include "world/Player.h"

namespace {

bool LastRequest = false;
int RequestCount = 0;

}  // namespace

int64_t GetPremiumDaysLeft() {
  const int64_t End = IsGratisPremium() ? INT64_MAX : GetPlayerPremiumEnd();
  const int64_t Now = platform::sys::WallClockSeconds();
  if (End <= Now) return 0;
  // Rounds down: 345599 seconds left give 3 days, which IsPremiumExpiring already reports as
  // expiring.
  return (End - Now) / 86400;
}

bool IsPremiumExpiring() {
  if (!GetPlayerPremium()) return true;
  if (IsGratisPremium()) return false;
  return GetPremiumDaysLeft() < 4;
}

void UpdatePremiumWindow(bool Show) {
  if (!IsMainWindowInGameMode()) return;
  LastRequest = Show;
  // Rises even when Show repeats the previous value.
  ++RequestCount;
}

void UpdatePremiumWindowForPremiumData() {
  if (IsMainWindowInGameMode() && ConnectionState >= CONNECTED_PENDING)
    UpdatePremiumWindow(IsPremiumExpiring());
}

bool GetPremiumWindowRequest() { return LastRequest; }
int GetPremiumWindowRequestCount() { return RequestCount; }
