// The settings file "Orvek.cfg" in the user folder: the settings and the
// hotkey presets in the script format, version 1100. It is read once at
// start-up and written whole at every save, through a temporary file that is
// renamed over it.
//
// Backups beside it:
// - "Orvek.cfg.bak": a file of version 961 or older (or without a version),
//   copied when it is read; the data export ships it.
// - "Orvek.cfg.unreadable": a file that could not be read (damaged, or
//   written by a newer client), copied before the defaults replace it; the
//   next unreadable file overwrites it. When that copy cannot be made, the
//   run saves nothing, so that the file stays as it is.
#pragma once

#include "support/Paths.h"  // UNREADABLE_SETTINGS_FILE

constexpr int SETTINGS_FILE_VERSION = 1100;
// Files of this version or older are backed up when read.
constexpr int SETTINGS_BACKUP_VERSION = 961;

// True once LoadSettings has run (and a file it could not read is backed
// up); SaveSettings writes nothing before.
extern bool SettingsLoaded;

// Reads the settings file into the settings and the hotkey presets. True when
// there was no file (the four default presets, "Knight" active, Version 1100)
// or it was read whole; false when reading failed, the settings then holding
// their defaults. Version receives the number of the file's Version key
// (unchanged when the file has none or fails before it).
bool LoadSettings(int& Version);
// Writes the settings file; reports nothing. A failed write keeps the old
// file.
void SaveSettings();
