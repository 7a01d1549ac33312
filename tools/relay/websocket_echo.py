#!/usr/bin/python3
"""A far side of the relay over WebSocket: echoes every binary message on
/game/play except close-session messages, so that pings come back as pongs and
data messages as server frames. Prints its port, then serves until its
standard input ends."""
import asyncio
import sys
import threading

import websockets


def is_close_session(message: bytes) -> bool:
    return len(message) >= 14 and message[2:6] != b"\0\0\0\0" and message[6:10] == b"\xff\xff\xff\xff"


async def serve(websocket, path):
    if path != "/game/play":
        await websocket.close(1008, "wrong target")
        return
    async for message in websocket:
        if isinstance(message, bytes) and not is_close_session(message):
            await websocket.send(message)


async def main():
    stop = asyncio.get_running_loop().create_future()
    loop = asyncio.get_running_loop()

    def wait_for_end_of_input():
        sys.stdin.read()
        loop.call_soon_threadsafe(stop.set_result, None)

    threading.Thread(target=wait_for_end_of_input, daemon=True).start()
    async with websockets.serve(serve, "127.0.0.1", 0, compression=None, max_size=1 << 20) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await stop


asyncio.run(main())
