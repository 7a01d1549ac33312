// The frame and the timer tick. A frame is the whole screen, drawn once a
// call: the root main window at the origin, the one modal window, the lag
// indicator and the frame rate when the overlay is on, the tooltip and the
// pointer, then the surface presents it. The tick, every 100 ms from the
// frame window's timer, drives hover help, talk boxes, effects, ambient
// light, the auto-repeat of a held button, the connect time-out, object
// timers, the timer list and the liveness of the game connection.
#pragma once

#include "graphics/Geometry.h"

// Where the overlay last drew the lag indicator (client coordinates); all
// zero outside the game.
extern TRect LagIndicatorRect;

// Keeps the render device in step with the window mode (Force re-creates
// it); falls back to engine 0 when the device cannot be made, and rebuilds
// the video caches after the surfaces were re-created. Any error of the
// device other than a numbered one is start-up error 13.
void UpdateRenderDevice(bool Force);
// Draws and presents one frame; nothing before the renderer was started.
// While the device is lost it sleeps 10 ms and draws nothing. An error while the screen is drawn drops that frame
// (the frame boundary records it).
void RenderFrame(bool Force);
// One timer tick.
void EventTimer();

// The overlay's texts, for the frame and its tests: the engine's short name
// cut to 3 characters, "%s %.02f fps" cut to 24, and the lag text of a
// latency.
void FormatFrameRateText(char (&Text)[25], int Engine, double FramesPerSecond);
const char* GetLagText(int LatencyMs);
// The lag skin of a latency: 408 below 200 ms, 409 below 500, else 410.
int GetLagSkin(int LatencyMs);
