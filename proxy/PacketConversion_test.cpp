#include "PacketConversion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ProxySettings.h"
#include "RelayTestSupport.h"
#include "tools/relay/RelayFrames.h"

namespace tr = tools::relay;

namespace {

const XteaKey kKey = {0x01234567, 0x89ABCDEF, 0xFEDCBA98, 0x76543210};

TEST(ChecksumAndCipherTest, KnownValues) {
  const char* text = "Wikipedia";
  EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(text), 9), 0x11E60398u);
  EXPECT_EQ(Adler32(nullptr, 0), 1u);
  Bytes ones(100000, 0xFF);
  EXPECT_EQ(Adler32(ones.data(), ones.size()), tr::Checksum(ones.data(), ones.size()));

  // The published vector, with the words placed little-endian.
  uint8_t block[8];
  WriteLE32(block, 0x41424344);
  WriteLE32(block + 4, 0x45464748);
  const XteaKey key = {0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F};
  xteaEncrypt(block, 8, key);
  EXPECT_EQ(ReadLE32(block), 0x497DF3D0u);
  EXPECT_EQ(ReadLE32(block + 4), 0x72612CB5u);
  xteaDecrypt(block, 8, key);
  EXPECT_EQ(ReadLE32(block), 0x41424344u);
}

TEST(ChecksumAndCipherTest, WholeBlocksOnlyAndAgreesWithTheTestCodec) {
  Bytes data(21);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  Bytes ours = data, theirs = data;
  xteaEncrypt(ours.data(), ours.size(), kKey);
  tr::Encrypt(theirs.data(), theirs.size(), kKey);
  EXPECT_EQ(ours, theirs);
  // The five bytes after the last whole block are not touched.
  EXPECT_TRUE(std::equal(ours.begin() + 16, ours.end(), data.begin() + 16));
  xteaDecrypt(ours.data(), ours.size(), kKey);
  EXPECT_EQ(ours, data);
}

// ---------------------------------------------------------------------------

TEST(RsaKeyTest, RefusesBadPrimesWithoutShowingThem) {
  const auto& pair = TestKeyPair();
  struct Case {
    const char* name;
    std::string p, q;
  } cases[] = {
      {"empty", "", pair.q},
      {"not decimal", "12a4", pair.q},
      {"negative", "-" + pair.p, pair.q},
      {"same prime twice", pair.p, pair.p},
      {"not a prime", pair.modulus.substr(0, 100) + "0", pair.q},
      {"modulus too long", pair.p + "000", pair.q},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RsaKey key;
    std::string reason = key.setKey(c.p, c.q);
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(key.hasKey());
    EXPECT_EQ(reason.find(pair.p.substr(0, 12)), std::string::npos);
    EXPECT_EQ(reason.find(pair.q.substr(0, 12)), std::string::npos);
    uint8_t block[kRsaBlockSize] = {};
    EXPECT_FALSE(key.decrypt(block));
  }
}

TEST(RsaKeyTest, OpensWhatThePublicKeySealed) {
  const auto& pair = TestKeyPair();
  RsaKey key;
  ASSERT_EQ(key.setKey(pair.p, pair.q), "");
  Bytes plain(128);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i);
  plain[0] = 0;
  Bytes block = tr::PublicKeyEncrypt(plain, pair.modulus);
  ASSERT_TRUE(key.decrypt(block.data()));
  EXPECT_EQ(block, plain);

  // A block that is not below the modulus is refused and left unchanged.
  Bytes all(128, 0xFF);
  Bytes copy = all;
  EXPECT_FALSE(key.decrypt(all.data()));
  EXPECT_EQ(all, copy);
}

// The two halves of the private-key step meet again at the edges too: at 0,
// 1 and n - 1, and at multiples of either prime, where one half is 0.
TEST(RsaKeyTest, OpensBlocksAtTheEdgesOfBothHalves) {
  const auto& pair = TestKeyPair();
  RsaKey key;
  ASSERT_EQ(key.setKey(pair.p, pair.q), "");
  mpz_t p, q, n, x;
  mpz_init_set_str(p, pair.p.c_str(), 10);
  mpz_init_set_str(q, pair.q.c_str(), 10);
  mpz_inits(n, x, nullptr);
  mpz_mul(n, p, q);
  auto block = [](mpz_t value) {
    Bytes bytes(kRsaBlockSize, 0);
    size_t count = (mpz_sizeinbase(value, 2) + 7) / 8;
    if (mpz_sgn(value) != 0) mpz_export(bytes.data() + kRsaBlockSize - count, nullptr, 1, 1, 1, 0, value);
    return bytes;
  };
  std::vector<Bytes> plains;
  for (unsigned long small : {0ul, 1ul, 2ul}) {
    mpz_set_ui(x, small);
    plains.push_back(block(x));
  }
  mpz_sub_ui(x, n, 1);
  plains.push_back(block(x));
  for (mpz_ptr prime : {p, q}) {
    for (unsigned long k : {1ul, 2ul, 12345ul}) {
      mpz_mul_ui(x, prime, k);
      plains.push_back(block(x));
    }
  }
  for (const Bytes& plain : plains) {
    Bytes sealed = tr::PublicKeyEncrypt(plain, pair.modulus);
    ASSERT_TRUE(key.decrypt(sealed.data()));
    EXPECT_EQ(sealed, plain);
  }
  mpz_clears(p, q, n, x, nullptr);
}

// ---------------------------------------------------------------------------

class KeyLearningTest : public ::testing::Test {
 protected:
  const tr::KeyPair& pair = TestKeyPair();  // before the log is caught
  RelayTestEnvironment env{ManualTicks()};
  const tr::Key key = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
};

TEST_F(KeyLearningTest, GameLoginTeachesTheKeyAndWipesTheBlock) {
  Bytes frame = tr::GameLoginFrame(key, pair.modulus);
  ASSERT_GT(frame.size(), 145u);
  auto learnt = LearnSessionKey(frame, RsaKey::instance());
  ASSERT_TRUE(learnt.has_value());
  EXPECT_EQ(*learnt, (XteaKey{key[0], key[1], key[2], key[3]}));
  EXPECT_TRUE(std::all_of(frame.begin() + 18, frame.begin() + 146, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(env.logLines().empty());
}

TEST_F(KeyLearningTest, LoginServerLayoutGivesInvalidDecryptionAndNoKey) {
  Bytes frame = tr::LoginServerFrame(key, pair.modulus);
  ASSERT_GT(frame.size(), 145u);
  EXPECT_FALSE(LearnSessionKey(frame, RsaKey::instance()).has_value());
  EXPECT_TRUE(env.logged(RelayLogStream::Out, "INVALID RSA DECRYPTION"));
}

// A flood of logins that do not open writes a few lines a second, then
// their count.
TEST_F(KeyLearningTest, LoginsThatDoNotOpenLogAFewLinesASecond) {
  for (int i = 0; i < 40; ++i) {
    Bytes frame = tr::LoginServerFrame(key, pair.modulus);
    EXPECT_FALSE(LearnSessionKey(frame, RsaKey::instance()).has_value());
  }
  EXPECT_EQ(env.logLines(), (std::vector<std::pair<RelayLogStream, std::string>>(
                                kRelayLogLinesPerKind, {RelayLogStream::Out, "INVALID RSA DECRYPTION"})));
  env.clock.advanceMs(1000);
  FlushRelayLog();
  ASSERT_EQ(env.logLines().size(), kRelayLogLinesPerKind + 1);
  EXPECT_EQ(env.logLines().back(), std::make_pair(RelayLogStream::Out, std::string("Relay log: 35 more lines like "
                                                                                   "\"INVALID RSA DECRYPTION\" left "
                                                                                   "out in 1 s")));
}

TEST_F(KeyLearningTest, ShortFirstFrameOrNoPrivateKeyTeachesNothing) {
  Bytes login = tr::GameLoginFrame(key, pair.modulus);
  Bytes shortFrame(login.begin(), login.begin() + 145);
  EXPECT_FALSE(LearnSessionKey(shortFrame, RsaKey::instance()).has_value());
  RsaKey none;
  EXPECT_FALSE(LearnSessionKey(login, none).has_value());
  EXPECT_TRUE(env.logLines().empty());
}

// ---------------------------------------------------------------------------

class PrivateKeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("relay-key-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string write(const std::string& name, const std::string& text, std::filesystem::perms perms) {
    auto path = dir / name;
    std::ofstream(path) << text;
    std::filesystem::permissions(path, perms);
    return path.string();
  }
  std::filesystem::path dir;
  const tr::KeyPair& pair = TestKeyPair();
};

TEST_F(PrivateKeyFileTest, ReadsTwoPrimesFromAPrivateFile) {
  using std::filesystem::perms;
  std::string path =
      write("key", "# relay key\n" + pair.p + "\n  " + pair.q + "\r\n", perms::owner_read | perms::owner_write);
  std::string p, q;
  EXPECT_EQ(ReadRelayPrimes(path, p, q), "");
  EXPECT_EQ(p, pair.p);
  EXPECT_EQ(q, pair.q);
  RsaKey key;
  EXPECT_EQ(key.setKey(p, q), "");
}

TEST_F(PrivateKeyFileTest, RefusesUnsafeOrMalformedFilesWithoutShowingThem) {
  using std::filesystem::perms;
  const perms privateFile = perms::owner_read | perms::owner_write;
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", (dir / "none").string()},
      {"readable by others", write("open", pair.p + " " + pair.q, privateFile | perms::others_read)},
      {"readable by the group", write("group", pair.p + " " + pair.q, privateFile | perms::group_read)},
      {"one number", write("one", pair.p, privateFile)},
      {"three numbers", write("three", pair.p + " " + pair.q + " 5", privateFile)},
      {"not a number", write("word", pair.p + " x" + pair.q, privateFile)},
      {"a folder", dir.string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string p = "x", q = "y";
    std::string reason = ReadRelayPrimes(c.path, p, q);
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(p.empty() && q.empty());
    EXPECT_EQ(reason.find(pair.p.substr(0, 12)), std::string::npos);
    EXPECT_EQ(reason.find(pair.q.substr(0, 12)), std::string::npos);
  }
}

// A key file is small: a larger one is refused unread, with the reason,
// also when it begins with a key; one of the bound's size is read.
TEST_F(PrivateKeyFileTest, RefusesAFileLargerThanAKeyNeeds) {
  using std::filesystem::perms;
  const perms privateFile = perms::owner_read | perms::owner_write;
  const std::string key = pair.p + "\n" + pair.q + "\n";
  const std::string comment = "# " + std::string(kMaxPrivateKeyFileBytes - key.size() - 3, '-') + "\n";
  ASSERT_EQ(key.size() + comment.size(), kMaxPrivateKeyFileBytes);
  std::string p, q;
  EXPECT_EQ(ReadRelayPrimes(write("full", key + comment, privateFile), p, q), "");
  EXPECT_EQ(p, pair.p);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"a key and one byte more", key + comment + "\n"},
      {"one long line", std::string(size_t{1} << 20, '7')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write("large", c.text, privateFile);
    EXPECT_EQ(ReadRelayPrimes(path, p, q), "private key file " + path + " is larger than 16384 bytes");
    EXPECT_TRUE(p.empty() && q.empty());
  }
}

// ---------------------------------------------------------------------------

class ConversionTest : public ::testing::Test {
 protected:
  ConversionTest() {
    inflater.open();
    buffer.resize(kInflateBufferSize);
  }
  ConversionResult convert(const Bytes& frame, const XteaKey* key = &kKey, bool raw = false) {
    original = std::make_shared<Bytes>(frame);
    return ConvertServerFrame(original, raw, key, inflater, buffer);
  }
  tr::Key toolsKey() const { return {kKey[0], kKey[1], kKey[2], kKey[3]}; }
  Bytes payload(size_t n, uint8_t seed = 1) const {
    Bytes p(n);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(seed + i * 13);
    return p;
  }

  Inflater inflater;
  Bytes buffer;
  std::shared_ptr<Bytes> original;
  tr::Deflater deflater;
};

TEST_F(ConversionTest, ShortAndRawModeFramesPassUnchanged) {
  Bytes thirteen = tr::PlainFrame(Bytes(7, 0x42), 0xDEADBEEF);
  ASSERT_EQ(thirteen.size(), 13u);
  auto r = convert(thirteen);
  EXPECT_EQ(r.status, ConversionStatus::Unchanged);
  EXPECT_EQ(*r.frame, thirteen);

  Bytes compressed = tr::CompressedFrame(deflater, payload(40), toolsKey());
  r = convert(compressed, &kKey, true);
  EXPECT_EQ(r.status, ConversionStatus::Unchanged);
  EXPECT_EQ(*r.frame, compressed);
}

TEST_F(ConversionTest, PlainFrameGetsOnlyItsChecksum) {
  Bytes frame = tr::PlainFrame(payload(30), 0xBFFFFFFF);
  auto r = convert(frame);
  EXPECT_EQ(r.status, ConversionStatus::Checksummed);
  EXPECT_EQ(ReadLE32(r.frame->data() + 2), tr::Checksum(frame.data() + 6, frame.size() - 6));
  EXPECT_TRUE(std::equal(frame.begin() + 6, frame.end(), r.frame->begin() + 6));
  EXPECT_EQ(r.frame->size(), frame.size());
}

TEST_F(ConversionTest, CompressedFramesBecomeFramesOfTheOldForm) {
  struct Case {
    size_t inflated, total;
  } cases[] = {{10, 22}, {6, 14}, {7, 22}, {1000, 6 + 1008}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inflated);
    Bytes p = payload(c.inflated, static_cast<uint8_t>(c.inflated));
    auto r = convert(tr::CompressedFrame(deflater, p, toolsKey()));
    ASSERT_EQ(r.status, ConversionStatus::Decompressed);
    const Bytes& out = *r.frame;
    ASSERT_EQ(out.size(), c.total);
    EXPECT_EQ(ReadLE16(out.data()), c.total - 2);
    auto decoded = tr::ReadEncryptedFrame(out, toolsKey());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.payload, p);
    Bytes inner(out.begin() + 6, out.end());
    tr::Decrypt(inner.data(), inner.size(), toolsKey());
    EXPECT_TRUE(std::all_of(inner.begin() + 2 + c.inflated, inner.end(), [](uint8_t b) { return b == 0x33; }));
  }
}

TEST_F(ConversionTest, FramesOfOneStreamReferBackAndStreamsStayApart) {
  Bytes text(300);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("relay stream "[i % 13]);
  Bytes first = tr::CompressedFrame(deflater, text, toolsKey());
  Bytes second = tr::CompressedFrame(deflater, text, toolsKey());
  EXPECT_LT(second.size(), first.size());  // the second refers back to the first
  auto r1 = convert(first);
  auto r2 = convert(second);
  ASSERT_EQ(r1.status, ConversionStatus::Decompressed);
  ASSERT_EQ(r2.status, ConversionStatus::Decompressed);
  EXPECT_EQ(tr::ReadEncryptedFrame(*r2.frame, toolsKey()).payload, text);

  // Another session's stream has not seen the first frame.
  Inflater other;
  other.open();
  auto copy = std::make_shared<Bytes>(second);
  auto r3 = ConvertServerFrame(copy, false, &kKey, other, buffer);
  EXPECT_EQ(r3.status, ConversionStatus::InflateFailed);
  EXPECT_EQ(*copy, second);
}

TEST_F(ConversionTest, UnreadableCompressedFramesFailAndStayAsTheyWere) {
  Bytes good = tr::CompressedFrame(deflater, payload(50), toolsKey());
  Bytes unaligned = good;
  unaligned.push_back(0);
  WriteLE16(unaligned.data(), static_cast<uint16_t>(unaligned.size() - 2));
  Bytes pastEnd = tr::PlainFrame(
      [&] {
        Bytes inner(16, 0);
        WriteLE16(inner.data(), 15);  // 15 deflate bytes cannot fit in 14
        tr::Encrypt(inner.data(), inner.size(), toolsKey());
        return inner;
      }(),
      0xC0000000);
  Bytes garbage = tr::PlainFrame(
      [&] {
        Bytes inner(24, 0xEE);
        WriteLE16(inner.data(), 20);
        tr::Encrypt(inner.data(), inner.size(), toolsKey());
        return inner;
      }(),
      0xFFFFFFFF);
  struct Case {
    const char* name;
    Bytes frame;
    const XteaKey* key;
    ConversionStatus status;
  } cases[] = {
      {"no key yet", good, nullptr, ConversionStatus::Invalid},
      {"not whole blocks", unaligned, &kKey, ConversionStatus::Invalid},
      {"compressed length past the end", pastEnd, &kKey, ConversionStatus::Invalid},
      {"not deflate data", garbage, &kKey, ConversionStatus::InflateFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Inflater fresh;
    fresh.open();
    auto frame = std::make_shared<Bytes>(c.frame);
    auto r = ConvertServerFrame(frame, false, c.key, fresh, buffer);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(ConversionFailed(r.status));
    EXPECT_FALSE(r.frame);
    EXPECT_EQ(*frame, c.frame);
  }
}

TEST_F(ConversionTest, InflatedPayloadMustFitOneFrame) {
  auto fits = convert(tr::CompressedFrame(deflater, Bytes(kMaxInflatedPayload, 'a'), toolsKey()));
  ASSERT_EQ(fits.status, ConversionStatus::Decompressed);
  EXPECT_EQ(fits.frame->size(), 65534u);

  for (size_t size : {kMaxInflatedPayload + 1, kInflateBufferSize, kInflateBufferSize + 500}) {
    SCOPED_TRACE(size);
    tr::Deflater d;
    Inflater f;
    f.open();
    auto frame = std::make_shared<Bytes>(tr::CompressedFrame(d, Bytes(size, 'b'), toolsKey()));
    EXPECT_EQ(ConvertServerFrame(frame, false, &kKey, f, buffer).status, ConversionStatus::InflateFailed);
  }
}

}  // namespace
