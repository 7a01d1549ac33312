/*
 * Checks how settings text becomes a TInstallSettings and how the settings shared by the whole
 * process are loaded. The first three tests hand text straight to ParseInstallSettings, so they
 * need neither a file nor the environment. The last one goes through the environment variable,
 * ReloadInstallSettings and GetInstallSettings, and puts the defaults back when it is done.
 */
#include "support/InstallSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "support/MyException.h"

namespace {

// An empty result means the text was accepted. No expected message in the table below is empty, so
// a row whose text is wrongly accepted fails its search.
std::string ErrorOf(const std::string& Text) {
  try {
    ParseInstallSettings(Text);
  } catch (const TMyException& E) {
    return E.getErrorMessage();
  }
  return "";
}

TEST(InstallSettings, DefaultsHaveNoModulusAndTheOperatorsHosts) {
  const TInstallSettings Defaults = ParseInstallSettings("# nothing set\n\n");
  EXPECT_TRUE(Defaults.PublicModulus.empty());
  ASSERT_EQ(Defaults.LoginHosts.size(), 8u);
  for (const auto& Host : Defaults.LoginHosts) {
    EXPECT_EQ(Host.HostName, DEFAULT_LOGIN_HOST);
    EXPECT_EQ(Host.Port, 7171);
  }
  EXPECT_EQ(Defaults.WebHost, "www.orvek.example");
  EXPECT_TRUE(Defaults.InstallerUrl.empty());
  EXPECT_TRUE(Defaults.PublisherKey.empty());
  EXPECT_TRUE(Defaults.CaFile.empty());
}

TEST(InstallSettings, ValuesReplaceTheDefaults) {
  // Mixes both line endings, and "=" with and without blanks around it. The installer address and
  // the key hold further "=" characters, so a line must split at its first one: the key keeps its
  // padding and reads "MFkwEw==".
  const TInstallSettings S = ParseInstallSettings(
      "modulus = 1234567\r\n  loginhost=127.0.0.1:7000\nloginhost = backup-1.example:65535\n"
      "webhost = web-1.example.org\ninstallerurl = https://dl.example:8443/client/Orvek_Setup?v=11\n"
      "publisherkey = MFkwEw==\ncafile = /etc/orvek/roots.pem\n");
  EXPECT_EQ(S.InstallerUrl, "https://dl.example:8443/client/Orvek_Setup?v=11");
  EXPECT_EQ(S.PublisherKey, "MFkwEw==");
  EXPECT_EQ(S.CaFile, "/etc/orvek/roots.pem");
  EXPECT_EQ(S.PublicModulus, "1234567");
  EXPECT_EQ(S.WebHost, "web-1.example.org");
  // Two rows, not eight plus two. 65535 is the highest port a uint16_t holds.
  EXPECT_EQ(S.LoginHosts, (std::vector<TLoginHostEntry>{{"127.0.0.1", 7000}, {"backup-1.example", 65535}}));
}

TEST(InstallSettings, MalformedLinesAreRefusedWithTheirNumber) {
  const struct {
    const char* Text;
    const char* Error;
  } Cases[] = {
      {"modulus 12", "without \"=\" (Line = 1)"},
      {"\nmodulus = 12a", "modulus is not a decimal number (Line = 2)"},
      {"modulus =", "modulus is not a decimal number"},
      {"loginhost = host", "login host is not \"name:port\""},
      {"loginhost = host:0", "login host is not \"name:port\""},
      {"loginhost = host:65536", "login host is not \"name:port\""},
      {"loginhost = ho/st:7171", "login host is not \"name:port\""},
      {"loginhost = :7171", "login host is not \"name:port\""},
      {"password = x", "unknown installation setting (Line = 1)"},
      {"webhost =", "web host is not a host name"},
      {"webhost = evil.example/path", "web host is not a host name"},
      {"webhost = user@evil.example", "web host is not a host name"},
      {"webhost = -x.example", "web host is not a host name"},
      {"installerurl = http://dl.example/setup", "installer address is not an https address"},
      {"installerurl = https://", "installer address is not an https address"},
      {"installerurl = https:///setup", "installer address is not an https address"},
      {"installerurl = https://dl.example/a b", "installer address is not an https address"},
      {"installerurl = https://dl.example/a#b", "installer address is not an https address"},
      {"publisherkey = not base64!", "publisher key is not base64 text"},
      {"publisherkey = abc", "publisher key is not base64 text"},
      {"cafile =", "trusted roots file is empty"},
  };
  for (const auto& C : Cases) EXPECT_NE(ErrorOf(C.Text).find(C.Error), std::string::npos) << C.Text;
}

TEST(InstallSettings, EnvironmentNamesTheFile) {
  const auto Path =
      std::filesystem::temp_directory_path() / ("orvek-install-" + std::to_string(std::random_device()()) + ".cfg");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // reload opens the file.
  std::ofstream(Path) << "modulus = 99\nloginhost = 127.0.0.1:1\n";
  ::setenv(INSTALL_SETTINGS_VARIABLE, Path.c_str(), 1);
  // An earlier test may already have caused the first read; only a reload makes the new variable
  // count.
  ReloadInstallSettings();
  EXPECT_EQ(GetInstallSettings().PublicModulus, "99");
  EXPECT_EQ(GetInstallSettings().LoginHosts.size(), 1u);
  // A named file that is missing is an error, not the defaults.
  std::filesystem::remove(Path);
  EXPECT_THROW(ReloadInstallSettings(), TMyException);
  ::unsetenv(INSTALL_SETTINGS_VARIABLE);
  // Without this, later tests in the same process could still see modulus 99 and the single login
  // host.
  SetInstallSettings(GetDefaultInstallSettings());
}

}  // namespace
