// The order in which the client's modules come up and go down, and the
// switch between the renderers.
//
// InitControl runs inside the construction of the main frame, before any
// window exists: random seed, object types, sprites, map, inventory, player
// data, client status, help, the settings file (a failure queues the box
// "Loading configuration failed" and the defaults stay), talk, pictures and
// fonts, skins, the GUI look and the network. A numbered start-up error in
// any step first shuts down what came up (ExitControl), then goes on.
// InitControlWindow ties the controller to the frame's window once it
// exists. ExitControl runs from the frame's destruction: windows, network,
// graphics, renderer, then the settings file, talk, status, market, the
// automap and the object types.
#pragma once

#include "graphics/Surface.h"
#include "gui/ScreenHooks.h"

// The frame's window, which the render device draws into.
extern TWindowHandle ControlWindow;

// The frame's callbacks that the controller uses (the message pump) are the
// one table of gui/ScreenHooks.h; InitControlWindow installs them as
// CreateMainWindow does.

// The captions and texts of the box a failed settings load queues: for a
// file of a newer version, and for any other failure.
constexpr const char* LOADING_CONFIGURATION_FAILED = "Loading configuration failed";
extern const char* const NEWER_CONFIGURATION_TEXT;
extern const char* const BROKEN_CONFIGURATION_TEXT;

void InitControl(bool Gamemaster);
void InitControlWindow(TWindowHandle Window);
void ExitControl();

// Replaces the render surface by one of engine Engine (0, 1 or 2); when its
// test fails the old engine runs again, set up afresh. The Engine setting
// names the engine that runs afterwards. Nothing when Engine already runs.
void ChangeEngine(int Engine);
