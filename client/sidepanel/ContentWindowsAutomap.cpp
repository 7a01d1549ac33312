/*
 * Shows a map picture around the player or around a view that has left the player, and turns
 * clicks and keys on it into walks, a menu or a changed view. The window owns the shared state:
 * view position, detach point, zoom and the Dirty flag. Buttons and shortcuts change it through
 * handleEvent, the rose through scroll, and the display reaches it through its parent. View and
 * zoom changes set Dirty, and the next draw rebuilds the picture. The stored view position is
 * stale while centred, so followPlayer has to run before hit tests read it.
 */
#include "sidepanel/ContentWindowsAutomap.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/GUI.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "protocol/MessagePayloads.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Automap.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Markers.h"
#include "world/Walking.h"

namespace {

constexpr int N = AUTOMAP_PICTURE_SIZE;
// 53 for a picture of 106 pixels; pixels 52 and 53 form the middle, which the two-pixel-thick
// cross covers while the view is centred.
constexpr int CENTRE = N / 2;
// Measured in pixels on each axis, so a marker answers within a square of 11 by 11 pixels.
constexpr int MARKER_REACH = 5;
// Divided by the zoom in scroll to give a step in fields.
constexpr int SCROLL_PIXELS = 24;
constexpr int FRAME_BOTTOM_SKIN = 9;
constexpr int FRAME_TOP_SKIN = 10;
constexpr int FRAME_RIGHT_SKIN = 11;
constexpr int FRAME_LEFT_SKIN = 12;
constexpr int ROSE_ARM = 5;

struct TShortcut {
  int Key;
  int Event;
};
// The constructor registers and the destructor unregisters from this one table, so a new row is
// covered by both.
constexpr TShortcut SHORTCUTS[] = {
    {0x912, AUTOMAP_ZOOM_OUT},    {0x913, AUTOMAP_ZOOM_IN},      {0x914, AUTOMAP_FLOOR_UP},
    {0x915, AUTOMAP_FLOOR_DOWN},  {0x90C, AUTOMAP_SCROLL_NORTH}, {0x90D, AUTOMAP_SCROLL_WEST},
    {0x90E, AUTOMAP_SCROLL_EAST}, {0x90F, AUTOMAP_SCROLL_SOUTH},
};

// A field is Zoom / 2 pixels wide: at 1 two fields share a pixel, at 2 they match one to one, at 4
// and 8 a field takes 2 and 4 pixels. The zoom is also a divisor throughout, so a stored 0 must
// not get past this test.
bool ValidZoom(int Zoom) { return Zoom == 1 || Zoom == 2 || Zoom == 4 || Zoom == 8; }

// The markers of the four blocks around the view's top left corner, blocks
// in x-then-y order. Blocks outside the world have none.
template <typename F>
void ForEachMarker(int Left, int Top, int z, bool Backwards, F&& Visit) {
  // Two blocks per axis suffice as long as a block is at least as wide as the widest view, which
  // is 212 fields at zoom 1. A slightly negative corner divides to block 0, whose markers are
  // still wanted.
  const int BX = Left / AUTOMAP_BLOCK_SIZE, BY = Top / AUTOMAP_BLOCK_SIZE;
  for (int by = BY; by <= BY + 1; ++by) {
    for (int bx = BX; bx <= BX + 1; ++bx) {
      if (!In(bx, 0, 255) || !In(by, 0, 255) || !In(z, 0, 15)) continue;
      // Read in place: a copy of a block's marks cost each picture and each
      // look under the pointer as much as the block holds.
      TAutomapBlock& Block = GetAutomapBlock(bx, by, z);
      const int Count = Block.MarkerCount;
      for (int k = 0; k < Count; ++k) {
        // Backwards reverses the order inside a block only; the blocks themselves are visited in
        // the same order either way.
        const TAutomapMarker& Marker = Block.Markers.at(Backwards ? Count - 1 - k : k);
        // A marker at 0, 0 stands for none, the same convention getMarkerAt uses for its result.
        if (Marker.x == 0 && Marker.y == 0) continue;
        // A visitor returns true to end the whole walk, not just the current block.
        if (Visit(Marker)) return;
      }
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The picture.

CAutomapWindow* CAutomapDisplay::window() const { return static_cast<CAutomapWindow*>(Parent); }

// Searches each block from its last marker to its first, because draw paints them first to last
// and the later one lies on top. The first marker within reach ends the search.
TAutomapMarker CAutomapDisplay::getMarkerAt(int X, int Y) {
  TAutomapMarker Found;
  ORVEK_TRY {
    CAutomapWindow* W = window();
    W->followPlayer();
    const int Left = W->ViewX - N / W->Zoom, Top = W->ViewY - N / W->Zoom;
    ForEachMarker(Left, Top, W->ViewZ, true, [&](const TAutomapMarker& Marker) {
      // Mirrors the marker placement in draw; change both together. At zoom 2 with the view at x
      // 1000, Left is 947 and a marker at 1010 lands on pixel 63, so it answers for X from 58 to
      // 68.
      const int MX = W->Zoom * (Marker.x - Left) / 2, MY = W->Zoom * (Marker.y - Top) / 2;
      if (!In(MX, 0, N - 1) || !In(MY, 0, N - 1)) return false;
      if (std::abs(X - MX) > MARKER_REACH || std::abs(Y - MY) > MARKER_REACH) return false;
      Found = Marker;
      return true;
    });
  }
  ORVEK_CATCH2(X, Y)
  return Found;
}

// Inverts the picture's scale around its middle: at zoom 4, X 73 is 20 pixels right of 53, which
// is 20 * 2 / 4 = 10 fields east of the view.
void CAutomapDisplay::fieldAt(int X, int Y, int& x, int& y, int& z) {
  CAutomapWindow* W = window();
  W->followPlayer();
  x = (X - Width / 2) * 2 / W->Zoom + W->ViewX;
  y = (Y - Height / 2) * 2 / W->Zoom + W->ViewY;
  z = W->ViewZ;
}

void CAutomapDisplay::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    CAutomapWindow* W = window();
    int Px = 0, Py = 0, Pz = 0;
    GetPlayerPosition(Px, Py, Pz);
    int Vx = Px, Vy = Py, Vz = Pz;
    if (!W->Centred) {
      // A detached view lasts only while the player stands where it was detached; a step or a
      // change of floor centres it again.
      if (Px == W->DetachX && Py == W->DetachY && Pz == W->DetachZ) {
        Vx = W->ViewX, Vy = W->ViewY, Vz = W->ViewZ;
      } else {
        W->Centred = true;
        W->Dirty = true;
      }
    }
    bool Highlight = false;
    if (AutomapHighlightUntil != 0) {
      // The highlight runs until this time and is then switched off by setting it to 0. Until then
      // it blinks, and each change of phase forces a rebuild because the highlight is part of the
      // picture.
      if (GetElapsedMilliseconds() > AutomapHighlightUntil)
        AutomapHighlightUntil = 0;
      else
        Highlight = GetBlinkPhase() != 0;
    }
    if (Highlight != LastHighlight) {
      W->Dirty = true;
      LastHighlight = Highlight;
    }
    CSurface* Target = GetCurrentSurface();
    const bool Changed = AutomapChanged;
    AutomapChanged = false;
    const bool Reset = Target->TakeResetFlag(0);
    if (Changed || W->Dirty || Reset) {
      // A rebuild hangs on the three flags tested above; a changed player position is not compared
      // here while the view is centred.
      ++Rebuilds;
      const int Z = W->Zoom;
      // At zoom 1 only every second field is sampled. An even centre keeps the samples on even
      // fields, so x 1000 and 1001 give the same picture instead of one that alternates between
      // two sets of fields.
      if (Z == 1 && W->Centred) {
        Vx &= ~1;
        Vy &= ~1;
      }
      int Cx = Vx, Cy = Vy;
      // A detached view rounds only the sampling centre; Vx and Vy stay exact for the marker
      // offsets below, as getMarkerAt uses the unrounded view too.
      if (Z == 1 && !W->Centred) {
        Cx = Vx & ~1;
        Cy = Vy & ~1;
      }
      std::vector<uint8_t> Pixels(size_t(N) * N * 3);
      for (int j = 0; j < N; ++j) {
        // Z / 2 shifts the sample by half a field so that the centre field sits around the middle.
        // At zoom 4 and Cy 1000, rows 52 and 53 give 4000 / 4 and 4002 / 4, both 1000, and row 54
        // gives 1001.
        const int y = (Z * Cy + Z / 2 + 2 * j - N) / Z;
        for (int i = 0; i < N; ++i) {
          const int x = (Z * Cx + Z / 2 + 2 * i - N) / Z;
          const TRGBColor Color = ClampColor(GetAutomapColor(x, y, Vz));
          uint8_t* P = &Pixels[(size_t(j) * N + size_t(i)) * 3];
          P[0] = uint8_t(Color.Red), P[1] = uint8_t(Color.Green), P[2] = uint8_t(Color.Blue);
        }
      }
      // Replaces the whole picture, so the cross and the markers have to be drawn after it.
      Target->WritePixels(AUTOMAP_SURFACE, TRect{0, 0, N, N}, Pixels.data(), false);
      int CX = CENTRE, CY = CENTRE;
      if (!W->Centred) {
        // The cross moves against the view: with the view 12 fields east of the player at zoom 2,
        // it is drawn at 53 - 12 = 41.
        CX = (Px - W->ViewX) * Z / 2 + CENTRE;
        CY = (Py - W->ViewY) * Z / 2 + CENTRE;
      }
      // The cross is left out when another floor is shown or the player is beyond the picture.
      if (Pz == Vz && In(CX, 0, N - 1) && In(CY, 0, N - 1)) {
        const TRGBColor Under = GetAutomapColor(Px + PredictedStepX, Py + PredictedStepY, Pz);
        // White, except over a colour with full blue, such as white itself, where the cross turns
        // black to stay visible.
        const int C = Under.Blue == 255 ? 0 : 255;
        for (int k = -3; k <= 2; ++k) {
          Target->PutPixel(AUTOMAP_SURFACE, CX + k, CY, C, C, C);
          Target->PutPixel(AUTOMAP_SURFACE, CX + k, CY - 1, C, C, C);
          Target->PutPixel(AUTOMAP_SURFACE, CX, CY + k, C, C, C);
          Target->PutPixel(AUTOMAP_SURFACE, CX - 1, CY + k, C, C, C);
        }
      }
      const int Left = Vx - N / Z, Top = Vy - N / Z;
      const TRect Clip{0, 0, N, N};
      ForEachMarker(Left, Top, Vz, false, [&](const TAutomapMarker& Marker) {
        const int MX = (Marker.x - Left) * Z / 2, MY = (Marker.y - Top) * Z / 2;
        if (!In(MX, 0, N - 1) || !In(MY, 0, N - 1)) return false;
        // Drawn before the marker's own skin so that it lies beneath it.
        if (Highlight)
          DrawSkinClipped(AUTOMAP_SURFACE, MX - 7, MY - 7, SkinWidth(AUTOMAP_HIGHLIGHT_SKIN),
                          SkinHeight(AUTOMAP_HIGHLIGHT_SKIN), AUTOMAP_HIGHLIGHT_SKIN, Clip);
        // A type out of range takes the nearest valid skin instead of some unrelated one.
        const int Skin = AUTOMAP_MARKER_SKIN_BASE + std::clamp(Marker.type, 0, AUTOMAP_MARKER_TYPES - 1);
        DrawSkinClipped(AUTOMAP_SURFACE, MX - 5, MY - 5, SkinWidth(Skin), SkinHeight(Skin), Skin, Clip);
        return false;
      });
      W->Dirty = false;
    }
    Target->Copy(Surface, X, Y, AUTOMAP_SURFACE, TRect{0, 0, N, N});
  }
  ORVEK_CATCH2(X, Y)
}

// A click near a marker walks to the marker's own field rather than the field under the pointer;
// the floor is the view's in both cases.
bool CAutomapDisplay::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    (void)Modifiers;
    const TAutomapMarker Marker = getMarkerAt(X, Y);
    int x = 0, y = 0, z = 0;
    fieldAt(X, Y, x, y, z);
    if (Marker.x != 0 && Marker.y != 0) x = Marker.x, y = Marker.y;
    switch (WalkToField(x, y, z, true, false)) {
      case 1: SendWalk(); break;
      case 2: SendStopWalk(); break;
      default: break;
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// The message carries a bare pointer, so ownership passes to whoever handles it. Releasing only
// after the push means the data is still freed if the push throws.
bool CAutomapDisplay::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    (void)Modifiers;
    auto Data = std::make_unique<TAutomapContextData>();
    fieldAt(X, Y, Data->x, Data->y, Data->z);
    Data->Marker = getMarkerAt(X, Y);
    Data->Window = window();
    GUIMessageQueue.PushMessage({MSG_AUTOMAP_CONTEXT_MENU, MessageWord(Data.get()), 0});
    Data.release();
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

// Action 1 doubles and 2 halves the zoom, with the same limits as the zoom buttons, so it stays on
// 1, 2, 4 or 8.
bool CAutomapDisplay::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    (void)X, (void)Y;
    CAutomapWindow* W = window();
    if (Action == 1 && W->Zoom < 8) {
      W->Zoom *= 2;
      W->Dirty = true;
    } else if (Action == 2 && W->Zoom > 1) {
      W->Zoom /= 2;
      W->Dirty = true;
    }
    return false;
  }
  ORVEK_CATCH1(Action)
}

// ---------------------------------------------------------------------------
// The rose.

CAutomapRose::CAutomapRose() {
  ORVEK_CHECK(_RoseSkin < NumberOfSkins);
  CGUIComponent::setSize(SkinWidth(_RoseSkin), SkinHeight(_RoseSkin));
}

void CAutomapRose::draw(int Surface, int X, int Y) {
  ORVEK_TRY { DrawSkin(Surface, X, Y, 0, 0, _RoseSkin); }
  ORVEK_CATCH2(X, Y)
}

// Splits the rose into a middle band in each direction, reaching ROSE_ARM pixels either side of
// half its size. A click in a corner lies in neither band, leaves Direction at -1 and is taken
// without scrolling.
bool CAutomapRose::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    (void)Modifiers;
    const int Mx = Width / 2, My = Height / 2;
    const bool MiddleColumn = In(X, Mx - ROSE_ARM, Mx + ROSE_ARM);
    const bool MiddleRow = In(Y, My - ROSE_ARM, My + ROSE_ARM);
    int Direction = -1;
    if (MiddleColumn && MiddleRow) Direction = 0;
    if (MiddleColumn && In(Y, 0, My - ROSE_ARM)) Direction = 1;
    if (MiddleColumn && In(Y, My + ROSE_ARM, Height)) Direction = 2;
    if (In(X, 0, Mx - ROSE_ARM) && MiddleRow) Direction = 3;
    if (In(X, Mx + ROSE_ARM, Width) && MiddleRow) Direction = 4;
    if (Direction >= 0 && Parent != nullptr) static_cast<CAutomapWindow*>(Parent)->scroll(Direction);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CAutomapRose::handleMouseIdle(int X, int Y) {
  (void)X, (void)Y;
  SetTooltipText("Scroll automap (Alt+Cursor)");
}

// ---------------------------------------------------------------------------
// The window.

CAutomapWindow::CAutomapWindow() : CSimpleContentWindow(AUTOMAP_WINDOW, true) {
  // The list needs its four entries before updateDrawingList fills them, and Display must exist
  // before its position is set. A stored zoom outside the four levels falls back to 2.
  ORVEK_TRY {
    allocateDrawingList(4);
    CGUIComponent::setSize(SkinProperties.ContentWindowWidth, SkinProperties.AutomapWindow.Height);
    Zoom = ValidZoom(Settings.AutomapZoom) ? Settings.AutomapZoom : 2;
    Display = new CAutomapDisplay;
    Display->setPosition(9, 5);
    Display->setSize(N, N);
    CentreButton = new CGUITextButton(124, 92, "Centre", this, AUTOMAP_CENTRE, "Centre around player");
    FloorUpButton = new CGUIButton(71, 72, "Show higher floor (Alt+PageUp)", false, 147, 50, this, AUTOMAP_FLOOR_UP);
    FloorDownButton =
        new CGUIButton(73, 74, "Show lower floor (Alt+PageDown)", false, 147, 71, this, AUTOMAP_FLOOR_DOWN);
    ZoomInButton = new CGUIButton(67, 68, "Zoom in (Alt+End)", false, 124, 71, this, AUTOMAP_ZOOM_IN);
    ZoomOutButton = new CGUIButton(69, 70, "Zoom out (Alt+Home)", false, 124, 50, this, AUTOMAP_ZOOM_OUT);
    Rose = new CAutomapRose;
    Rose->setPosition(124, 5);
    for (CGUIComponent* Child : std::initializer_list<CGUIComponent*>{
             Display, CentreButton, FloorUpButton, FloorDownButton, ZoomInButton, ZoomOutButton, Rose})
      addChildFirst(Child);
    updateDrawingList();
    for (const TShortcut& S : SHORTCUTS) RegisterShortcut(S.Key, this, S.Event);
  }
  ORVEK_CATCH0()
}

CAutomapWindow::~CAutomapWindow() {
  Settings.AutomapZoom = Zoom;
  // The shortcuts were registered with this window as their target, so they must not outlive it.
  for (const TShortcut& S : SHORTCUTS) UnregisterShortcut(S.Key);
}

// Frames the picture with a one-pixel margin: it starts at 9, 5 and is 106 wide and high, so the
// lines lie at 8 and 115 across, 4 and 111 down, and are 108 long.
void CAutomapWindow::updateDrawingList() {
  ORVEK_TRY {
    CSimpleContentWindow::updateDrawingList();
    Dirty = true;
    TDrawingListEntry* E = DrawingList.get();
    E[0] = TDrawingListEntry(FRAME_TOP_SKIN, 8, 4, 108, SkinHeight(FRAME_TOP_SKIN));
    E[1] = TDrawingListEntry(FRAME_LEFT_SKIN, 8, 4, SkinWidth(FRAME_LEFT_SKIN), 108);
    E[2] = TDrawingListEntry(FRAME_RIGHT_SKIN, 115, 4, SkinWidth(FRAME_RIGHT_SKIN), 108);
    E[3] = TDrawingListEntry(FRAME_BOTTOM_SKIN, 8, 111, 108, SkinHeight(FRAME_BOTTOM_SKIN));
  }
  ORVEK_CATCH0()
}

void CAutomapWindow::followPlayer() {
  if (Centred) GetPlayerPosition(ViewX, ViewY, ViewZ);
}

void CAutomapWindow::leavePlayer() {
  // Already detached: the scrolled view and the original detach point are kept, so repeated steps
  // add up.
  if (!Centred) return;
  GetPlayerPosition(ViewX, ViewY, ViewZ);
  // Remembered for draw, which compares the player's position with it.
  DetachX = ViewX, DetachY = ViewY, DetachZ = ViewZ;
  Centred = false;
}

void CAutomapWindow::scroll(int Direction) {
  ORVEK_TRY {
    if (Direction == 0) {
      // The view position is left alone here; draw and followPlayer take the player's position
      // while centred.
      Centred = true;
    } else {
      leavePlayer();
      // Fields per step, chosen so that the picture moves 12 pixels at each zoom: 24 fields of
      // half a pixel at 1, 12 of one at 2, 3 of four at 8.
      const int Step = SCROLL_PIXELS / Zoom;
      switch (Direction) {
        case 1: ViewY -= Step; break;
        case 2: ViewY += Step; break;
        case 3: ViewX -= Step; break;
        case 4: ViewX += Step; break;
        default: break;
      }
    }
    Dirty = true;
  }
  ORVEK_CATCH1(Direction)
}

void CAutomapWindow::handleEvent(int EventID) {
  ORVEK_TRY {
    switch (EventID) {
      case AUTOMAP_FLOOR_UP:
        // Must come before the test of ViewZ, which is stale while centred. Lower numbers are
        // higher floors, and the view detaches even at the limits 0 and 15.
        leavePlayer();
        if (ViewZ > 0) --ViewZ;
        Dirty = true;
        break;
      case AUTOMAP_FLOOR_DOWN:
        leavePlayer();
        if (ViewZ < 15) ++ViewZ;
        Dirty = true;
        break;
      case AUTOMAP_CENTRE:
        Centred = true;
        Dirty = true;
        break;
      case AUTOMAP_ZOOM_IN:
        if (Zoom < 8) {
          Zoom *= 2;
          Dirty = true;
        }
        break;
      case AUTOMAP_ZOOM_OUT:
        if (Zoom > 1) {
          Zoom /= 2;
          Dirty = true;
        }
        break;
      case AUTOMAP_SCROLL_NORTH: scroll(1); break;
      case AUTOMAP_SCROLL_EAST: scroll(4); break;
      case AUTOMAP_SCROLL_SOUTH: scroll(2); break;
      case AUTOMAP_SCROLL_WEST: scroll(3); break;
      default: break;
    }
  }
  ORVEK_CATCH1(EventID)
}

// The pointer is relative to the window, while getMarkerAt expects it relative to the display,
// hence the offsets. A marker without a description falls through to the base class.
void CAutomapWindow::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    const TAutomapMarker Marker = Display->getMarkerAt(X - Display->OffsetX, Y - Display->OffsetY);
    if (Marker.x != 0 && Marker.y != 0 && Marker.description[0] != 0) {
      char Text[AUTOMAP_MARKER_DESCRIPTION];
      FormatText(Text, sizeof Text, "%s", Marker.description);
      SetTooltipText(Text);
      return;
    }
    CSimpleContentWindow::handleMouseIdle(X, Y);
  }
  ORVEK_CATCH2(X, Y)
}

// Keeps the anchor's position and gives it the size of the whole window.
bool CAutomapWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    (void)X, (void)Y;
    SetHelpContext(HELP_NONE);
    HelpAnchor = TRect{HelpAnchor.x, HelpAnchor.y, Width, Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}
