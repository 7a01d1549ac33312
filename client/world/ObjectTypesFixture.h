// Test fixture of the object-type tests: a fresh application folder as the
// current folder, "Orvek.dat" written there by the tools' writer, and the
// tables freed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/MyException.h"
#include "support/Paths.h"
#include "tools/datfile/DatWriter.h"
#include "tools/datfile/TestWorld.h"
#include "world/Objects.h"

class ObjectTypesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = std::string(ORVEK_BINARY_DIR) + "/objtypes-test-XXXXXX";
    ASSERT_NE(mkdtemp(Root.data()), nullptr);
    char Buffer[4096];
    ASSERT_NE(getcwd(Buffer, sizeof(Buffer)), nullptr);
    OldFolder = Buffer;
    ASSERT_EQ(std::system(("mkdir -p '" + Root + "/app' '" + Root + "/user'").c_str()), 0);
    ASSERT_EQ(chdir((Root + "/app").c_str()), 0);
    setenv("XDG_CACHE_HOME", (Root + "/cache").c_str(), 1);
    InitPaths((Root + "/user").c_str());
    AnimationClock = 0;
  }
  void TearDown() override {
    ExitObjects();
    EXPECT_EQ(chdir(OldFolder.c_str()), 0);
    std::system(("rm -rf '" + Root + "'").c_str());
  }

  static std::string DataFile() { return GetFilePath(OBJECTDATA_FILE, false); }
  static void Install(const tools::dat::File& File) { tools::dat::Save(DataFile(), File); }
  static void InstallBytes(const std::vector<uint8_t>& Bytes) { tools::dat::SaveBytes(DataFile(), Bytes); }

  // The start-up error of loading these bytes, 0 when they load.
  static int LoadError(const std::vector<uint8_t>& Bytes) {
    InstallBytes(Bytes);
    try {
      InitObjects();
    } catch (PROGRAM_ERROR Error) {
      return Error;
    }
    return 0;
  }
  static int LoadError(const tools::dat::File& File) { return LoadError(tools::dat::Encode(File)); }

  // One object, outfit, effect and missile of a single tile each.
  static tools::dat::File Minimal() {
    tools::dat::File F;
    F.Objects.resize(1);
    F.Objects[0].Groups.push_back(tools::dat::SimpleGroup());
    F.Outfits = F.Effects = F.Missiles = F.Objects;
    return F;
  }

  std::string Root, OldFolder;
};
