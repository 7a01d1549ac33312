/*
 * Builds a throwaway certificate chain and an ECDSA signer with OpenSSL. MakeTestPki makes the
 * authority first, because the server certificate takes its issuer name, key identifier and
 * signature from it, and writes the PEM files once both are signed. Failures that Check sees
 * become std::runtime_error, and the smart pointers free what was made so far. The signer uses the
 * same key generator but keeps its key for the object's lifetime.
 */
#include "tools/net/TestPki.h"

#include <boost/asio/ip/address.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

#include "platform/sys/Folders.h"

namespace tools {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

Key NewKey() {
  Key key(EVP_EC_gen("P-256"));
  Check(key != nullptr, "key generation");
  return key;
}

// The context names the issuer and subject certificates, from which OpenSSL works out values such
// as "hash" and "keyid". So the subject's public key must be set before, and the issuer must
// already have its own key identifier when "keyid" is asked for.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  Check(extension != nullptr, "extension");
  X509_add_ext(cert, extension, -1);
  // X509_add_ext stored a copy, so this one is still ours to free.
  X509_EXTENSION_free(extension);
}

Cert NewCert(EVP_PKEY* key, const std::string& commonName, long serial) {
  Cert cert(X509_new());
  // Versions count from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  // Starting an hour back tolerates a clock that runs a little behind; the end is seven days from
  // now.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                             -1, 0);
  return cert;
}

// A certificate, or else a private key, which only its owner may read.
void WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
  std::unique_ptr<BIO, decltype(&BIO_free)> out(BIO_new(cert ? BIO_s_mem() : BIO_s_secmem()), &BIO_free);
  Check(out != nullptr, "memory for PEM");
  bool ok = cert ? PEM_write_bio_X509(out.get(), cert) == 1
                 : PEM_write_bio_PrivateKey(out.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  Check(ok, "write PEM");
  char* data = nullptr;
  long size = BIO_get_mem_data(out.get(), &data);
  std::string text(data, static_cast<size_t>(size));
  ok = platform::SaveFile(path, text, cert ? platform::SaveMode::KeepMode : platform::SaveMode::OwnerOnly);
  // Wiped before the result is checked, so that this copy of the key goes even when saving failed.
  OPENSSL_cleanse(text.data(), text.size());
  Check(ok, "save PEM");
}

}  // namespace

TestPki MakeTestPki(const std::string& folder, const std::vector<std::string>& names) {
  Key caKey = NewKey();
  Cert ca = NewCert(caKey.get(), "Orvek Test CA", 1);
  X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
  AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
  // Signing comes last because the signature covers the names, dates and extensions set above;
  // X509_sign returns the signature's length, or 0 on failure.
  Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "sign CA");

  Key serverKey = NewKey();
  Cert server = NewCert(serverKey.get(), names.empty() ? "server" : names.front(), 2);
  X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
  std::string alternatives;
  for (const std::string& name : names) {
    boost::system::error_code notAnAddress;
    boost::asio::ip::make_address(name, notAnAddress);
    bool ip = !notAnAddress;
    if (!alternatives.empty()) alternatives += ",";
    alternatives += (ip ? "IP:" : "DNS:") + name;
  }
  AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
  AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment");
  AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
  AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
  if (!alternatives.empty()) AddExtension(server.get(), ca.get(), NID_subject_alt_name, alternatives);
  Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "sign server");

  TestPki pki{folder + "/ca.pem", folder + "/server.pem", folder + "/server-key.pem"};
  WritePem(pki.caFile, ca.get(), nullptr);
  WritePem(pki.certFile, server.get(), nullptr);
  WritePem(pki.keyFile, nullptr, serverKey.get());
  return pki;
}

// release() hands the key from the smart pointer to key_, which the destructor frees.
TestSigner::TestSigner() : key_(NewKey().release()) {}

TestSigner::~TestSigner() { EVP_PKEY_free(static_cast<EVP_PKEY*>(key_)); }

std::string TestSigner::publicKeyBase64() const {
  unsigned char* der = nullptr;
  const int size = i2d_PUBKEY(static_cast<EVP_PKEY*>(key_), &der);
  Check(size > 0, "public key DER");
  // Base64 turns every 3 bytes, or a last part of 3, into 4 characters: 91 bytes give 31 * 4 =
  // 124. The extra one is for the NUL that EVP_EncodeBlock writes and the resize below drops.
  std::string text(static_cast<size_t>((size + 2) / 3 * 4) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), der, size);
  OPENSSL_free(der);
  text.resize(static_cast<size_t>(length));
  return text;
}

std::string TestSigner::sign(const std::string& data) const {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  Check(context != nullptr, "signing context");
  Check(EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY*>(key_)) == 1,
        "sign init");
  size_t size = 0;
  // This first call, without a buffer, gives the largest size the signature can have. A DER ECDSA
  // signature varies in length, so the second call sets the real size and the string is cut to it.
  Check(EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) == 1,
        "signature size");
  std::string signature(size, '\0');
  Check(EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1,
        "sign");
  signature.resize(size);
  return signature;
}

}  // namespace tools
