// orvek-loginserver: a loopback login server for the demo.
//
//   orvek-loginserver KEYFILE INSTALLCFG [WORLDPORT]
//
// Listens on 127.0.0.1 (a free port), puts "loginhost = 127.0.0.1:PORT" into
// INSTALLCFG in place of its earlier loginhost lines, and answers every login
// with a message of the day, a session key and a character list whose world
// is 127.0.0.1:WORLDPORT (7172 by default). It runs until its standard input
// closes.
#include <fstream>
#include <iostream>
#include <string>

#include "tools/login/LoginServer.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::cerr << "usage: " << argv[0] << " KEYFILE INSTALLCFG [WORLDPORT]\n";
    return 2;
  }
  const auto Key = tools::keys::ReadKeyFile(argv[1]);
  if (!Key) {
    std::cerr << "cannot read the key file " << argv[1] << "\n";
    return 1;
  }
  const int WorldPort = argc == 4 ? std::stoi(argv[3]) : 7172;
  namespace login = tools::login;
  login::TScenario Answer;
  Answer.Frames = {{login::MessageOfTheDay("1\nWelcome to the loopback world."),
                    login::SessionKey("demo-session"),
                    login::CharacterList({{0, "Loopback", "127.0.0.1", uint16_t(WorldPort), 0}},
                                         {{0, "Demo Knight"}, {0, "Demo Druid"}}, 0, 1, 0)}};
  // Any account is welcome: the request's fields are not compared.
  login::LoginServer Server(*Key, login::TExpectedLogin(), {Answer});

  std::string Kept;
  {
    std::ifstream In(argv[2]);
    for (std::string Line; std::getline(In, Line);) {
      const auto First = Line.find_first_not_of(" \t");
      if (First != std::string::npos && Line.compare(First, 9, "loginhost") == 0) continue;
      Kept += Line + "\n";
    }
  }
  std::ofstream Out(argv[2], std::ios::trunc);
  Out << Kept << "loginhost = 127.0.0.1:" << Server.Port() << "\n";
  if (!Out.flush()) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  std::cout << "login server on 127.0.0.1:" << Server.Port() << std::endl;
  for (std::string Line; std::getline(std::cin, Line);) {
  }
  return 0;
}
