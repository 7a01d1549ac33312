// orvek-keygen: makes a key pair for tests, the demo and a relay of one's own.
//
//   orvek-keygen KEYFILE [--install INSTALLCFG] [--relay RELAYKEYFILE]
//
// Writes the private key to KEYFILE (the loopback login server reads it) and
// prints the "modulus = ..." line of the client's installation settings; with
// --install that line is put into INSTALLCFG, replacing an earlier modulus
// line and keeping every other line. With --relay the same pair's primes are
// also written to RELAYKEYFILE in the form the relay reads. Files that hold
// private numbers are created readable by their owner only; every file is
// written beside its old version and renamed over it.
#include <fstream>
#include <iostream>
#include <string>

#include "platform/sys/Folders.h"
#include "tools/keys/KeyPair.h"

namespace {

int Usage(const char* program) {
  std::cerr << "usage: " << program << " KEYFILE [--install INSTALLCFG] [--relay RELAYKEYFILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return Usage(argv[0]);
  std::string InstallFile, RelayFile;
  for (int i = 2; i < argc; i += 2) {
    const std::string Option = argv[i];
    std::string* Target = Option == "--install" ? &InstallFile : Option == "--relay" ? &RelayFile : nullptr;
    if (Target == nullptr || i + 1 >= argc || !Target->empty() || argv[i + 1][0] == 0) return Usage(argv[0]);
    *Target = argv[i + 1];
  }

  const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair();
  if (!tools::keys::WriteKeyFile(argv[1], Key)) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  if (!RelayFile.empty() && !tools::keys::WriteRelayKeyFile(RelayFile, Key)) {
    std::cerr << "cannot write " << RelayFile << "\n";
    return 1;
  }
  const std::string ModulusLine = "modulus = " + Key.Modulus;
  std::cout << ModulusLine << "\n";
  if (!InstallFile.empty()) {
    std::string Kept;
    {
      std::ifstream In(InstallFile);
      for (std::string Line; std::getline(In, Line);) {
        const auto First = Line.find_first_not_of(" \t");
        if (First != std::string::npos && Line.compare(First, 7, "modulus") == 0) continue;
        Kept += Line + "\n";
      }
    }
    if (!platform::SaveFile(InstallFile, Kept + ModulusLine + "\n", platform::SaveMode::KeepMode)) {
      std::cerr << "cannot write " << InstallFile << "\n";
      return 1;
    }
  }
  return 0;
}
