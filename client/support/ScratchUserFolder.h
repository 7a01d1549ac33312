// Test support for fuzz targets and benchmarks: a user folder of its own in
// the temporary folder for the whole run, with the program's paths pointing
// into it, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "support/Paths.h"

// Where the fuzz targets keep their scratch files: the memory-backed
// /dev/shm where it exists, so that the files every input writes, truncates
// and removes cost no disk work; else the temporary folder.
inline std::filesystem::path GetScratchBase() {
  std::error_code Error;
  if (std::filesystem::is_directory("/dev/shm", Error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

struct TScratchUserFolder {
  explicit TScratchUserFolder(const std::string& Name) {
    std::random_device Random;
    Root = std::filesystem::temp_directory_path() /
           ("orvek-" + Name + "-" + std::to_string(Random()) + std::to_string(Random()));
    std::filesystem::create_directories(Root / "user");
    setenv("XDG_CACHE_HOME", (Root / "cache").c_str(), 1);
    InitPaths((Root / "user").c_str());
  }
  ~TScratchUserFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(Root, Ignored);
  }
  TScratchUserFolder(const TScratchUserFolder&) = delete;
  TScratchUserFolder& operator=(const TScratchUserFolder&) = delete;

  std::filesystem::path Root;
};
