/*
 * Runs a test's script against loopback connections, one after another, on a worker thread. The
 * worker publishes the socket in use so that the destructor can abort it, and a single lock guards
 * that pointer, the closing of the socket and the lists of notes and failures. A gate lets a
 * script and its test wait for each other.
 */
#include "tools/net/LoopbackServer.h"

#include <chrono>
#include <stdexcept>

namespace tools::net {

// Openings add up: Open(2) lets two waits through, even when they begin later.
void TGate::Open(int Count) {
  {
    std::lock_guard<std::mutex> Guard(Lock);
    Openings += Count;
  }
  Changed.notify_all();
}

bool TGate::Wait(int TimeoutMs) {
  std::unique_lock<std::mutex> Guard(Lock);
  // A timeout uses up no opening.
  if (!Changed.wait_for(Guard, std::chrono::milliseconds(TimeoutMs), [this] { return Openings > 0; })) {
    return false;
  }
  --Openings;
  return true;
}

TConnection::TConnection(platform::StreamSocket Socket, std::mutex* CloseLock)
    : Stream(std::move(Socket)), CloseLock(CloseLock) {
  // Without Nagle's delay, small sends are not held back to be merged, which sending byte by byte
  // relies on.
  Stream.SetNoDelay(true);
}

std::optional<TBytes> TConnection::ReadExactly(size_t Count) {
  TBytes Bytes(Count);
  // A count of 0 gives an empty result, not a failure, and does not touch the socket.
  if (Count > 0 && !Stream.ReceiveExactly(Bytes.data(), Count, WAIT_MS)) return std::nullopt;
  return Bytes;
}

std::optional<TBytes> TConnection::ReadFrame() {
  auto Head = ReadExactly(2);
  if (!Head) return std::nullopt;
  // The size is little-endian and leaves out its own two bytes: 05 01 means 261 more bytes, and
  // the returned frame has 263.
  const size_t Size = static_cast<size_t>((*Head)[0]) | (static_cast<size_t>((*Head)[1]) << 8);
  auto Body = ReadExactly(Size);
  if (!Body) return std::nullopt;
  Head->insert(Head->end(), Body->begin(), Body->end());
  return Head;
}

bool TConnection::WaitForClose(int TimeoutMs) { return Stream.WaitForClose(TimeoutMs); }

bool TConnection::Send(const TBytes& Bytes) { return Stream.SendAll(Bytes.data(), Bytes.size(), WAIT_MS); }

bool TConnection::SendTogether(const std::vector<TBytes>& Frames) {
  TBytes All;
  for (const auto& Frame : Frames) All.insert(All.end(), Frame.begin(), Frame.end());
  return Send(All);
}

bool TConnection::SendByteByByte(const TBytes& Bytes, const std::function<void(size_t)>& BetweenBytes) {
  for (size_t I = 0; I < Bytes.size(); ++I) {
    if (!Stream.SendAll(&Bytes[I], 1, WAIT_MS)) return false;
    // The callback gets the number of bytes sent so far, and runs after the last byte too.
    if (BetweenBytes) BetweenBytes(I + 1);
  }
  return true;
}

void TConnection::Close() {
  if (CloseLock == nullptr) return Stream.Close();
  // This is the server's lock, so a close cannot overlap the destructor's abort of the same
  // socket.
  std::lock_guard<std::mutex> Guard(*CloseLock);
  Stream.Close();
}

void TConnection::Reset() {
  if (CloseLock == nullptr) return Stream.Reset();
  std::lock_guard<std::mutex> Guard(*CloseLock);
  Stream.Reset();
}

LoopbackServer::LoopbackServer(TScript Script) : Script(std::move(Script)) {
  if (Listener.Listen(0, 16) != 0) throw std::runtime_error("cannot listen on 127.0.0.1");
  Worker = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
  // Set before looking at Active: if no socket is published yet, the worker sees the flag before
  // it would start the script.
  Stopping = true;
  {
    std::lock_guard<std::mutex> Guard(Lock);
    if (Active != nullptr) Active->Abort();
  }
  Listener.Abort();
  if (Worker.joinable()) Worker.join();
}

void LoopbackServer::Serve() {
  int Index = 0;
  while (!Stopping) {
    auto Accepted = Listener.Accept(50);
    if (!Accepted) continue;
    ++this->Accepted;
    TConnection Connection(std::move(*Accepted), &Lock);
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Active = &Connection.Socket();
    }
    if (!Stopping && Script) Script(Connection, Index);
    {
      std::lock_guard<std::mutex> Guard(Lock);
      Active = nullptr;
      // Closes the socket directly, because Connection.Close() would take the lock already held
      // here and deadlock.
      Connection.Socket().Close();
      // Counted under the lock, so WaitFinished cannot miss the change between its check and its
      // sleep.
      ++Finished;
    }
    FinishedChanged.notify_all();
    ++Index;
  }
}

bool LoopbackServer::WaitFinished(int Count, int TimeoutMs) {
  std::unique_lock<std::mutex> Guard(Lock);
  return FinishedChanged.wait_for(Guard, std::chrono::milliseconds(TimeoutMs),
                                  [&] { return Finished.load() >= Count; });
}

void LoopbackServer::Record(const std::string& Note) {
  std::lock_guard<std::mutex> Guard(Lock);
  NoteList.push_back(Note);
}

std::vector<std::string> LoopbackServer::Notes() {
  std::lock_guard<std::mutex> Guard(Lock);
  return NoteList;
}

void LoopbackServer::Fail(const std::string& What) {
  std::lock_guard<std::mutex> Guard(Lock);
  FailureList.push_back(What);
}

std::vector<std::string> LoopbackServer::Failures() {
  std::lock_guard<std::mutex> Guard(Lock);
  return FailureList;
}

}  // namespace tools::net
