/*
 * Makes RSA key pairs with GMP, applies the public or private exponent to 128-byte blocks, and
 * turns keys into text files and back. Keys travel as decimal strings in TKeyPair and are parsed
 * into TNumber objects that live only for one call. EncryptBlock and DecryptBlock differ just in
 * the exponent they hand to Power, which imports the block as a big-endian number, raises it and
 * exports the result. The block itself is the number, so it must lie below the modulus.
 */
#include "tools/keys/KeyPair.h"

#include <gmp.h>

#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/sys/Folders.h"

namespace tools::keys {

namespace {

constexpr unsigned long PUBLIC_EXPONENT = 65537;

// An mpz_t that frees itself.
class TNumber {
 public:
  TNumber() { mpz_init(Value); }
  explicit TNumber(const std::string& Decimal) {
    // GMP initialises the value even when it refuses the text, and no destructor runs after a
    // constructor throws, so the value is cleared here.
    if (mpz_init_set_str(Value, Decimal.c_str(), 10) != 0) {
      mpz_clear(Value);
      throw std::invalid_argument("not a decimal number");
    }
  }
  ~TNumber() { mpz_clear(Value); }
  TNumber(const TNumber&) = delete;
  TNumber& operator=(const TNumber&) = delete;

  mpz_ptr get() { return Value; }
  mpz_srcptr get() const { return Value; }
  std::string text() const {
    char* Text = mpz_get_str(nullptr, 10, Value);
    std::string Result(Text);
    // GMP allocated the text, so it goes back through GMP's own free function, which wants the
    // size including the closing zero.
    void (*Free)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &Free);
    Free(Text, std::strlen(Text) + 1);
    return Result;
  }

 private:
  mpz_t Value;
};

class TRandom {
 public:
  explicit TRandom(uint64_t Seed) {
    gmp_randinit_mt(State);
    TNumber SeedValue;
    if (Seed != 0) {
      mpz_set_ui(SeedValue.get(), static_cast<unsigned long>(Seed));
    } else {
      std::random_device Device;
      for (int i = 0; i < 8; ++i) {
        // Makes room for the next 32 bits; eight draws build a 256-bit seed.
        mpz_mul_2exp(SeedValue.get(), SeedValue.get(), 32);
        mpz_add_ui(SeedValue.get(), SeedValue.get(), Device());
      }
    }
    gmp_randseed(State, SeedValue.get());
  }
  ~TRandom() { gmp_randclear(State); }
  TRandom(const TRandom&) = delete;
  TRandom& operator=(const TRandom&) = delete;

  // A 512-bit prime with its two top bits set, so that two of them make a
  // 1024-bit product, and with p - 1 prime to the exponent.
  void prime(TNumber& Out) {
    TNumber Rest;
    do {
      mpz_urandomb(Out.get(), State, 512);
      mpz_setbit(Out.get(), 511);
      mpz_setbit(Out.get(), 510);
      // The next prime can lie above 512 bits, and p - 1 can be a multiple of the exponent, which
      // would leave no private exponent. The loop condition draws again in both cases.
      mpz_nextprime(Out.get(), Out.get());
      mpz_sub_ui(Rest.get(), Out.get(), 1);
    } while (mpz_sizeinbase(Out.get(), 2) != 512 || mpz_fdiv_ui(Rest.get(), PUBLIC_EXPONENT) == 0);
  }

 private:
  gmp_randstate_t State;
};

void Import(TNumber& Into, const TBlock& Block) { mpz_import(Into.get(), Block.size(), 1, 1, 1, 0, Block.data()); }

TBlock Export(const TNumber& Number) {
  TBlock Block{};
  // Rounds bits up to bytes and aligns the number to the block's end: 258 has 9 bits, so Count is
  // 2 and bytes 126 and 127 become 1 and 2, with zeros before them. Zero needs its own case
  // because mpz_sizeinbase gives 1 for it.
  size_t Count = (mpz_sizeinbase(Number.get(), 2) + 7) / 8;
  if (mpz_sgn(Number.get()) == 0) Count = 0;
  if (Count > Block.size()) throw std::invalid_argument("number does not fit a block");
  mpz_export(Block.data() + (Block.size() - Count), nullptr, 1, 1, 1, 0, Number.get());
  return Block;
}

TBlock Power(const TBlock& In, const TNumber& Exponent, const std::string& ModulusText) {
  TNumber Modulus(ModulusText);
  TNumber Base;
  Import(Base, In);
  if (mpz_cmp(Base.get(), Modulus.get()) >= 0) throw std::invalid_argument("block is not below the modulus");
  TNumber Result;
  // This function requires an odd modulus and an exponent above 0; generated pairs meet both.
  mpz_powm_sec(Result.get(), Base.get(), Exponent.get(), Modulus.get());
  return Export(Result);
}

}  // namespace

TKeyPair GenerateKeyPair(uint64_t Seed) {
  TRandom Random(Seed);
  TNumber P, Q, N, Phi, PMinus, QMinus, E, D;
  do {
    Random.prime(P);
    Random.prime(Q);
    mpz_mul(N.get(), P.get(), Q.get());
  } while (mpz_cmp(P.get(), Q.get()) == 0 || mpz_sizeinbase(N.get(), 2) != 1024);
  mpz_sub_ui(PMinus.get(), P.get(), 1);
  mpz_sub_ui(QMinus.get(), Q.get(), 1);
  mpz_mul(Phi.get(), PMinus.get(), QMinus.get());
  mpz_set_ui(E.get(), PUBLIC_EXPONENT);
  // Not expected to happen: 65537 is prime, and prime() has made sure that it divides neither P -
  // 1 nor Q - 1.
  if (mpz_invert(D.get(), E.get(), Phi.get()) == 0) throw std::logic_error("exponent has no inverse");
  return TKeyPair{N.text(), D.text(), P.text(), Q.text()};
}

TBlock EncryptBlock(const TKeyPair& Key, const TBlock& Plain) {
  TNumber E;
  mpz_set_ui(E.get(), PUBLIC_EXPONENT);
  return Power(Plain, E, Key.Modulus);
}

TBlock DecryptBlock(const TKeyPair& Key, const TBlock& Encrypted) {
  TNumber D(Key.PrivateExponent);
  return Power(Encrypted, D, Key.Modulus);
}

std::string FormatKeyFile(const TKeyPair& Key) {
  return "modulus = " + Key.Modulus + "\nexponent = " + Key.PrivateExponent + "\np = " + Key.PrimeP +
         "\nq = " + Key.PrimeQ + "\n";
}

// Lines without an equals sign are skipped, the last of several lines with one name wins, and a
// carriage return at a line's end is trimmed away.
std::optional<TKeyPair> ParseKeyFile(const std::string& Text) {
  std::map<std::string, std::string> Values;
  std::istringstream In(Text);
  for (std::string Line; std::getline(In, Line);) {
    const auto Equals = Line.find('=');
    if (Equals == std::string::npos) continue;
    auto Trim = [](std::string S) {
      const auto First = S.find_first_not_of(" \t\r");
      const auto Last = S.find_last_not_of(" \t\r");
      return First == std::string::npos ? std::string() : S.substr(First, Last - First + 1);
    };
    Values[Trim(Line.substr(0, Equals))] = Trim(Line.substr(Equals + 1));
  }
  // A missing name yields an empty text. Only the modulus and the private exponent are checked, as
  // the block operations use no other field; p and q may be absent.
  TKeyPair Key{Values["modulus"], Values["exponent"], Values["p"], Values["q"]};
  for (const std::string* Field : {&Key.Modulus, &Key.PrivateExponent})
    if (Field->empty() || Field->find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return Key;
}

bool WriteKeyFile(const std::string& Path, const TKeyPair& Key) {
  return platform::SaveFile(Path, FormatKeyFile(Key), platform::SaveMode::OwnerOnly);
}

std::string FormatRelayKeyFile(const TKeyPair& Key) {
  return "# the relay's private key: the primes p and q of the modulus\n" + Key.PrimeP + "\n" + Key.PrimeQ + "\n";
}

bool WriteRelayKeyFile(const std::string& Path, const TKeyPair& Key) {
  return platform::SaveFile(Path, FormatRelayKeyFile(Key), platform::SaveMode::OwnerOnly);
}

std::optional<TKeyPair> ReadKeyFile(const std::string& Path) {
  std::ifstream In(Path);
  if (!In) return std::nullopt;
  std::ostringstream Text;
  Text << In.rdbuf();
  return ParseKeyFile(Text.str());
}

}  // namespace tools::keys
