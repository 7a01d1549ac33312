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

// A publisher's signing key made at test time: ECDSA on P-256 with SHA-256.
class TestSigner {
 public:
  TestSigner();
  ~TestSigner();
  TestSigner(const TestSigner&) = delete;
  TestSigner& operator=(const TestSigner&) = delete;
  // The public key: base64 of its DER SubjectPublicKeyInfo, on one line.
  std::string publicKeyBase64() const;
  // The DER signature of data.
  std::string sign(const std::string& data) const;

 private:
  void* key_;
};

}  // namespace tools
