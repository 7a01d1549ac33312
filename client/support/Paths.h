// The program's folders and file paths: the application folder (the current
// folder at start-up), the user folder (settings, crash report, export,
// automap, chat logs) and the per-user folder for downloaded files before they
// replace the ones in use. Path functions hand out buffers from a ring of
// five, so a caller may hold up to five paths at once without owning memory.
#pragma once

#include <string>
#include <vector>

// The program's files.
enum EFileNumber : int {
  EXECUTABLE_FILE = 0,
  PATCHER_FILE = 1,
  ERRORDIALOG_FILE = 2,
  OBJECTDATA_FILE = 3,
  SPRITE_FILE = 4,
  PICTURE_FILE = 5,
  SETTINGS_FILE = 6,
  ERRORLOG_FILE = 8,
  EXPORT_FILE = 9,
};

// The copy of a settings file that could not be read, in the user folder.
constexpr const char* UNREADABLE_SETTINGS_FILE = "Orvek.cfg.unreadable";

// Size of the folder texts and of each path buffer, terminator included.
// Longer texts are cut to PATH_BUFFER_SIZE - 1 characters.
constexpr int PATH_BUFFER_SIZE = 4096;
constexpr int PATH_BUFFER_COUNT = 5;
constexpr char PATH_SEPARATOR = '/';

extern char ApplicationFolder[PATH_BUFFER_SIZE];
extern char UserFolder[PATH_BUFFER_SIZE];
extern char TempFolder[PATH_BUFFER_SIZE];
extern int PathBufferIndex;

// Determines and creates the folders; UserPath is the command line's "path"
// option or empty. Throws PROGRAM_ERROR 20 (no current folder), 21 (no folder
// for temporary files), 22 (no user data folder) or 23 (a folder inside the
// user's data folder cannot be created).
void InitPaths(const char* UserPath);

// Folder, separator and name. A null name fails the check "FileName != NULL".
const char* GetApplicationFilePath(const char* FileName);
const char* GetTempFilePath(const char* FileName);
const char* GetUserFilePath(const char* FileName);

// The path of a program file, or of its downloaded new version.
const char* GetFilePath(int File, bool Temporary);

// "<user folder>/Automap/XXXYYYZZ.map".
const char* GetAutomapFileName(int x, int y, int z);
// "<user folder>/Automap", the folder of the block files.
std::string GetAutomapFolder();

// The chat log of a tab: "<user folder>/<name>.txt". The caption comes from
// outside (channel and partner names), so it is made one safe file name:
// its first CHAT_LOG_NAME_LENGTH characters, every separator, drive or
// device marker, character that other file systems refuse (* ? " < > |) and
// control byte replaced by '_'; an empty caption becomes "_" and one of dots
// only as many '_'; a name whose log or its temporary file would be one of
// the client's own files (IsOwnUserFileName: "Error" makes "Error.txt", the
// crash report) gets CHAT_LOG_OWN_NAME_SUFFIX; the Latin-1 name is written
// in UTF-8.
constexpr size_t CHAT_LOG_NAME_LENGTH = 100;
constexpr const char* CHAT_LOG_OWN_NAME_SUFFIX = " (chat)";
std::string GetChatLogName(const char* ChatName);
const char* GetChatLogFileName(const char* ChatName);

// True for the name of a file or folder that the client keeps in the user
// folder and reads back (the settings file and its copies, the crash report,
// the export, the Automap folder, and the temporary file each is saved
// through), compared without regard to case, as a file system that ignores
// case would.
bool IsOwnUserFileName(const std::string& Name);

// True for a name that stays one file inside its folder: not empty, not "."
// or "..", no '/' or '\\', no control bytes (0-31, 127-159).
bool IsSafeFileName(const std::string& Name);

struct TAutomapFile {
  int x, y, z;
  bool operator==(const TAutomapFile&) const = default;
};

// The automap block files of the user folder ("XXXYYYZZ.map", x and y
// 0..255, z 0..15), in directory order.
std::vector<TAutomapFile> ListAutomapFiles();

// Replaces a program file by its downloaded version. False when that is not
// possible now (no permission, file busy); an exception when the download or
// the file is missing or the replacement fails otherwise.
bool RenameUpdatedFile(int File);

// Removes every trailing '"', '/' and '\\' in place ("/" becomes "", which the
// path functions turn back into "/name").
void TrimPathEnd(char* Path);

// One of the five path buffers; an index outside 0..4 is a range error.
char* GetPathBuffer(int Index);

// True when a file or folder exists at the path.
bool FileExists(const char* Path);

// Files the user cares about (settings, exports) are written to a temporary
// file beside them, "<path>.tmp", and renamed over the old one when whole.
std::string GetSaveTemporaryPath(const std::string& Path);
// Renames the written temporary file over Path. When that fails the
// temporary file is removed, Path keeps its old content and the result is
// false.
bool CommitSavedFile(const std::string& Temporary, const std::string& Path);
// Copies the file From byte for byte to To through To's temporary file;
// false when From cannot be read or To cannot be written (To then keeps its
// old content).
bool CopyFileSafely(const std::string& From, const std::string& To);
// Writes Content as the whole file Path through its temporary file; false
// when it cannot be written (Path then keeps its old content).
bool WriteFileSafely(const std::string& Path, const std::string& Content);
