/*
 * Works out the program's folders once and builds the paths of its files from them. InitPaths must
 * run first, since the path functions read the folder globals it fills. Functions that build a
 * path as const char* write into a shared ring of buffers, so a caller who keeps such a result
 * must copy it. Chat names are altered until they can serve as file names apart from the program's
 * own. Saving writes a neighbouring temporary file and renames it over the old one.
 */
#include "support/Paths.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/sys/Folders.h"
#include "platform/window/Clipboard.h"
#include "support/Container.h"
#include "support/MyException.h"
#include "support/Utils.h"

// Zero-terminated folder texts, kept without a closing separator because the path builders put one
// in.
char ApplicationFolder[PATH_BUFFER_SIZE];
char UserFolder[PATH_BUFFER_SIZE];
char TempFolder[PATH_BUFFER_SIZE];
int PathBufferIndex = 0;

namespace {

using TPathBuffer = std::array<char, PATH_BUFFER_SIZE>;
TBoundedVector<TPathBuffer> PathBuffers(0, PATH_BUFFER_COUNT - 1);

constexpr const char* PROGRAM_NAME = "Orvek";
constexpr const char* AUTOMAP_FOLDER = "Automap";
constexpr const char* CHAT_LOG_EXTENSION = ".txt";

[[noreturn]] void Fail(int Number) { throw static_cast<PROGRAM_ERROR>(Number); }

// Copies a folder text into its global; false when it does not fit whole.
bool SetFolder(char* Folder, const std::string& Text) {
  // The terminating zero needs a byte too, so the longest text that fits has PATH_BUFFER_SIZE - 1
  // characters.
  if (Text.size() >= static_cast<size_t>(PATH_BUFFER_SIZE)) return false;
  std::memcpy(Folder, Text.c_str(), Text.size() + 1);
  return true;
}

// The next buffer of the ring.
char* TakeBuffer() {
  // After PATH_BUFFER_COUNT further calls the same buffer is handed out again and its text
  // overwritten.
  char* Buffer = PathBuffers.at(PathBufferIndex).data();
  PathBufferIndex = (PathBufferIndex + 1) % PATH_BUFFER_COUNT;
  return Buffer;
}

const char* FolderPath(const char* Folder, const char* FileName) {
  char* Buffer = TakeBuffer();
  FormatText(Buffer, PATH_BUFFER_SIZE, "%s%c%s", Folder, PATH_SEPARATOR, FileName);
  return Buffer;
}

enum class Where { Application, User, Temporary };

struct TFileName {
  Where Folder;
  const char* Name;
};

struct TFileEntry {
  TFileName Normal, Temporary;
};

// The names are literals, so they outlive the returned entry. An unknown number gives a name in
// the temporary folder, not an error. Names placed in Where::User are also reserved by
// IsOwnUserFileName.
TFileEntry FileEntry(int File) {
  switch (File) {
    case EXECUTABLE_FILE: return {{Where::Application, "Orvek"}, {Where::Temporary, "Orvek.bak"}};
    case PATCHER_FILE: return {{Where::Application, "Patch"}, {Where::Temporary, "Patch.bak"}};
    case ERRORDIALOG_FILE: return {{Where::Temporary, "impossible_file.txt"}, {Where::Temporary, "Showerror.bak"}};
    case OBJECTDATA_FILE: return {{Where::Application, "Orvek.dat"}, {Where::Temporary, "Orvek_dat.bak"}};
    case SPRITE_FILE: return {{Where::Application, "Orvek.spr"}, {Where::Temporary, "Orvek_spr.bak"}};
    case PICTURE_FILE: return {{Where::Application, "Orvek.pic"}, {Where::Temporary, "Orvek_pic.bak"}};
    case SETTINGS_FILE: return {{Where::User, "Orvek.cfg"}, {Where::User, "Orvek.cfg.bak"}};
    case ERRORLOG_FILE: return {{Where::User, "Error.txt"}, {Where::Temporary, "impossible_file.txt"}};
    case EXPORT_FILE: return {{Where::User, "Orvek.exp"}, {Where::User, "Orvek.exp"}};
    default: return {{Where::Temporary, "unknown_file.txt"}, {Where::Temporary, "unknown_file.txt"}};
  }
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Expects digits, which the caller checks first. "032" runs through 0 and 3 to 32.
int Number(const std::string& Text, size_t Start, size_t Count) {
  int Value = 0;
  for (size_t I = Start; I < Start + Count; ++I) Value = Value * 10 + (Text[I] - '0');
  return Value;
}

}  // namespace

// Example: /home/a/" loses the quote, then the slash, and becomes /home/a. A text of nothing but
// such characters ends up empty.
void TrimPathEnd(char* Path) {
  if (Path == nullptr) return;
  size_t Length = std::strlen(Path);
  while (Length > 0 && (Path[Length - 1] == '"' || Path[Length - 1] == '/' || Path[Length - 1] == '\\'))
    Path[--Length] = 0;
}

// Throws number 20 for the application folder, 22 for the base of the user folder, 23 for the user
// or Automap folder and 21 for the temporary one.
void InitPaths(const char* UserPath) {
  std::memset(ApplicationFolder, 0, sizeof(ApplicationFolder));
  std::memset(UserFolder, 0, sizeof(UserFolder));
  std::memset(TempFolder, 0, sizeof(TempFolder));
  for (int Index = 0; Index < PATH_BUFFER_COUNT; ++Index) PathBuffers.at(Index).fill(0);

  const auto Current = platform::CurrentFolder();
  if (!Current || !SetFolder(ApplicationFolder, *Current)) Fail(20);
  TrimPathEnd(ApplicationFolder);

  if (UserPath != nullptr && UserPath[0] != 0) {
    FormatText(UserFolder, PATH_BUFFER_SIZE, "%s", UserPath);
  } else {
    const auto Base = platform::UserDataBaseFolder();
    if (!Base || !platform::MakeFolders(*Base) || !SetFolder(UserFolder, *Base)) Fail(22);
    TrimPathEnd(UserFolder);
    // The joined text is a string of its own before SetFolder writes, so UserFolder is not read
    // while it is being overwritten.
    if (!SetFolder(UserFolder, std::string(UserFolder) + PATH_SEPARATOR + PROGRAM_NAME) ||
        !platform::MakeFolder(UserFolder))
      Fail(23);
  }
  TrimPathEnd(UserFolder);

  // Reads UserFolder, so it has to come after the trim above.
  const std::string Automap = GetAutomapFolder();
  if (Automap.size() >= static_cast<size_t>(PATH_BUFFER_SIZE) || !platform::MakeFolder(Automap)) Fail(23);

  // Downloaded files wait in a folder of the user's own, so that no other
  // user can plant or read them.
  const auto Cache = platform::UserCacheBaseFolder();
  if (!Cache) Fail(21);
  std::string Temporary = *Cache;
  while (!Temporary.empty() && Temporary.back() == '/') Temporary.pop_back();
  Temporary += PATH_SEPARATOR;
  Temporary += PROGRAM_NAME;
  if (!platform::MakeFolders(Temporary) || !SetFolder(TempFolder, Temporary)) Fail(21);
  TrimPathEnd(TempFolder);
}

const char* GetApplicationFilePath(const char* FileName) {
  ORVEK_CHECK(FileName != NULL);
  return FolderPath(ApplicationFolder, FileName);
}

const char* GetTempFilePath(const char* FileName) {
  ORVEK_CHECK(FileName != NULL);
  return FolderPath(TempFolder, FileName);
}

const char* GetUserFilePath(const char* FileName) {
  ORVEK_CHECK(FileName != NULL);
  return FolderPath(UserFolder, FileName);
}

const char* GetFilePath(int File, bool Temporary) {
  const TFileEntry Entry = FileEntry(File);
  const TFileName& Name = Temporary ? Entry.Temporary : Entry.Normal;
  switch (Name.Folder) {
    case Where::Application: return GetApplicationFilePath(Name.Name);
    case Where::User: return GetUserFilePath(Name.Name);
    case Where::Temporary: break;
  }
  return GetTempFilePath(Name.Name);
}

// Example: 32, 100, 7 gives 03210007.map. The widths are minimums, so x = 1000 would make a longer
// name that ListAutomapFiles passes over.
const char* GetAutomapFileName(int x, int y, int z) {
  char* Buffer = TakeBuffer();
  FormatText(Buffer, PATH_BUFFER_SIZE, "%s%c%s%c%03d%03d%02d.map", UserFolder, PATH_SEPARATOR, AUTOMAP_FOLDER,
             PATH_SEPARATOR, x, y, z);
  return Buffer;
}

std::string GetAutomapFolder() { return std::string(UserFolder) + PATH_SEPARATOR + AUTOMAP_FOLDER; }

bool IsOwnUserFileName(const std::string& Name) {
  std::vector<std::string> Own = {AUTOMAP_FOLDER, UNREADABLE_SETTINGS_FILE};
  // Walks the file numbers as one range; a new number outside it would not be reserved.
  for (int File = EXECUTABLE_FILE; File <= EXPORT_FILE; ++File) {
    const TFileEntry Entry = FileEntry(File);
    for (const TFileName& Each : {Entry.Normal, Entry.Temporary})
      if (Each.Folder == Where::User) Own.push_back(Each.Name);
  }
  // Goes over a copy, because push_back may move the elements of Own and would break a loop over
  // Own itself.
  for (const std::string& Kept : std::vector<std::string>(Own)) Own.push_back(GetSaveTemporaryPath(Kept));
  for (const std::string& Kept : Own)
    if (CompareTextNoCase(Name.c_str(), Kept.c_str(), -1) == 0) return true;
  return false;
}

// Refuses separators and the two dot names, so an accepted name cannot lead out of the folder it
// is joined to.
bool IsSafeFileName(const std::string& Name) {
  if (Name.empty() || Name == "." || Name == "..") return false;
  for (char C : Name)
    if (IsControlCharacter(C) || C == '/' || C == '\\') return false;
  return true;
}

// Returns the name without its extension, which GetChatLogFileName adds. For the chat "Error" the
// log would be Error.txt, the error log's own name, so the suffix is appended.
std::string GetChatLogName(const char* ChatName) {
  ORVEK_CHECK(ChatName != NULL);
  // strnlen stops at the limit, so a longer name is cut and no zero is needed within it.
  std::string Name(ChatName, strnlen(ChatName, CHAT_LOG_NAME_LENGTH));
  bool OnlyDots = true;
  for (char& C : Name) {
    // Separators, the drive and device marker, what other file systems do
    // not take in a name, and control bytes.
    if (IsControlCharacter(C) || std::strchr("/\\:*?\"<>|", C) != nullptr) C = '_';
    // Judged after the replacement: "/." has become "_." and is left alone, while ".." is turned
    // into "__" below.
    OnlyDots = OnlyDots && C == '.';
  }
  if (Name.empty()) return "_";
  if (OnlyDots) Name.assign(Name.size(), '_');
  const std::string Log = Name + CHAT_LOG_EXTENSION;
  if (IsOwnUserFileName(Log) || IsOwnUserFileName(GetSaveTemporaryPath(Log))) Name += CHAT_LOG_OWN_NAME_SUFFIX;
  // Converted last, since the steps above work on single Latin-1 bytes; the UTF-8 text can be
  // longer.
  return platform::window::Latin1ToUtf8(Name);
}

const char* GetChatLogFileName(const char* ChatName) {
  const std::string Name = GetChatLogName(ChatName);
  char* Buffer = TakeBuffer();
  FormatText(Buffer, PATH_BUFFER_SIZE, "%s%c%s%s", UserFolder, PATH_SEPARATOR, Name.c_str(), CHAT_LOG_EXTENSION);
  return Buffer;
}

std::vector<TAutomapFile> ListAutomapFiles() {
  ORVEK_TRY {
    std::vector<TAutomapFile> Files;
    for (const std::string& Name : platform::ListFolder(GetAutomapFolder())) {
      // Exactly eight digits and ".map": the form GetAutomapFileName writes.
      if (Name.size() != 12 || Name.compare(8, 4, ".map") != 0) continue;
      bool Digits = true;
      for (size_t I = 0; I < 8; ++I) Digits = Digits && IsDigit(Name[I]);
      if (!Digits) continue;
      const TAutomapFile File{Number(Name, 0, 3), Number(Name, 3, 3), Number(Name, 6, 2)};
      // Eight digits can still exceed the ranges: 25500015 is kept as 255, 0, 15, while 25600000
      // is skipped because x is 256.
      if (In(File.x, 0, 255) && In(File.y, 0, 255) && In(File.z, 0, 15)) Files.push_back(File);
    }
    return Files;
  }
  ORVEK_CATCH0()
}

// True when the file was replaced, false when the platform answers NotNow; a failure throws. Both
// files must exist beforehand.
bool RenameUpdatedFile(int File) {
  // Copied into a string, so later use of the ring cannot change the path.
  const std::string Temporary = GetFilePath(File, true);
  if (!FileExists(Temporary.c_str()))
    throw TMyException(__FILE__, __LINE__, "temporary file does not exist", "FileName", Temporary, "", 0, "");
  const std::string Normal = GetFilePath(File, false);
  if (!FileExists(Normal.c_str()))
    throw TMyException(__FILE__, __LINE__, "outdated file does not exist", "FileName", Normal, "", 0, "");
  // One atomic rename: the file in use is either the old or the new one, never
  // missing, also when the replacement fails half way.
  switch (platform::ReplaceFile(Temporary, Normal)) {
    case platform::ReplaceResult::Replaced: return true;
    case platform::ReplaceResult::NotNow: return false;
    case platform::ReplaceResult::Failed: break;
  }
  char Files[1024];
  FormatText(Files, sizeof(Files), "from '%s' to '%s'", Temporary.c_str(), Normal.c_str());
  throw TMyException(__FILE__, __LINE__, "cannot rename temporary file", "Files", std::string(Files), "", 0, "");
}

char* GetPathBuffer(int Index) { return PathBuffers.at(Index).data(); }

bool FileExists(const char* Path) { return Path != nullptr && platform::PathExists(Path); }

std::string GetSaveTemporaryPath(const std::string& Path) { return Path + ".tmp"; }

// Rename cannot cross file systems, so Temporary has to lie on the same one as Path;
// GetSaveTemporaryPath gives a name beside it. On failure the temporary file is given up.
bool CommitSavedFile(const std::string& Temporary, const std::string& Path) {
  std::error_code Failed;
  std::filesystem::rename(Temporary, Path, Failed);
  if (!Failed) return true;
  std::filesystem::remove(Temporary, Failed);
  return false;
}

// The source is read completely and closed before writing starts, so a failed read leaves To
// untouched.
bool CopyFileSafely(const std::string& From, const std::string& To) {
  std::string Content;
  {
    std::ifstream In(From, std::ios::binary);
    if (!In) return false;
    Content.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    if (In.bad()) return false;
  }
  return WriteFileSafely(To, Content);
}

bool WriteFileSafely(const std::string& Path, const std::string& Content) {
  const std::string Temporary = GetSaveTemporaryPath(Path);
  std::ofstream Out(Temporary, std::ios::binary | std::ios::trunc);
  Out.write(Content.data(), static_cast<std::streamsize>(Content.size()));
  Out.close();
  // Stream errors stick, and close flushes what is still buffered, so this one test covers a
  // failed open, write or flush. The old file at Path has not been touched yet.
  if (!Out) {
    std::error_code Ignored;
    std::filesystem::remove(Temporary, Ignored);
    return false;
  }
  return CommitSavedFile(Temporary, Path);
}
