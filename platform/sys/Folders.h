// Folders and files of the operating system as the client uses them: the
// current folder, the per-user data and cache folders (XDG base directories),
// folder creation, existence tests, listing, the atomic replacement of a file
// by another, and safe saves.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The process's current folder; nothing when it cannot be read.
std::optional<std::string> CurrentFolder();

// The base folder for the user's data: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share (the home folder from $HOME or the password
// database). Nothing when no home folder is known.
std::optional<std::string> UserDataBaseFolder();

// The base folder for the user's non-essential files: $XDG_CACHE_HOME when it
// is an absolute path, else $HOME/.cache.
std::optional<std::string> UserCacheBaseFolder();

// Creates the folder and any missing parents; new folders are private to the
// user (mode 0700). True when the path is a folder afterwards.
bool MakeFolders(const std::string& Path);

// Creates one folder whose parent exists (mode 0700). True when the path is a
// folder afterwards.
bool MakeFolder(const std::string& Path);

// True when a file or folder exists at the path.
bool PathExists(const std::string& Path);

// The names of the entries of a folder, without "." and ".."; empty when the
// folder cannot be read. The order is the order of the directory.
std::vector<std::string> ListFolder(const std::string& Path);

enum class ReplaceResult {
  Replaced,  // To now has From's content; From is gone
  NotNow,    // refused for lack of permission or because To is busy; nothing changed
  Failed,    // any other failure; To is unchanged
};

// Replaces the file To by the file From in one step, so that To is either the
// old or the new file at every moment. Works across file systems (the new
// content is copied next to To first). ErrorNumber receives the system's error
// code of a failure.
ReplaceResult ReplaceFile(const std::string& From, const std::string& To, int* ErrorNumber = nullptr);

enum class SaveMode {
  OwnerOnly,  // created readable and writable by its owner only (0600, never wider)
  KeepMode,   // an existing file's mode is kept; a new file gets 0666 less the umask
};

// Writes Content to a new file in Path's folder and renames it over Path, so
// that Path holds either its old or its whole new content at every moment. A
// failed save leaves Path as it was and no temporary file behind.
// ErrorNumber receives the system's error code of a failure.
bool SaveFile(const std::string& Path, const std::string& Content, SaveMode Mode, int* ErrorNumber = nullptr);

}  // namespace platform
