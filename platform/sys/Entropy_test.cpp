/*
 * Tests FillWithEntropy with the kernel's bytes and with a replacement that reports failure,
 * including the empty request, which succeeds even on a null buffer.
 */
#include "platform/sys/Entropy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace platform::sys;

TEST(Entropy, KernelBytesDifferBetweenCalls) {
  uint8_t A[32], B[32];
  ASSERT_TRUE(FillWithEntropy(A, sizeof A));
  ASSERT_TRUE(FillWithEntropy(B, sizeof B));
  // Two random draws of 32 bytes are equal with a chance of 1 in 2^256.
  EXPECT_NE(std::memcmp(A, B, sizeof A), 0);
  std::vector<uint8_t> Large(1 << 20);  // more than one getrandom call returns
  EXPECT_TRUE(FillWithEntropy(Large.data(), Large.size()));
  EXPECT_TRUE(FillWithEntropy(nullptr, 0));
  EXPECT_FALSE(FillWithEntropy(nullptr, 4));
}

bool Failing(void*, size_t) { return false; }

TEST(Entropy, ReplacementSource) {
  const EntropySource Before = SetEntropySource(Failing);
  uint8_t Byte = 0;
  EXPECT_FALSE(FillWithEntropy(&Byte, 1));
  // Puts the earlier source back, so that later tests do not inherit the failing one.
  EXPECT_EQ(SetEntropySource(Before), &Failing);
  EXPECT_TRUE(FillWithEntropy(&Byte, 1));
}

}  // namespace
