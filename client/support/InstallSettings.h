// The installation's own settings: what the operator of an installation
// decides rather than the user. They are read from the text file
// "install.cfg" in the application folder, or from the file that the
// environment variable ORVEK_INSTALL_CONFIG names (tests, the demo).
//
//   # a comment
//   modulus = 1234...           the login servers' public modulus, decimal
//   loginhost = 127.0.0.1:7171  one line per row of the login-host table
//   webhost = www.example.org   the operator's web site
//   installerurl = https://...  where the newer client's installer lies; its
//                               signature lies beside it (the address + ".sig")
//   publisherkey = MFkw...      the key that signs the installer: an ECDSA
//                               P-256 public key, the base64 text of its DER
//                               SubjectPublicKeyInfo (a PEM "PUBLIC KEY"
//                               without its armour lines, on one line)
//   cafile = /path/roots.pem    trusted roots of the downloads over https, in
//                               PEM (default: the system's store)
//
// The login-host table defaults to 8 rows of the operator's login host with
// port 7171; any "loginhost" line replaces the whole default table. There is
// no built-in modulus: without one, the login request cannot be encrypted and
// the login fails with a message. The web host defaults to the operator's
// site; the error texts name it, and only its pages are opened in the
// browser. There is no built-in installer address or publisher key: without
// both, the installer is not downloaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TLoginHostEntry {
  std::string HostName;
  uint16_t Port = 0;
  bool operator==(const TLoginHostEntry&) const = default;
};

struct TInstallSettings {
  // Decimal text; empty when the installation has none.
  std::string PublicModulus;
  std::vector<TLoginHostEntry> LoginHosts;
  // A host name: letters, digits, '.' and '-'.
  std::string WebHost;
  // An https address; empty when the installation has none.
  std::string InstallerUrl;
  // Base64 text of the DER public key; empty when the installation has none.
  std::string PublisherKey;
  // A PEM file of trusted roots; empty: the system's store.
  std::string CaFile;
};

constexpr const char* INSTALL_SETTINGS_FILE = "install.cfg";
constexpr const char* INSTALL_SETTINGS_VARIABLE = "ORVEK_INSTALL_CONFIG";
constexpr const char* DEFAULT_LOGIN_HOST = "login.orvek.example";
constexpr uint16_t DEFAULT_LOGIN_PORT = 7171;
constexpr int DEFAULT_LOGIN_HOST_ROWS = 8;
constexpr const char* DEFAULT_WEB_HOST = "www.orvek.example";

// The defaults: no modulus, the default login-host table and web host.
TInstallSettings GetDefaultInstallSettings();

// Reads the settings text over the defaults. A malformed line, an unknown key
// or a bad value throws TMyException naming the line.
TInstallSettings ParseInstallSettings(const std::string& Text);

// The settings of this installation, read on first use: the file that
// ORVEK_INSTALL_CONFIG names (which must exist), else "install.cfg" in the
// current folder when it exists, else the defaults.
const TInstallSettings& GetInstallSettings();
// Reads them again (start-up, tests that change the environment).
void ReloadInstallSettings();
// Replaces them (tests).
void SetInstallSettings(const TInstallSettings& Settings);

// "https://<web host>" and Path: a page on the operator's web server.
std::string MakeOperatorAddress(const char* Path);
// Whether an address is one on the operator's web site, the only kind the
// browser is asked to open: "http://" or "https://" (either case), the
// configured web host (either case) with an optional port, then nothing or a
// path, query or fragment; no blanks or control characters.
bool IsOperatorWebAddress(const std::string& Address);
