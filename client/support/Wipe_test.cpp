/*
 * Checks through a pointer taken beforehand that WipeText zeroes all six old bytes.
 */
#include "support/Wipe.h"

#include <gtest/gtest.h>

namespace {

TEST(Wipe, TextIsOverwrittenThenEmptied) {
  std::string Secret = "secret";
  const char* Bytes = Secret.data();
  WipeText(Secret);
  EXPECT_TRUE(Secret.empty());
  EXPECT_EQ(std::string(Bytes, 6), std::string(6, '\0'));
}

}  // namespace
