// Test support: the settings and the hotkey presets as they are at program
// start, before the settings file was read.
#pragma once

#include "chat/Buddies.h"
#include "chat/Talk.h"
#include "shell/SettingsFile.h"
#include "support/Hotkeys.h"
#include "support/Preferences.h"

inline void ResetSettingsToProgramStart() {
  ClearHotkeyPresets();
  ClearWhiteList();
  Settings = TSettings();
  TBuddyManager& Buddies = TBuddyManager::getInstance();
  Buddies.HideOffline = false;
  for (int Method : {BUDDYSORT_TYPE, BUDDYSORT_NAME, BUDDYSORT_STATUS}) Buddies.setSortMethod(Method);
  SetDefaultSettings();
  SettingsLoaded = false;
}
