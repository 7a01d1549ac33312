// orvek-gameserver: the demo world's loopback game server.
//
//   orvek-gameserver KEYFILE [IMAGEBASE]
//
// Listens on 127.0.0.1 (a free port) and prints "game server on
// 127.0.0.1:PORT"; every game login with the demo session key enters the
// demo world ("character NAME entered"): its daylit map with the market
// stand by the depot and the data of the character's sheet, answers to the
// client's pings, to its walk, talk and mounting and to its store and market
// commands; every command it decodes is printed ("command step 1", "command
// path 5 5", "command tactics 1 0 1 0", "command mount 1"); the login names
// IMAGEBASE as the store images' base. It runs until its standard input
// closes.
#include <iostream>
#include <string>

#include "tools/game/DemoWorld.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: " << argv[0] << " KEYFILE [IMAGEBASE]\n";
    return 2;
  }
  const auto Key = tools::keys::ReadKeyFile(argv[1]);
  if (!Key) {
    std::cerr << "cannot read the key file " << argv[1] << "\n";
    return 1;
  }
  const std::string ImageBase = argc == 3 ? argv[2] : "";
  tools::net::LoopbackServer Server([&](tools::net::TConnection& Connection, int) {
    tools::game::ServeDemoWorld(
        Connection, Server, *Key,
        [](const std::string& Character) { std::cout << "character " << Character << " entered" << std::endl; },
        [](const std::string& Command) { std::cout << "command " << Command << std::endl; }, ImageBase, true);
  });
  std::cout << "game server on 127.0.0.1:" << Server.Port() << std::endl;
  for (std::string Line; std::getline(std::cin, Line);) {
  }
  return 0;
}
