/*
 * Draws the battle list and turns clicks on its lines into attack, look, use and trade commands.
 * The creatures stay in the world model: draw refreshes them through UpdateBattleList and keeps
 * their number in ShownCount, on which content height, scroll range and hit tests depend. For the
 * mouse handlers, lineAt turns a point into a line and creatureAt turns that into a creature. A
 * plain left click is passed on to handleRightButtonUp, so both buttons follow one set of rules.
 * The attack, follow and hover targets are globals that other code can read.
 */
#include "sidepanel/ContentWindowsAttack.h"

#include <algorithm>
#include <cstring>

#include "chat/Talk.h"
#include "graphics/MapWindow.h"
#include "graphics/Surface.h"
#include "gui/ActionState.h"
#include "gui/Help.h"
#include "protocol/Commands.h"
#include "protocol/MessageQueue.h"
#include "support/MyException.h"
#include "support/Preferences.h"
#include "support/SysInc.h"
#include "support/Utils.h"
#include "world/Creatures.h"
#include "world/Light.h"
#include "world/Map.h"
#include "world/Player.h"

namespace {

constexpr int BACKGROUND_SKIN = 7;
constexpr int SCROLL_BUTTON_RANGE = BATTLE_LINE_HEIGHT / 3;
constexpr int NAME_FONT = 4;
constexpr TRGBColor NAME_COLOR{176, 176, 176};
constexpr TRGBColor OUTFIT_KEY_COLOR{71, 71, 71};
constexpr TRGBColor BLINK_FRAME_COLOR{255, 160, 0};
constexpr int MARK_WIDTH = 11;
// Must stay MARK_WIDTH + MARK_GAP, or the drawn marks no longer fill the width that
// GetCreatureMarksWidth reserves.
constexpr int MARK_STEP = 13;
constexpr int MARK_GAP = 2;

// The skins of the marks in drawing order; 0 for none.
void MarkSkins(const TCreature& C, int (&Skins)[5]) {
  Skins[0] = C.CreatureType == 3 ? 318 : C.CreatureType == 4 ? 319 : 0;
  Skins[1] = C.PvpHelper >= 5 ? 317 : 0;
  Skins[2] = C.GUILDFlag >= 1 && C.GUILDFlag <= 5 ? 311 + C.GUILDFlag : 0;
  int Party = 0;
  switch (C.PARTYFlag) {
    // Flag 1 shows a mark only while the player is in no party. Flags 2 to 6 map straight to skins
    // 304 to 308; the higher ones share skins in pairs, except 11.
    case 1: Party = IsPlayerInParty() ? 0 : 303; break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6: Party = 302 + C.PARTYFlag; break;
    case 7:
    case 9: Party = 309; break;
    case 8:
    case 10: Party = 310; break;
    case 11: Party = 311; break;
    default: break;
  }
  Skins[3] = Party;
  Skins[4] = C.PKFlag >= 1 && C.PKFlag <= 6 ? 296 + C.PKFlag : 0;
}

}  // namespace

int GetCreatureMarksWidth(const TCreature& C) {
  const int n = (C.GUILDFlag > 0) + (C.PARTYFlag > 0) + (C.PKFlag > 0) + (C.PvpHelper >= 5) +
                (C.CreatureType == 3 || C.CreatureType == 4);
  // There is one gap fewer than there are marks: five marks take 55 + 8 = 63 pixels.
  return n == 0 ? 0 : MARK_WIDTH * n + MARK_GAP * (n - 1);
}

int GetBattleNameLength(const TCreature& C) {
  // One gap is kept free between name and marks. Two marks take 24 pixels, which leaves 122 - 2 -
  // 24 = 96 for the name.
  return GetTextIndexAtWidth(NAME_FONT, C.Name, BATTLE_NAME_WIDTH - MARK_GAP - GetCreatureMarksWidth(C));
}

CAttackWindow::CAttackWindow()
    : Scrollbar(new CGUIButtonScrollbar(SCROLL_BUTTON_RANGE, TRect{0, 0, SkinProperties.ButtonScrollBar.Width,
                                                                   SkinProperties.ButtonScrollBar.MinimumHeight})) {
  addChildFirst(Scrollbar);
  updateDrawingList();
}

CAttackWindow::~CAttackWindow() { BattleListHoverID = 0; }

void CAttackWindow::setSize(int NewWidth, int NewHeight) {
  ORVEK_TRY {
    const int ScrollbarX = NewWidth - Scrollbar->getWidth();
    ORVEK_CHECK_TEXT(ScrollbarX > 0, "ScrollbarX>0", "Width", NewWidth, "Height", NewHeight);
    CGUIComponent::setSize(NewWidth, NewHeight);
    Scrollbar->setPosition(ScrollbarX, 0);
    Scrollbar->setSize(Scrollbar->getWidth(), NewHeight);
    updateDrawingList();
  }
  ORVEK_CATCH2(NewWidth, NewHeight)
}

void CAttackWindow::updateDrawingList() {
  // The range is what the content exceeds the body by, and 0 when everything fits: ten lines are
  // 221 high, so a body of 110 scrolls from 0 to 111. Clamping the old value pulls the view back
  // when the list shrinks or the body grows.
  ORVEK_TRY {
    const int Range = std::max(getContentHeight(), Height) - Height;
    Scrollbar->Bar->setRange(0, Range, std::clamp(Scrollbar->Bar->Value, 0, Range), Height);
    CGUIComposite::updateDrawingList();
  }
  ORVEK_CATCH0()
}

int CAttackWindow::getMinimumHeight() { return std::max(BATTLE_LINE_HEIGHT, Scrollbar->getMinimumHeight()); }

// ShownCount is -1 until the first count and is treated as 0, so an uncounted or empty list is 1
// pixel high.
int CAttackWindow::getContentHeight() { return std::max(ShownCount, 0) * BATTLE_LINE_HEIGHT + 1; }

int CAttackWindow::getDefaultHeight() {
  const int Stored = GetContentWindowHeight(BATTLE_WINDOW);
  // The window is sized before its first draw, so the creatures have to be counted here for the
  // content height to mean anything.
  if (ShownCount < 0) ShownCount = UpdateBattleList();
  return std::max(Stored > 0 ? Stored : getContentHeight(), getMinimumHeight());
}

int CAttackWindow::lineAt(int X, int Y) {
  const int y = Y + Scrollbar->Bar->Value;
  // A negative y has to be refused before the division, which rounds towards zero: -5 / 22 would
  // be 0 and hit the first line.
  if (y < 0 || X < 0 || X > Width - Scrollbar->getWidth()) return -1;
  const int Line = y / BATTLE_LINE_HEIGHT;
  return Line < std::max(ShownCount, 0) ? Line : -1;
}

TCreature* CAttackWindow::creatureAt(int X, int Y) {
  const int Line = lineAt(X, Y);
  return Line >= 0 ? GetBattleListCreature(Line) : nullptr;
}

void CAttackWindow::draw(int Surface, int X, int Y) {
  ORVEK_TRY {
    BattleListHoverID = 0;
    const int Count = UpdateBattleList();
    if (Count != ShownCount) {
      // The scroll range must follow the new count before the scroll value is read below, or lines
      // would be drawn from a position past the end.
      ShownCount = Count;
      updateDrawingList();
    }
    if (isMinimized()) return;
    CGUIComposite::draw(Surface, X, Y);
    ORVEK_CHECK_TEXT(X >= 0, "x>=0", "x", X, "", 0);
    ORVEK_CHECK_TEXT(Y >= 0, "y>=0", "y", Y, "", 0);
    const int W = Width - Scrollbar->getWidth(), H = Height, S = Scrollbar->Bar->Value;
    const int Tile = std::max(SkinHeight(BACKGROUND_SKIN), 1);
    DrawSkin(Surface, X, Y, W, H, BACKGROUND_SKIN, 0, S % Tile);
    CSurface* Target = GetCurrentSurface();
    if (BattleHighlightUntil != 0) {
      // BattleHighlightUntil is a point in time, with 0 for no highlight. Until it has passed, the
      // frame shows only in the blink phases other than 0.
      if (GetElapsedMilliseconds() > BattleHighlightUntil)
        BattleHighlightUntil = 0;
      else if (GetBlinkPhase() != 0)
        Target->DrawFrame(Surface, TRect{X, Y, W, H}, 1, BLINK_FRAME_COLOR.Red, BLINK_FRAME_COLOR.Green,
                          BLINK_FRAME_COLOR.Blue);
    }
    const auto& Marks = SkinProperties.TargetMarks;
    for (int i = 0; i < Count; ++i) {
      const int LineTop = BATTLE_LINE_HEIGHT * i - S;
      if (LineTop + BATTLE_LINE_HEIGHT <= 0) continue;
      if (LineTop > H - 1) break;
      TCreature* C = GetBattleListCreature(i);
      if (C == nullptr) break;
      const int ClipTop = std::max(LineTop, 0);
      const int Visible = std::min(LineTop < 0 ? LineTop + BATTLE_LINE_HEIGHT : BATTLE_LINE_HEIGHT, H - ClipTop);
      const TRect Clip{X, Y + ClipTop, W, Visible};
      const bool Hovered = MouseX >= Clip.x && MouseX <= Clip.x + Clip.width && MouseY >= Clip.y &&
                           MouseY <= Clip.y + Clip.height && lineAt(MouseX - X, MouseY - Y) == i;
      if (Hovered) BattleListHoverID = C->CreatureID;
      DrawOutfitIcon(Surface, X + 2, Y + LineTop + 2, 18, C->OutfitType, C->OutfitData, C->AddOns, OUTFIT_KEY_COLOR,
                     Clip, SkinProperties.ObjectCountText);
      const TRGBColor* Frame = nullptr;
      // Attack goes before follow, and follow before mere hovering; the chosen colour is used for
      // the name as well.
      if (C->CreatureID == AttackTarget)
        Frame = Hovered ? &Marks.AttackedHover : &Marks.Attacked;
      else if (C->CreatureID == FollowTarget)
        Frame = Hovered ? &Marks.FollowedHover : &Marks.Followed;
      else if (Hovered)
        Frame = &Marks.Hover;
      TRect Box{X + 1, Y + LineTop + 1, 20, 20};
      if (Frame != nullptr) {
        Target->DrawFrameClipped(Surface, Box, 1, Frame->Red, Frame->Green, Frame->Blue, Clip);
        // Shrinks by one pixel on each side so that the PvP frame lies inside this one and does
        // not cover it.
        Box = TRect{Box.x + 1, Box.y + 1, Box.width - 2, Box.height - 2};
      }
      if (Settings.CreaturePvPFrames && C->MarkSet) {
        const TRGBColor Mark = ClampColor(C->MarkColor);
        Target->DrawFrameClipped(Surface, Box, 1, Mark.Red, Mark.Green, Mark.Blue, Clip);
      }
      const int MarksWidth = GetCreatureMarksWidth(*C);
      // The marks end flush with the health bar's frame. Two marks start at 145 - 24 = 121 from X,
      // the second at 134, and end at 145.
      int MarkX = X + 23 + BATTLE_NAME_WIDTH - MarksWidth;
      int Skins[5];
      MarkSkins(*C, Skins);
      for (int Skin : Skins) {
        if (Skin == 0) continue;
        DrawSkinClipped(Surface, MarkX, Y + LineTop + 2, SkinWidth(Skin), SkinHeight(Skin), Skin, Clip);
        MarkX += MARK_STEP;
      }
      // Abbreviating changes the text, so it works on a copy. The last byte is set to 0 in case
      // the name fills its array.
      char Name[sizeof C->Name];
      memcpy(Name, C->Name, sizeof Name);
      Name[sizeof Name - 1] = 0;
      const int Fit = GetBattleNameLength(*C);
      if (static_cast<int>(strlen(Name)) > Fit) AbbreviateText(Name, Fit);
      const TRGBColor Color = Frame != nullptr ? *Frame : NAME_COLOR;
      PrintTextClipped(Surface, X + 23, Y + LineTop + 2,
                       TTextStyle{NAME_FONT, Color.Red, Color.Green, Color.Blue, LEFT_ALIGN}, Name, Clip);
      Target->DrawFrameClipped(Surface, TRect{X + 23, Y + LineTop + 14, BATTLE_NAME_WIDTH, 5}, 1, 0, 0, 0, Clip);
      // A health above 100 fills the bar and no more.
      const int Health = std::clamp(C->Health, 0, 100);
      const TRGBColor HealthColor = C->GetHealthColor();
      // Multiplying first keeps small values visible: health 1 gives 120 / 100 = 1 pixel, where 1
      // / 100 would give 0.
      const int Fill = 120 * Health / 100;
      if (Fill > 0) {
        const TRect Bar{X + 24, Y + LineTop + 15, Fill, 3};
        const int Top = std::max(Bar.y, Clip.y), Bottom = std::min(Bar.y + Bar.height, Clip.y + Clip.height);
        if (Bottom > Top)
          Target->FillRectangle(Surface, TRect{Bar.x, Top, Bar.width, Bottom - Top}, HealthColor.Red, HealthColor.Green,
                                HealthColor.Blue, 255);
      }
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CAttackWindow::handleLeftButtonDown(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    CGUIComposite::handleLeftButtonDown(X, Y, Modifiers);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CAttackWindow::handleLeftButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleLeftButtonUp(X, Y, Modifiers)) return true;
    TCreature* C = creatureAt(X, Y);
    if (C == nullptr) return true;
    switch (GetActionState()) {
      case ACTIONSTATE_USE_WITH: {
        int sx = 0, sy = 0, sz = 0, StackPos = 0;
        const TObjectInstance Source = GetUsedObject(sx, sy, sz, StackPos);
        if (Source.Type != 0 && Source.Type != CREATURE)
          SendUseObjectOnCreature(sx, sy, sz, Source.Type, StackPos, C->CreatureID);
        return true;
      }
      // Identifiers below FIRST_NONPLAYER_ID are players. A monster and a vanished object both end
      // in the status text.
      case ACTIONSTATE_TRADE_WITH: {
        int ox = 0, oy = 0, oz = 0, StackPos = 0;
        const TObjectInstance Object = GetLookedObject(ox, oy, oz, StackPos);
        // The object offered may have gone in the meantime.
        if (C->CreatureID < FIRST_NONPLAYER_ID && Object.Type != 0)
          SendTradeRequest(ox, oy, oz, Object.Type, StackPos, C->CreatureID);
        else
          SetStatusMessage("Select a player to trade with.");
        return true;
      }
      // The release ends a drag or a hotkey selection here and must not start an attack.
      case ACTIONSTATE_DRAG:
      case ACTIONSTATE_SELECT_HOTKEY_OBJECT: return true;
      // Only a click without modifiers becomes Alt. Ctrl passes through unchanged and so opens the
      // menu.
      default: return handleRightButtonUp(X, Y, (Modifiers & GUIKEY_MODIFIERS) != 0 ? Modifiers : GUIKEY_ALT);
    }
  }
  ORVEK_CATCH2(X, Y)
}

bool CAttackWindow::handleRightButtonUp(int X, int Y, int Modifiers) {
  ORVEK_TRY {
    if (CGUIComposite::handleRightButtonUp(X, Y, Modifiers)) return true;
    TCreature* C = creatureAt(X, Y);
    if (C == nullptr) return true;
    if ((Modifiers & GUIKEY_ALT) != 0) {
      // Alt is tested before Shift and wins when both are held. Attacking the current target again
      // sends 0, which stops the attack; either way following ends too.
      if (C->CreatureID == AttackTarget) {
        AttackTarget = FollowTarget = 0;
        SendAttack(0);
      } else {
        AttackTarget = C->CreatureID;
        FollowTarget = 0;
        SendAttack(C->CreatureID);
      }
    } else if ((Modifiers & GUIKEY_SHIFT) != 0) {
      SendLookAtCreature(C->CreatureID);
    } else {
      // The message carries the creature's identifier instead of a pointer into the world model.
      GUIMessageQueue.PushMessage({MSG_ATTACK_CONTEXT_MENU, static_cast<intptr_t>(C->CreatureID), 0});
    }
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

bool CAttackWindow::handleMouseAction(int X, int Y, int Action) {
  ORVEK_TRY {
    if (CGUIComposite::handleMouseAction(X, Y, Action)) return true;
    if (Action == 1 || Action == 2) return Scrollbar->handleMouseAction(0, 0, Action);
    return true;
  }
  ORVEK_CATCH2(X, Y)
}

void CAttackWindow::handleMouseIdle(int X, int Y) {
  ORVEK_TRY {
    CGUIComposite::handleMouseIdle(X, Y);
    const TCreature* C = creatureAt(X, Y);
    if (C == nullptr || static_cast<int>(strnlen(C->Name, sizeof C->Name)) <= GetBattleNameLength(*C)) return;
    const size_t Length = strnlen(C->Name, sizeof TooltipName - 1);
    memcpy(TooltipName, C->Name, Length);
    TooltipName[Length] = 0;
    SetTooltipText(TooltipName);
  }
  ORVEK_CATCH2(X, Y)
}

bool CAttackWindow::handleHelpRequest(int X, int Y) {
  ORVEK_TRY {
    SetHelpContext(HELP_BATTLE);
    ORVEK_CHECK_TEXT(Parent != nullptr, "Parent!=NULL", "x", X, "y", Y);
    HelpAnchor = TRect{HelpAnchor.x - OffsetX, HelpAnchor.y - OffsetY, Parent->Width, Parent->Height};
    return true;
  }
  ORVEK_CATCH2(X, Y)
}
