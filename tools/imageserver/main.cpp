// orvek-imageserver: the demo store's loopback image server.
//
//   orvek-imageserver FOLDER
//
// Makes a certificate authority of its own and a server certificate for
// "127.0.0.1" in FOLDER (ca.pem, server.pem and server-key.pem), serves the
// demo store's pictures over HTTPS on 127.0.0.1 (a free port) as
// "/store/64/<name>", and prints two lines first:
//
//   image base https://127.0.0.1:<port>/store/
//   cafile <FOLDER>/ca.pem
//
// then a line for each request. It runs until its standard input closes.
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>

#include "tools/image/StoreImages.h"
#include "tools/net/HttpsTestServer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code Error;
  const fs::path Folder = fs::absolute(argv[1], Error);
  if (Error || !fs::is_directory(Folder)) {
    std::cerr << "no folder " << argv[1] << "\n";
    return 1;
  }
  try {
    const tools::TestPki Pki = tools::MakeTestPki(Folder.string(), {"127.0.0.1"});
    std::mutex Printing;
    using Server = tools::HttpsTestServer;
    Server Images(Pki, [&](const Server::Request& Request) {
      Server::Response Response{404, "not found"};
      if (const auto Name = tools::image::StoreImageName(Request.target, "/store/")) {
        const std::vector<uint8_t> Png = tools::image::StoreImagePng(*Name);
        Response = {200, std::string(Png.begin(), Png.end()), {{"Content-Type", "image/png"}}};
      }
      std::lock_guard<std::mutex> Lock(Printing);
      std::cout << Request.method << " " << Request.target << " " << Response.status << std::endl;
      return Response;
    });
    {
      std::lock_guard<std::mutex> Lock(Printing);
      std::cout << "image base " << Images.origin() << "/store/\n"
                << "cafile " << Pki.caFile << std::endl;
    }
    for (std::string Line; std::getline(std::cin, Line);) {
    }
  } catch (const std::exception& Failure) {
    std::cerr << "image server: " << Failure.what() << "\n";
    return 1;
  }
  return 0;
}
