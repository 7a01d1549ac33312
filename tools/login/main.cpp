// orvek-loginserver: a loopback login server for the demo.
//
//   orvek-loginserver KEYFILE INSTALLCFG [WORLDPORT] [--account NAME --password PASSWORD]
//
// Listens on 127.0.0.1 (a free port), puts "loginhost = 127.0.0.1:PORT" into
// INSTALLCFG in place of its earlier loginhost lines, and answers a login
// with a message of the day, a survey invitation, a session key and a character list whose world
// is 127.0.0.1:WORLDPORT (7172 by default). With an account and password it
// answers only that pair so and every other with a login error; without, any
// account is welcome. It runs until its standard input closes.
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/login/LoginServer.h"

int main(int argc, char** argv) {
  std::vector<std::string> Positional;
  std::optional<std::string> Account, Password;
  for (int i = 1; i < argc; ++i) {
    const std::string Argument = argv[i];
    if ((Argument == "--account" || Argument == "--password") && i + 1 < argc)
      (Argument == "--account" ? Account : Password) = argv[++i];
    else
      Positional.push_back(Argument);
  }
  if (Positional.size() < 2 || Positional.size() > 3 || Account.has_value() != Password.has_value()) {
    std::cerr << "usage: " << argv[0] << " KEYFILE INSTALLCFG [WORLDPORT] [--account NAME --password PASSWORD]\n";
    return 2;
  }
  const auto Key = tools::keys::ReadKeyFile(Positional[0]);
  if (!Key) {
    std::cerr << "cannot read the key file " << Positional[0] << "\n";
    return 1;
  }
  const int WorldPort = Positional.size() == 3 ? std::stoi(Positional[2]) : 7172;
  const char* const InstallConfig = Positional[1].c_str();
  namespace login = tools::login;
  login::TScenario Answer;
  // A new message of the day and a new survey every run (their numbers are
  // the start time), the survey ending thirty days from now.
  const auto Now = static_cast<uint32_t>(std::time(nullptr));
  const uint32_t SurveyEnd = Now + 30 * 86400;
  Answer.Frames = {{login::MessageOfTheDay(std::to_string(Now) + "\nWelcome to the loopback world."),
                    login::SurveyInvitation(Now & 0x7FFFFFFF, "Help us make the loopback world better!",
                                            "demo token & more/1", SurveyEnd),
                    login::SessionKey("demo-session"),
                    login::CharacterList({{0, "Loopback", "127.0.0.1", uint16_t(WorldPort), 0}},
                                         {{0, "Demo Knight"}, {0, "Demo Druid"}}, 0, 1, 0)}};
  login::TScenario Refused;
  Refused.Frames = {{login::LoginErrorMessage("Account name or password is not correct.")}};
  login::LoginServer Server(*Key, [&](const login::TLoginRequest& Request, int) {
    if (!Account || (Request.Account == *Account && Request.Password == *Password)) {
      std::cout << "character list served" << std::endl;
      return Answer;
    }
    std::cout << "login refused" << std::endl;
    return Refused;
  });

  std::string Kept;
  {
    std::ifstream In(InstallConfig);
    for (std::string Line; std::getline(In, Line);) {
      const auto First = Line.find_first_not_of(" \t");
      if (First != std::string::npos && Line.compare(First, 9, "loginhost") == 0) continue;
      Kept += Line + "\n";
    }
  }
  std::ofstream Out(InstallConfig, std::ios::trunc);
  Out << Kept << "loginhost = 127.0.0.1:" << Server.Port() << "\n";
  if (!Out.flush()) {
    std::cerr << "cannot write " << InstallConfig << "\n";
    return 1;
  }
  std::cout << "login server on 127.0.0.1:" << Server.Port() << std::endl;
  for (std::string Line; std::getline(std::cin, Line);) {
  }
  return 0;
}
