// The client's folders are its layers, bottom up: support; world; protocol;
// graphics; gui; chat and store; sidepanel and dialogs; the shell (and the
// demo program). A file may include its own folder, the folders below it,
// those of its own rank, the platform and the tools; an include of a folder
// above is an error unless client/layering-allowlist.txt names the pair with
// its reason. No include loop may cross folders, listed or not (a .cpp and
// its .h count as one node). Tests, benchmarks, fuzz targets and the headers
// that only they reach are test support and are not checked for upward
// includes. An include counts however it is spelled ("gui/GUI.h",
// "client/gui/GUI.h", "../gui/GUI.h", <gui/GUI.h>), and headers in subfolders
// count as their folder's.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/Regex.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

const std::map<std::string, int> LAYERS = {
    {"support", 0}, {"world", 1},     {"protocol", 2}, {"graphics", 3}, {"gui", 4},  {"chat", 5},
    {"store", 5},   {"sidepanel", 6}, {"dialogs", 6},  {"shell", 7},    {"demo", 7},
};

struct TInclude {
  std::string Header;  // relative to client/
  int Line = 0;
};
using TPair = std::pair<std::string, std::string>;

// A client tree: every source (relative to client/) with its includes of
// client headers, and the allow-list.
struct TTree {
  std::map<std::string, std::vector<TInclude>> Includes;
  std::map<TPair, std::string> Allowed;
  std::vector<std::string> Faults;  // malformed lines of the allow-list
};

std::string FolderOf(const std::string& Path) { return Path.substr(0, Path.find('/')); }

bool IsTestSource(const std::string& Path) {
  return Path.ends_with("_test.cpp") || Path.ends_with("_bench.cpp") || Path.ends_with("_fuzz.cpp");
}

// Whether File may include Header by the layers alone.
bool IsUpward(const std::string& File, const std::string& Header) {
  const auto From = LAYERS.find(FolderOf(File));
  const auto To = LAYERS.find(FolderOf(Header));
  return From != LAYERS.end() && To != LAYERS.end() && To->second > From->second;
}

// The name and quoting of an #include line; false for any other line.
bool ParseInclude(const std::string& Text, std::string& Name, bool& Quoted) {
  size_t At = Text.find_first_not_of(" \t");
  if (At == std::string::npos || Text[At] != '#') return false;
  At = Text.find_first_not_of(" \t", At + 1);
  if (At == std::string::npos || Text.compare(At, 7, "include") != 0) return false;
  At = Text.find_first_not_of(" \t", At + 7);
  if (At == std::string::npos || (Text[At] != '"' && Text[At] != '<')) return false;
  Quoted = Text[At] == '"';
  const size_t End = Text.find(Quoted ? '"' : '>', At + 1);
  if (End == std::string::npos) return false;
  Name = Text.substr(At + 1, End - At - 1);
  return true;
}

// The client file that an include of File names, relative to client/, or ""
// for a header outside the client's folders (the platform, the tools, the
// system). As the compiler looks: a quoted name beside File first, then the
// include path, which holds client/ and the repository root.
std::string ResolveInclude(const fs::path& Client, const std::string& File, const std::string& Name, bool Quoted) {
  std::vector<fs::path> Bases;
  if (Quoted) Bases.push_back((Client / File).parent_path());
  Bases.push_back(Client);
  Bases.push_back(Client.parent_path());
  for (const fs::path& Base : Bases) {
    const fs::path Path = (Base / Name).lexically_normal();
    if (!fs::is_regular_file(Path)) continue;
    const std::string Relative = Path.lexically_relative(Client).generic_string();
    return LAYERS.count(FolderOf(Relative)) != 0 ? Relative : std::string();
  }
  return {};
}

void ReadAllowList(const fs::path& Client, TTree& Tree) {
  static const std::regex Entry(R"(^(\S+) -> (\S+): (.*\S)\s*$)");
  std::ifstream In(Client / "layering-allowlist.txt");
  if (!In.good()) Tree.Faults.push_back("client/layering-allowlist.txt is missing");
  std::string Text;
  for (int Line = 1; std::getline(In, Text); ++Line) {
    if (Text.empty() || Text[0] == '#') continue;
    std::smatch Match;
    const std::string Where = "layering-allowlist.txt:" + std::to_string(Line) + ": ";
    if (!std::regex_match(Text, Match, Entry)) {
      Tree.Faults.push_back(Where + "not \"FILE -> HEADER: REASON\": " + Text);
    } else if (!Tree.Allowed.emplace(TPair{Match[1], Match[2]}, Match[3]).second) {
      Tree.Faults.push_back(Where + "listed twice: " + Text);
    }
  }
}

TTree ReadTree(const fs::path& Folder) {
  const fs::path Client = Folder.lexically_normal();
  TTree Tree;
  for (const auto& [Layer, Rank] : LAYERS) {
    if (!fs::is_directory(Client / Layer)) continue;
    for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Client / Layer)) {
      if (Entry.path().extension() != ".cpp" && Entry.path().extension() != ".h") continue;
      const std::string File = Entry.path().lexically_relative(Client).generic_string();
      std::vector<TInclude>& Includes = Tree.Includes[File];
      std::ifstream In(Entry.path());
      std::string Text, Name;
      bool Quoted = false;
      for (int Line = 1; std::getline(In, Text); ++Line) {
        if (!ParseInclude(Text, Name, Quoted)) continue;
        std::string Header = ResolveInclude(Client, File, Name, Quoted);
        if (!Header.empty()) Includes.push_back({std::move(Header), Line});
      }
    }
  }
  ReadAllowList(Client, Tree);
  return Tree;
}

const TTree& ClientTree() {
  static const TTree Tree = ReadTree(fs::path(ORVEK_SOURCE_DIR) / "client");
  return Tree;
}

// The sources the client is built from and every client header they reach.
std::set<std::string> ProductionFiles(const TTree& Tree) {
  std::set<std::string> Reached;
  std::vector<std::string> Open;
  for (const auto& [File, Includes] : Tree.Includes)
    if (File.ends_with(".cpp") && !IsTestSource(File)) Open.push_back(File);
  while (!Open.empty()) {
    const std::string File = Open.back();
    Open.pop_back();
    if (!Reached.insert(File).second) continue;
    const auto Found = Tree.Includes.find(File);
    if (Found == Tree.Includes.end()) continue;
    for (const TInclude& Include : Found->second) Open.push_back(Include.Header);
  }
  return Reached;
}

// The upward includes of the production files, with their lines.
std::map<TPair, int> UpwardIncludes(const TTree& Tree) {
  std::map<TPair, int> Result;
  for (const std::string& File : ProductionFiles(Tree)) {
    const auto Found = Tree.Includes.find(File);
    if (Found == Tree.Includes.end()) continue;
    for (const TInclude& Include : Found->second)
      if (IsUpward(File, Include.Header)) Result.emplace(TPair{File, Include.Header}, Include.Line);
  }
  return Result;
}

std::vector<std::string> UnlistedUpwardIncludes(const TTree& Tree) {
  std::vector<std::string> Faults = Tree.Faults;
  for (const auto& [Pair, Line] : UpwardIncludes(Tree)) {
    if (Tree.Allowed.count(Pair) == 0)
      Faults.push_back("client/" + Pair.first + ":" + std::to_string(Line) + " includes " + Pair.second +
                       ", a folder above its own");
  }
  return Faults;
}

std::vector<std::string> StaleAllowedPairs(const TTree& Tree) {
  const std::map<TPair, int> Upward = UpwardIncludes(Tree);
  std::vector<std::string> Faults;
  for (const auto& [Pair, Reason] : Tree.Allowed) {
    if (Upward.count(Pair) == 0)
      Faults.push_back(Pair.first + " -> " + Pair.second +
                       ": no such upward include any more; remove it from the list");
    if (FolderOf(Pair.second) == "shell") Faults.push_back(Pair.first + ": nothing below the shell includes it");
  }
  return Faults;
}

// Each include loop that crosses folders, as one of its cycles. The nodes are
// the files that are not tests, a .cpp with its .h as one.
std::vector<std::string> LoopsAcrossFolders(const TTree& Tree) {
  const auto NodeOf = [](const std::string& File) { return File.substr(0, File.rfind('.')); };
  // Node -> node it includes -> one include that makes the edge.
  std::map<std::string, std::map<std::string, std::string>> Edges;
  for (const auto& [File, Includes] : Tree.Includes) {
    if (IsTestSource(File)) continue;
    std::map<std::string, std::string>& Out = Edges[NodeOf(File)];
    for (const TInclude& Include : Includes) {
      if (NodeOf(Include.Header) != NodeOf(File))
        Out.emplace(NodeOf(Include.Header),
                    "client/" + File + ":" + std::to_string(Include.Line) + " includes " + Include.Header);
    }
  }
  // Tarjan's strongly connected components.
  std::map<std::string, int> Index, Low;
  int Count = 0;
  std::vector<std::string> Stack;
  std::set<std::string> OnStack;
  std::vector<std::set<std::string>> Components;
  const std::function<void(const std::string&)> Visit = [&](const std::string& Node) {
    Index[Node] = Low[Node] = Count++;
    Stack.push_back(Node);
    OnStack.insert(Node);
    for (const auto& [Next, Why] : Edges[Node]) {
      if (Index.count(Next) == 0) {
        Visit(Next);
        Low[Node] = std::min(Low[Node], Low[Next]);
      } else if (OnStack.count(Next) != 0) {
        Low[Node] = std::min(Low[Node], Index[Next]);
      }
    }
    if (Low[Node] != Index[Node]) return;
    std::set<std::string>& Component = Components.emplace_back();
    std::string Member;
    do {
      Member = Stack.back();
      Stack.pop_back();
      OnStack.erase(Member);
      Component.insert(Member);
    } while (Member != Node);
  };
  std::vector<std::string> Nodes;
  for (const auto& [Node, Out] : Edges) Nodes.push_back(Node);
  for (const std::string& Node : Nodes)
    if (Index.count(Node) == 0) Visit(Node);

  std::vector<std::string> Loops;
  for (const std::set<std::string>& Component : Components) {
    // An edge of the component that crosses folders, then the shortest way
    // back from its end to its start.
    std::string From, To;
    for (const std::string& Node : Component) {
      for (const auto& [Next, Why] : Edges[Node])
        if (From.empty() && Component.count(Next) != 0 && FolderOf(Next) != FolderOf(Node)) From = Node, To = Next;
    }
    if (From.empty()) continue;
    std::map<std::string, std::string> Previous = {{To, ""}};
    std::deque<std::string> Open = {To};
    while (!Open.empty() && Previous.count(From) == 0) {
      const std::string Node = Open.front();
      Open.pop_front();
      for (const auto& [Next, Why] : Edges[Node])
        if (Component.count(Next) != 0 && Previous.emplace(Next, Node).second) Open.push_back(Next);
    }
    std::vector<std::string> Cycle = {Edges[From][To]};
    for (std::string Node = From; Node != To; Node = Previous[Node])
      Cycle.insert(Cycle.begin() + 1, Edges[Previous[Node]][Node]);
    std::string Text = "include loop across folders, " + std::to_string(Component.size()) + " nodes; one cycle:";
    for (const std::string& Step : Cycle) Text += "\n  " + Step;
    Loops.push_back(Text);
  }
  return Loops;
}

// Each test may write a client tree of a few files in a folder of its own,
// removed afterwards.
class Layering : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = std::string(ORVEK_BINARY_DIR) + "/layering-test-XXXXXX";
    ASSERT_NE(mkdtemp(Root.data()), nullptr);
  }
  void TearDown() override { fs::remove_all(Root); }
  // Writes the files, "PATH: TEXT" each (a path relative to client/), and
  // the allow-list, and reads the tree.
  TTree Tree(const std::vector<std::pair<std::string, std::string>>& Files, const std::string& AllowList = "") {
    fs::remove_all(fs::path(Root) / "client");
    for (const auto& [Path, Text] : Files) Write(Path, Text);
    Write("layering-allowlist.txt", AllowList);
    return ReadTree(fs::path(Root) / "client");
  }
  void Write(const std::string& Path, const std::string& Text) {
    const fs::path File = fs::path(Root) / "client" / Path;
    fs::create_directories(File.parent_path());
    std::ofstream(File) << Text;
  }
  std::string Root;
};

TEST_F(Layering, TheLayersDecideWhatIsUpward) {
  const struct {
    const char* File;
    const char* Header;
    bool Upward;
  } Cases[] = {
      {"world/Map.cpp", "support/Utils.h", false},
      {"world/Map.cpp", "world/Effects.h", false},
      {"world/Map.cpp", "protocol/Network.h", true},
      {"protocol/Stores.h", "shell/Status.h", true},
      {"chat/Talk.cpp", "store/Market.h", false},
      {"store/Market.cpp", "chat/Talk.h", false},
      {"sidepanel/SideMenus.cpp", "dialogs/Dialogs.h", false},
      {"gui/GUI.cpp", "chat/Talk.h", true},
      {"shell/Control.cpp", "dialogs/Dialogs.h", false},
      {"dialogs/Dialogs.cpp", "shell/MainWindow.h", true},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(IsUpward(Case.File, Case.Header), Case.Upward) << Case.File << " -> " << Case.Header;
  }
}

TEST_F(Layering, EverySpellingOfAnIncludeCounts) {
  const char* const Up = "client/gui/Panel.cpp:1 includes shell/Top.h, a folder above its own";
  const struct {
    const char* File;
    const char* Text;
    const char* Fault;  // or "" for none
  } Cases[] = {
      {"gui/Panel.cpp", "#include \"shell/Top.h\"", Up},
      {"gui/Panel.cpp", "#include \"client/shell/Top.h\"", Up},
      {"gui/Panel.cpp", "#include \"../shell/Top.h\"", Up},
      {"gui/Panel.cpp", "#include <shell/Top.h>", Up},
      {"gui/Panel.cpp", "  #  include <client/shell/Top.h>  // spaced", Up},
      // A header in a subfolder, and an include from there.
      {"gui/widgets/Knob.h", "#include \"../../shell/Top.h\"",
       "client/gui/widgets/Knob.h:1 includes shell/Top.h, a folder above its own"},
      {"gui/widgets/Knob.h", "#include \"shell/Top.h\"",
       "client/gui/widgets/Knob.h:1 includes shell/Top.h, a folder above its own"},
      // Downward, and outside the client's folders.
      {"gui/Panel.cpp", "#include \"../support/Low.h\"", ""},
      {"gui/Panel.cpp", "#include <client/support/Low.h>", ""},
      {"gui/widgets/Knob.h", "#include \"../Panel.h\"", ""},
      {"gui/Panel.cpp", "#include \"platform/events/Events.h\"", ""},
      {"gui/Panel.cpp", "#include <vector>", ""},
  };
  for (const auto& Case : Cases) {
    const TTree Files = Tree({{"gui/Panel.h", ""},
                              {"gui/Panel.cpp", "#include \"gui/widgets/Knob.h\""},
                              {"gui/widgets/Knob.h", ""},
                              {"shell/Top.h", ""},
                              {"support/Low.h", ""},
                              {Case.File, Case.Text}});
    if (*Case.Fault == '\0') {
      EXPECT_THAT(UnlistedUpwardIncludes(Files), IsEmpty()) << Case.File << ": " << Case.Text;
    } else {
      EXPECT_THAT(UnlistedUpwardIncludes(Files), ElementsAre(Case.Fault)) << Case.File << ": " << Case.Text;
    }
  }
}

TEST_F(Layering, AnAllowedPairNamesTheHeaderHoweverItIsSpelled) {
  const std::string Allowed = "protocol/Packets.cpp -> chat/Talk.h: packets fill chat's model\n";
  const TTree Listed = Tree({{"protocol/Packets.cpp", "#include \"../chat/Talk.h\""}, {"chat/Talk.h", ""}}, Allowed);
  EXPECT_THAT(UnlistedUpwardIncludes(Listed), IsEmpty());
  EXPECT_THAT(StaleAllowedPairs(Listed), IsEmpty());
  // A line that no include needs any more fails, and so does a malformed one.
  const TTree Stale = Tree({{"protocol/Packets.cpp", ""}, {"chat/Talk.h", ""}}, Allowed + "protocol/Packets.cpp\n");
  EXPECT_THAT(StaleAllowedPairs(Stale), ElementsAre("protocol/Packets.cpp -> chat/Talk.h: no such upward include any "
                                                    "more; remove it from the list"));
  EXPECT_THAT(UnlistedUpwardIncludes(Stale),
              ElementsAre("layering-allowlist.txt:2: not \"FILE -> HEADER: REASON\": protocol/Packets.cpp"));
}

TEST_F(Layering, AnIncludeLoopAcrossFoldersFails) {
  // Through an allowed upward include: the layers pass, the loop does not.
  const TTree Allowed = Tree({{"protocol/Packets.h", ""},
                              {"protocol/Packets.cpp", "#include \"protocol/Packets.h\"\n#include \"chat/Talk.h\""},
                              {"chat/Talk.h", ""},
                              {"chat/Talk.cpp", "#include \"chat/Talk.h\"\n#include <protocol/Packets.h>"}},
                             "protocol/Packets.cpp -> chat/Talk.h: packets fill chat's model\n");
  EXPECT_THAT(UnlistedUpwardIncludes(Allowed), IsEmpty());
  EXPECT_THAT(LoopsAcrossFolders(Allowed), ElementsAre("include loop across folders, 2 nodes; one cycle:\n"
                                                       "  client/chat/Talk.cpp:2 includes protocol/Packets.h\n"
                                                       "  client/protocol/Packets.cpp:2 includes chat/Talk.h"));
  // Between folders of one rank, through a header in a subfolder.
  const TTree Beside = Tree({{"chat/Talk.h", "#include \"../store/models/Market.h\""},
                             {"store/models/Market.h", "#include \"Offer.h\""},
                             {"store/models/Offer.h", "#include \"client/chat/Talk.h\""}});
  EXPECT_THAT(UnlistedUpwardIncludes(Beside), IsEmpty());
  EXPECT_THAT(LoopsAcrossFolders(Beside), ElementsAre("include loop across folders, 3 nodes; one cycle:\n"
                                                      "  client/chat/Talk.h:1 includes store/models/Market.h\n"
                                                      "  client/store/models/Market.h:1 includes store/models/Offer.h\n"
                                                      "  client/store/models/Offer.h:1 includes chat/Talk.h"));
  // A loop inside one folder, and a .cpp with its own .h, are no loop across
  // folders; tests are not nodes.
  const TTree Inside = Tree({{"gui/A.h", "#include \"gui/B.h\""},
                             {"gui/B.h", "#include \"gui/A.h\""},
                             {"gui/A.cpp", "#include \"gui/A.h\"\n#include \"support/Low.h\""},
                             {"support/Low.h", ""},
                             {"support/Low_test.cpp", "#include \"gui/A.h\"\n#include \"support/Low.h\""}});
  EXPECT_THAT(LoopsAcrossFolders(Inside), IsEmpty());
}

TEST_F(Layering, EveryClientFolderHasItsLayer) {
  for (const fs::directory_entry& Entry : fs::directory_iterator(fs::path(ORVEK_SOURCE_DIR) / "client")) {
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

TEST_F(Layering, NoUpwardIncludeBeyondTheAllowList) {
  for (const std::string& Fault : UnlistedUpwardIncludes(ClientTree())) ADD_FAILURE() << Fault;
}

TEST_F(Layering, EveryAllowedPairIsAnUpwardIncludeThatIsStillThere) {
  for (const std::string& Fault : StaleAllowedPairs(ClientTree())) ADD_FAILURE() << Fault;
}

TEST_F(Layering, NoIncludeLoopCrossesFolders) {
  for (const std::string& Loop : LoopsAcrossFolders(ClientTree())) ADD_FAILURE() << Loop;
}

}  // namespace
