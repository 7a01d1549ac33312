/*
 * Draws the screen and advances the client's periodic work, two paths that meet in shared globals.
 * RenderFrame brings the device in step through UpdateRenderDevice, then paints back to front and
 * presents. EventTimer counts TimerTicks and measures hover and button-repeat delays against it.
 * The overlay leaves its rectangle in LagIndicatorRect for the tick's hover test, and the tick
 * leaves tooltip text and position for a later frame to draw.
 */
#include "shell/FrameTick.h"

#include <algorithm>

#include "chat/Talk.h"
#include "chat/Talkboxes.h"
#include "graphics/Graphics.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "platform/sys/Clock.h"
#include "protocol/Connection.h"
#include "protocol/Liveness.h"
#include "protocol/Network.h"
#include "shell/Control.h"
#include "shell/GameControl.h"
#include "shell/InputRouting.h"
#include "shell/MainWindow.h"
#include "shell/Modules.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/Utils.h"
#include "world/Effects.h"
#include "world/Light.h"

TRect LagIndicatorRect;

namespace {

// The picture that holds the skins.
constexpr int SKIN_PICTURE = 5;
constexpr int OVERLAY_FONT = 2;
constexpr int LOW_LAG_SKIN = 408;
constexpr int REPEAT_LEFT_BUTTON = 6;
// Ticks a left press is held before it repeats.
constexpr int64_t REPEAT_DELAY_TICKS = 7;
// Ticks of rest before the hover text is asked for.
constexpr int64_t HOVER_DELAY_TICKS = 9;

// The row is as tall as the larger of the font and the low-lag skin, and both are centred in it.
// With a font height of 14 and a skin height of 10, the indicator's y is (14 - 10) / 2 + 4 = 6 and
// the text's is 4.
void DrawPerformanceOverlay(CSurface& Surface) {
  const int LineHeight = std::max(GetFontHeight(OVERLAY_FONT), Skins[LOW_LAG_SKIN].height);
  int TextX = 4;
  if (ConnectionState == GAME_RUNNING) {
    const TRect& Skin = Skins[GetLagSkin(GetLatency())];
    LagIndicatorRect = TRect{4, (LineHeight - Skins[LOW_LAG_SKIN].height) / 2 + 4, Skin.width, Skin.height};
    DrawPicturePart(SCREEN_SURFACE, LagIndicatorRect.x, LagIndicatorRect.y, SKIN_PICTURE, Skin.x, Skin.y, Skin.width,
                    Skin.height);
    // The skin starts at x 4, so this leaves five pixels before the text: a width of 20 ends at 24
    // and the text starts at 29.
    TextX = LagIndicatorRect.width + 9;
  } else {
    LagIndicatorRect = TRect{};
  }
  char Text[25];
  FormatFrameRateText(Text, curEngine, Surface.MeasuredFrameRate);
  const TTextStyle Style{OVERLAY_FONT, 200, 200, 200, LEFT_ALIGN};
  PrintText(SCREEN_SURFACE, TextX, (LineHeight - GetFontHeight(OVERLAY_FONT)) / 2 + 4, Style, Text);
}

// The drawn pointer: skin k for pointer kind k, its hot spot on the mouse
// position. A pointer near the top or left edge is cut by the screen rather
// than refused.
void DrawPointer(CSurface& Surface) {
  if (MouseX < 0 || MouseY < 0) return;
  const int Kind = GetMouseCursorKind();
  // The range check must come before the lookups: kinds index Skins directly but Hotspot from
  // zero, so kind 1 uses Skins[1] and Hotspot[0].
  if (Kind < CURSOR_ARROW || Kind > CURSOR_HELP) return;
  const TPoint Hotspot = SkinProperties.MousePointer.Hotspot[Kind - 1];
  TRect Screen;
  Surface.GetSurfaceRect(SCREEN_SURFACE, Screen);
  DrawSkinClipped(SCREEN_SURFACE, MouseX - Hotspot.x, MouseY - Hotspot.y, Skins[Kind].width, Skins[Kind].height, Kind,
                  Screen);
}

// Both far edges count as inside: a rectangle at (4, 4) sized 20 by 10 contains (24, 14).
bool Inside(const TRect& Rect, int X, int Y) {
  return X >= Rect.x && X <= Rect.x + Rect.width && Y >= Rect.y && Y <= Rect.y + Rect.height;
}

}  // namespace

int GetLagSkin(int LatencyMs) { return LatencyMs < 200 ? 408 : LatencyMs < 500 ? 409 : 410; }

// The limits match those in GetLagSkin and must change together, or text and picture disagree; 200
// gives "Medium lag" and skin 409.
const char* GetLagText(int LatencyMs) {
  return LatencyMs < 200 ? "Low lag" : LatencyMs < 500 ? "Medium lag" : "Heavy lag";
}

// Taking the array by reference keeps sizeof Text at 25, which a plain pointer would not. Engine 0
// at 59.876 gives "DX5 59.88 fps".
void FormatFrameRateText(char (&Text)[25], int Engine, double FramesPerSecond) {
  char Name[4];
  FormatText(Name, sizeof Name, "%s", GetEngineShortName(Engine));
  FormatText(Text, sizeof Text, "%s %.02f fps", Name, FramesPerSecond);
}

void UpdateRenderDevice(bool Force) {
  ORVEK_TRY {
    bool Ready = false;
    try {
      Ready = GetCurrentSurface()->InitDevice(&ControlWindow, Settings.ViewMode, &Settings.FullscreenMode, Force);
    } catch (PROGRAM_ERROR) {
      // Numbered errors pass unchanged; without this handler the catch-all below would turn them
      // into 13.
      throw;
    } catch (...) {
      throw static_cast<PROGRAM_ERROR>(13);
    }
    if (!Ready) ChangeEngine(ENGINE_DIRECTX5);
    if (GetCurrentSurface()->TakeResetFlag(1)) ResetVideoCaches();
  }
  ORVEK_CATCH1(Force)
}

// The surface is fetched only after UpdateRenderDevice, because the engine fallback can replace
// the current surface and leave an earlier reference stale.
void RenderFrame(bool Force) {
  ORVEK_TRY {
    // Before the renderer is started there is nothing to draw with.
    if (curSurface == nullptr) return;
    UpdateRenderDevice(Force);
    CSurface& Surface = *GetCurrentSurface();
    if (Surface.IsLost()) {
      platform::sys::SleepMilliseconds(10);
      return;
    }
    RunAtGUIBoundary(BOUNDARY_FRAME, [&] {
      Surface.FrameRateMeter.update();
      Surface.FrameRateMeter.getStopwatch().start();
      if (MainWindow != nullptr) MainWindow->draw(SCREEN_SURFACE, 0, 0);
      if (ModalWindow != nullptr) ModalWindow->draw(SCREEN_SURFACE, ModalWindow->OffsetX, ModalWindow->OffsetY);
      if (ShowPerformanceOverlay) DrawPerformanceOverlay(Surface);
      DrawTooltip();
      if (!Settings.WindowsMousepointer) DrawPointer(Surface);
      // Presenting inside the boundary means that a throwing draw skips this call, so a half-drawn
      // frame is not shown.
      Surface.Present();
    });
  }
  ORVEK_CATCH("Force?1:0", Force ? 1 : 0, "", 0)
}

// Hover compares the count before the increment, and by equality, so it fires once per arming:
// armed at tick 5, it fires in the call that starts at 14, the tenth. A HoverStart of zero means
// disarmed.
void EventTimer() {
  ORVEK_TRY {
    const int64_t Before = TimerTicks;
    ++TimerTicks;
    if (HoverStart != 0 && Before == HoverStart + HOVER_DELAY_TICKS) {
      if (Inside(LagIndicatorRect, MouseX, MouseY)) {
        SetTooltipText(GetLagText(GetLatency()));
      } else if (ModalWindow != nullptr) {
        // An open modal window takes the hover even if it supplies no text. It gets coordinates
        // relative to its own offset: pointer x 120 with OffsetX 100 arrives as 20.
        ModalWindow->handleMouseIdle(MouseX - ModalWindow->OffsetX, MouseY - ModalWindow->OffsetY);
      } else if (MainWindow != nullptr) {
        MainWindow->handleMouseIdle(MouseX, MouseY);
      }
      if (!TooltipLines.empty()) {
        TooltipX = MouseX;
        TooltipY = MouseY;
      }
    }
    UpdateTalkboxes();
    TickStatusMessage();
    ProcessEffects(false, true);
    if (TimerTicks % 10 == 0) StepAmbientLight();
    if (AutoRepeatStartTick != 0 && AutoRepeatAction == REPEAT_LEFT_BUTTON) {
      // Returning here also holds back the connect time-out, object timers, timer list and
      // liveness check. For a press at tick 50, ticks 51 to 56 stop here; from 57 on each tick
      // repeats the action and runs those steps.
      if (TimerTicks - AutoRepeatStartTick < REPEAT_DELAY_TICKS) return;
      if (ModalWindow != nullptr)
        ModalWindow->handleMouseAction(MouseX - ModalWindow->OffsetX, MouseY - ModalWindow->OffsetY,
                                       REPEAT_LEFT_BUTTON);
      else if (MainWindow != nullptr)
        MainWindow->handleMouseAction(MouseX, MouseY, REPEAT_LEFT_BUTTON);
    }
    CheckConnectTimeout();
    TickObjectTimers();
    RunTimers(TimerTicks);
    CheckGameConnectionLiveness();
  }
  ORVEK_CATCH0()
}
