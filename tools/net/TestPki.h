// Certificates made at test time: a certificate authority of its own and a
// server certificate that it signs, written as PEM files.
#pragma once

#include <string>
#include <vector>

namespace tools {

struct TestPki {
  std::string caFile;    // the authority's certificate, to trust
  std::string certFile;  // the server's certificate
  std::string keyFile;   // the server's private key
};

// Writes ca.pem, server.pem and server-key.pem into `folder` (which must
// exist; the key readable by its owner only). The server certificate is
// valid for `names`: DNS names, or IP
// addresses in their usual text. Throws std::runtime_error on failure.
TestPki MakeTestPki(const std::string& folder, const std::vector<std::string>& names);

}  // namespace tools
