// A temporary user folder for the shell's file tests, removed afterwards,
// with helpers that read and write whole files in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "support/Paths.h"

// Points the client's paths at a new folder before the test body runs. A derived fixture with its
// own SetUp must call this one first, since the helpers build their paths from Folder.
class UserFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // folders.
    Folder = std::filesystem::temp_directory_path() /
             ("orvek-shell-" + std::to_string(std::random_device()()) + std::to_string(std::random_device()()));
    std::filesystem::create_directories(Folder);
    InitPaths(Folder.c_str());
  }
  void TearDown() override {
    // With an error code remove_all reports a failure instead of throwing, so a folder that can't
    // be removed doesn't fail the test.
    std::error_code Ignored;
    std::filesystem::remove_all(Folder, Ignored);
  }

  std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }
  void WriteFile(const std::string& Name, const std::string& Content) const {
    std::ofstream(PathOf(Name), std::ios::binary | std::ios::trunc) << Content;
  }
  std::string ReadFile(const std::string& Name) const {
    // A missing file reads as an empty string; Exists tells the two apart. Binary mode on both
    // sides keeps line ends as written.
    std::ifstream In(PathOf(Name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& Name) const { return std::filesystem::exists(Folder / Name); }

  std::filesystem::path Folder;
};
