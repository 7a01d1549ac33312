// orvek-keygen: makes a key pair for tests and the demo.
//
//   orvek-keygen KEYFILE [--install INSTALLCFG]
//
// Writes the private key to KEYFILE (the loopback login server reads it) and
// prints the "modulus = ..." line of the client's installation settings; with
// --install that line is put into INSTALLCFG, replacing an earlier modulus
// line and keeping every other line.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/keys/KeyPair.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--install")) {
    std::cerr << "usage: " << argv[0] << " KEYFILE [--install INSTALLCFG]\n";
    return 2;
  }
  const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair();
  if (!tools::keys::WriteKeyFile(argv[1], Key)) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  const std::string ModulusLine = "modulus = " + Key.Modulus;
  std::cout << ModulusLine << "\n";
  if (argc == 4) {
    std::string Kept;
    {
      std::ifstream In(argv[3]);
      for (std::string Line; std::getline(In, Line);) {
        const auto First = Line.find_first_not_of(" \t");
        if (First != std::string::npos && Line.compare(First, 7, "modulus") == 0) continue;
        Kept += Line + "\n";
      }
    }
    std::ofstream Out(argv[3], std::ios::trunc);
    Out << Kept << ModulusLine << "\n";
    if (!Out.flush()) {
      std::cerr << "cannot write " << argv[3] << "\n";
      return 1;
    }
  }
  return 0;
}
