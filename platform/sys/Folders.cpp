/*
 * Finds the per-user folders, creates and lists folders, and replaces files through rename.
 * ReplaceFile renames directly and turns to CopyAndReplace only across file systems; that function
 * and SaveFile both write a temporary file beside the target, flush it and rename it over the
 * target. Failures travel through errno, so the cleanup code saves it before calls that may
 * overwrite it.
 */
#include "platform/sys/Folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/sys/RawFiles.h"

namespace platform {

namespace {

std::optional<std::string> HomeFolder() {
  const char* Home = std::getenv("HOME");
  if (Home != nullptr && Home[0] == '/') return std::string(Home);
  struct passwd Entry;
  struct passwd* Found = nullptr;
  char Buffer[4096];
  // getpwuid_r returns 0 with a null result when the user has no entry, so both are tested. The
  // entry's strings lie in Buffer, hence the copy on return.
  if (getpwuid_r(getuid(), &Entry, Buffer, sizeof(Buffer), &Found) == 0 && Found != nullptr &&
      Found->pw_dir != nullptr && Found->pw_dir[0] == '/')
    return std::string(Found->pw_dir);
  return std::nullopt;
}

std::optional<std::string> XdgFolder(const char* Variable, const char* HomeSubfolder) {
  const char* Value = std::getenv(Variable);
  // The base-directory convention ignores relative values.
  if (Value != nullptr && Value[0] == '/') return std::string(Value);
  auto Home = HomeFolder();
  if (!Home) return std::nullopt;
  // Avoids a doubled slash: "/home/a/" gives "/home/a/.cache". A lone "/" is kept.
  if (Home->size() > 1 && Home->back() == '/') Home->pop_back();
  return *Home + "/" + HomeSubfolder;
}

bool IsFolder(const std::string& Path) {
  struct stat Info;
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

// Copies From into a new file beside To and renames it over To.
bool CopyAndReplace(const std::string& From, const std::string& To) {
  const int In = open(From.c_str(), O_RDONLY | O_CLOEXEC);
  if (In < 0) return false;
  // The temporary file must be in To's folder, because rename cannot cross file systems.
  std::string Temporary = To + ".XXXXXX";
  const int Out = mkostemp(Temporary.data(), O_CLOEXEC);
  if (Out < 0) {
    const int Saved = errno;
    close(In);
    errno = Saved;
    return false;
  }
  bool Ok = true;
  char Buffer[65536];
  for (;;) {
    const ssize_t Read = read(In, Buffer, sizeof(Buffer));
    if (Read < 0 && errno == EINTR) continue;
    if (Read < 0) {
      Ok = false;
      break;
    }
    if (Read == 0) break;
    if (!sys::WriteAll(Out, Buffer, static_cast<size_t>(Read))) {
      Ok = false;
      break;
    }
  }
  struct stat Info;
  // mkostemp made the file private to its owner, so the source's permissions are carried over; the
  // mask drops the file type bits from st_mode.
  if (Ok && fstat(In, &Info) == 0) fchmod(Out, Info.st_mode & 07777);
  // Flushed before the rename, so that a system crash does not leave To naming a file whose
  // content never reached the disk.
  if (Ok && fsync(Out) != 0) Ok = false;
  int Saved = errno;
  close(In);
  // A close can report a late write error. Its errno is taken only if nothing failed earlier, so
  // the first error is the one reported.
  if (close(Out) != 0 && Ok) {
    Ok = false;
    Saved = errno;
  }
  if (Ok && rename(Temporary.c_str(), To.c_str()) != 0) {
    Ok = false;
    Saved = errno;
  }
  if (!Ok) {
    unlink(Temporary.c_str());
    errno = Saved;
    return false;
  }
  unlink(From.c_str());
  return true;
}

// The process's file-creation mask, read without changing it.
mode_t CurrentUmask() {
  std::ifstream Status("/proc/self/status");
  for (std::string Line; std::getline(Status, Line);) {
    // The value is octal and strtoul skips the blanks before it: "0022" gives 18, which is 022.
    if (Line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(Line.c_str() + 6, nullptr, 8) & 0777);
  }
  return 022;
}

}  // namespace

std::optional<std::string> CurrentFolder() {
  std::string Buffer(4096, '\0');
  for (;;) {
    if (getcwd(Buffer.data(), Buffer.size()) != nullptr) {
      Buffer.resize(std::strlen(Buffer.c_str()));
      return Buffer;
    }
    // Only a buffer that is too small is worth another try. Doubling from 4096 bytes, the last
    // size tried is 2 MiB.
    if (errno != ERANGE || Buffer.size() > (1u << 20)) return std::nullopt;
    Buffer.resize(Buffer.size() * 2);
  }
}

std::optional<std::string> UserDataBaseFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::optional<std::string> UserCacheBaseFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

bool MakeFolders(const std::string& Path) {
  if (Path.empty()) return false;
  if (IsFolder(Path)) return true;
  // Create each missing component from the top down.
  for (size_t Slash = Path.find('/', 1);; Slash = Path.find('/', Slash + 1)) {
    // The search starts at 1 to pass over a root slash: "/a/b" yields "/a", then the whole path
    // once no slash is left.
    const std::string Part = Path.substr(0, Slash);
    if (!Part.empty() && mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (Slash == std::string::npos) break;
  }
  // EEXIST is also reported for a plain file of that name, so the result is decided by this last
  // test.
  return IsFolder(Path);
}

bool MakeFolder(const std::string& Path) {
  if (Path.empty()) return false;
  if (mkdir(Path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return IsFolder(Path);
}

bool PathExists(const std::string& Path) { return access(Path.c_str(), F_OK) == 0; }

std::vector<std::string> ListFolder(const std::string& Path) {
  std::vector<std::string> Names;
  DIR* Folder = opendir(Path.c_str());
  if (Folder == nullptr) return Names;
  while (const dirent* Item = readdir(Folder)) {
    if (std::strcmp(Item->d_name, ".") == 0 || std::strcmp(Item->d_name, "..") == 0) continue;
    Names.emplace_back(Item->d_name);
  }
  closedir(Folder);
  return Names;
}

ReplaceResult ReplaceFile(const std::string& From, const std::string& To, int* ErrorNumber) {
  bool Ok = rename(From.c_str(), To.c_str()) == 0;
  // EXDEV means that the two paths are on different file systems. CopyAndReplace leaves its own
  // errno on failure, which the code below then classifies.
  if (!Ok && errno == EXDEV) Ok = CopyAndReplace(From, To);
  if (Ok) return ReplaceResult::Replaced;
  const int Error = errno;
  if (ErrorNumber != nullptr) *ErrorNumber = Error;
  switch (Error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY: return ReplaceResult::NotNow;
    default: return ReplaceResult::Failed;
  }
}

bool SaveFile(const std::string& Path, const std::string& Content, SaveMode Mode, int* ErrorNumber) {
  // mkostemp creates the file with mode 0600 less the umask: a private file
  // is never readable by others, not even before its content is written.
  std::string Temporary = Path + ".XXXXXX";
  const int Out = mkostemp(Temporary.data(), O_CLOEXEC);
  if (Out < 0) {
    if (ErrorNumber != nullptr) *ErrorNumber = errno;
    return false;
  }
  bool Ok = true;
  if (Mode == SaveMode::KeepMode) {
    struct stat Info;
    // For a new file under umask 022 this gives 0644. The umask is applied by hand because fchmod
    // ignores it.
    const mode_t Wanted = stat(Path.c_str(), &Info) == 0 ? (Info.st_mode & 07777) : (0666 & ~CurrentUmask());
    Ok = fchmod(Out, Wanted) == 0;
  }
  // The && chain stops at the first failure, so errno still belongs to that step when it is saved
  // below.
  Ok = Ok && sys::WriteAll(Out, Content.data(), Content.size()) && fsync(Out) == 0;
  int Saved = errno;
  if (close(Out) != 0 && Ok) {
    Ok = false;
    Saved = errno;
  }
  if (Ok && rename(Temporary.c_str(), Path.c_str()) != 0) {
    Ok = false;
    Saved = errno;
  }
  if (!Ok) {
    // Path has not been touched at this point; only the temporary file needs removing.
    unlink(Temporary.c_str());
    if (ErrorNumber != nullptr) *ErrorNumber = Saved;
  }
  return Ok;
}

}  // namespace platform
