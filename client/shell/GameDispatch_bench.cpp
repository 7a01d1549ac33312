// The game-phase dispatch with what follows each received frame: the idle
// loop runs the pump (each pass takes queued GUI messages until one opens a
// window, one ends the pass, the pass has taken its share or the queue is
// empty, and draws a frame with the pixel copier into a real window: needs
// a display, Xvfb will do) until nothing is left that it could take. Times
// are the GUI thread's CPU time.
//
// Two sets of cases. Each packet that fills a list, its frame at its largest
// (the most entries the frame and the list's bound allow) received ten times
// in a row: a frame costs what it carries, "ratio" (the tenth frame's
// dispatch over the first's) stays at most 2. And what a hostile server can
// send past the lists, one round each, in the volume the case's name gives
// (kept small where the cost of a frame grows with what came before):
// event messages in the start area over a full "Local Chat", NPC statements,
// data received behind a server dialog (past the queue's bounds, and a full
// queue that the answer takes), channel participants lines, empty full maps
// over unseen automap blocks and login challenges in the game. A frame of
// those may end the connection; "ended" is then the frame that did.
//
// Per case: "dispatch_ms" all frames of a round; "first_us" and "last_us"
// the first and the last frame's dispatch; "pump_max_ms" the longest pump
// pass (the frame it draws included) of all rounds, the passes that answer
// the dialogs at the end of a round too ("answer_ms" the longest of those),
// and "passes" the most passes one frame took;
// "heap_MB" what the heap holds more after the frames than before them, and
// "heap_per_MB" that per megabyte received. Each round starts from the client
// as after its start: the dialogs the frames opened end themselves (as
// Escape or a button ends them) and the pump takes what waited behind them,
// then the game screen is built anew over emptied lists.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chat/ConsoleWindow.h"
#include "graphics/SurfaceDX.h"
#include "platform/window/MainWindow.h"
#include "protocol/Connection.h"
#include "protocol/ConnectionCommands.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/DispatchClient.h"
#include "shell/FrameTick.h"
#include "shell/ListFrames.h"
#include "shell/MainWindow.h"
#include "shell/MessagePump.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "tools/codec/FrameCodec.h"
#include "tools/game/ClientCommands.h"
#include "tools/keys/KeyPair.h"
#include "world/Automap.h"
#include "world/Player.h"

namespace {

namespace game = tools::game;
namespace w = tools::dat::world;
using list_frames::FRAME_ROOM;
using list_frames::Text;
using tools::game::TBytes;

constexpr int FRAMES = 10;
constexpr uint32_t PLAYER_ID = 0x10000001;
// Passes after one frame, and passes that answer the dialogs of a round, at
// most.
constexpr int IDLE_PASSES = 1000;
constexpr int ANSWER_PASSES = 1000;

// What a case receives: frames made ready once, then the measured ones, each
// a list of packets. Setup runs before the frames, Finish after the answers
// (and may add counters).
struct TCase {
  std::vector<std::vector<TBytes>> Before;
  std::vector<std::vector<TBytes>> Frames;
  bool Attack = false;
  std::function<void()> Setup;
  std::function<void(benchmark::State&)> Finish;
};

double ThreadSeconds() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) + static_cast<double>(Now.tv_nsec) * 1e-9;
}

// The bytes allocated and not freed, large blocks (mapped) included.
double HeapBytes() {
  const struct mallinfo2 Info = mallinfo2();
  return static_cast<double>(Info.uordblks) + static_cast<double>(Info.hblkhd);
}

// Game logins the client sent since the last look.
int GameLogins = 0;

void CountGameLogins(const uint8_t* Data, int Length) {
  const auto Plain = tools::codec::DecodePlainFrame(TBytes(Data, Data + Length));
  if (Plain.Frame && !Plain.Frame->Payload.empty() && Plain.Frame->Payload[0] == game::CMD_GAME_LOGIN) ++GameLogins;
}

// The client, once per program.
void StartOnce() {
  static const bool Started = [] {
    dispatch_client::StartClient("dispatch-bench");
    SetFrameSink([](const uint8_t* Data, int Length) {
      CountGameLogins(Data, Length);
      return Length;
    });
    MainWindow->setGameMode(true);
    MainWindow->InGame = true;
    return true;
  }();
  (void)Started;
}

// The pixel copier in a window of the main window's size while a case runs;
// it goes with the case, so that the benchmarks after it start without a
// renderer. Ok is false without a display.
struct TRenderer {
  std::unique_ptr<platform::window::MainWindow> Window;
  TWindowHandle Handle = nullptr;
  bool Ok = false;

  TRenderer() {
    std::string Error;
    Window = platform::window::MainWindow::Create("Orvek", 600, 500, &Error);
    if (!Window) return;
    Window->show();
    Handle = Window.get();
    dispatch_client::StartRenderer(new CSurfaceDX, Handle);
    // The first frames set up the presentation (tens of MB and ms), which
    // no case measures.
    for (int i = 0; i < 3; ++i) RenderFrame(false);
    Ok = true;
  }
  ~TRenderer() {
    if (curSurface != nullptr) curSurface->ExitSurfaces();
    SurfaceExitInstance();
    SetSurfaceMaker(nullptr);
    ControlWindow = nullptr;
  }
};

// The game screen built anew over what packets filled put back as after
// the start, with the windows of the start.
void StartRound() {
  static const std::list<int> StartDialogs = Settings.OpenDialogs;
  MainWindow->setGameMode(false);
  dispatch_client::ResetClient();
  Settings.OpenDialogs = StartDialogs;
  MainWindow->setGameMode(true);
  MainWindow->InGame = true;
  // Past the quiet period after entering the game: an opened channel shows.
  MainWindow->ConsoleWindow->QuietUntilTick = 0;
  SetConnectionState(GAME_RUNNING);
  SetPlayerID(PLAYER_ID);
  QuestLogRequestPending = true;
}

// Receives one frame and returns its time; false in Accepted when it ended
// the connection.
double Receive(const TBytes& Frame, bool& Accepted) {
  // The server encrypts with the key the client last sent (a game login
  // sends a new one); this server knows it as KEY.
  SetSymmetricKey(dispatch_client::KEY);
  CurrentFrameEnd = 0;
  FrameReader.Size = FrameReader.Position = 0;
  std::memcpy(ReceiveBuffer, Frame.data(), Frame.size());
  NextToWrite = CompleteBytes = static_cast<int>(Frame.size());
  const double Start = ThreadSeconds();
  EventPacketReceived();
  const double Spent = ThreadSeconds() - Start;
  Accepted = ConnectionState == GAME_RUNNING;
  return Spent;
}

// One pass of the pump, its frame included; returns its time.
double Pass() {
  const double Start = ThreadSeconds();
  ProcessGUIMessage();
  return ThreadSeconds() - Start;
}

// A pass whose time goes into Total and, when longer, into Longest.
struct TTimedPass {
  double& Total;
  double& Longest;
  void operator()() const {
    const double Spent = Pass();
    Longest = std::max(Longest, Spent);
    Total += Spent;
  }
};

TBytes Encode(const std::vector<TBytes>& Packets) {
  TBytes Payload;
  for (const TBytes& P : Packets) Payload.insert(Payload.end(), P.begin(), P.end());
  return tools::codec::EncodeFrame(tools::codec::KeyFromBytes(dispatch_client::KEY), Payload);
}

void BM_Frames(benchmark::State& State, const std::function<TCase()>& Make) {
  StartOnce();
  const TRenderer Renderer;
  if (!Renderer.Ok) {
    State.SkipWithError("no display");
    return;
  }
  const TCase Case = Make();
  std::vector<TBytes> Before, Frames;
  for (const std::vector<TBytes>& Packets : Case.Before) Before.push_back(Encode(Packets));
  double Received = 0;
  for (const std::vector<TBytes>& Packets : Case.Frames) {
    Frames.push_back(Encode(Packets));
    Received += static_cast<double>(Frames.back().size());
    if (Frames.back().size() > RECEIVE_BUFFER_SIZE) {
      State.SkipWithError("a frame is too large");
      return;
    }
  }
  double Dispatch = 0, First = 0, Last = 0, PumpMax = 0, AnswerMax = 0, Heap = 0;
  int Ended = 0, PassesMax = 0;
  size_t Queued = 0;
  for (auto _ : State) {
    StartRound();
    if (Case.Setup) Case.Setup();
    bool Accepted = true;
    for (const TBytes& Ready : Before) {
      Receive(Ready, Accepted);
      dispatch_client::PumpUntilIdle(Pass, IDLE_PASSES);
    }
    if (!Accepted) {
      State.SkipWithError("a frame made ready ended the connection");
      break;
    }
    const double HeapBefore = HeapBytes();
    double Total = 0;
    for (size_t i = 0; i < Frames.size() && Accepted; ++i) {
      const double Spent = Receive(Frames[i], Accepted);
      if (i == 0) First += Spent;
      if (i + 1 == Frames.size()) Last += Spent;
      if (!Accepted) Ended = static_cast<int>(i) + 1;
      Total += Spent;
      Dispatch += Spent;
      const int Passes = dispatch_client::PumpUntilIdle(TTimedPass{Total, PumpMax}, IDLE_PASSES);
      PassesMax = std::max(PassesMax, Passes);
    }
    Queued = std::max(Queued, GUIMessageQueue.GetMessageCount());
    Heap += HeapBytes() - HeapBefore;
    dispatch_client::AnswerDialogs(TTimedPass{Total, AnswerMax}, ANSWER_PASSES);
    PumpMax = std::max(PumpMax, AnswerMax);
    if (Ended != 0 && !Case.Attack) {
      State.SkipWithError("a frame ended the connection");
      break;
    }
    State.SetIterationTime(Total);
    if (Case.Finish) Case.Finish(State);
  }
  using benchmark::Counter;
  State.counters["frames"] = static_cast<double>(Frames.size());
  State.counters["bytes"] = Received / static_cast<double>(std::max<size_t>(1, Frames.size()));
  State.counters["dispatch_ms"] = Counter(Dispatch * 1e3, Counter::kAvgIterations);
  State.counters["first_us"] = Counter(First * 1e6, Counter::kAvgIterations);
  State.counters["last_us"] = Counter(Last * 1e6, Counter::kAvgIterations);
  if (!Case.Attack) State.counters["ratio"] = First > 0 ? Last / First : 0;
  State.counters["pump_max_ms"] = PumpMax * 1e3;
  State.counters["passes"] = PassesMax;
  State.counters["queued"] = static_cast<double>(Queued);
  State.counters["answer_ms"] = AnswerMax * 1e3;
  State.counters["heap_MB"] = Counter(Heap / 1e6, Counter::kAvgIterations);
  State.counters["heap_per_MB"] = Counter(Heap / Received, Counter::kAvgIterations);
  if (Case.Attack) State.counters["ended"] = Ended;
  StartRound();
}

TCase ListCase(const list_frames::TListFrame& List) {
  TCase Case;
  Case.Before = List.Before;
  Case.Frames.assign(FRAMES, List.Frame);
  return Case;
}

// ---------------------------------------------------------------------------
// The attacks.

const game::TTypeTable& Types() {
  static const game::TTypeTable Table = game::TTypeTable::TestWorld();
  return Table;
}

// Words of eight letters and a blank, Length characters.
std::string Words(size_t Length) {
  std::string Line;
  for (size_t i = 0; i < Length; ++i) Line += i % 9 == 8 ? ' ' : char('a' + i % 26);
  return Line;
}

// Frames of copies of Packet, Count a frame (at most what the frame holds).
std::vector<std::vector<TBytes>> FramesOf(const TBytes& Packet, size_t Count, int Frames) {
  return std::vector<std::vector<TBytes>>(size_t(Frames), list_frames::FillFrame(Packet, Count));
}

// "Local Chat" full of long lines; then frames of 1,000 event messages while
// the player stands in the start area, each posting MSG_SHOW_DEFAULT_TAB.
TCase EventMessages(size_t Messages, int Frames) {
  const game::TPosition StartArea{32000, 32270, 7};
  TCase Case;
  Case.Attack = true;
  Case.Before.push_back({game::FullMap(list_frames::Crowd(StartArea, 0), StartArea, Types())});
  const TBytes Say = list_frames::TalkOf(1, "Speaker", Words(4095));
  for (size_t Lines = 0; Lines < CTextBuffer::LINE_LIMIT;) {
    Case.Before.push_back(list_frames::FillFrame(Say));
    Lines += Case.Before.back().size();
  }
  Case.Frames = FramesOf(game::Message({19, {}, 0, 0, 0, 0, 0, "a"}), Messages, Frames);
  return Case;
}

TCase NpcStarts() {
  TCase Case;
  Case.Attack = true;
  Case.Frames = FramesOf(list_frames::TalkOf(10, "M", "a"), 1000, FRAMES);
  return Case;
}

TCase LongNpcStatements(int Frames) {
  TCase Case;
  Case.Attack = true;
  Case.Frames = FramesOf(list_frames::TalkOf(10, "Mira", Words(3900)), 15, Frames);
  return Case;
}

// A server dialog open; behind it frames of channels whose participants
// have empty names and of NPC wares without names, in turn, MB megabytes.
TCase BehindServerDialog(int MB) {
  TCase Case;
  Case.Attack = true;
  game::TServerDialog Dialog;
  Dialog.Id = 1;
  Dialog.Title = "Server";
  Dialog.Message = "Wait";
  Dialog.Buttons = {{"Ok", 1}};
  Dialog.EscapeButton = Dialog.EnterButton = 1;
  Case.Before.push_back({game::ShowModalDialog(Dialog)});
  const TBytes Channel =
      game::OpenChannel(game::OPEN_CHANNEL, 10000, "Channel", std::vector<std::string>((FRAME_ROOM - 20) / 2), {});
  const TBytes Offer =
      game::NpcOffer("Mira", std::vector<game::TWare>((FRAME_ROOM - 20) / 17, {uint16_t(w::Rope), 0, "", 0, 0, 0}));
  for (size_t Bytes = 0; Bytes < size_t(MB) * 1000000;) {
    Case.Frames.push_back({Case.Frames.size() % 2 == 0 ? Channel : Offer});
    Bytes += Case.Frames.back()[0].size();
  }
  return Case;
}

// A server dialog open; behind it what the queue holds without going past
// its bounds, waiting for the answer: Channels channels whose participants
// have empty names, then Offers frames of NPC wares without names (12 and 8
// hold some 14 MB on the heap), then Goods messages of the player's goods
// (255 each; each is matched against every ware and makes the wares' list
// again when the answer takes it).
TCase FullQueueBehindServerDialog(int Channels, int Offers, size_t Goods) {
  TCase Case = BehindServerDialog(0);
  const TBytes Channel =
      game::OpenChannel(game::OPEN_CHANNEL, 10000, "Channel", std::vector<std::string>((FRAME_ROOM - 20) / 2), {});
  const TBytes Offer =
      game::NpcOffer("Mira", std::vector<game::TWare>((FRAME_ROOM - 20) / 17, {uint16_t(w::Rope), 0, "", 0, 5, 2}));
  for (int i = 0; i < Channels; ++i) Case.Frames.push_back({Channel});
  for (int i = 0; i < Offers; ++i) Case.Frames.push_back({Offer});
  const TBytes Good =
      game::PlayerGoods(1000, std::vector<std::pair<uint16_t, uint8_t>>(255, {uint16_t(w::Rope), uint8_t(1)}));
  for (size_t Sent = 0; Sent < Goods;) {
    Case.Frames.push_back(list_frames::FillFrame(Good, Goods - Sent));
    Sent += Case.Frames.back().size();
  }
  return Case;
}

// The participants line as long as a frame holds, into Channels channels in
// turn, Frames frames.
TCase ParticipantLines(int Channels, int Frames) {
  TCase Case;
  Case.Attack = true;
  const std::vector<std::string> Participants((FRAME_ROOM - 30) / 3, "a");
  for (int i = 0; i < Frames; ++i)
    Case.Frames.push_back({game::OpenChannel(game::OPEN_CHANNEL, uint16_t(20000 + i % Channels),
                                             "Channel " + std::to_string(i % Channels), Participants, {})});
  return Case;
}

std::filesystem::path AutomapFolder() { return std::filesystem::path(GetAutomapFileName(0, 0, 0)).parent_path(); }

void EmptyAutomapFolder() {
  std::error_code Ignored;
  for (const auto& Entry : std::filesystem::directory_iterator(AutomapFolder(), Ignored))
    std::filesystem::remove(Entry.path(), Ignored);
}

// Maps empty maps in one frame, each putting the player on the corner of
// four unseen blocks; then the cache is written as at exit. "written" the
// bytes of the Automap folder, "written_per_byte" per byte received.
TCase EmptyMaps(int Maps) {
  TCase Case;
  Case.Attack = true;
  std::vector<TBytes> Frame;
  size_t Received = 0;
  for (int i = 0; i < Maps; ++i) {
    const game::TPosition At{uint16_t(512 * (1 + i % 100)), uint16_t(512 * (1 + i / 100)), 7};
    Frame.push_back(game::FullMap(game::TWorldMap(), At, Types()));
    Received += Frame.back().size();
  }
  Case.Frames = {Frame};
  Case.Setup = [] { EmptyAutomapFolder(); };
  Case.Finish = [Received, Maps](benchmark::State& State) {
    SaveAutomap();
    double Written = 0, Files = 0;
    std::error_code Ignored;
    for (const auto& Entry : std::filesystem::directory_iterator(AutomapFolder(), Ignored)) {
      Written += static_cast<double>(Entry.file_size(Ignored));
      ++Files;
    }
    State.counters["map_bytes"] = static_cast<double>(Received) / Maps;
    State.counters["files"] = Files;
    State.counters["written_MB"] = Written / 1e6;
    State.counters["written_per_byte"] = Written / static_cast<double>(Received);
    EmptyAutomapFolder();
  };
  return Case;
}

// Frames full of login challenges in the running game; "logins" the game
// logins the client sent.
TCase Challenges(int Frames) {
  TCase Case;
  Case.Attack = true;
  Case.Frames = FramesOf(game::LoginChallenge(0x12345678, 7), SIZE_MAX, Frames);
  Case.Setup = [] {
    static const tools::keys::TKeyPair Key = tools::keys::GenerateKeyPair(62);
    dispatch_client::SetUpGameLoginAccount(Key.Modulus);
    GameLogins = 0;
  };
  Case.Finish = [](benchmark::State& State) {
    State.counters["logins"] = GameLogins;
    dispatch_client::ForgetGameLoginAccount();
  };
  return Case;
}

void Register(const std::string& Name, std::function<TCase()> Make, bool Once) {
  auto* Benchmark = benchmark::RegisterBenchmark(
      Name.c_str(), [Make = std::move(Make)](benchmark::State& State) { BM_Frames(State, Make); });
  Benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
  if (Once) Benchmark->Iterations(1);
}

const bool Registered = [] {
  static const std::vector<list_frames::TListFrame> All = list_frames::ListFrames();
  for (const list_frames::TListFrame& List : All)
    Register(
        List.Name, [&List] { return ListCase(List); }, false);
  Register(
      "event messages in the start area (SMESSAGE), 1000 a frame, 10 frames, over a full Local Chat",
      [] { return EventMessages(1000, FRAMES); }, true);
  Register("NPC statement starts (STALK), 1000 a frame", NpcStarts, true);
  Register(
      "long NPC statements (STALK), 15 of 3900 characters a frame, 20 frames", [] { return LongNpcStatements(20); },
      true);
  Register(
      "behind a server dialog (SOPENCHANNEL, SNPCOFFER), 16 MB", [] { return BehindServerDialog(16); }, true);
  Register(
      "a server dialog answered over 12 channels and 8 frames of wares (SOPENCHANNEL, SNPCOFFER)",
      [] { return FullQueueBehindServerDialog(12, 8, 0); }, true);
  Register(
      "a server dialog answered over wares and 1,990 goods (SNPCOFFER, SPLAYERGOODS)",
      [] { return FullQueueBehindServerDialog(0, 1, 1990); }, true);
  Register(
      "channel participants lines (SOPENCHANNEL), 4 channels, 100 frames", [] { return ParticipantLines(4, 100); },
      true);
  Register(
      "empty full maps over unseen automap blocks (SFULLMAP), 250 in a frame", [] { return EmptyMaps(250); }, true);
  Register(
      "login challenges in the game (SLOGINCHALLENGE), 3 frames", [] { return Challenges(3); }, true);
  return true;
}();

}  // namespace
