// A TCP server on 127.0.0.1 with an ephemeral port that tests start
// themselves. Every accepted connection is handed, one after the other, to
// the test's script, which runs on the server's own thread and acts as the
// far end: it reads what the client sent, sends frames whole, byte by byte
// or several in one write, stays silent, closes or resets. Every wait has a
// time limit, so a script never hangs a test; a missed limit is recorded as
// a failure. The server stops when it is destroyed.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/StreamSocket.h"

namespace tools::net {

using TBytes = std::vector<uint8_t>;

// A one-way signal between the test and a script, with a time limit.
class TGate {
 public:
  void Open(int Count = 1);
  // True when opened within TimeoutMs (each Open lets one Wait through).
  bool Wait(int TimeoutMs = 20000);

 private:
  std::mutex Lock;
  std::condition_variable Changed;
  int Openings = 0;
};

class TConnection {
 public:
  static constexpr int WAIT_MS = 20000;

  // CloseLock, when given, is held while the socket is closed, so that the
  // server can abort it from another thread without racing the close.
  explicit TConnection(platform::StreamSocket Socket, std::mutex* CloseLock = nullptr);

  // Reads exactly Count bytes, or none when the client closed or the limit passed.
  std::optional<TBytes> ReadExactly(size_t Count);
  // Reads one frame: its u16 size field and the bytes it counts (the size
  // field included in the result).
  std::optional<TBytes> ReadFrame();
  // Waits until the client closes; true when it did within the limit.
  bool WaitForClose(int TimeoutMs = WAIT_MS);
  // Sends the bytes in one write.
  bool Send(const TBytes& Bytes);
  // Sends several frames as one write.
  bool SendTogether(const std::vector<TBytes>& Frames);
  // Sends the bytes one at a time, calling BetweenBytes(count sent) after
  // each (for example to wait on a gate until the client has read it).
  bool SendByteByByte(const TBytes& Bytes, const std::function<void(size_t)>& BetweenBytes = {});
  // Ends the connection with a FIN (Close) or a reset (Reset).
  void Close();
  void Reset();
  platform::StreamSocket& Socket() { return Stream; }

 private:
  platform::StreamSocket Stream;
  std::mutex* CloseLock;
};

class LoopbackServer {
 public:
  using TScript = std::function<void(TConnection& Connection, int Index)>;

  // Starts listening and accepting; Script runs for each connection in turn
  // (Index counts them from 0). The connection is closed when the script returns.
  explicit LoopbackServer(TScript Script);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  static std::string Address() { return "127.0.0.1"; }
  uint16_t Port() const { return Listener.Port(); }
  int AcceptedCount() const { return Accepted.load(); }
  int FinishedCount() const { return Finished.load(); }
  // Waits until Count connections have finished; false when that did not
  // happen within TimeoutMs.
  bool WaitFinished(int Count, int TimeoutMs);

  // Scripts record what they saw; the test reads it afterwards.
  void Record(const std::string& Note);
  std::vector<std::string> Notes();
  // A failed expectation inside a script (a limit missed, a read short).
  void Fail(const std::string& What);
  std::vector<std::string> Failures();

 private:
  void Serve();

  TScript Script;
  platform::ListeningSocket Listener;
  std::atomic<bool> Stopping{false};
  std::atomic<int> Accepted{0};
  std::atomic<int> Finished{0};
  std::mutex Lock;
  std::condition_variable FinishedChanged;  // with Lock
  std::vector<std::string> NoteList;
  std::vector<std::string> FailureList;
  platform::StreamSocket* Active = nullptr;  // under Lock
  std::thread Worker;
};

}  // namespace tools::net
