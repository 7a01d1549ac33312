// Arbitrary received bytes through the frame reader and the field readers.
// The first input byte picks the connection state (encrypted or not) and the
// order of field reads; the rest is the received stream, cut into frames as
// the socket cuts it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "protocol/Connection.h"
#include "protocol/Network.h"
#include "support/MyException.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  static const uint8_t KEY[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  SetSymmetricKey(KEY);
  const uint8_t Mode = Data[0];
  SetConnectionState((Mode & 1) != 0 ? CONNECTED_GAME : GAME_RUNNING);
  ++Data;
  --Size;
  if (Size > static_cast<size_t>(RECEIVE_BUFFER_SIZE)) Size = RECEIVE_BUFFER_SIZE;
  std::memcpy(ReceiveBuffer, Data, Size);
  NextToWrite = static_cast<int>(Size);
  CompleteBytes = 0;
  CurrentFrameEnd = 0;
  FrameReader.Size = FrameReader.Position = 0;
  while (NextToWrite - CompleteBytes >= 2) {
    const int PacketSize = ReceiveBuffer[CompleteBytes] | (ReceiveBuffer[CompleteBytes + 1] << 8);
    if (NextToWrite - CompleteBytes < PacketSize + 2) break;
    CompleteBytes += PacketSize + 2;
  }
  char Text[64];
  for (int Step = 0; Step < 4096; ++Step) {
    try {
      const int Type = GetCommand();
      if (Type < 0) break;
      switch ((Type + Mode) % 8) {
        case 0: GetU16(); break;
        case 1: GetU32(); break;
        case 2: GetU64(); break;
        case 3: GetString(Text, sizeof(Text)); break;
        case 4: delete[] GetNewString(); break;
        case 5: GetDouble(); break;
        case 6: GetBool(); break;
        default: break;
      }
    } catch (const TMyException&) {
      // A bad frame or field ends the connection; the next frame is tried
      // here only to reach further code.
      if (CurrentFrameEnd == 0 && CompleteBytes > 0) break;
    }
  }
  return 0;
}
