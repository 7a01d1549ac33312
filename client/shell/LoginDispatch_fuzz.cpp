// The login-phase dispatch on arbitrary server input: the input is cut into
// payloads (u16 length, bytes), each sent as a frame encrypted with the
// connection's key, and dispatched as the socket layer hands them over. Every
// malformed packet must end the connection with a message, never the
// program.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "protocol/AccountManager.h"
#include "protocol/Connection.h"
#include "protocol/LoginPackets.h"
#include "protocol/MessageQueue.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "support/ErrorReports.h"
#include "support/Paths.h"
#include "support/Preferences.h"
#include "support/ScratchUserFolder.h"
#include "support/Utils.h"
#include "tools/codec/FrameCodec.h"

namespace {

const uint8_t KEY_BYTES[16] = {0x21, 0x43, 0x65, 0x87, 0xA9, 0xCB, 0xED, 0x0F,
                               0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};

void Setup() {
  // A folder of this process's own: fuzzers of other builds may run at once.
  // The folder goes when the program ends.
  static struct TFolder {
    std::filesystem::path Path = GetScratchBase() / ("orvek-login-fuzz-" + std::to_string(getpid()));
    ~TFolder() {
      std::error_code Ignored;
      std::filesystem::remove_all(Path, Ignored);
    }
  } Scratch;
  const std::filesystem::path& Folder = Scratch.Path;
  std::filesystem::create_directories(Folder / "user");
  std::filesystem::create_directories(Folder / "app");
  ::setenv("XDG_CACHE_HOME", (Folder / "cache").c_str(), 1);
  InitPaths((Folder / "user").c_str());
  FormatText(ApplicationFolder, PATH_BUFFER_SIZE, "%s", (Folder / "app").c_str());
  SetSymmetricKey(KEY_BYTES);
  SetFrameSink([](const uint8_t*, int Length) { return Length; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Ready = (Setup(), true);
  (void)Ready;
  const tools::codec::TKey Key = tools::codec::KeyFromBytes(KEY_BYTES);
  NextToWrite = CompleteBytes = CurrentFrameEnd = 0;
  FrameReader.Size = FrameReader.Position = 0;
  SetConnectionState(CONNECTED_ADMIN);
  SurveyInvitationPosted = false;

  size_t At = 0;
  while (At + 2 <= Size) {
    size_t Length = Data[At] | Data[At + 1] << 8;
    At += 2;
    Length = std::min(Length, Size - At);
    Length = std::min<size_t>(Length, 8000);
    const tools::codec::TBytes Frame =
        tools::codec::EncodeFrame(Key, tools::codec::TBytes(Data + At, Data + At + Length));
    At += Length;
    if (NextToWrite + Frame.size() > RECEIVE_BUFFER_SIZE) break;
    std::memcpy(ReceiveBuffer + NextToWrite, Frame.data(), Frame.size());
    NextToWrite += static_cast<int>(Frame.size());
  }
  CompleteBytes = NextToWrite;
  EventPacketReceived();

  GUIMessageQueue.ClearMessages();
  ClearErrorReports();
  DeleteErrorFile();
  FreePatchData();
  PatchProgress = -1;
  SetConnectionState(OFFLINE);
  return 0;
}
