/*
 * Reads the installation settings as key=value lines laid over built-in defaults, and answers
 * questions that depend on them. GetInstallSettings loads them at its first call and keeps them;
 * ReloadInstallSettings and SetInstallSettings replace the kept copy. Values are checked as their
 * line is read, and the first bad line ends the parse with an exception that carries its number.
 * MakeOperatorAddress and IsOperatorWebAddress take the web host from the kept copy.
 */
#include "support/InstallSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "support/MyException.h"
#include "support/Utils.h"

namespace {

// Empty until the first load. As a static inside a function it is built at the first call,
// whatever the order in which other globals are initialised.
std::optional<TInstallSettings>& Current() {
  static std::optional<TInstallSettings> Settings;
  return Settings;
}

// '\r' counts as a blank because Load opens the file in binary mode, where lines ending in "\r\n"
// keep it after getline. A text of blanks alone gives an empty one.
std::string Trim(const std::string& Text) {
  const auto First = Text.find_first_not_of(" \t\r");
  if (First == std::string::npos) return std::string();
  const auto Last = Text.find_last_not_of(" \t\r");
  return Text.substr(First, Last - First + 1);
}

bool IsDecimal(const std::string& Text) {
  return !Text.empty() && Text.find_first_not_of("0123456789") == std::string::npos;
}

// A host name of letters, digits, '.' and '-' that starts with a letter or
// digit.
bool IsHostName(const std::string& Text) {
  if (Text.empty() || Text.size() > 253 || Text[0] == '-' || Text[0] == '.') return false;
  for (char c : Text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'))
      return false;
  return true;
}

// "https://" and at least a host, without blanks, control bytes or a
// fragment.
bool IsHttpsAddress(const std::string& Text) {
  const std::string Scheme = "https://";
  if (Text.size() <= Scheme.size() || Text.size() > 2000 || Text.compare(0, Scheme.size(), Scheme) != 0) return false;
  if (Text[Scheme.size()] == '/') return false;
  for (unsigned char c : Text)
    if (c <= 32 || c >= 127 || c == '#' || c == '\\') return false;
  return true;
}

bool IsBase64(const std::string& Text) {
  if (Text.empty() || Text.size() > 4096 || Text.size() % 4 != 0) return false;
  return Text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
         std::string::npos;
}

// "host:port" with a host of letters, digits, '.', '-' and '_' and a port
// from 1 to 65535.
bool ParseHost(const std::string& Text, TLoginHostEntry& Entry) {
  // The last colon splits: "a:b:80" gives the host "a:b", which then fails on its own colon.
  const auto Colon = Text.rfind(':');
  if (Colon == std::string::npos || Colon == 0) return false;
  const std::string Host = Text.substr(0, Colon);
  const std::string Port = Text.substr(Colon + 1);
  for (char c : Host)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
          c == '_'))
      return false;
  // Five digits at most keep atoi far from overflow: 99999 still fits an int and fails the range
  // test below, as 0 does.
  if (!IsDecimal(Port) || Port.size() > 5) return false;
  const int Number = std::atoi(Port.c_str());
  if (Number < 1 || Number > 65535) return false;
  // Entry is written only after the tests have passed, so a refused text leaves it as it was.
  Entry.HostName = Host;
  Entry.Port = static_cast<uint16_t>(Number);
  return true;
}

TInstallSettings Load() {
  // A file named by the variable must be readable, or loading fails; the standard file may be
  // missing, and the defaults then hold. An empty variable counts as unset.
  const char* Named = std::getenv(INSTALL_SETTINGS_VARIABLE);
  const std::string Path = Named != nullptr && *Named != 0 ? Named : INSTALL_SETTINGS_FILE;
  std::ifstream In(Path, std::ios::binary);
  if (!In) {
    if (Named != nullptr && *Named != 0)
      throw TMyException(__FILE__, __LINE__, "cannot read installation settings", "File", Path.c_str(), "", 0, "");
    return GetDefaultInstallSettings();
  }
  std::ostringstream Text;
  Text << In.rdbuf();
  ORVEK_TRY { return ParseInstallSettings(Text.str()); }
  ORVEK_CATCH("File", Path.c_str(), "", 0)
}

}  // namespace

TInstallSettings GetDefaultInstallSettings() {
  TInstallSettings Settings;
  Settings.LoginHosts.assign(DEFAULT_LOGIN_HOST_ROWS, TLoginHostEntry{DEFAULT_LOGIN_HOST, DEFAULT_LOGIN_PORT});
  Settings.WebHost = DEFAULT_WEB_HOST;
  return Settings;
}

TInstallSettings ParseInstallSettings(const std::string& Text) {
  // A key that the text leaves out keeps its default, so an empty text gives exactly the defaults.
  TInstallSettings Settings = GetDefaultInstallSettings();
  bool HostsGiven = false;
  std::istringstream In(Text);
  int LineNumber = 0;
  for (std::string Line; std::getline(In, Line);) {
    ++LineNumber;
    Line = Trim(Line);
    if (Line.empty() || Line[0] == '#') continue;
    // The first '=' splits, so a value may contain more of them, as base64 padding does:
    // "publisherkey = QUJDRA==" keeps both at its end.
    const auto Equals = Line.find('=');
    if (Equals == std::string::npos)
      throw TMyException(__FILE__, __LINE__, "installation setting without \"=\"", "Line", LineNumber, "", 0, "");
    const std::string Key = Trim(Line.substr(0, Equals));
    const std::string Value = Trim(Line.substr(Equals + 1));
    if (Key == "modulus") {
      if (!IsDecimal(Value) || Value.size() > 4096)
        throw TMyException(__FILE__, __LINE__, "modulus is not a decimal number", "Line", LineNumber, "", 0, "");
      Settings.PublicModulus = Value;
    } else if (Key == "loginhost") {
      TLoginHostEntry Entry;
      if (!ParseHost(Value, Entry))
        throw TMyException(__FILE__, __LINE__, "login host is not \"name:port\"", "Line", LineNumber, "", 0, "");
      // The first login host drops the default rows and later ones are appended, so three lines
      // give three rows in file order. The other keys overwrite, and their last line wins.
      if (!HostsGiven) Settings.LoginHosts.clear();
      HostsGiven = true;
      Settings.LoginHosts.push_back(Entry);
    } else if (Key == "webhost") {
      if (!IsHostName(Value))
        throw TMyException(__FILE__, __LINE__, "web host is not a host name", "Line", LineNumber, "", 0, "");
      Settings.WebHost = Value;
    } else if (Key == "installerurl") {
      if (!IsHttpsAddress(Value))
        throw TMyException(__FILE__, __LINE__, "installer address is not an https address", "Line", LineNumber, "", 0,
                           "");
      Settings.InstallerUrl = Value;
    } else if (Key == "publisherkey") {
      if (!IsBase64(Value))
        throw TMyException(__FILE__, __LINE__, "publisher key is not base64 text", "Line", LineNumber, "", 0, "");
      Settings.PublisherKey = Value;
    } else if (Key == "cafile") {
      if (Value.empty())
        throw TMyException(__FILE__, __LINE__, "trusted roots file is empty", "Line", LineNumber, "", 0, "");
      Settings.CaFile = Value;
    } else {
      // Keys match byte for byte, so "Modulus" ends here too. A misspelt key stops the load
      // instead of silently leaving a default in force.
      throw TMyException(__FILE__, __LINE__, "unknown installation setting", "Line", LineNumber, "", 0, "");
    }
  }
  return Settings;
}

const TInstallSettings& GetInstallSettings() {
  // When Load throws, nothing is stored, and the next call tries again.
  if (!Current()) Current() = Load();
  return *Current();
}

void ReloadInstallSettings() {
  // Emptied before loading, so a failing Load does not leave the old settings in force; the next
  // GetInstallSettings loads anew. References handed out earlier end here.
  Current().reset();
  Current() = Load();
}

void SetInstallSettings(const TInstallSettings& Settings) { Current() = Settings; }

// Path is appended directly to the host, so it has to bring its own leading '/'.
std::string MakeOperatorAddress(const char* Path) {
  return std::string("https://") + GetInstallSettings().WebHost + Path;
}

namespace {

// The sizes are compared first, which keeps the index inside B. The casts are needed because
// tolower is undefined for negative values other than EOF, which a plain char can hold.
bool EqualNoCase(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) != std::tolower(static_cast<unsigned char>(B[i]))) return false;
  return true;
}

}  // namespace

// Accepts an http or https address whose host is the configured web host, in any letter case. A
// port may follow, but only its form is checked: one to five digits.
bool IsOperatorWebAddress(const std::string& Address) {
  for (char c : Address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 127) return false;
  size_t At = 0;
  if (Address.size() >= 7 && EqualNoCase(Address.substr(0, 7), "http://"))
    At = 7;
  else if (Address.size() >= 8 && EqualNoCase(Address.substr(0, 8), "https://"))
    At = 8;
  else
    return false;
  const size_t End = Address.find_first_of("/?#", At);
  const std::string Authority = Address.substr(At, End == std::string::npos ? std::string::npos : End - At);
  // No user part: "host@evil" must not pass for the host.
  if (Authority.find('@') != std::string::npos || Authority.find('\\') != std::string::npos) return false;
  std::string Host = Authority;
  const size_t Colon = Authority.find(':');
  if (Colon != std::string::npos) {
    Host = Authority.substr(0, Colon);
    const std::string Port = Authority.substr(Colon + 1);
    if (Port.empty() || Port.size() > 5 || Port.find_first_not_of("0123456789") != std::string::npos) return false;
  }
  // The whole host has to match: a longer name that merely begins or ends with the web host
  // already differs in size.
  return EqualNoCase(Host, GetInstallSettings().WebHost);
}
