// The client's folders are its layers, bottom up: support; world; protocol;
// graphics; gui; chat and store; sidepanel and dialogs; the shell (and the
// demo program). A file may include its own folder, the folders below it,
// those of its own rank, the platform and the tools; an include of a folder
// above is an error unless client/layering-allowlist.txt names the pair with
// its reason. Tests, benchmarks, fuzz targets and the headers that only they
// reach are test support and are not checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/Regex.h"

namespace {

namespace fs = std::filesystem;

const std::map<std::string, int> LAYERS = {
    {"support", 0}, {"world", 1},     {"protocol", 2}, {"graphics", 3}, {"gui", 4},   {"chat", 5},
    {"store", 5},   {"sidepanel", 6}, {"dialogs", 6},  {"shell", 7},    {"demo", 7},
};

struct TInclude {
  std::string Header;  // relative to client/
  int Line = 0;
};
// Every client source (relative to client/) with its includes of client
// headers.
using TIncludes = std::map<std::string, std::vector<TInclude>>;
using TPair = std::pair<std::string, std::string>;

fs::path ClientFolder() { return fs::path(ORVEK_SOURCE_DIR) / "client"; }

std::string FolderOf(const std::string& Path) { return Path.substr(0, Path.find('/')); }

bool IsTestSource(const std::string& Path) {
  static const std::regex Test(R"(_(test|bench|fuzz)\.cpp$)");
  return std::regex_search(Path, Test);
}

// Whether File may include Header by the layers alone.
bool IsUpward(const std::string& File, const std::string& Header) {
  const auto From = LAYERS.find(FolderOf(File));
  const auto To = LAYERS.find(FolderOf(Header));
  return From != LAYERS.end() && To != LAYERS.end() && To->second > From->second;
}

TIncludes ReadIncludes() {
  static const std::regex Include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  TIncludes Result;
  for (const auto& [Folder, Rank] : LAYERS) {
    const fs::path Path = ClientFolder() / Folder;
    if (!fs::is_directory(Path)) continue;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Path)) {
      const std::string Name = Entry.path().filename().string();
      if (Entry.path().extension() != ".cpp" && Entry.path().extension() != ".h") continue;
      std::vector<TInclude>& Includes = Result[Folder + "/" + Name];
      std::ifstream In(Entry.path());
      std::string Text;
      for (int Line = 1; std::getline(In, Text); ++Line) {
        std::smatch Match;
        if (!std::regex_search(Text, Match, Include)) continue;
        std::string Header = Match[1];
        // A bare name lies in the file's own folder.
        if (Header.find('/') == std::string::npos) Header = Folder + "/" + Header;
        if (LAYERS.count(FolderOf(Header)) != 0) Includes.push_back({Header, Line});
      }
    }
  }
  return Result;
}

// The sources the client is built from and every client header they reach.
std::set<std::string> ProductionFiles(const TIncludes& Includes) {
  std::set<std::string> Reached;
  std::vector<std::string> Open;
  for (const auto& [File, Lines] : Includes)
    if (File.ends_with(".cpp") && !IsTestSource(File)) Open.push_back(File);
  while (!Open.empty()) {
    const std::string File = Open.back();
    Open.pop_back();
    if (!Reached.insert(File).second) continue;
    const auto Found = Includes.find(File);
    if (Found == Includes.end()) continue;
    for (const TInclude& Include : Found->second) Open.push_back(Include.Header);
  }
  return Reached;
}

// The pairs of the allow-list with their reasons; a malformed line is
// reported as a failure.
std::map<TPair, std::string> ReadAllowList() {
  static const std::regex Entry(R"(^(\S+) -> (\S+): (.*\S)\s*$)");
  std::map<TPair, std::string> Result;
  std::ifstream In(ClientFolder() / "layering-allowlist.txt");
  EXPECT_TRUE(In.good()) << "client/layering-allowlist.txt is missing";
  std::string Text;
  for (int Line = 1; std::getline(In, Text); ++Line) {
    if (Text.empty() || Text[0] == '#') continue;
    std::smatch Match;
    if (!std::regex_match(Text, Match, Entry)) {
      ADD_FAILURE() << "layering-allowlist.txt:" << Line << ": not \"FILE -> HEADER: REASON\": " << Text;
      continue;
    }
    EXPECT_TRUE(Result.emplace(TPair{Match[1], Match[2]}, Match[3]).second)
        << "layering-allowlist.txt:" << Line << ": listed twice: " << Text;
  }
  return Result;
}

// The upward includes of the production files.
std::map<TPair, int> UpwardIncludes() {
  const TIncludes Includes = ReadIncludes();
  std::map<TPair, int> Result;
  for (const std::string& File : ProductionFiles(Includes)) {
    const auto Found = Includes.find(File);
    if (Found == Includes.end()) continue;
    for (const TInclude& Include : Found->second)
      if (IsUpward(File, Include.Header)) Result.emplace(TPair{File, Include.Header}, Include.Line);
  }
  return Result;
}

TEST(Layering, TheLayersDecideWhatIsUpward) {
  const struct {
    const char* File;
    const char* Header;
    bool Upward;
  } Cases[] = {
      {"world/Map.cpp", "support/Utils.h", false},     {"world/Map.cpp", "world/Effects.h", false},
      {"world/Map.cpp", "protocol/Network.h", true},   {"protocol/Stores.h", "shell/Status.h", true},
      {"chat/Talk.cpp", "store/Market.h", false},      {"store/Market.cpp", "chat/Talk.h", false},
      {"sidepanel/SideMenus.cpp", "dialogs/Dialogs.h", false},
      {"gui/GUI.cpp", "chat/Talk.h", true},            {"shell/Control.cpp", "dialogs/Dialogs.h", false},
      {"dialogs/Dialogs.cpp", "shell/MainWindow.h", true},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(IsUpward(Case.File, Case.Header), Case.Upward) << Case.File << " -> " << Case.Header;
  }
}

TEST(Layering, EveryClientFolderHasItsLayer) {
  for (const fs::directory_entry& Entry : fs::directory_iterator(ClientFolder())) {
    if (!Entry.is_directory()) continue;
    bool Sources = false;
    for (const fs::directory_entry& File : fs::directory_iterator(Entry.path())) {
      Sources = Sources || File.path().extension() == ".cpp" || File.path().extension() == ".h";
    }
    if (Sources) {
      EXPECT_EQ(LAYERS.count(Entry.path().filename().string()), 1u) << Entry.path();
    }
  }
}

TEST(Layering, NoUpwardIncludeBeyondTheAllowList) {
  const std::map<TPair, std::string> Allowed = ReadAllowList();
  for (const auto& [Pair, Line] : UpwardIncludes()) {
    EXPECT_EQ(Allowed.count(Pair), 1u) << "client/" << Pair.first << ":" << Line << " includes " << Pair.second
                                       << ", a folder above its own";
  }
}

TEST(Layering, EveryAllowedPairIsAnUpwardIncludeThatIsStillThere) {
  const std::map<TPair, int> Upward = UpwardIncludes();
  for (const auto& [Pair, Reason] : ReadAllowList()) {
    EXPECT_EQ(Upward.count(Pair), 1u) << Pair.first << " -> " << Pair.second
                                      << ": no such upward include any more; remove it from the list";
    EXPECT_NE(FolderOf(Pair.second), "shell") << Pair.first << ": nothing below the shell includes it";
  }
}

}  // namespace
